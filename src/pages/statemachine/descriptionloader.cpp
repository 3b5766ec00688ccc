/*
 * Loads a controller description file into the controllers of the page's object type, from the
 * file's first reading through to the database records. LoadDescriptionFile reads the file once
 * and tests its identity, and the four write choices say which properties get written. Write first
 * calls ValidateDescriptionFile, which checks every entry and the recorded descriptions and then
 * packs the element values. After that each target goes through writeTarget in its own database
 * transaction. There the SendForm hands the packed values to the send, and recordDescription
 * records the description only when the TransitCondition choice is ticked.
 */
#include "descriptionloader.h"

#include "datapoints/databasefault.h"
#include "datapoints/datapointui.h"
#include "datapoints/invform.h"
#include "conversions/mutils.h"
#include "texts/plugininfo.h"
#include "texts/textservice.h"
#include "pages/statemachine/statemachineproperties.h"
#include "platform/seams.h"
#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>

#include <set>
#include <tuple>

namespace mrv {

namespace {

// Setting of the options section that holds the last folder a description file was chosen from.
const QString kIniFolderKey = QStringLiteral("IniFolder");
const QString kGlobal = QStringLiteral("Global");
const QString kInterface = QStringLiteral("Interface");
const QString kInformation = QStringLiteral("Information");
// Index in m_choices of the TransitCondition item; only when it is ticked is the description
// checked against the records and recorded.
constexpr int kTransitConditionChoice = 1;

void showCritical(const QString &text)
{
    platform::msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Critical, kProductName);
}

// The section each item's elements come from, items "1" to "4".
DescriptionSection sectionOfChoice(int index)
{
    // The choice index picks the property from kDescriptionProperties, and the property picks the
    // section. RecHeartbeat leaves the switch and ends up at the final return.
    switch (kDescriptionProperties.at(index)) {
    case StateMachineProperty::InputState:
        return DescriptionSection::InputState;
    case StateMachineProperty::TransitCondition:
        return DescriptionSection::TransitCondition;
    case StateMachineProperty::OutputState:
        return DescriptionSection::OutputState;
    case StateMachineProperty::RecHeartbeat:
        break;
    }
    return DescriptionSection::RecHeartbeat;
}

QString loaderDefault(StateMachineProperty property)
{
    switch (property) {
    case StateMachineProperty::InputState:
        return defaultInputState();
    case StateMachineProperty::TransitCondition:
        return defaultLoaderTransitCondition();
    case StateMachineProperty::OutputState:
        return defaultOutputState();
    case StateMachineProperty::RecHeartbeat:
        break;
    }
    return defaultRecHeartbeat();
}

// Why a target was not written when the database took the write but the
// records it holds forbid it: they changed since the file was checked.
struct WriteRefusal
{
    QString text;
};

// A name the database cannot give reads as "", so the list of unwritten targets still gets one
// entry for each target.
QString nameOf(const lns::LonMarkObject &object)
{
    try {
        return object.Name();
    } catch (const lns::Error &) {
        return {};
    }
}


// A key part that the records can carry: not empty, no "\".
bool isKeyPart(const QString &text)
{
    // For example "Ctrl\A" is refused, because "\" separates the parts of the recorded key that
    // MatrixInfo splits again.
    return !text.isEmpty() && !text.contains(QLatin1Char('\\'));
}

// Keeps the communication-failure notice of the sends of one write to a
// single notice at its end.
class OneNoticePerWrite final : public DataPointUi
{
public:
    // Takes the place of the installed data point UI for as long as it lives, and keeps the one it
    // replaced so the destructor can put it back.
    OneNoticePerWrite()
        : m_outer(dataPointUi())
    {
        installDataPointUi(this);
    }
    ~OneNoticePerWrite() override
    {
        // The outer UI is put back first, so the single notice goes through it and not through
        // this object, which is being destroyed.
        installDataPointUi(&m_outer);
        if (m_noticeWanted)
            m_outer.showCommFailureNotice();
    }
    // Busy and pointer spans go straight to the outer UI; only the notice and database faults are
    // held back.
    std::unique_ptr<UiSpan> busyLock() override { return m_outer.busyLock(); }
    std::unique_ptr<UiSpan> arrowPointer() override { return m_outer.arrowPointer(); }
    void showCommFailureNotice() override { m_noticeWanted = true; }
    // The write tells a refusal of the database itself, with the targets it left.
    void showDatabaseFault(const QString &) override {}

private:
    DataPointUi &m_outer;
    bool m_noticeWanted = false;
};

} // namespace

