// libFuzzer target for the configuration import: any bytes go through
// decoding and the validity check, and a valid file is planned against the
// demo device's LonMark objects and the system's description records, as the
// import plans it before it writes anything. The system holds a light
// controller description with input and output lists of its own, unlike
// those in the sample files, so that new, recorded and conflicting
// descriptions are all met.

#include "fuzzsupport.h"

#include "configfiles/configfile.h"
#include "configfiles/importplan.h"
#include "datapoints/descriptionrecords.h"
#include "lns/demonetwork.h"
#include "lns/lns.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct DemoDevice
{
    lns::ObjectServer server;
    lns::System system;
    lns::LonMarkObjects objects;
    QMap<int, mrv::DescriptionRecord> descriptions;
};

mrv::DescriptionRecord recordedDescription(const QString &key, const QString &inputName)
{
    mrv::DescriptionRecord description{key, {}, {}};
    for (int i = 0; i < 24; ++i)
        description.inputList += (i == 0 ? inputName : QStringLiteral("255")) + QStringLiteral("\\0\\0\\255\\0\\");
    for (int i = 0; i < 24; ++i)
        description.outputList += QStringLiteral("255\\0\\0\\255\\0\\0\\0\\");
    return description;
}

// Nothing but this process uses the work folder's database, so it keeps its
// file lock between statements instead of taking it anew for each of the
// thousands of reads a plan makes.
void holdDatabaseLocks()
{
    for (const QString &connection : QSqlDatabase::connectionNames())
        QSqlQuery(QSqlDatabase::database(connection, false)).exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
}

// How many rows the database connections have changed since they were opened.
qint64 databaseChanges()
{
    qint64 changes = 0;
    for (const QString &connection : QSqlDatabase::connectionNames()) {
        QSqlQuery query(QSqlDatabase::database(connection, false));
        if (!query.exec(QStringLiteral("SELECT total_changes()")) || !query.next())
            std::abort();
        changes += query.value(0).toLongLong();
    }
    return changes;
}

// Built once for the whole run and never torn down: the database it holds
// would otherwise be closed after Qt's own globals are gone.
DemoDevice &demo()
{
    static int argc = 1;
    static char name[] = "fuzz_configfile";
    static char *argv[] = {name, nullptr};
    static DemoDevice *const device = [] {
        new QCoreApplication(argc, argv);
        fuzzsupport::workFolder();
        auto *d = new DemoDevice;
        lns::ensureDemoNetwork(d->server, QStringLiteral(MRV_SOURCE_DIR "/data/interface"));
        d->server.Open();
        lns::Network network = d->server.Networks().Item(lns::kDemoNetworkName);
        network.Open();
        d->system = network.Systems().Item(1);
        d->system.Open();
        d->objects = d->system.Subsystems()
                         .Item(lns::kDemoSubsystemName)
                         .AppDevices()
                         .Item(lns::kDemoDeviceName)
                         .Interface()
                         .lonmarkObjects();
        mrv::writeSystemDescription(
            d->system, 2,
            recordedDescription(QStringLiteral("9FF3A1050A060400\\22005\\Light standard\\1\\1.0\\"),
                                QStringLiteral("Other")));
        d->descriptions = mrv::numberedDescriptions(mrv::readExtensionList(d->system.Extensions()));
        holdDatabaseLocks();
        return d;
    }();
    return *device;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    DemoDevice &device = demo();
    const auto file = mrv::ConfigFileLines::fromLines(mrv::decodeConfigFile(fuzzsupport::bytesOf(data, size)));
    if (!file)
        return 0;
    const qint64 changesBefore = databaseChanges();
    const mrv::ImportPlan plan = mrv::PlanImport(*file, device.objects, device.descriptions);
    // Planning reads the database and never writes it.
    if (databaseChanges() != changesBefore)
        std::abort();
    // Every write of the plan has exactly the bytes its property takes.
    for (const mrv::ObjectImport &object : plan.objects) {
        for (const mrv::PropertyWrite &write : object.writes) {
            if (write.bytes.size() != write.dimension * write.property.ByteLength())
                std::abort();
        }
        if (object.description && !mrv::isReadableDescription(*object.description))
            std::abort();
    }
    return 0;
}
