/*
 * Tests how the tree is built from a feature catalogue: addDeviceNodes adds every row of a device,
 * and AddTrvNode adds the rows of one host object. Nodes go into a RecordingTree, which keeps each
 * node's key, caption, parent and pictures in the order they were added. Every key ends in the
 * index it was added under as three digits, permissions decide which rows appear, and alias names
 * and the controller types loaded into the objects change captions and the extra rows. Globals and
 * aliases are reset around each test, so every test starts from the demo network alone.
 */
#include "datapoints/aliasnames.h"
#include "mainwindow/features.h"
#include "mainwindow/globals.h"
#include "mainwindow/treebuilder.h"
#include "testsupport.h"
#include "treefixture.h"

#include <gtest/gtest.h>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::RecordingTree;

namespace {

class TreeBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetGlobals();
        // Alias entries are matched by path under this network name, as in "Demo/Subsystem 1/MRV
        // 1".
        connectionState().gNetworkName = "Demo";
        gAliasNames().clear();
        treetest::loadEnglishTexts();
    }
    void TearDown() override
    {
        gAliasNames().clear();
        resetGlobals();
    }

    // The default catalogue is made with one empty controller type.
    static FeaturesPtr catalogue(const QList<ControllerTypeEntry> &types = {ControllerTypeEntry{}})
    {
        return MakeFeatureCatalogue(types);
    }
    static void setPermission(CFeatures &features, const QString &key, qint16 permission)
    {
        // Each row with the key gets the permission, not only the first one.
        for (const FeaturePtr &row : features) {
            if (row->Schlüssel == key)
                row->Berechtigung = permission;
        }
    }

    testsupport::TempDataDir dataDir;
    lns::ObjectServer server;
    DemoNetwork demo{server};
};

TEST_F(TreeBuilderTest, OneDeviceGetsEveryRowOfTheCatalogueInOrder)
{
    gAliasNames().append(AliasEntry{"Demo/Subsystem 1/MRV 1", "Office"});
    gAliasNames().append(AliasEntry{"Demo/Subsystem 1/MRV 1/BlindsSwitch[1]", "Kitchen blinds"});
    RecordingTree tree;
    addDeviceNodes(tree, *catalogue(), demo.first, 0, "Demo");

    const QStringList keys = tree.keys();
    // Index 0 gives 127 nodes, every key ending in 000; the import row gets no node.
    ASSERT_EQ(keys.size(), 127);
    EXPECT_EQ(keys.mid(0, 9), QStringList({"Dev00000", "DevContactSet00000", "DevLNF00000", "DevLNF100000",
                                           "DevLNF200000", "DevLNF300000", "DevLNF400000", "Nod00000",
                                           "NodUhrzeit00000"}));
    EXPECT_EQ(keys.last(), "LAcParameter03000");
    for (const QString &key : keys)
        EXPECT_TRUE(key.endsWith("000")) << key.toStdString();
    EXPECT_FALSE(tree.contains("DevLNFimport000"));

    const mrv::TreeNode &root = tree.nodes.first();
    // A device's alias follows its name in brackets, and the root has no parent.
    EXPECT_EQ(root.caption, "MRV 1 (Office)");
    EXPECT_EQ(root.parentKey, "");
    EXPECT_EQ(root.picture, QUAD_PASSIVE);
    EXPECT_EQ(root.selectedPicture, QUAD_ACTIVE);
    EXPECT_EQ(tree.captionOf("Nod00000"), "NodeObject");
    EXPECT_EQ(tree.captionOf("BSe00000"), "BlindsSwitch[0]");
    EXPECT_EQ(tree.captionOf("BSe01000"), "BlindsSwitch[1] (Kitchen blinds)");
    EXPECT_EQ(tree.captionOf("LCo01000"), "LightController1");
    EXPECT_EQ(tree.captionOf("BSeInOut01000"), "Watch/operate");
    EXPECT_EQ(tree.parentOf("BSeInOut01000"), "BSe01000");
    EXPECT_EQ(tree.parentOf("BSeSndHrtbt01000"), "BSeEinstellen01000");
    EXPECT_EQ(tree.captionOf("DevLNF200000"), "Slat tracking table 2");
}

TEST_F(TreeBuilderTest, ASecondDeviceEndsEveryKeyInItsIndex)
{
    const lns::AppDevice hall = demo.addDevice("Hall");
    RecordingTree tree;
    const FeaturesPtr features = catalogue();
    addDeviceNodes(tree, *features, demo.first, 0, "Demo");
    addDeviceNodes(tree, *features, hall, 1, "Demo");

    ASSERT_EQ(tree.nodes.size(), 2 * 127);
    // Hall's nodes come after the 127 of the first device, each ending in 001.
    EXPECT_EQ(tree.nodes[127].key, "Dev00001");
    EXPECT_EQ(tree.nodes[127].caption, "Hall");
    for (qsizetype i = 127; i < tree.nodes.size(); ++i)
        EXPECT_TRUE(tree.nodes[i].key.endsWith("001")) << tree.nodes[i].key.toStdString();
    EXPECT_EQ(tree.parentOf("BAcTiming02001"), "BAcConfig02001");
}

