// Export and import of the whole demo device, timed. Run by
// scripts/bench-configfiles; prints its figures and never fails on them.

#include "configfiles/cimpexpconfig.h"
#include "configfiles/importplan.h"
#include "texts/textservice.h"
#include "lns/lns.h"
#include "platform/seams.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Returns the same path from every open and save dialog, so the export and the import both use one
// file without asking anyone.
class FixedDialogs final : public platform::FileDialogs
{
public:
    explicit FixedDialogs(QString path)
        : m_path(std::move(path))
    {
    }
    std::optional<QString> openFileName(const QString &, const QString &, const QString &) override { return m_path; }
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override { return m_path; }

private:
    QString m_path;
};

// Device transactions of an export: one read per element line. Of an
// import: one write per restorable property.
int exportTransactions(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    int lines = 0;
    // readLine keeps the line ending; only the first byte matters here, so a line counts whenever
    // it begins with '['.
    while (!file.atEnd())
        lines += file.readLine().startsWith('[') ? 1 : 0;
    return lines;
}

int importTransactions(const lns::AppDevice &device)
{
    int writes = 0;
    // The comparison yields a bool that adds 1 or 0, so a property counts only if it has none of
    // the kNotImportedCpFlags bits and at least one byte; device-level properties are not visited.
    const auto count = [&](const lns::ConfigProperties &cps) {
        for (int i = 1; i <= cps.Count(); ++i)
            writes += (cps.Item(i).Flags() & mrv::kNotImportedCpFlags) == 0 && cps.Item(i).ByteLength() > 0;
    };
    const lns::LonMarkObjects objects = device.Interface().lonmarkObjects();
    for (int o = 1; o <= objects.Count(); ++o) {
        count(objects.Item(o).ConfigProperties());
        for (int n = 1; n <= objects.Item(o).NetworkVariables().Count(); ++n)
            count(objects.Item(o).NetworkVariables().Item(n).ConfigProperties());
    }
    return writes;
}

void report(const char *what, qint64 nanoseconds, int transactions)
{
    // qMax(1, …) avoids a division by zero; for example, 50 ms over 200 transactions prints 0.250,
    // and 12 ms over 0 prints 12.000.
    std::printf("%-8s %8.1f ms  %5d transactions  %7.3f ms per transaction\n", what, nanoseconds / 1e6, transactions,
                nanoseconds / 1e6 / qMax(1, transactions));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dataDir;
    // This is set before the server is created, so the demo network is built in the temporary
    // directory.
    qputenv("MRV_DATA_DIR", dataDir.path().toLocal8Bit());
    mrv::LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language"));

    lns::ObjectServer server;
    lns::ensureDemoNetwork(server, QStringLiteral(MRV_SOURCE_DIR "/data/interface"));
    server.Open();
    lns::Network network = server.Networks().Item(lns::kDemoNetworkName);
    network.Open();
    lns::System system = network.Systems().Item(1);
    system.Open();
    lns::AppDevices devices = system.Subsystems().Item(lns::kDemoSubsystemName).AppDevices();
    const lns::AppDevice office = devices.Item(lns::kDemoDeviceName);
    // Hall is made from Office's template, so it has the same interface and receives the exported
    // values.
    const lns::AppDevice hall = devices.Add(QStringLiteral("Hall"), office.deviceTemplate());

    const QString path = dataDir.filePath(QStringLiteral("MRV 1.TDC"));
    FixedDialogs dialogs(path);
    platform::installFileDialogs(&dialogs);
    mrv::ConfigFileWindow window;

    QElapsedTimer timer;
    timer.start();
    // The timed span includes constructing the exporter as well as writing the file.
    mrv::CImpExpConfig(system, window).ExportDeviceConfigToFile({office});
    const qint64 exported = timer.nsecsElapsed();

    timer.restart();
    mrv::CImpExpConfig importer(system, window);
    // The import targets Hall's first LonMark object.
    importer.ImportDeviceConfigFromFile(hall.Interface().lonmarkObjects().Item(1));
    const qint64 imported = timer.nsecsElapsed();

    std::printf("file     %8lld bytes\n", static_cast<long long>(QFileInfo(path).size()));
    report("export", exported, exportTransactions(path));
    report("import", imported, importTransactions(hall));
    // An incomplete import is only reported; the program still returns 0.
    if (importer.incomplete() || importer.failedWrites() > 0)
        std::printf("note: the import did not restore everything\n");
    // An optional argument keeps a copy of the exported file (a seed for the fuzzer).
    if (argc > 1)
        QFile::copy(path, QString::fromLocal8Bit(argv[1]));
    // The pointer is cleared before dialogs goes out of scope at the end of main.
    platform::installFileDialogs(nullptr);
    return 0;
}
