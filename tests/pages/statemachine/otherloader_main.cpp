// Another program that loads a description into blind controllers of the
// demo device in the data directory MRV_DATA_DIR names, as the loader's form
// does:
//   other_loader FILE POSITION...
// where each POSITION is a LonMark object's position on the device. With
// the network open it writes "ready" and starts the load once a byte arrives
// on stdin, so that a test can start its own load at the same moment. Ends
// with 0 when the description was written to every one of them, with 1 when
// it was not, with 2 and the reason on stderr when the network could not be
// used.
#include "pages/statemachine/descriptionloader.h"

#include "lns/demonetwork.h"
#include "lns/lns.h"
#include "texts/textservice.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: other_loader FILE POSITION...\n");
        return 2;
    }
    testsupport::ScriptedSeams seams;
    mrv::LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language"));
    try {
        lns::ObjectServer server;
        server.Open();
        lns::Network network = server.Networks().Item(lns::kDemoNetworkName);
        network.Open();
        lns::System system = network.Systems().Item(1);
        system.Open();
        const lns::LonMarkObjects objects = system.Subsystems()
                                                .Item(lns::kDemoSubsystemName)
                                                .AppDevices()
                                                .Item(lns::kDemoDeviceName)
                                                .Interface()
                                                .lonmarkObjects();
        QList<lns::LonMarkObject> targets;
        for (const QString &position : arguments.mid(2))
            targets.append(objects.Item(position.toInt()));
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        if (std::fgetc(stdin) == EOF)
            return 2;
        mrv::DescriptionLoader loader(nullptr, system);
        constexpr int kBlindController0 = 19;
        loader.ShowForm(targets.first(), true, true, kBlindController0);
        loader.LoadDescriptionFile(arguments[1]);
        if (loader.Write(targets).status != mrv::DescriptionWriteResult::Status::Written) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(seams.prompts.texts().join(QLatin1Char('|'))));
            return 1;
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    return 0;
}
