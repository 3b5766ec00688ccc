/*
 * Tests the selection rules of the main window's tree. objectOfNode turns a node key into a
 * network object of a TreeContext, rightsOfNode reads the rights of the catalogue row a key was
 * built from, and listingOf with rowsOf gives the objects of the selected kind and the list rows
 * that tick the current one. selectedEntries fills one entry per ticked row. Each test builds a
 * demo network on its own ObjectServer, with the globals reset around it and English texts loaded.
 * A TreeContext comes in two forms: device mode holds the devices, host-object mode holds the
 * objects.
 */
#include "mainwindow/features.h"
#include "mainwindow/globals.h"
#include "mainwindow/selection.h"
#include "mainwindow/treebuilder.h"
#include "testsupport.h"
#include "treefixture.h"

#include <gtest/gtest.h>

using namespace mrv;
using treetest::DemoNetwork;

namespace {

// A null object is written as "-", so an expected list also shows where a null object stands.
QStringList namesOf(const QList<lns::LonMarkObject> &objects)
{
    QStringList names;
    for (const lns::LonMarkObject &object : objects)
        names.append(object.isNull() ? QStringLiteral("-") : object.Name());
    return names;
}

class SelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reset both before and after, so no test sees the globals another test left behind.
        resetGlobals();
        treetest::loadEnglishTexts();
    }
    void TearDown() override { resetGlobals(); }

    TreeContext devices(const QList<lns::AppDevice> &list) const
    {
        // Device mode: the flag is true, the count is the number of devices and the object list
        // stays empty; hostObjects below is the mirror of this.
        return {true, static_cast<int>(list.size()), list, {}};
    }
    TreeContext hostObjects(const QList<lns::LonMarkObject> &list) const
    {
        return {false, static_cast<int>(list.size()), {}, list};
    }
    static lns::LonMarkObject at(const lns::AppDevice &device, int position)
    {
        return DemoNetwork::object(device, position);
    }

    // Members are built in the order they are declared, so server must stand before demo, which is
    // given it at construction.
    testsupport::TempDataDir dataDir;
    lns::ObjectServer server;
    DemoNetwork demo{server};
};

TEST_F(SelectionTest, ANodeStandsForTheObjectAtItsLayoutPosition)
{
    const lns::AppDevice hall = demo.addDevice("Hall");
    const TreeContext two = devices({demo.first, hall});
    // The key's last three digits pick the device: "LSe03001" ends in 001 and so names the Hall
    // device, at layout position 5; keys ending in 000 name the first device.
    const struct
    {
        const char *key;
        int position;
        bool second;
    } cases[] = {
        {"Dev00000", 1, false},     {"DevLNF300001", 1, true},   {"NodUhrzeit00000", 1, false},
        {"BSeInOut02000", 8, false}, {"LSe03001", 5, true},      {"BAcTiming01000", 11, false},
        {"LAcParameter03000", 17, false}, {"Met00000", 18, false}, {"BCoTypeMatrix00002001", 21, true},
        {"LCo01000", 24, false},
    };
    for (const auto &c : cases) {
        const std::optional<lns::LonMarkObject> object = objectOfNode(NodeKey(c.key), two);
        ASSERT_TRUE(object.has_value()) << c.key;
        EXPECT_EQ(*object, at(c.second ? hall : demo.first, c.position)) << c.key;
    }
    // A kind with no rule gives no object at all, rather than an error.
    EXPECT_FALSE(objectOfNode(NodeKey("Xyz00000"), two).has_value()) << "a kind without a rule keeps the object";
    // The index 002 names no device of the two, and in the key below a letter stands where digits
    // are read; both are expected to throw TreeError.
    EXPECT_THROW(objectOfNode(NodeKey("BSe00002"), two), TreeError);
    EXPECT_THROW(objectOfNode(NodeKey("BSeInOutx0000"), two), TreeError);

    const lns::LonMarkObject lightSwitch = at(demo.first, 3);
    // With host objects the trailing index 001 picks the second object of the host list,
    // lightSwitch, not a device.
    EXPECT_EQ(*objectOfNode(NodeKey("LSeInOut00001"), hostObjects({at(hall, 10), lightSwitch})), lightSwitch)
        << "in object mode the index names the host object";
}

