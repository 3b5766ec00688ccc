#include "cimpexpconfig.h"

#include "configfiles/configfile.h"
#include "configfiles/importplan.h"
#include "lns/busydatabase.h"
#include "lns/objectserver.h"
#include "datapoints/databasefault.h"
#include "datapoints/datapointui.h"
#include "texts/plugininfo.h"
#include "texts/producttitle.h"
#include "texts/textservice.h"
#include "platform/regularfile.h"
#include "platform/seams.h"

#include <QScopeGuard>

namespace mrv {

namespace {

constexpr int kFullBar = 32000;

struct FileReadError
{
};

QStringList readLines(const QString &path)
{
    const std::optional<QByteArray> bytes = platform::readRegularFile(path, kMaxConfigFileSize);
    if (!bytes)
        throw FileReadError();
    return decodeConfigFile(*bytes);
}

// Why the import ended before it wrote anything: a fault of the network
// database is told as such, with the file once one was chosen; a database
// that fails before that ends the import without asking for a file.
QString endedEarly(const QString &path, std::exception_ptr failure)
{
    const std::optional<lns::Error> fault = DatabaseFaultOf(failure);
    if (!fault)
        return GetText(1245, {QStringLiteral("%1"), path});
    if (path.isEmpty())
        return GetText(1389, {QStringLiteral("%1"), DatabaseFaultText(*fault)});
    return GetText(fault->number() == lns::kDatabaseBusy ? 1383 : 1373, {QStringLiteral("%1"), path});
}

} // namespace

void CImpExpConfig::ImportDeviceConfigFromFile(const lns::LonMarkObject &oSelectedLmObj)
{
    const auto remember = qScopeGuard([this] { rememberChosenFolder(); });
    m_incomplete = false;
    m_failedWrites = 0;
    m_databaseRefusal = 0;
    m_progress = 0;
    QString path;
    try {
        const lns::LonMarkObjects objects = oSelectedLmObj.Parent();
        m_window.SetStatusBarText(GetText(1240));
        m_window.SetProgressbarRange(0, objects.Count() + 1);
        m_window.SetProgressbarValue(0);
        bool stopped = false;
        path = chooseFile(false, objects.Parent().Parent().Name(), 1241, 1242, stopped);
        if (!stopped)
            importFile(path, objects);
    } catch (...) {
        m_window.SetStatusBarText(GetText(1244));
        m_window.ShowStatusError(true);
        platform::msgBox(endedEarly(path, std::current_exception()), platform::MsgButtons::Ok,
                         platform::MsgIcon::Exclamation, ProductTitle());
    }
}

// Reads and checks the whole file and works out every write before the
// first one, so that a file that cannot be used changes nothing. The writes
// go in one transaction: a network database that refuses one of them, or that
// another program holds, keeps none.
void CImpExpConfig::importFile(const QString &path, const lns::LonMarkObjects &objects)
{
    QStringList notes;
    {
        const std::unique_ptr<UiSpan> lock = dataPointUi().busyLock();
        const std::optional<ConfigFileLines> file = ConfigFileLines::fromLines(readLines(path));
        if (!file) {
            platform::msgBox(GetText(1248, {QStringLiteral("%1"), path, QStringLiteral("%2"), kProductName}),
                             platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, kPlugInName);
            return;
        }
        const ImportPlan plan = PlanImport(*file, objects, numberedDescriptions(readExtensionList(m_system.Extensions())));
        m_incomplete = plan.incomplete;
        notes = plan.notes;
        m_window.SetStatusBarText(GetText(1250));
        try {
            lns::inOneTransaction(m_system, [&] {
                for (const ObjectImport &object : plan.objects) {
                    advanceProgress();
                    m_failedWrites += ApplyObjectImport(object, m_system).failures;
                }
            });
        } catch (const lns::Error &error) {
            if (!IsDatabaseRefusal(error))
                throw;
            m_databaseRefusal = error.number();
        }
    }
    // What was passed over is told also when writes failed.
    QStringList passedOver;
    if (m_incomplete)
        passedOver.append(GetText(1249, {QStringLiteral("%1"), path}));
    passedOver += notes;
    if (m_failedWrites > 0 || m_databaseRefusal != 0) {
        m_window.SetStatusBarText(GetText(1244));
        m_window.ShowStatusError(true);
        m_window.SetProgressbarValue(kFullBar);
        platform::msgBox((QStringList{importFailure(path)} + passedOver).join(QStringLiteral("\n\n")),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, ProductTitle());
        return;
    }
    m_window.SetStatusBarText(GetText(1243));
    m_window.SetProgressbarValue(kFullBar);
    if (!passedOver.isEmpty())
        platform::msgBox(passedOver.join(QStringLiteral("\n\n")), platform::MsgButtons::Ok,
                         platform::MsgIcon::Information, kPlugInName);
}

// Why the import failed: a database that cannot be written or is held by
// another program is no fault of the device.
QString CImpExpConfig::importFailure(const QString &path) const
{
    if (m_databaseRefusal == lns::kDatabaseBusy)
        return GetText(1383, {QStringLiteral("%1"), path});
    if (m_databaseRefusal == lns::Error::kNotWritable)
        return GetText(1373, {QStringLiteral("%1"), path});
    return GetText(1251, {QStringLiteral("%1"), path, QStringLiteral("%2"), QString::number(m_failedWrites)});
}

} // namespace mrv