// What the send sees of the page: the values from the checked file, status
// and progress passed on to the page.
class DescriptionLoader::SendForm final : public INvForm
{
public:
    explicit SendForm(const DescriptionLoader &loader)
        : m_loader(loader)
    {
    }
    void OnNvUpdateOccurs(qint32, const QString &, const lns::MonitorInfo &) override {}
    // The send reads each element's packed value here; the loader answers from m_encoded, which
    // the last validation filled.
    QString GetDisplayedValueAsHex(int iItem, int iElement) override
    {
        return m_loader.GetDisplayedValueAsHex(iItem, iElement);
    }
    void DisplayValue(const QString &, int, int) override {}
    void DisplayStatusText(const QString &strStatus) override
    {
        // The page may be null, and then status and progress are dropped.
        if (m_loader.m_page)
            m_loader.m_page->DisplayStatusText(strStatus);
    }
    void SetStatusProgressRange(int iMin, int iMax) override
    {
        if (m_loader.m_page)
            m_loader.m_page->SetStatusProgressRange(iMin, iMax);
    }
    void DisplayStatusProgress(int iProgress) override
    {
        if (m_loader.m_page)
            m_loader.m_page->DisplayStatusProgress(iProgress);
    }
    void ShowStatusError(bool bActive) override
    {
        if (m_loader.m_page)
            m_loader.m_page->ShowStatusError(bActive);
    }
    bool CustomQueryUnload(int) override { return true; }
    DisplayedCpItems *GetDisplayedCpItems() override { return nullptr; }
    void SyncDbToCurrentView() override {}

private:
    const DescriptionLoader &m_loader;
};

// Example: field 3, limit 0 and no allowed text gives the section and entry sentence plus the
// field sentence, and nothing more. A field or limit of 0 leaves its sentence out.
QString fileCheckMessage(const QString &section, const QString &entry, int field, int limit, const QString &allowed)
{
    QString text = GetText(35) + QLatin1Char(' ') + GetText(36) + QLatin1Char(' ') + section + QStringLiteral(". ")
                   + GetText(37) + QStringLiteral(": ") + entry + QLatin1Char('.');
    if (field > 0)
        text += QLatin1Char(' ') + GetText(33) + QStringLiteral(": ") + QString::number(field) + QLatin1Char('.');
    if (limit > 0)
        text += QLatin1Char(' ') + GetText(1360, {QStringLiteral("%1"), QString::number(limit)});
    if (!allowed.isEmpty())
        text += QLatin1Char(' ') + allowed;
    return text;
}

// The first that applies wins: an empty name, then a range, then the listed values. For example,
// values {0, 2, 5} become "0, 2, 5" in the %1 of text 1372.
QString allowedText(const EntryFault &fault)
{
    if (fault.emptyName)
        return GetText(1382);
    if (fault.range)
        return GetText(1371, {QStringLiteral("%1"), QString::number(fault.range->first), QStringLiteral("%2"),
                              QString::number(fault.range->second)});
    if (fault.allowedValues.isEmpty())
        return {};
    QStringList values;
    for (const qint64 value : fault.allowedValues)
        values.append(QString::number(value));
    return GetText(1372, {QStringLiteral("%1"), values.join(QStringLiteral(", "))});
}

DescriptionLoader::DescriptionLoader(INvForm *page, lns::System system)
    : m_page(page)
    , m_system(std::move(system))
{
}

DescriptionLoader::~DescriptionLoader() = default;

