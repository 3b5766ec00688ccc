/*
 * Tests removing the plug-in's component applications from LNS networks. IsPlugInApp recognises
 * them by name alone. RemovalTest's SetUp registers Demo, adds applications of the plug-in and of
 * others in several places, adds a network that cannot be opened and one more network, and then
 * closes every network. The tests check which applications remain, what the removal functions
 * return, and that the networks end up closed.
 */
#include "host/networkremoval.h"
#include "texts/plugininfo.h"
#include "netregfixture.h"
#include "platform/datadir.h"

#include <gmock/gmock.h>

using namespace mrv;
using ::testing::UnorderedElementsAre;

namespace {

TEST(PlugInApps, RecognisedByNameInAnyLetterCase)
{
    // The plug-in's full name is found anywhere in the name and in any letter case, with or
    // without a suffix. A shorter name or one with changed spacing does not match.
    const std::pair<const char *, bool> cases[] = {
        {"MRV - Controller VANTO418", true},
        {"MRV - Controller VANTO418 (2)", true},
        {"mrv - controller vanto418", true},
        {"Old MRV - Controller VANTO418 copy", true},
        {"MRV - Controller", false},
        {"MRV-Controller VANTO418", false},
    };
    for (const auto &[name, belongs] : cases)
        EXPECT_EQ(IsPlugInApp(name), belongs) << name;
}

void addApp(lns::ComponentApps apps, const QString &name)
{
    // Program and class are fixed and not the plug-in's, so only the name can make an application
    // count as the plug-in's.
    apps.Add(name, "Some.Program", 7);
}

// Names of the applications of a system, its templates and their objects,
// each as "where: name".
QStringList appsIn(const lns::System &system)
{
    QStringList names;
    // Collects the system first, then each template followed by each of its objects.
    const auto collect = [&names](const QString &where, const lns::ComponentApps &apps) {
        for (int i = 1; i <= apps.Count(); ++i)
            names.append(where + ": " + apps.Item(i).Name());
    };
    collect("system", system.componentApps());
    const lns::DeviceTemplates templates = system.TemplateLibrary().deviceTemplates();
    for (int t = 1; t <= templates.Count(); ++t) {
        const lns::DeviceTemplate deviceTemplate = templates.Item(t);
        collect(deviceTemplate.Name(), deviceTemplate.componentApps());
        const lns::LonMarkObjects objects = deviceTemplate.Interface().lonmarkObjects();
        for (int o = 1; o <= objects.Count(); ++o)
            collect(deviceTemplate.Name() + "/" + objects.Item(o).Name(), objects.Item(o).componentApps());
    }
    return names;
}

// Demo registered, with a second template of the device's program ID, a
// template of another device and applications of other programs; a network
// that cannot be opened; a further network with an application of the
// plug-in at its system.
class RemovalTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        lns::System demo = openSystem("Demo");
        // Registration first, so Demo holds the plug-in's applications at its template and all 22
        // objects.
        registerIn(demo);
        lns::DeviceTemplates templates = demo.TemplateLibrary().deviceTemplates();
        lns::DeviceTemplate second = templates.Add("Second");
        // The import gives the second template the same interface as Demo's own, including the
        // object used below.
        second.ImportInterfaceFile(platform::dataPath("lns/import/Demo/61407300.XIF"));
        addApp(second.componentApps(), "mrv - controller vanto418 (2)");
        addApp(second.Interface().lonmarkObjects().Item("LightActuator[1]").componentApps(),
               "MRV - Controller VANTO418 (7)");
        addApp(templates.Add("Foreign").componentApps(), "MRV - Controller VANTO418");
        addApp(demo.componentApps(), "MRV - Controller VANTO418 (2)");
        addApp(demo.componentApps(), "MRV - Controller");
        addApp(server.componentApps(), "MRV - Controller VANTO418");

        // Down comes after Demo in the collection, and Other is added after it, so the test can
        // show that later networks are still handled.
        server.Networks().Add("Down").setFailsToOpen(true);
        addApp(openSystem("Other").componentApps(), "MRV - CONTROLLER VANTO418");
        // Every network is closed, so each test starts from closed networks.
        for (int i = 1; i <= server.Networks().Count(); ++i) {
            lns::Network network = server.Networks().Item(i);
            if (network.IsOpen())
                network.Close();
        }
    }

    // What is left of the plug-in (and of the others) in Demo and Other.
    QStringList remaining(const QString &network)
    {
        // Opens the network only to read it and closes it again, which keeps the "every network is
        // closed" check meaningful.
        const QStringList names = appsIn(openSystem(network));
        server.Networks().Item(network).Close();
        return names;
    }
};

TEST_F(RemovalTest, FromAllNetworksLeavesNoApplicationOfThePlugIn)
{
    EXPECT_FALSE(RemovePlugInFromAllNetworks(server)) << "a network that cannot be opened keeps its applications";

    EXPECT_THAT(remaining("Demo"), UnorderedElementsAre("system: MRV - Controller", "Foreign: MRV - Controller VANTO418"))
        << "the template of another program ID keeps its application";
    EXPECT_TRUE(remaining("Other").isEmpty()) << "the network after the one that cannot be opened";
    // The one application left is the one SetUp added to the server itself.
    EXPECT_EQ(server.componentApps().Count(), 1) << "the Object Server's applications are not touched";
    for (int i = 1; i <= server.Networks().Count(); ++i)
        EXPECT_FALSE(server.Networks().Item(i).IsOpen()) << "every network is closed again";
}

TEST_F(RemovalTest, FromOneNetwork)
{
    EXPECT_TRUE(RemovePlugInFromNetwork(server, "Other"));
    EXPECT_TRUE(remaining("Other").isEmpty());
    // 2 + 23 + 2 + 1 = 28: two applications at the system, the 23 registered ones (template plus
    // 22 objects), two on Second and one on Foreign.
    EXPECT_EQ(remaining("Demo").size(), 2 + 23 + 2 + 1) << "Demo is left as it was";

    // An unknown name and a network that cannot be opened both give false, and the failed network
    // stays closed.
    EXPECT_FALSE(RemovePlugInFromNetwork(server, "Nowhere"));
    EXPECT_FALSE(RemovePlugInFromNetwork(server, "Down"));
    EXPECT_FALSE(server.Networks().Item("Down").IsOpen());
}

} // namespace
