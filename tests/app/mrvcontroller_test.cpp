/*
 * Runs the controller program as a child process on a temporary data directory with no display
 * variables, then checks its exit code, its stdout and stderr, and the registry file it writes
 * under that directory. The fixture's run stores the output, errors and exit kind in fields that
 * each test reads afterwards, and registry() rereads the file on every call. Some tests first seed
 * networks through an lns::ObjectServer and close it before starting the child, then open a new
 * server to see which component applications remain.
 */
#include "lns/lns.h"
#include "testsupport.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace {

// Runs mrv-controller without a screen on the data directory.
class ControllerProgram : public ::testing::Test
{
protected:
    // With a file-size limit the program starts as from a shell under ulimit -f.
    int run(const QStringList &arguments, std::optional<qint64> fileSizeLimit = std::nullopt)
    {
        QProcess program;
        // setChildProcessModifier runs the lambda in the child between fork and exec, so only the
        // controller gets the limit and the test process keeps writing freely.
        if (fileSizeLimit)
            program.setChildProcessModifier(
                [bytes = *fileSizeLimit] { testsupport::limitFileSizeWithTheSignalAtItsDefault(bytes); });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MRV_DATA_DIR", dataDir.path());
        // Without any of these the program finds no screen, which is why the first deregistration
        // test expects its text on stderr.
        for (const char *screen : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(screen);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(MRV_CONTROLLER_PATH), arguments);
        // As long as a busy machine takes; the test run's time limit ends a hung child.
        EXPECT_TRUE(program.waitForFinished(-1));
        // Both channels are read only after the child has finished, so nothing is lost to a full
        // pipe being read early.
        output = QString::fromUtf8(program.readAllStandardOutput());
        errors = QString::fromUtf8(program.readAllStandardError());
        // A child killed by a signal reports CrashExit, and its exit code means nothing then; the
        // file-size test relies on this flag.
        endedByItself = program.exitStatus() == QProcess::NormalExit;
        return program.exitCode();
    }
    QString registry() const
    {
        QFile file(dataDir.filePath("registry/machine.reg"));
        // A missing file gives an empty string, so "never written" and "nothing registered" look
        // alike to the tests.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Google Test builds a new fixture for each test, so every test starts on an empty data
    // directory.
    testsupport::TempDataDir dataDir;
    QString output;
    QString errors;
    bool endedByItself = false;
};

TEST_F(ControllerProgram, RegistersAndDeregistersInTheRegistryFile)
{
    EXPECT_EQ(run({"/regplugin"}), 0) << errors.toStdString();
    EXPECT_THAT(registry().toStdString(),
                HasSubstr("[HKEY_LOCAL_MACHINE\\SOFTWARE\\LonWorks\\LCA\\Plug-Ins\\TARVIN VANTO418"));
    EXPECT_THAT(registry().toStdString(), HasSubstr("\"Scope\"=\" 2\""));

    // Upper case is accepted as well, so the switch is matched without regard to case.
    EXPECT_EQ(run({"/DEREGPLUGIN"}), 0) << errors.toStdString();
    EXPECT_THAT(registry().toStdString(), ::testing::Not(HasSubstr("Plug-Ins\\TARVIN")));

    // Nothing is left to remove, so the program exits with 1 and names VANTO418 in its error.
    EXPECT_EQ(run({"/deregplugin"}), 1);
    EXPECT_THAT(errors.toStdString(), HasSubstr("VANTO418")) << "text 622 goes to stderr without a screen";
}

// The applications of the system and of every device template of a network.
QStringList appsOf(lns::ObjectServer &server, const QString &networkName)
{
    lns::Network network = server.Networks().Item(networkName);
    // Items are counted from 1 to Count inclusive; system entries come first, then those of each
    // template in order.
    network.Open();
    lns::System system = network.Systems().Item(1);
    system.Open();
    QStringList names;
    for (int i = 1; i <= system.componentApps().Count(); ++i)
        names.append(system.componentApps().Item(i).Name());
    const lns::DeviceTemplates templates = system.TemplateLibrary().deviceTemplates();
    for (int t = 1; t <= templates.Count(); ++t) {
        for (int i = 1; i <= templates.Item(t).componentApps().Count(); ++i)
            names.append(templates.Item(t).componentApps().Item(i).Name());
    }
    network.Close();
    return names;
}

TEST_F(ControllerProgram, DeregisteringRemovesThePlugInFromEveryNetwork)
{
    {
        // The server is closed and destroyed at the end of this block, before run starts the child
        // on the same data.
        lns::ObjectServer server;
        lns::ensureDemoNetwork(server, QStringLiteral(MRV_SOURCE_DIR "/data/interface"));
        server.Open();
        server.Networks().Add("Second");
        for (const char *name : {"Demo", "Second"}) {
            lns::Network network = server.Networks().Item(name);
            network.Open();
            lns::System system = network.Systems().Item(1);
            system.Open();
            system.componentApps().Add("MRV - Controller VANTO418", "VANTO418.LNSPlugInAPI", 7);
            system.componentApps().Add("Another tool", "Other.Program", 7);
            network.Close();
        }
        lns::Network demo = server.Networks().Item("Demo");
        demo.Open();
        lns::System system = demo.Systems().Item(1);
        system.Open();
        // The template entry has a different display name, yet the test still expects it gone,
        // while "Another tool" stays in both networks.
        system.TemplateLibrary().deviceTemplates().Item(1).componentApps().Add("MRV - Controller VANTO418 (1)",
                                                                              "VANTO418.LNSPlugInAPI", 7);
        server.Close();
    }
    EXPECT_EQ(run({"/regplugin"}), 0) << errors.toStdString();
    EXPECT_EQ(run({"/deregplugin"}), 0) << errors.toStdString();

    lns::ObjectServer server;
    server.Open();
    EXPECT_EQ(appsOf(server, "Demo"), QStringList{"Another tool"});
    EXPECT_EQ(appsOf(server, "Second"), QStringList{"Another tool"});
}

TEST_F(ControllerProgram, DeregisteringFailsWhenANetworkKeepsThePlugIn)
{
    {
        lns::ObjectServer server;
        lns::ensureDemoNetwork(server, QStringLiteral(MRV_SOURCE_DIR "/data/interface"));
        server.Open();
        // A network that cannot be opened makes deregistration exit with 1, but the registry entry
        // is still removed.
        server.Networks().Add("Down").setFailsToOpen(true);
        server.Close();
    }
    EXPECT_EQ(run({"/regplugin"}), 0) << errors.toStdString();
    EXPECT_EQ(run({"/deregplugin"}), 1);
    EXPECT_THAT(registry().toStdString(), ::testing::Not(HasSubstr("Plug-Ins\\TARVIN")))
        << "the registration is gone all the same";
}

TEST_F(ControllerProgram, AWritePastTheFileSizeLimitFailsWithoutEndingTheProgram)
{
    EXPECT_EQ(run({"/regplugin"}), 0) << errors.toStdString();
    const QString before = registry();
    // A limit of 0 bytes makes any write to a file exceed it; the test expects a normal exit with
    // 1 and an unchanged registry file.
    EXPECT_EQ(run({"/deregplugin"}, 0), 1);
    EXPECT_TRUE(endedByItself) << "not ended by the file-size signal";
    EXPECT_EQ(registry(), before);
}

TEST_F(ControllerProgram, AnyOtherCommandLineTellsHowToUseIt)
{
    // An extra argument gives exit code 2 and the usage line on stdout, and nothing is registered.
    EXPECT_EQ(run({"/regplugin", "now"}), 2);
    EXPECT_THAT(output.toStdString(), HasSubstr("/regplugin | /deregplugin"));
    EXPECT_TRUE(registry().isEmpty() || !registry().contains("Plug-Ins"));
}

} // namespace
