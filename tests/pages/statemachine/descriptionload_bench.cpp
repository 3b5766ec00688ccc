// Loads the shipped blind controller description into all six controllers of
// the demo device, with the simulated device answering at once, and prints
// the program's own time per device transaction. Run through
// scripts/bench-description-load.

#include "pages/statemachine/descriptionloader.h"

#include "texts/textservice.h"
#include "lns/demonetwork.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

// Folder holding the shipped description files; the demo network is also built from it.
const QString kInterfaceFolder = QStringLiteral(MRV_SOURCE_DIR "/data/interface");
// Each run rewrites the file, loads it and writes it, and every printed average divides by this
// count.
constexpr int kRuns = 20;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
    mrv::LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language"));

    lns::ObjectServer server;
    lns::ensureDemoNetwork(server, kInterfaceFolder);
    server.Open();
    lns::Network network = server.Networks().Item(lns::kDemoNetworkName);
    network.Open();
    lns::System system = network.Systems().Item(1);
    system.Open();
    const lns::LonMarkObjects objects =
        system.Subsystems().Item(lns::kDemoSubsystemName).AppDevices().Item(lns::kDemoDeviceName).Interface().lonmarkObjects();
    QList<lns::LonMarkObject> controllers;
    // Positions 19 to 24 give the six controllers, in order, so controllers.first() is position
    // 19.
    for (int position = 19; position <= 24; ++position)
        controllers.append(objects.Item(position));

    QFile shipped(kInterfaceFolder + QStringLiteral("/BlindController.ini"));
    if (!shipped.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = shipped.readAll();
    const QString path = dataDir.filePath(QStringLiteral("BlindController.ini"));

    mrv::DescriptionLoader loader(nullptr, system);
    // One transaction per controller for each of the loader's write choices; this count divides
    // the write time below.
    const int transactions = static_cast<int>(controllers.size()) * mrv::DescriptionLoader::kChoices;
    qint64 loadNs = 0;
    qint64 writeNs = 0;
    for (int run = 0; run < kRuns; ++run) {
        // The file is written afresh each run because the previous run removed it after loading.
        testsupport::writeFile(path, bytes);
        QElapsedTimer timer;
        timer.start();
        // ShowForm must come before LoadDescriptionFile so the loader knows the controller the
        // file is checked against; only these two calls fall into the load time.
        loader.ShowForm(controllers.first(), true, true, 19);
        loader.LoadDescriptionFile(path);
        loadNs += timer.nsecsElapsed();
        // The write must not need the file again.
        QFile::remove(path);
        // restart() zeroes the timer, so writeNs holds only the Write call and never the load or
        // the remove.
        timer.restart();
        const mrv::DescriptionWriteResult result = loader.Write(controllers);
        writeNs += timer.nsecsElapsed();
        if (result.status != mrv::DescriptionWriteResult::Status::Written) {
            std::fprintf(stderr, "run %d: the write failed\n", run + 1);
            return 1;
        }
    }
    // Total write nanoseconds over 1e6 gives milliseconds, then the count of runs and then of
    // transactions divide it: for instance 400,000,000 ns over 20 runs is 20 ms per load.
    const double perTransactionMs = writeNs / 1e6 / kRuns / transactions;
    std::printf("description load into %lld controllers, %d runs, simulated device at zero latency\n",
                static_cast<long long>(controllers.size()), kRuns);
    std::printf("  file read and identity check: %8.3f ms per load (the file is read once)\n", loadNs / 1e6 / kRuns);
    std::printf("  check, write and recording:   %8.3f ms per load\n", writeNs / 1e6 / kRuns);
    std::printf("  device transactions per load: %8d\n", transactions);
    std::printf("  program time per transaction: %8.3f ms (aim: below 1 ms)\n", perTransactionMs);
    return 0;
}