TEST_F(SelectionTest, RightsComeFromTheRowTheNodeWasBuiltFrom)
{
    const FeaturesPtr features = MakeFeatureCatalogue({ControllerTypeEntry{}});
    // Read-only keeps reading but takes writing away; no permission takes both away.
    features->Item(15)->Berechtigung = READ_ONLY_PERMISSION; // BSeInOut&&
    features->Item(13)->Berechtigung = NO_PERMISSION;        // NodUhrzeit00
    const struct
    {
        const char *key;
        bool write;
        bool read;
    } cases[] = {
        {"BSeInOut03001", false, true}, {"NodUhrzeit00000", false, false}, {"BSe03001", true, true},
        {"DevLNF200000", true, true},   {"Xyz00000", false, false},
    };
    for (const auto &c : cases) {
        const Rights rights = rightsOfNode(*features, NodeKey(c.key));
        EXPECT_EQ(rights.bWrite, c.write) << c.key;
        EXPECT_EQ(rights.bRead, c.read) << c.key;
    }
}

TEST_F(SelectionTest, OneDeviceListsTheObjectsOfTheSelectedKind)
{
    const TreeContext one = devices({demo.first});

    const Listing switches = listingOf(NodeKey("BSeInOut01000"), one);
    EXPECT_EQ(namesOf(switches.objects),
              QStringList({"BlindsSwitch[0]", "BlindsSwitch[1]", "BlindsSwitch[2]", "BlindsSwitch[3]"}));
    EXPECT_FALSE(switches.deviceRows);
    EXPECT_FALSE(switches.deviceColumn);
    EXPECT_FALSE(switches.refillAlways);
    // rowsOf takes the current object; position 7 is the switch of instance 1, the instance in the
    // key, so only row 1 is ticked.
    const QList<ListRow> rows = rowsOf(switches, at(demo.first, 7));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_FALSE(rows[0].ticked);
    EXPECT_TRUE(rows[1].ticked) << "the row of the instance in the key";
    EXPECT_EQ(rows[1].text, "BlindsSwitch[1]");

    const Listing device = listingOf(NodeKey("DevContactSet00000"), one);
    EXPECT_EQ(namesOf(device.objects), QStringList({"NodeObject"}));
    EXPECT_TRUE(device.deviceRows);
    EXPECT_TRUE(device.refillAlways);
    // A device kind lists the device's node object with the device's name as its row text, and is
    // filled anew each time.
    const QList<ListRow> deviceRows = rowsOf(device, at(demo.first, 1));
    EXPECT_EQ(deviceRows.first().text, "MRV 1");
    EXPECT_TRUE(deviceRows.first().ticked);

    const Listing node = listingOf(NodeKey("NodUhrzeit00000"), one);
    EXPECT_FALSE(node.deviceRows);
    EXPECT_TRUE(node.refillAlways);
    EXPECT_EQ(listingOf(NodeKey("LCo01000"), one).objects.size(), 2);
    EXPECT_EQ(listingOf(NodeKey("Met00000"), one).objects.size(), 1);
}

TEST_F(SelectionTest, SeveralDevicesListTheirObjectsDeviceByDevice)
{
    const lns::AppDevice hall = demo.addDevice("Hall");
    const TreeContext two = devices({demo.first, hall});

    const Listing controllers = listingOf(NodeKey("LCoInOut01001"), two);
    EXPECT_TRUE(controllers.deviceColumn);
    EXPECT_FALSE(controllers.objectsFollowRows);
    // The current object is Hall's controller at position 24, so of the four rows, two per device,
    // only the last is ticked.
    const QList<ListRow> rows = rowsOf(controllers, at(hall, 24));
    ASSERT_EQ(rows.size(), 4);
    QStringList devicesOfRows;
    QList<bool> ticks;
    for (const ListRow &row : rows) {
        devicesOfRows.append(row.deviceName);
        ticks.append(row.ticked);
    }
    EXPECT_EQ(devicesOfRows, QStringList({"MRV 1", "MRV 1", "Hall", "Hall"}));
    EXPECT_EQ(ticks, QList<bool>({false, false, false, true}));

    // Device rows for two devices are not filled anew each time, unlike the single-device listing
    // above.
    const Listing deviceRows = listingOf(NodeKey("Dev00001"), two);
    EXPECT_TRUE(deviceRows.deviceRows);
    EXPECT_FALSE(deviceRows.refillAlways);
    const QList<ListRow> named = rowsOf(deviceRows, at(hall, 1));
    EXPECT_EQ(named[0].text, "MRV 1");
    EXPECT_EQ(named[1].text, "Hall");
    EXPECT_TRUE(named[1].ticked);
    EXPECT_FALSE(named[0].ticked);
}

