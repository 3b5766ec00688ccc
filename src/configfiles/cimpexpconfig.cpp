#include "cimpexpconfig.h"

#include "configfiles/configfile.h"
#include "datapoints/cpcatalogue.h"
#include "datapoints/databasefault.h"
#include "datapoints/datapointui.h"
#include "datapoints/lnsobjects.h"
#include "texts/plugininfo.h"
#include "texts/producttitle.h"
#include "texts/textservice.h"
#include "platform/cp1252.h"
#include "platform/seams.h"
#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <utility>

namespace mrv {

namespace {

constexpr int kFullBar = 32000;
// The device's central object in its LonMark-object collection.
constexpr int kCentralObjectPosition = 18;
const QString kConfigFolderSetting = QStringLiteral("ConfigFolder");

// A device name as the dialogs propose it: no folder separators.
QString proposedFileName(const QString &deviceName)
{
    QString name = deviceName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name + kConfigFileExtension;
}

QString configFolder()
{
    const QString folder = platform::settingValue(platform::kOptionsSection, kConfigFolderSetting);
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

void rememberConfigFolder(const QString &path)
{
    platform::setSettingValue(platform::kOptionsSection, kConfigFolderSetting,
                              QFileInfo(path).absolutePath() + QLatin1Char('/'));
}

// The file the user means by a dialog's answer: the answer itself when it
// names an existing file or has an extension, else the answer with the
// extension of the configuration files.
QString withConfigExtension(const QString &answer)
{
    const QFileInfo chosen(answer);
    if (!chosen.suffix().isEmpty() || chosen.isFile())
        return answer;
    return answer + kConfigFileExtension;
}

// Where an export with unread parts goes when the chosen file exists:
// beside it, under a name that says what it holds ("MRV1.TDC" gives
// "MRV1-incomplete.TDC"), so that the good file it was meant to renew stays.
QString incompleteFileName(const QString &chosen)
{
    const QFileInfo file(chosen);
    const QString suffix = file.suffix();
    const QString name = file.completeBaseName() + QStringLiteral("-incomplete")
                         + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    return file.dir().filePath(name);
}

// Whether a description can go into a file as it is: the file holds
// Windows-1252 only.
bool fitsConfigFile(const DescriptionRecord &description)
{
    for (const QString &text : {description.key, description.inputList, description.outputList}) {
        if (platform::decodeCp1252(platform::encodeCp1252(text)) != text)
            return false;
    }
    return true;
}

// Raised when one property collection cannot be set up or written.
struct CollectionError
{
};

} // namespace

CImpExpConfig::CImpExpConfig(lns::System system, ConfigFileWindow &window)
    : m_system(std::move(system))
    , m_window(window)
{
}

// The dialog confirms replacing the file it was given; when the extension
// is added to the answer, the file written is another one, and the user is
// asked about that one before it is replaced.
QString CImpExpConfig::SelectSaveFile(const QString &deviceName)
{
    const QString title = GetText(999) + QStringLiteral(" [") + deviceName + QLatin1Char(']');
    const QString proposal = QDir(proposedFolder()).filePath(proposedFileName(deviceName));
    for (;;) {
        const std::optional<QString> answer = platform::fileDialogs().saveFileName(title, GetText(1000), proposal);
        if (!answer || answer->isEmpty())
            return {};
        const QString path = withConfigExtension(*answer);
        if (path != *answer && QFileInfo::exists(path)
            && platform::msgBox(GetText(1365, {QStringLiteral("%1"), QDir::toNativeSeparators(path)}),
                                platform::MsgButtons::YesNo, platform::MsgIcon::Question, ProductTitle())
                   != platform::MsgResult::Yes)
            continue;
        m_chosenFile = path;
        return path;
    }
}

QString CImpExpConfig::SelectOpenFile(const QString &deviceName)
{
    const QString title = GetText(1260) + QStringLiteral(" [") + deviceName + QLatin1Char(']');
    const QString proposal = QDir(proposedFolder()).filePath(proposedFileName(deviceName));
    const std::optional<QString> answer = platform::fileDialogs().openFileName(title, GetText(1000), proposal);
    if (!answer || answer->isEmpty())
        return {};
    const QString path = withConfigExtension(*answer);
    m_chosenFile = path;
    return path;
}

// The folder of the file chosen last in this export or import, else the
// one saved.
QString CImpExpConfig::proposedFolder() const
{
    return m_chosenFile.isEmpty() ? configFolder() : QFileInfo(m_chosenFile).absolutePath();
}

void CImpExpConfig::rememberChosenFolder()
{
    if (!m_chosenFile.isEmpty())
        rememberConfigFolder(std::exchange(m_chosenFile, QString()));
}

// Shows the dialog until the user picks a file or agrees to stop.
QString CImpExpConfig::chooseFile(bool save, const QString &deviceName, int stopQuestion, int stopStatus,
                                  bool &stopped)
{
    stopped = false;
    for (;;) {
        const QString path = save ? SelectSaveFile(deviceName) : SelectOpenFile(deviceName);
        if (!path.isEmpty())
            return path;
        if (platform::msgBox(GetText(stopQuestion), platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                             kProductName)
            == platform::MsgResult::Yes) {
            m_window.SetStatusBarText(GetText(stopStatus));
            stopped = true;
            return {};
        }
    }
}

void CImpExpConfig::DisplayValue(const QString &strValue, int iItem, int)
{
    const DisplayedCpItem &item = m_working.Item(iItem);
    m_lines.append(cpLine(item.TypeIndex(), item.Dimension(), item.ByteLength(), strValue));
}

void CImpExpConfig::advanceProgress()
{
    m_window.SetProgressbarValue(++m_progress);
}

// A failure of the network database is no fault of the file: the box gives
// the database's reason, and nothing of the file was written.
void CImpExpConfig::reportExportFailure(const lns::Error &error, const QString &path)
{
    m_lines.clear();
    if (!IsDatabaseFault(error)) {
        reportFileError(path);
        return;
    }
    m_window.SetStatusBarText(GetText(1005));
    m_window.ShowStatusError(true);
    platform::msgBox(GetText(1388, {QStringLiteral("%1"), DatabaseFaultText(error)}), platform::MsgButtons::Ok,
                     platform::MsgIcon::Exclamation, ProductTitle());
}

void CImpExpConfig::reportFileError(const QString &path)
{
    m_window.SetStatusBarText(GetText(1005));
    m_window.ShowStatusError(true);
    platform::msgBox(GetText(1006, {QStringLiteral("%1"), path}), platform::MsgButtons::Ok,
                     platform::MsgIcon::Exclamation, ProductTitle());
}

void CImpExpConfig::ExportDeviceConfigToFile(const QList<lns::AppDevice> &oDvcs)
{
    const auto remember = qScopeGuard([this] { rememberChosenFolder(); });
    m_displayedOnly = false;
    m_currentPage = nullptr;
    m_window.SetStatusBarText(GetText(1001));
    m_window.SetProgressbarRange(0, 1000);
    m_window.SetProgressbarValue(0);
    for (int slot = 0; slot < oDvcs.size(); ++slot)
        m_window.selectTargetRow(slot + 1, false);
    bool anyIncomplete = false;
    for (int slot = 0; slot < oDvcs.size(); ++slot) {
        m_window.selectTargetRow(slot + 1, true);
        if (oDvcs[slot].isNull())
            continue;
        QString path;
        if (!exportOneDevice(oDvcs[slot], static_cast<int>(oDvcs.size()) - 1, path))
            return;
        if (m_incomplete) {
            anyIncomplete = true;
            platform::msgBox((QStringList{incompleteFileMessage(path)} + m_notes).join(QStringLiteral("\n\n")),
                             platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, kPlugInName);
        }
    }
    showExportEnd(anyIncomplete);
}

// A file with unread parts has had its message; the status bar must not
// call the export a success after it.
void CImpExpConfig::showExportEnd(bool incomplete)
{
    if (incomplete) {
        m_window.SetStatusBarText(GetText(1005));
        m_window.ShowStatusError(true);
    } else {
        m_window.SetStatusBarText(GetText(1004));
    }
    m_window.SetProgressbarValue(kFullBar);
}

// False when the export ends here: the user stopped it or a file failed.
bool CImpExpConfig::exportOneDevice(const lns::AppDevice &device, int progressSlots, QString &path)
{
    m_incomplete = false;
    m_notes.clear();
    m_progress = 0;
    try {
        const QString name = device.Name();
        const lns::LonMarkObjects objects = device.Interface().lonmarkObjects();
        const int count = objects.Count();
        m_window.SetProgressbarRange(0, progressSlots + count + 1);
        bool stopped = false;
        path = chooseFile(true, name, 1002, 1003, stopped);
        if (stopped)
            return false;
        const std::unique_ptr<UiSpan> lock = dataPointUi().busyLock();
        advanceProgress();
        m_window.SetStatusBarText(GetText(1001) + QStringLiteral(" [") + name + QLatin1Char(']'));
        QMap<int, DescriptionRecord> descriptions;
        try {
            descriptions = numberedDescriptions(readExtensionList(m_system.Extensions()));
        } catch (const lns::Error &error) {
            // without the system's records no object gets a description
            // block; a database that failed gives no file at all
            if (IsDatabaseFault(error))
                throw;
        }
        WriteConfigHeader(device);
        for (int position = 1; position <= count; ++position) {
            advanceProgress();
            writeObjectBlock(objects.Item(position), &descriptions);
        }
        return writeFile(path, m_incomplete);
    } catch (const lns::Error &error) {
        reportExportFailure(error, path);
        return false;
    }
}

// A file with unread parts never takes the place of an existing file: path
// becomes the file written, m_keptFile the file left as it was (empty when
// the chosen file was written).
bool CImpExpConfig::writeFile(QString &path, bool incomplete)
{
    m_keptFile.clear();
    if (incomplete && QFileInfo::exists(path)) {
        m_keptFile = path;
        path = incompleteFileName(path);
    }
    m_lines.append(kConfigEndMarker);
    const bool written = writeConfigFile(path, m_lines);
    m_lines.clear();
    if (!written)
        reportFileError(path);
    return written;
}

// What the box after a file with unread parts says: which file holds what.
QString CImpExpConfig::incompleteFileMessage(const QString &path) const
{
    if (m_keptFile.isEmpty())
        return GetText(1253, {QStringLiteral("%1"), path});
    return GetText(1386, {QStringLiteral("%1"), m_keptFile, QStringLiteral("%2"), path});
}

void CImpExpConfig::WriteConfigHeader(const lns::AppDevice &device)
{
    m_lines = configHeaderLines();
    m_lines.append(deviceLine(device.Name()));
    ReadCpItems(device.Interface().ConfigProperties(), device, kCpClassDevice, -1);
}

// The object's block; descriptions is null for the current-view export,
// which writes no description block.
void CImpExpConfig::writeObjectBlock(const lns::LonMarkObject &object,
                                     const QMap<int, DescriptionRecord> *descriptions)
{
    m_lines.append(objectLine(object.ProgrammaticName(), object.Name()));
    if (descriptions)
        writeMatrixExtension(object, *descriptions);
    ReadCpItems(object.ConfigProperties(), object, kCpClassLonMarkObject, -1);
    const lns::NetworkVariables nvs = object.NetworkVariables();
    const int count = nvs.Count();
    for (int i = 1; i <= count; ++i) {
        const lns::NetworkVariable nv = nvs.Item(i);
        m_lines.append(nvLine(nv.ProgrammaticName(), nv.Name()));
        ReadCpItems(nv.ConfigProperties(), object, kCpClassNetworkVariable, nv.Index() + 1);
    }
}

void CImpExpConfig::writeMatrixExtension(const lns::LonMarkObject &object,
                                         const QMap<int, DescriptionRecord> &descriptions)
{
    try {
        const lns::Extensions records = object.Extensions();
        const int count = records.Count();
        for (int i = 1; i <= count; ++i) {
            const lns::ExtensionRecord record = records.Item(i);
            if (record.Name() != kObjectRecordName)
                continue;
            if (const auto description = recordedDescription(descriptions, record.Value1())) {
                if (!fitsConfigFile(*description)) {
                    // Written as "?" the name would make the import record another description.
                    m_incomplete = true;
                    m_notes.append(GetText(1364, {QStringLiteral("%1"), object.Name()}));
                    return;
                }
                m_lines += matrixExtensionLines(description->key, description->inputList, description->outputList);
                return;
            }
        }
    } catch (const lns::Error &error) {
        // an object whose records cannot be read gets no description block;
        // a database that failed gives no file at all
        if (IsDatabaseFault(error))
            throw;
    }
}

// Writes the lines of one property collection through the read engine. A
// fault of the network database ends the file (lns::Error): what was read
// before it goes nowhere.
void CImpExpConfig::ReadCpItems(const lns::ConfigProperties &properties, const CpReadSource &owner, int classId,
                                int nvItem)
{
    std::optional<lns::Error> databaseFault;
    try {
        const int count = properties.Count();
        for (int position = 1; position <= count; ++position) {
            const lns::ConfigProperty property = properties.Item(position);
            if (!IsCpDisplayed(property, classId))
                continue;
            const QString key = QString::number(position);
            m_working
                .Add(key, property.ByteLength(), property.Dimension(), property.TypeIndex(), QString(), QString(),
                     classId, nvItem, key)
                .setName(property.Name());
        }
        if (count > 0 && !m_working.ReadCpItems(*this, owner)) {
            m_incomplete = true;
            databaseFault = m_working.DatabaseFault();
        }
    } catch (const std::exception &) {
        databaseFault = DatabaseFaultOf(std::current_exception());
        if (!databaseFault) {
            // The collection's lines are missing from the file.
            m_incomplete = true;
            m_window.SetStatusBarText(GetText(997));
            m_window.ShowStatusError(true);
            platform::msgBox(GetText(998), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, ProductTitle());
        }
    }
    m_working.RemoveAll();
    if (databaseFault)
        throw *databaseFault;
}

bool CImpExpConfig::IsCpDisplayed(const lns::ConfigProperty &property, int classId) const
{
    if (!m_displayedOnly || !m_currentPage)
        return true;
    const DisplayedCpItems *shown = m_currentPage->GetDisplayedCpItems();
    if (!shown)
        return true;
    for (const DisplayedCpItem *item : shown->NewEnum()) {
        if (item->TypeIndex() == property.TypeIndex() && item->Dimension() == property.Dimension()
            && item->ByteLength() == property.ByteLength() && item->ClassIdType() == classId)
            return true;
    }
    return false;
}

// The object whose block holds the shown properties for a ticked object: a
// page whose properties live on its device's central object (a slat-tracking
// table) saves the central object of each ticked object's device.
lns::LonMarkObject CImpExpConfig::displayedHolderFor(const lns::LonMarkObject &ticked) const
{
    const DisplayedCpItems *shown = m_currentPage ? m_currentPage->GetDisplayedCpItems() : nullptr;
    if (!shown || shown->LonmarkObject().isNull())
        return ticked;
    const lns::LonMarkObject holder = shown->LonmarkObject();
    if (!(holder == holder.Parent().Item(kCentralObjectPosition)))
        return ticked;
    return ticked.Parent().Item(kCentralObjectPosition);
}

void CImpExpConfig::ExportDisplayedDataToFile(INvForm &oCurrentForm, const QList<lns::LonMarkObject> &lmObjects)
{
    const auto remember = qScopeGuard([this] { rememberChosenFolder(); });
    m_displayedOnly = true;
    m_currentPage = &oCurrentForm;
    m_window.SetStatusBarText(GetText(1254));
    m_window.SetProgressbarRange(0, 1000);
    m_window.SetProgressbarValue(0);
    for (int slot = 0; slot < lmObjects.size(); ++slot)
        m_window.selectTargetRow(slot + 1, false);
    QString lastPath;
    bool anyIncomplete = false;
    bool incompleteInPlace = false; // a file with unread parts was written under its chosen name
    bool finished = true;
    for (int slot = 0; slot < lmObjects.size() && finished; ++slot) {
        m_window.selectTargetRow(slot + 1, true);
        if (lmObjects[slot].isNull())
            continue;
        m_incomplete = false;
        QString written;
        finished = exportDisplayedObject(lmObjects[slot], static_cast<int>(lmObjects.size()) - 1, written);
        if (written.isEmpty())
            continue;
        anyIncomplete = anyIncomplete || m_incomplete;
        if (!m_keptFile.isEmpty()) {
            // Set beside a file it did not replace: told at once, as it is
            // this file's own news.
            platform::msgBox(incompleteFileMessage(written), platform::MsgButtons::Ok,
                             platform::MsgIcon::Exclamation, kPlugInName);
            continue;
        }
        lastPath = written;
        incompleteInPlace = incompleteInPlace || m_incomplete;
    }
    m_incomplete = anyIncomplete;
    m_currentPage = nullptr;
    m_displayedOnly = false;
    // A file that could not be written has had its own message; 1253 names
    // a file that was written.
    if (incompleteInPlace && !lastPath.isEmpty())
        platform::msgBox(GetText(1253, {QStringLiteral("%1"), lastPath}), platform::MsgButtons::Ok,
                         platform::MsgIcon::Exclamation, kPlugInName);
    // A stopped or failed export has said so in the status bar already.
    if (!finished)
        return;
    showExportEnd(anyIncomplete);
}

// One file with the object's block only; false when the export ends here.
// path becomes the file written.
bool CImpExpConfig::exportDisplayedObject(const lns::LonMarkObject &object, int progressSlots, QString &path)
{
    m_progress = 0;
    QString file;
    try {
        const lns::AppDevice device = deviceOf(object);
        const QString name = device.Name();
        const int count = object.Parent().Count();
        m_window.SetProgressbarRange(0, progressSlots + count + 1);
        bool stopped = false;
        file = chooseFile(true, name, 1002, 1003, stopped);
        if (stopped)
            return false;
        const std::unique_ptr<UiSpan> lock = dataPointUi().busyLock();
        advanceProgress();
        m_window.SetStatusBarText(GetText(1001) + QStringLiteral(" [") + name + QLatin1Char(']'));
        WriteConfigHeader(device);
        for (int position = 1; position <= count; ++position)
            advanceProgress();
        writeObjectBlock(displayedHolderFor(object), nullptr);
        if (!writeFile(file, m_incomplete))
            return false;
        path = file;
        return true;
    } catch (const lns::Error &error) {
        reportExportFailure(error, file);
        return false;
    }
}

} // namespace mrv