// clearFile runs before RemoveAll so that it clears the changed flags of the items that are still
// there. The four items are then rebuilt with the loader defaults and named after pageObject.
void DescriptionLoader::ShowForm(const lns::LonMarkObject &pageObject, bool writeAllowed, bool readAllowed,
                                 int basePosition)
{
    m_pageObject = pageObject;
    m_writeAllowed = writeAllowed;
    m_readAllowed = readAllowed;
    m_basePosition = basePosition;
    clearFile();
    m_items.RemoveAll();
    for (const StateMachineProperty property : kDescriptionProperties)
        addStateMachineItem(m_items, property, loaderDefault(property));
    m_items.setLonmarkObject(pageObject);
    m_items.AttachNames(pageObject);
}

QString DescriptionLoader::MatrixInfo() const
{
    QString key;
    try {
        // A database error while the extensions are read is treated like a missing record, which
        // gives text 32.
        if (const auto record = GetMatrixExtension(readExtensionList(m_pageObject.Extensions())))
            key = record->Value1;
    } catch (const lns::Error &) {
    }
    if (key.isEmpty())
        return GetText(32);
    const QString separator = QStringLiteral("\\");
    // The key's third and fourth "\"-separated parts, as GetToken counts them, are shown as name
    // and revision.
    return QLatin1Char(' ') + GetText(28) + QStringLiteral(" : ") + GetToken(key, 3, separator) + QLatin1Char('\n')
           + QLatin1Char(' ') + GetText(29) + QStringLiteral(" : ") + GetToken(key, 4, separator);
}

void DescriptionLoader::SelectFile()
{
    LoadDescriptionFile(SelectDescriptionFile());
}

QString DescriptionLoader::SelectDescriptionFile()
{
    QString folder = platform::settingValue(platform::kOptionsSection, kIniFolderKey);
    // With no folder remembered, the dialog starts in the process's current directory.
    if (folder.isEmpty())
        folder = QDir::currentPath();
    const std::optional<QString> path = platform::fileDialogs().openFileName(GetText(1324), GetText(1323), folder);
    if (!path || path->isEmpty())
        return {};
    // Only a chosen path updates the setting. It is stored as an absolute folder with a trailing
    // "/".
    platform::setSettingValue(platform::kOptionsSection, kIniFolderKey, QFileInfo(*path).absolutePath() + QLatin1Char('/'));
    return *path;
}

void DescriptionLoader::clearFile()
{
    m_filePath.clear();
    m_fileInfo.clear();
    // m_encoded is left as it is; GetDisplayedValueAsHex ignores it once m_description is reset.
    m_file.reset();
    m_description.reset();
    m_choices.fill(false);
    m_writeDone = false;
    for (DisplayedCpItem *item : m_items.NewEnum())
        item->setChanged(false);
}

// Tests run in order and stop at the first failure, showing that check's own text followed by text
// 22. Values are compared after being cut to kShownLength, and Controllertype must equal the page
// object's profile number in decimal.
bool DescriptionLoader::identityAccepted(const DescriptionFile &file)
{
    const int shown = DescriptionFile::kShownLength;
    const struct
    {
        QString section, key, expected;
        int text;
    } identity[] = {
        {kGlobal, QStringLiteral("Filetype"), kDescriptionFileType, 21},
        {kGlobal, QStringLiteral("Fileformatversion"), kDescriptionFormatVersion, 23},
        {kInterface, QStringLiteral("ProgId"), QStringLiteral("9FF3A1050A060400"), 38},
        {kInterface, QStringLiteral("Controllertype"), QString::number(m_pageObject.ProfileNumber()), 39},
    };
    for (const auto &check : identity) {
        if (file.value(check.section, check.key, shown) != check.expected) {
            showCritical(GetText(check.text) + QLatin1Char(' ') + GetText(22));
            return false;
        }
    }
    // Name and revision become parts of the description key: a part that is
    // empty or holds "\" would make a key the catalogue cannot show.
    // Longer parts would be recorded cut short.
    const struct
    {
        QString key;
        int emptyText;
    } parts[] = {{QStringLiteral("Controllername"), 1382}, {QStringLiteral("Controllerrevision"), 1390}};
    for (const auto &[key, emptyText] : parts) {
        // The length test comes before the key-part test, because value() would cut a longer part
        // down and hide the excess.
        if (file.isLonger(kInformation, key, DescriptionFile::kRecordedLength)) {
            showCritical(fileCheckMessage(kInformation, key, 0, DescriptionFile::kRecordedLength));
            return false;
        }
        const QString part = file.value(kInformation, key, DescriptionFile::kRecordedLength);
        if (!isKeyPart(part)) {
            // An empty part gets its own text as the allowed hint; a part that contains "\" gets
            // the message with no hint.
            showCritical(fileCheckMessage(kInformation, key, 0, 0, part.isEmpty() ? GetText(emptyText) : QString()));
            return false;
        }
    }
    return true;
}

