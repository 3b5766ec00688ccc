/*
 * Tests lns::ensureDemoNetwork. Given a folder with the shipped interface file and its companion,
 * it builds the Demo network, its system, subsystem, template and the MRV 1 device, and returns
 * true only when it created the device. The tests check that the server and system are left open
 * or closed as found and that the system's interface folder lies in the temporary data directory.
 * They also check that a second run adds nothing, that a missing or mismatched input throws
 * lns::Error, and that a separate walk process can read the built database.
 */
#include "lnsfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

QString shippedFolder()
{
    return QStringLiteral(MRV_SOURCE_DIR "/data/interface");
}

} // namespace

TEST(DemoNetwork, IsBuiltOnceAndLeftAsItWasFound)
{
    testsupport::TempDataDir dataDir;
    lns::ObjectServer server;
    // The server is closed beforehand, so the call must open what it needs and then close the
    // server again.
    EXPECT_TRUE(lns::ensureDemoNetwork(server, shippedFolder())) << "the device was made";
    EXPECT_FALSE(server.IsOpen()) << "a closed server is closed again";

    server.Open();
    lns::Network network = server.Networks().Item("Demo");
    network.Open();
    lns::System system = network.Systems().Item(1);
    system.Open();
    // The handle is kept so that the second run can prove the same device remains, not a rebuilt
    // one.
    const int handle = system.Subsystems().Item("Subsystem 1").AppDevices().Item("MRV 1").Handle();
    const QString folder = system.InterfaceFilePath();
    EXPECT_TRUE(QFileInfo(folder).absoluteFilePath().startsWith(dataDir.path())) << folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + "/61407300.XIF"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/61407300.XFB"));

    // The result is false now because the device exists; the counts of one network, subsystem,
    // template and device show nothing was added.
    EXPECT_FALSE(lns::ensureDemoNetwork(server, shippedFolder())) << "the device was there";
    EXPECT_TRUE(system.IsOpen()) << "an open system stays open";
    EXPECT_EQ(server.Networks().Count(), 1);
    EXPECT_EQ(system.Subsystems().Count(), 1);
    EXPECT_EQ(system.TemplateLibrary().deviceTemplates().Count(), 1);
    const lns::AppDevices devices = system.Subsystems().Item(1).AppDevices();
    ASSERT_EQ(devices.Count(), 1);
    EXPECT_EQ(devices.Item(1).Handle(), handle);
    EXPECT_EQ(system.InterfaceFilePath(), folder);
}

TEST(DemoNetwork, WithoutTheShippedFileNothingIsBuilt)
{
    testsupport::TempDataDir dataDir;
    lns::ObjectServer server;
    EXPECT_THROW(lns::ensureDemoNetwork(server, dataDir.filePath("nowhere")), lns::Error);
    server.Open();
    EXPECT_EQ(server.Networks().Count(), 0);
}

TEST(DemoNetwork, AFailedImportLeavesNoTemplateInTheWayOfTheNextRun)
{
    testsupport::TempDataDir dataDir;
    const QString folder = dataDir.filePath("shipped");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(shippedFolder() + "/61407300.XIF", folder + "/61407300.XIF"));
    // A mismatched companion makes the first run throw. The second run, with the right companion,
    // must still end with exactly one template, so the failed run left none behind.
    testsupport::writeFile(folder + "/61407300.XFB", "not a companion file");
    lns::ObjectServer server;
    EXPECT_THROW(lns::ensureDemoNetwork(server, folder), lns::Error);

    ASSERT_TRUE(QFile::remove(folder + "/61407300.XFB"));
    ASSERT_TRUE(QFile::copy(shippedFolder() + "/61407300.XFB", folder + "/61407300.XFB"));
    ASSERT_NO_THROW(lns::ensureDemoNetwork(server, folder));
    server.Open();
    lns::Network network = server.Networks().Item("Demo");
    network.Open();
    lns::System system = network.Systems().Item(1);
    system.Open();
    const lns::DeviceTemplates templates = system.TemplateLibrary().deviceTemplates();
    ASSERT_EQ(templates.Count(), 1);
    EXPECT_FALSE(templates.Item(1).ProgramId().isEmpty());
}

TEST(DemoNetwork, AnotherProcessWalksItDownToEveryProperty)
{
    testsupport::TempDataDir dataDir;
    {
        lns::ObjectServer server;
        lns::ensureDemoNetwork(server, shippedFolder());
    }
    QProcess walk;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child finds the database through MRV_DATA_DIR, which points at this test's temporary
    // directory.
    environment.insert("MRV_DATA_DIR", dataDir.path());
    walk.setProcessEnvironment(environment);
    walk.start(QStringLiteral(LNS_WALK_PATH), {});
    // As long as a busy machine takes; the test run's time limit ends a hung child.
    ASSERT_TRUE(walk.waitForFinished(-1));
    const std::string output = walk.readAllStandardOutput().toStdString();
    EXPECT_EQ(walk.exitCode(), 0) << output;
    EXPECT_THAT(output, HasSubstr("Subsystem 1/MRV 1 handle "));
    // The object and variable totals match the 24 objects and 62 variables that the interface file
    // tests check in detail.
    EXPECT_THAT(output, HasSubstr(" objects 24 variables 62 properties 96"));
}