// A folder without permission takes its rows with it; the rest of the tree
// is built all the same.
TEST_F(TreeBuilderTest, AHiddenFolderHidesItsRowsAndTheTreeGoesOn)
{
    const FeaturesPtr features = catalogue();
    setPermission(*features, "BSeEinstellen&&", NO_PERMISSION);
    setPermission(*features, "NodUhrzeit00", NO_PERMISSION);
    setPermission(*features, "LAcInOut&&", READ_ONLY_PERMISSION);
    RecordingTree tree;
    ASSERT_NO_THROW(addDeviceNodes(tree, *features, demo.first, 0, "Demo"));

    EXPECT_TRUE(tree.contains("BSeInOut02000"));
    for (const char *gone : {"BSeEinstellen02000", "BSeSndHrtbt02000", "BSeTastenfunktion02000", "NodUhrzeit00000"})
        EXPECT_FALSE(tree.contains(gone)) << gone;
    EXPECT_TRUE(tree.contains("LAcInOut03000"));
    EXPECT_EQ(tree.keys().last(), "LAcParameter03000");
    // Each of the 4 blind switches loses its settings folder together with its two child rows, 3
    // nodes each, and the clock row goes too: 127 − 12 − 1. Read-only rows stay.
    EXPECT_EQ(tree.nodes.size(), 127 - 3 * 4 - 1);
}

TEST_F(TreeBuilderTest, ControllersShowTheRowsOfTheTypeLoadedIntoThem)
{
    // The type has inputs 0 and 5 and output 23; input 5 is named "255", which hides it.
    ControllerTypeEntry blind = treetest::controllerType("22003", "Shade", {0, 5}, {23});
    blind.InputStates[5].StateName = "255";
    const ControllerTypeEntry light = treetest::controllerType("22005", "Lamp", {}, {1});
    const FeaturesPtr features = catalogue({blind, light});
    DemoNetwork::loadType(DemoNetwork::object(demo.first, 21), blind.TypeKey); // blind controller 2
    DemoNetwork::loadType(DemoNetwork::object(demo.first, 24), light.TypeKey); // light controller 1
    RecordingTree tree;
    addDeviceNodes(tree, *features, demo.first, 0, "Demo");

    EXPECT_EQ(tree.captionOf("BCoType00002000"), "Shade Rev.1");
    EXPECT_EQ(tree.parentOf("BCoType00002000"), "BCo02000");
    EXPECT_EQ(tree.parentOf("BCoTypeInput00000002000"), "BCoTypeInput00002000");
    EXPECT_EQ(tree.captionOf("BCoTypeOutput00002302000"), "Out23");
    EXPECT_TRUE(tree.contains("BCoTypeMatrix00002000"));
    EXPECT_TRUE(tree.contains("BCoTypeRecHB00002000"));
    EXPECT_FALSE(tree.contains("BCoTypeInput00000502000")) << "a state named 255 is never shown";
    // Controllers with no type loaded get no type rows.
    for (const char *other : {"BCoType00000000", "BCoType00001000", "BCoType00003000", "LCoType00100000"})
        EXPECT_FALSE(tree.contains(other)) << other;
    EXPECT_EQ(tree.parentOf("LCoTypeOutput00100101000"), "LCoTypeOutput00101000");
}

TEST_F(TreeBuilderTest, AHostObjectGetsTheInstanceZeroRowsOfItsKind)
{
    gAliasNames().append(AliasEntry{"Demo/Subsystem 1/MRV 1/LightSwitch[2]", "Door"});
    const lns::LonMarkObject lightSwitch2 = DemoNetwork::object(demo.first, 4);
    const FeaturesPtr features = catalogue();
    RecordingTree tree;
    // Only the rows of instance 0 of the kind are added, ending in the index 0 given here; the
    // root caption carries the alias and "   /MRV 1".
    AddTrvNode(tree, *features, "LSe", lightSwitch2, 0);
    AddTrvNode(tree, *features, "Met", DemoNetwork::object(demo.first, 18), 1);

    EXPECT_EQ(tree.keys(), QStringList({"LSe00000", "LSeInOut00000", "LSeEinstellen00000", "LSeSequence00000",
                                        "LSeRecHrtbt00000", "LSeSndHrtbt00000"}));
    EXPECT_EQ(tree.nodes.first().caption, "LightSwitch[2] (Door)   /MRV 1");
    EXPECT_EQ(tree.nodes.first().parentKey, "");
    EXPECT_EQ(tree.parentOf("LSeSequence00000"), "LSeEinstellen00000");
}

TEST_F(TreeBuilderTest, AnObjectAlreadyInTheTreeIsRefusedAndANewOneAdded)
{
    const FeaturesPtr features = catalogue();
    // With the config folder hidden, each actuator gets just two nodes.
    setPermission(*features, "BAcConfig&&", NO_PERMISSION);
    RecordingTree tree;
    AddTrvNode(tree, *features, "BAc", DemoNetwork::object(demo.first, 10), 0);
    const QStringList first = tree.keys();
    EXPECT_EQ(first, QStringList({"BAc00000", "BAcInOut00000"}));

    // The same object a second time throws TreeError and adds no node.
    EXPECT_THROW(AddTrvNode(tree, *features, "BAc", DemoNetwork::object(demo.first, 10), 0), TreeError);
    EXPECT_EQ(tree.keys(), first);
    // Another object under index 1 is added, with keys ending in 001.
    AddTrvNode(tree, *features, "BAc", DemoNetwork::object(demo.first, 11), 1);
    EXPECT_EQ(tree.keys().mid(2), QStringList({"BAc00001", "BAcInOut00001"}));
    EXPECT_EQ(tree.captionOf("BAc00001"), "BlindsActuator[1]   /MRV 1");
}

TEST_F(TreeBuilderTest, ADeviceThatIsGoneAddsNothing)
{
    const FeaturesPtr features = catalogue();
    RecordingTree tree;
    lns::AppDevice gone = demo.addDevice("Gone");
    demo.subsystem.AppDevices().Remove("Gone");
    // A device removed from its subsystem throws lns::Error before any node is added.
    EXPECT_THROW(addDeviceNodes(tree, *features, gone, 0, "Demo"), lns::Error);
    EXPECT_TRUE(tree.nodes.isEmpty());
}

} // namespace