QString DescriptionLoader::informationText(const DescriptionFile &file) const
{
    const auto line = [](int text, const QString &value) {
        return QLatin1Char(' ') + GetText(text) + QStringLiteral(" : ") + value;
    };
    const int shown = DescriptionFile::kShownLength;
    // Every value is cut to kShownLength except Description, which may run to kDescriptionLength
    // characters.
    return line(27, QFileInfo(m_filePath).fileName()) + QStringLiteral("\n\n")
           + line(28, file.value(kInformation, QStringLiteral("Controllername"), shown)) + QLatin1Char('\n')
           + line(29, file.value(kInformation, QStringLiteral("Controllerrevision"), shown)) + QLatin1Char('\n')
           + line(1162, file.value(kInformation, QStringLiteral("Date"), shown)) + QLatin1Char('\n')
           + line(30, file.value(kInformation, QStringLiteral("Designer"), shown)) + QStringLiteral("\n\n")
           + line(31, file.value(kInformation, QStringLiteral("Description"), DescriptionFile::kDescriptionLength))
           + QLatin1Char('\n');
}

void DescriptionLoader::LoadDescriptionFile(const QString &path)
{
    // The file is cleared first, so a path that fails leaves no file, no choices and no
    // information text behind.
    clearFile();
    if (path.isEmpty())
        return;
    // An unreadable file reads as one without keys and fails the first test.
    DescriptionFile file = DescriptionFile::read(path).value_or(DescriptionFile::fromBytes({}));
    if (!identityAccepted(file))
        return;
    // Path, text and file are kept only once the identity is accepted.
    m_filePath = path;
    m_fileInfo = informationText(file);
    m_file = std::move(file);
    // All four choices are ticked, and through SetWriteChoice the matching items are marked
    // changed.
    for (int index = 0; index < kChoices; ++index)
        SetWriteChoice(index, true);
}

void DescriptionLoader::ShowWriteRefusal(const DescriptionWriteResult &result) const
{
    if (!result.refusal.isEmpty())
        showCritical(result.refusal);
}

bool DescriptionLoader::WriteChoice(int index) const
{
    return index >= 0 && index < kChoices && m_choices.at(index);
}

void DescriptionLoader::SetWriteChoice(int index, bool ticked)
{
    // Indices outside 0 to kChoices-1 are ignored. Item numbers are one-based, so choice 0 is item
    // 1.
    if (index < 0 || index >= kChoices)
        return;
    m_choices.at(index) = ticked;
    if (index < m_items.Count())
        m_items.Item(index + 1).setChanged(ticked);
}

bool DescriptionLoader::WriteEnabled() const
{
    const bool anyChoice = std::find(m_choices.cbegin(), m_choices.cend(), true) != m_choices.cend();
    // m_writeDone keeps the button off after a write where every target took the description,
    // until a new file is loaded.
    return m_writeAllowed && m_file && anyChoice && !m_writeDone;
}