TEST_F(SelectionTest, TwoDevicesOfOneNameTickBothRows)
{
    // The twin has the same name as the first device, so the row of instance 1 is ticked in both
    // devices' halves of the list.
    const lns::AppDevice twin =
        demo.system.Subsystems().Add("Subsystem 2").AppDevices().Add("MRV 1", demo.first.deviceTemplate());
    const Listing controllers = listingOf(NodeKey("LCo01001"), devices({demo.first, twin}));
    QList<bool> ticks;
    for (const ListRow &row : rowsOf(controllers, at(twin, 24)))
        ticks.append(row.ticked);
    EXPECT_EQ(ticks, QList<bool>({false, true, false, true}));
}

TEST_F(SelectionTest, HostObjectsListTheObjectsOfTheSameProfile)
{
    const lns::AppDevice hall = demo.addDevice("Hall");
    // Of the three host objects only the two actuators share the profile of "BAc"; the object of
    // Hall at position 3 is left out.
    const QList<lns::LonMarkObject> host = {at(demo.first, 10), at(hall, 3), at(hall, 12)};

    const Listing actuators = listingOf(NodeKey("BAcInOut00000"), hostObjects(host));
    EXPECT_EQ(namesOf(actuators.objects), QStringList({"BlindsActuator[0]", "BlindsActuator[2]"}));
    EXPECT_TRUE(actuators.deviceColumn);
    EXPECT_FALSE(actuators.objectsFollowRows);
    const QList<ListRow> rows = rowsOf(actuators, host[0]);
    EXPECT_EQ(rows[0].deviceName, "MRV 1");
    EXPECT_EQ(rows[1].deviceName, "Hall");
    EXPECT_TRUE(rows[0].ticked);
    EXPECT_FALSE(rows[1].ticked);

    const Listing single = listingOf(NodeKey("LSeInOut00000"), hostObjects({host[1]}));
    EXPECT_EQ(namesOf(single.objects), QStringList({"LightSwitch[1]"}));
    EXPECT_TRUE(rowsOf(single, host[1]).first().ticked);
}

TEST(SelectedEntries, OneEntryPerRowWithTheTickedRowsFilled)
{
    const QList<QString> entries = {"a", "b", "c", "d"};
    QList<QString> result = {"left", "as", "it", "was"};

    // The result is true and gets one entry per row: a ticked row takes its entry, any other row
    // an empty string.
    EXPECT_TRUE(selectedEntries({true, false, true, false}, entries, result));
    EXPECT_EQ(result, QList<QString>({"a", "", "c", ""}));
    EXPECT_TRUE(selectedEntries({false, false, false, false}, entries, result));
    EXPECT_EQ(result, QList<QString>(4));

    result = {"kept"};
    // No rows: false, and the result is left untouched.
    EXPECT_FALSE(selectedEntries({}, entries, result)) << "no row";
    EXPECT_EQ(result, QList<QString>({"kept"}));

    // Row 2 is ticked but there is no third entry: false, yet the result has already been refilled
    // to one entry per row, the missing one empty.
    EXPECT_FALSE(selectedEntries({false, true, true}, QList<QString>{"a", "b"}, result))
        << "a ticked row beyond the entries";
    EXPECT_EQ(result, QList<QString>({"", "b", ""}));
}

} // namespace
