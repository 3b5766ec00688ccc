/*
 * Tests the LNSPlugInAPI automation object. It covers the window that all instances share and
 * their count, the read-only identity properties, the feature catalogue, batches of commands,
 * opening networks with their connection settings, and the rules for geometry and minimising.
 * errorOf turns a thrown AutomationError into a value, so the tests can compare its number,
 * description and source.
 */
#include "host/lnspluginapi.h"
#include "naming/commandtable.h"
#include "texts/automationerror.h"
#include "pluginfixture.h"

#include <functional>

using namespace mrv;
using Edge = PlugInWindow::Edge;

namespace {

// The automation error a call fails with; number 0 when it does not fail.
AutomationError errorOf(const std::function<void()> &call)
{
    // Only AutomationError is caught. Any other exception passes through to the test.
    try {
        call();
    } catch (const AutomationError &error) {
        return error;
    }
    return AutomationError(0, QString(), QString());
}

using HostInterfaceTest = PlugInTest;

TEST_F(HostInterfaceTest, TheFirstObjectLoadsTheWindowAndEveryObjectCounts)
{
    // The command table is emptied first, so the check below shows that constructing the first
    // object filled it.
    gCommandTable() = CommandTable{};
    {
        LNSPlugInAPI first;
        EXPECT_EQ(windowLoads, 1);
        EXPECT_EQ(catalogueBuilds, 1);
        EXPECT_EQ(connectionState().gObjectServer, &window.server);
        EXPECT_EQ(gCommandTable()[0].CommandId, kCommandConfigure) << "the command table is filled";
        LNSPlugInAPI second;
        // The second object loads neither the window nor the catalogue again, but it does raise
        // the instance count to 2.
        EXPECT_EQ(windowLoads, 1);
        EXPECT_EQ(catalogueBuilds, 1);
        EXPECT_EQ(context().gInstanceCount, 2);
    }
    EXPECT_EQ(context().gInstanceCount, 0);
}

TEST_F(HostInterfaceTest, ReleasingTheLastObjectEndsTheRunOnlyWhileTheWindowIsHidden)
{
    auto first = std::make_unique<LNSPlugInAPI>();
    auto second = std::make_unique<LNSPlugInAPI>();
    first.reset();
    // Releasing the first of two objects must not call EndPlugIn.
    EXPECT_TRUE(window.calls.isEmpty()) << "another object is still alive";
    second = std::make_unique<LNSPlugInAPI>();
    second->setVisible(true);
    second.reset();
    EXPECT_TRUE(window.calls.isEmpty()) << "the user closes a visible window";

    second = std::make_unique<LNSPlugInAPI>();
    second->setVisible(false);
    second.reset();
    // Only the last object released while the window is hidden ends the run.
    EXPECT_EQ(window.calls, QStringList{"EndPlugIn"});
}

TEST_F(HostInterfaceTest, IdentityCanBeReadButNotWritten)
{
    LNSPlugInAPI plugIn;
    struct Property
    {
        const char *name;
        std::function<QString()> get;
        std::function<void()> put;
        QString value;
    };
    const Property properties[] = {
        {"Name", [&] { return plugIn.Name(); }, [&] { plugIn.setName("x"); },
         "TARVIN VANTO418 für Progamm-Id 9FF3A1050A060400"},
        {"Version", [&] { return plugIn.Version(); }, [&] { plugIn.setVersion("2.0"); }, "1.1"},
        {"LcaVersion", [&] { return plugIn.LcaVersion(); }, [&] { plugIn.setLcaVersion("x"); }, "1.5"},
        {"ManufacturerName", [&] { return plugIn.ManufacturerName(); }, [&] { plugIn.setManufacturerName("x"); },
         "TARVIN electronic GmbH"},
        {"ManufacturerID", [&] { return plugIn.ManufacturerID(); }, [&] { plugIn.setManufacturerID("x"); },
         "1045409"},
    };
    for (const Property &property : properties) {
        // Each setter throws 20002, with the plug-in's Name as the source, and the value read
        // afterwards is unchanged.
        const AutomationError error = errorOf(property.put);
        EXPECT_EQ(error.number(), 20002) << property.name;
        EXPECT_EQ(error.description(), "Attempt to write to read-only property") << property.name;
        EXPECT_EQ(error.source(), plugIn.Name()) << property.name;
        EXPECT_EQ(property.get(), property.value) << property.name;
    }
}

TEST_F(HostInterfaceTest, FeaturesAreCreatedOnFirstReadAndCanBeReplaced)
{
    LNSPlugInAPI plugIn;
    const FeaturesPtr features = plugIn.Features();
    ASSERT_TRUE(features);
    EXPECT_EQ(features->Count(), 0);
    // The catalogue is created on the first read. Later reads return the same shared pointer, not
    // a copy.
    EXPECT_EQ(plugIn.Features(), features) << "later reads give the same catalogue";

    const auto hosts = std::make_shared<CFeatures>();
    plugIn.setFeatures(hosts);
    EXPECT_EQ(globals().gFeatures, hosts);
}

TEST_F(HostInterfaceTest, TheHostsRightsOutliveRebuildsThatDropTheCatalogueFirst)
{
    LNSPlugInAPI plugIn;
    BuildFeatureCatalogue();
    // Marks item 4 as read-only. The rebuilds below must keep that right.
    plugIn.Features()->Item(4)->Berechtigung = READ_ONLY_PERMISSION;

    globals().gFeatures.reset(); // the description loader drops it, then rebuilds
    BuildFeatureCatalogue();
    EXPECT_EQ(plugIn.Features()->Item(4)->Berechtigung, READ_ONLY_PERMISSION);
    BuildFeatureCatalogue(); // the configuration import rebuilds in place
    EXPECT_EQ(plugIn.Features()->Item(4)->Berechtigung, READ_ONLY_PERMISSION);

    // A fresh catalogue from the host, in which item 14 has no permission.
    const FeaturesPtr hosts = MakeFeatureCatalogue({ControllerTypeEntry{}});
    hosts->Item(14)->Berechtigung = NO_PERMISSION;
    plugIn.setFeatures(hosts);
    globals().gFeatures.reset();
    BuildFeatureCatalogue();
    EXPECT_EQ(plugIn.Features()->Item(14)->Berechtigung, NO_PERMISSION) << "the host's own catalogue counts";
    // Item 4 is back to read and write, because the host's new catalogue never had the read-only
    // mark.
    EXPECT_EQ(plugIn.Features()->Item(4)->Berechtigung, READ_AND_WRITE_PERMISSION);
}

TEST_F(HostInterfaceTest, BatchGathersCommandsUntilItIsSetBackToZero)
{
    LNSPlugInAPI plugIn;
    plugIn.setNetworkName("Demo");
    // A nonzero batch holds the commands back, so the window receives nothing yet.
    plugIn.setBatch(5);
    EXPECT_EQ(plugIn.batch(), 5);
    for (const char *device : {"MRV 1", "MRV 2", "MRV 3"})
        plugIn.SendCommand(13, 7, QStringLiteral("Subsystem 1/") + device);
    EXPECT_TRUE(window.calls.isEmpty());

    plugIn.setBatch(0);
    // Setting 0 runs the gathered commands as one window call that lists all three devices.
    EXPECT_EQ(window.calls, QStringList{"devices device template: MRV 1, MRV 2, MRV 3"});
    plugIn.setBatch(0);
    // The list is not cleared by running it.
    EXPECT_EQ(window.calls.size(), 2) << "setting 0 again runs the whole list again";
    EXPECT_EQ(window.calls.last(), window.calls.first());
}

TEST_F(HostInterfaceTest, SendCommandKeepsAFailedRunFromTheHost)
{
    LNSPlugInAPI plugIn;
    plugIn.setNetworkName("Demo");
    // The failing command does not throw here. Its failure is kept in the record and reported only
    // when setBatch(0) runs the list.
    EXPECT_NO_THROW(plugIn.SendCommand(12, 7, "Subsystem 1/MRV 1"));
    EXPECT_EQ(context().gCommands.size(), 1) << "the record stays listed";
    EXPECT_EQ(errorOf([&] { plugIn.setBatch(0); }).number(), 20003) << "batch reports it";
}

TEST_F(HostInterfaceTest, SendAliasNamesAppends)
{
    LNSPlugInAPI plugIn;
    plugIn.SendAliasNames("Demo/Subsystem 1/MRV 1", "Office");
    plugIn.SendAliasNames("Demo/Subsystem 1/MRV 1", "Hall");
    ASSERT_EQ(gAliasNames().size(), 2);
    EXPECT_EQ(gAliasNames()[1].aliasName, "Hall");
}

TEST_F(HostInterfaceTest, NetworkNameOpensServerNetworkAndFirstSystemOnce)
{
    LNSPlugInAPI plugIn;
    plugIn.setNetworkName("Demo");
    ConnectionState &g = connectionState();
    EXPECT_TRUE(g.gServerOpen);
    EXPECT_TRUE(g.gNetworkOpen);
    EXPECT_EQ(plugIn.networkName(), "Demo");
    ASSERT_FALSE(g.gSystem.isNull());
    EXPECT_TRUE(g.gSystem.IsOpen());
    // The busy cursor is on while the network opens and off afterwards.
    EXPECT_EQ(window.cursor, (QList<bool>{true, false}));

    g.gSystem.Close();
    plugIn.setNetworkName("Demo");
    EXPECT_FALSE(g.gSystem.IsOpen()) << "the same name again opens nothing";
    // Neither of the two connection bits in 0x30 is set for a local server.
    EXPECT_FALSE(window.server.ConnectionFlags() & 0x30) << "a local server gets no connection flags";
}

TEST_F(HostInterfaceTest, AnotherNetworkIsOpenedBesideTheFirst)
{
    LNSPlugInAPI plugIn;
    plugIn.setNetworkName("Demo");
    const lns::Network demo = connectionState().gNetwork;
    const lns::System demoSystem = connectionState().gSystem;
    plugIn.setNetworkName("Other");
    EXPECT_EQ(connectionState().gNetworkName, "Other");
    EXPECT_EQ(connectionState().gNetwork.Name(), "Other");
    EXPECT_TRUE(connectionState().gSystem.IsOpen());
    EXPECT_TRUE(demo.IsOpen()) << "the old network stays open";
    EXPECT_TRUE(demoSystem.IsOpen());
}

TEST_F(HostInterfaceTest, ARemoteInternetConnectionGetsItsFlagsAndTheSystemsSetting)
{
    window.server.Open();
    lns::Network demo = window.server.Networks().Item("Demo");
    demo.Open();
    lns::System system = demo.Systems().Item(1);
    system.Open();
    // This setting of 5 must be reset to 0 when the plug-in opens the system.
    system.setInternetSetting(5);
    window.server.Close();
    window.server.setConnectionFlags(0x2F);

    LNSPlugInAPI plugIn;
    plugIn.setRemote(true);
    plugIn.setNetworkInterfaceName("Internet");
    plugIn.setNetworkName("Demo");
    EXPECT_TRUE(plugIn.Remote());
    // 0x2F has 0x20 set. Clearing it gives 0x0F and setting 0x10 gives 0x1F, so bits 0x0F are
    // kept.
    EXPECT_EQ(window.server.ConnectionFlags(), 0x1F) << "0x10 and not 0x20, the other bits kept";
    EXPECT_THROW(window.server.ConnectionInterface(), lns::Error) << "no interface for an Internet connection";
    EXPECT_EQ(connectionState().gSystem.InternetSetting(), 0);
    EXPECT_FALSE(connectionState().gSystem.BulkChange());
}

TEST_F(HostInterfaceTest, AnInterfaceWithoutRemoteSwitchesToRemoteAndIsAssigned)
{
    for (const QString name : {"LPA-IP", "Internet"}) {
        // Each pass resets the globals and the context. It then installs the window loader again
        // and leaves out the catalogue builder, so both names start from a local server.
        mrv::resetGlobals();
        mrv::resetPlugInContext();
        context().loadMainWindow = [this] { return &window; };
        context().buildFeatureCatalogue = nullptr;
        window.server.Close();
        window.server.setRemote(false);
        window.server.setConnectionFlags(0);

        LNSPlugInAPI plugIn;
        plugIn.setNetworkInterfaceName(name);
        plugIn.setNetworkName("Demo");
        EXPECT_TRUE(window.server.Remote()) << name.toStdString();
        // The flags stay 0 because the server was not remote before the interface was chosen.
        EXPECT_EQ(window.server.ConnectionFlags(), 0) << name.toStdString() << ": the flags are chosen only when remote before";
        EXPECT_EQ(window.server.ConnectionInterface().Name(), name);
    }
}

TEST_F(HostInterfaceTest, AnUnknownNetworkFailsAndLeavesNoNetworkName)
{
    LNSPlugInAPI plugIn;
    plugIn.setNetworkName("Demo");
    // The failed open clears the network name and leaves no network open, even though Demo had
    // been open before.
    const AutomationError error = errorOf([&] { plugIn.setNetworkName("Nowhere"); });
    EXPECT_EQ(error.number(), 20006);
    EXPECT_EQ(error.description(), "Cannot open the network Nowhere");
    EXPECT_EQ(plugIn.networkName(), "");
    EXPECT_FALSE(connectionState().gNetworkOpen);
    EXPECT_FALSE(window.cursor.last()) << "the normal cursor is back";
}

TEST_F(HostInterfaceTest, RemoteReopensAnOpenServerOverAClosedNetwork)
{
    LNSPlugInAPI plugIn;
    plugIn.setNetworkName("Demo");
    // Switching to remote while the server is open reopens it. That closes the network and clears
    // the network name.
    plugIn.setRemote(true);
    EXPECT_TRUE(window.server.IsOpen());
    EXPECT_TRUE(window.server.Remote());
    EXPECT_TRUE(connectionState().gServerOpen);
    EXPECT_FALSE(connectionState().gNetworkOpen) << "closing the server closed the network";
    EXPECT_EQ(plugIn.networkName(), "");

    plugIn.setNetworkName("Demo");
    EXPECT_TRUE(connectionState().gNetworkOpen) << "the same name opens the network again";
    EXPECT_TRUE(connectionState().gSystem.IsOpen());
}

TEST_F(HostInterfaceTest, GeometryCannotBeSetWhileMinimisedOrMaximised)
{
    LNSPlugInAPI plugIn;
    // Puts are tried relative to these values, and 300 is set for each edge at the end.
    window.geometry = {{Edge::Left, 10}, {Edge::Top, 20}, {Edge::Width, 774}, {Edge::Height, 533}};
    struct Put
    {
        Edge edge;
        std::function<void(qint32)> put;
        std::function<qint32()> get;
    };
    const Put puts[] = {
        {Edge::Left, [&](qint32 v) { plugIn.setLeft(v); }, [&] { return plugIn.Left(); }},
        {Edge::Top, [&](qint32 v) { plugIn.setTop(v); }, [&] { return plugIn.Top(); }},
        {Edge::Width, [&](qint32 v) { plugIn.setWidth(v); }, [&] { return plugIn.Width(); }},
        {Edge::Height, [&](qint32 v) { plugIn.setHeight(v); }, [&] { return plugIn.Height(); }},
    };
    for (const auto &[minimized, maximized] : {std::pair{true, false}, std::pair{false, true}}) {
        window.minimized = minimized;
        window.maximized = maximized;
        for (const Put &p : puts) {
            const qint32 before = p.get();
            // Every put fails with 20006 while minimised or maximised, and the value read
            // afterwards is the one from before.
            const AutomationError error = errorOf([&] { p.put(before + 100); });
            EXPECT_EQ(error.number(), 20006);
            EXPECT_EQ(error.description(), "Plug-in can't be moved or sized while minimized or maximized");
            EXPECT_EQ(p.get(), before) << "reading works in every state";
        }
    }
    window.minimized = window.maximized = false;
    for (const Put &p : puts) {
        p.put(300);
        EXPECT_EQ(p.get(), 300);
    }
}

TEST_F(HostInterfaceTest, MinimisingTheHiddenWindowFailsButTakesEffect)
{
    LNSPlugInAPI plugIn;
    // The call fails because the window is hidden, yet the property already reads true.
    const AutomationError error = errorOf([&] { plugIn.setMinimized(true); });
    EXPECT_EQ(error.number(), 20006);
    EXPECT_EQ(error.description(), "Can not modify the minimzed property when invisble. The property will be applied "
                                   "the next time the plug-in is made visible");
    EXPECT_TRUE(plugIn.Minimized());

    plugIn.setVisible(true);
    window.maximized = true;
    window.minimized = false;
    // Once the window is visible, setMinimized(false) succeeds and also takes a maximised window
    // back to normal.
    EXPECT_EQ(errorOf([&] { plugIn.setMinimized(false); }).number(), 0);
    EXPECT_FALSE(window.maximized) << "false makes a maximised window normal";
}

} // namespace