bool DescriptionLoader::ValidateDescriptionFile()
{
    // Reset first, so a validation that fails leaves GetDisplayedValueAsHex answering "".
    m_description.reset();
    if (!m_file)
        return false;
    if (const std::optional<EntryFault> fault = m_file->firstFaultyEntry()) {
        showCritical(fileCheckMessage(sectionName(fault->section), QString::number(fault->entry), fault->field,
                                      fault->limit, allowedText(*fault)));
        return false;
    }
    DescriptionRecord description = m_file->descriptionRecord();
    RecordedState state = RecordedState::NotRecorded;
    bool numberFree = true;
    try {
        const ExtensionList records = readExtensionList(m_system.Extensions());
        state = CheckRecordedDescriptions(records, description);
        // A return of 0 from FirstFreeDescriptionNumber is read as no free record number.
        numberFree = FirstFreeDescriptionNumber(records) != 0;
    } catch (const lns::Error &) {
        showCritical(fileCheckMessage(GetText(34), QStringLiteral("0")));
        return false;
    }
    if (state == RecordedState::Conflict) {
        showCritical(GetText(40));
        return false;
    }
    m_alreadyRecorded = state == RecordedState::RecordedEqual;
    // A description that cannot be recorded is not written at all.
    if (!m_alreadyRecorded && !numberFree && m_choices.at(kTransitConditionChoice)) {
        showCritical(GetText(1361, {QStringLiteral("%1"), QString::number(kMaxSystemRecords)}));
        return false;
    }
    m_description = std::move(description);
    // Encoding runs only after every entry has passed its check, so each packed element comes from
    // a valid entry.
    encodeElements();
    return true;
}

void DescriptionLoader::encodeElements()
{
    for (int index = 0; index < kChoices; ++index) {
        const DescriptionSection section = sectionOfChoice(index);
        QStringList elements;
        // One element per entry of the section; TransitCondition, for example, gives 200 elements
        // numbered 0 to 199.
        for (int n = 0; n < entryCount(section); ++n)
            elements.append(EncodeDescriptionEntry(section, m_file->entry(section, n)));
        m_encoded.at(index) = elements;
    }
}

QString DescriptionLoader::GetDisplayedValueAsHex(int iItem, int iElement) const
{
    // iItem is one-based, so item 2 reads m_encoded[1].
    if (!m_description || iItem < 1 || iItem > kChoices)
        return {};
    const QStringList &elements = m_encoded.at(iItem - 1);
    return iElement >= 0 && iElement < elements.size() ? elements.at(iElement) : QString();
}

bool DescriptionLoader::holdsChosenProperties(const lns::LonMarkObject &target) const
{
    try {
        // Each property's shape is read once; the chosen items are looked up in them.
        const lns::ConfigProperties properties = target.ConfigProperties();
        const int count = properties.Count();
        // A shape is the triple of type index, dimension and byte length. Properties that share a
        // shape collapse into one set entry.
        std::set<std::tuple<int, int, int>> shapes;
        for (int position = 1; position <= count; ++position) {
            const lns::ConfigProperty property = properties.Item(position);
            shapes.emplace(property.TypeIndex(), property.Dimension(), property.ByteLength());
        }
        for (int index = 0; index < kChoices; ++index) {
            const DisplayedCpItem &item = m_items.Item(index + 1);
            // Unticked items are not looked at, so a target missing only unticked properties still
            // passes.
            if (!m_choices.at(index))
                continue;
            if (item.Name().isEmpty() || !shapes.contains({item.TypeIndex(), item.Dimension(), item.ByteLength()}))
                return false;
        }
        return true;
    } catch (const lns::Error &) {
        return false;
    }
}

// Under the write lock, the recorded descriptions are read again: another
// program may have recorded this one, or another under the same key, since
// the file was checked.
void DescriptionLoader::placeDescription()
{
    // These records are read inside the transaction. A conflict or a full catalogue throws
    // WriteRefusal, the transaction rolls back, and the target is reported as not written.
    const ExtensionList records = readExtensionList(m_system.Extensions());
    const RecordedState state = CheckRecordedDescriptions(records, *m_description);
    if (state == RecordedState::Conflict)
        throw WriteRefusal{GetText(40)};
    m_alreadyRecorded = state == RecordedState::RecordedEqual;
    if (!m_alreadyRecorded && FirstFreeDescriptionNumber(records) == 0)
        throw WriteRefusal{GetText(1361, {QStringLiteral("%1"), QString::number(kMaxSystemRecords)})};
}

void DescriptionLoader::recordDescription(const lns::LonMarkObject &target)
{
    // The system record is written once per write; each later target only gets the description key
    // on its object record.
    if (!m_alreadyRecorded) {
        RecordDescriptionOnSystem(m_system, *m_description);
        m_alreadyRecorded = true;
    }
    RecordDescriptionOnObject(target, m_description->key);
}

// One transaction: the check of the records, the send and the recording.
// A recording that fails takes the send back with it, so the controller
// never runs a description the records do not know. Throws lns::Error or
// WriteRefusal; then nothing of the target was written.
bool DescriptionLoader::writeTarget(INvForm &form, const lns::LonMarkObject &target)
{
    // Recording depends on the TransitCondition choice alone, the same test that
    // ValidateDescriptionFile applies to free record numbers.
    const bool records = m_choices.at(kTransitConditionChoice);
    bool taken = false;
    try {
        lns::inOneTransaction(m_system, [&] {
            if (records)
                placeDescription();
            // The changed flags choose what SendChangedCpItems sends, so they are set from the
            // choices again before each target.
            for (int index = 0; index < kChoices; ++index)
                m_items.Item(index + 1).setChanged(m_choices.at(index));
            // One target per send, so that each controller's outcome is known
            // before its description is recorded.
            // The send passes over a property the target lacks; such a
            // target has not taken the description.
            taken = holdsChosenProperties(target);
            // The send comes first in the && and therefore always runs. A target that lacks a
            // property still gets the others sent, but counts as not taken.
            taken = m_items.SendChangedCpItems(form, m_pageObject, {target}, -1) && taken;
            if (m_items.DatabaseFault())
                throw *m_items.DatabaseFault(); // told below, with the targets it left
            if (taken && records)
                recordDescription(target);
        });
    } catch (...) {
        // What the rolled-back transaction recorded is gone again.
        m_alreadyRecorded = false;
        // Rethrown so that Write can tell a refusal from a database error.
        throw;
    }
    return taken;
}

DescriptionWriteResult DescriptionLoader::Write(const QList<lns::LonMarkObject> &targets)
{
    DescriptionWriteResult result;
    // A file that fails validation leaves the status at Refused with nothing written.
    if (!ValidateDescriptionFile())
        return result;
    // Set before the loop so WriteEnabled answers false while targets are being written; the
    // result of the loop decides it at the end.
    m_writeDone = true;
    SendForm form(*this);
    bool allTaken = true;
    std::optional<lns::Error> databaseError;
    QStringList notWritten;
    {
        // Scoped to the loop, so the single communication-failure notice appears before the
        // refusal status is shown.
        OneNoticePerWrite notice;
        for (const lns::LonMarkObject &target : targets) {
            // Null targets are skipped and leave allTaken unchanged.
            if (target.isNull())
                continue;
            // After a refusal the later targets are not tried.
            if (!result.refusal.isEmpty() || databaseError) {
                notWritten.append(nameOf(target));
                continue;
            }
            bool taken = false;
            try {
                taken = writeTarget(form, target);
                // Only targets that took the description while TransitCondition was ticked have it
                // recorded on their object.
                if (taken && m_choices.at(kTransitConditionChoice))
                    result.recorded.append(target);
            } catch (const WriteRefusal &refusal) {
                result.refusal = refusal.text;
                notWritten.append(nameOf(target));
            } catch (const lns::Error &error) {
                // Only the first database error is kept; every later target goes straight to
                // notWritten.
                databaseError = error;
                notWritten.append(nameOf(target));
            }
            allTaken = allTaken && taken;
        }
    }
    if (databaseError) {
        result.databaseError = databaseError;
        // The names list every target that was not written, from the one the database refused to
        // the end, followed by the database's own fault text.
        result.refusal = GetText(1380, {QStringLiteral("%1"), notWritten.join(QStringLiteral(", "))})
                         + QLatin1Char(' ') + DatabaseFaultText(*databaseError);
    }
    if (!result.refusal.isEmpty()) {
        form.DisplayStatusText(GetText(934));
        form.ShowStatusError(true);
    }
    // A refused or failing target keeps taken false, so allTaken is false, the status is Failed,
    // and the button becomes available again.
    m_writeDone = allTaken;
    result.status = allTaken ? DescriptionWriteResult::Status::Written : DescriptionWriteResult::Status::Failed;
    return result;
}

} // namespace mrv
