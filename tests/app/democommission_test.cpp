/*
 * Checks the demo device's commissioning. commissionDemoDevice writes the values listed by
 * demoCommissioning into the demo device's configuration properties, and the list itself holds the
 * values of a device in use. Before each test the fixture builds the demo network from the source
 * tree's interface files. deviceValue reads a property back through an OpenScope, and find looks
 * up a listed value by property name and holder index. The last test shows that a property no
 * longer at its listed starting value is left alone, and that a repeated run writes nothing.
 */
#include "app/democommission.h"

#include "lns/demonetwork.h"
#include "lns/lns.h"
#include "lns/openscope.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

class DemoCommissioningTest : public ::testing::Test
{
protected:
    void SetUp() override { lns::ensureDemoNetwork(server, QStringLiteral(MRV_SOURCE_DIR "/data/interface")); }

    // The device's value of a commissioned property, as a page reads it.
    QString deviceValue(const CommissionedValue &value)
    {
        lns::OpenScope scope(server);
        const lns::System system = scope.open(server.Networks().Item(lns::kDemoNetworkName));
        const lns::Interface face = system.Subsystems()
                                        .Item(lns::kDemoSubsystemName)
                                        .AppDevices()
                                        .Item(lns::kDemoDeviceName)
                                        .Interface();
        // CommissionedValue counts its index from 0 while Item counts from 1. For example,
        // FacadeOrientation with index 18 is read from Item(19), which is the same object the last
        // test writes directly.
        const lns::ConfigProperties properties =
            value.holder == CommissionedValue::Holder::Object
                ? face.lonmarkObjects().Item(value.index + 1).ConfigProperties()
                : face.NetworkVariables().Item(value.index + 1).ConfigProperties();
        return properties.Item(value.name).Value();
    }

    // Matches on name and index together, since the same property name recurs on several objects.
    // If nothing matches, it throws std::runtime_error, which gtest reports as a failure of the
    // calling test.
    const CommissionedValue &find(const QString &name, int index)
    {
        for (const CommissionedValue &value : demoCommissioning()) {
            if (value.name == name && value.index == index)
                return value;
        }
        throw std::runtime_error("not commissioned: " + name.toStdString());
    }

    testsupport::TempDataDir dataDir;
    lns::ObjectServer server;
};

TEST_F(DemoCommissioningTest, WritesEveryValueItNames)
{
    // A positive return means this first run wrote at least one value; the loop then checks every
    // listed value against what the device holds.
    EXPECT_GT(commissionDemoDevice(server), 0);
    for (const CommissionedValue &value : demoCommissioning())
        EXPECT_EQ(deviceValue(value), value.value) << value.name.toStdString() << " of " << value.index;
}

// Values as an integrator would enter them on the pages.
TEST_F(DemoCommissioningTest, ValuesAreThoseOfADeviceInUse)
{
    // Each case pins one listed value to the hex string a device in use holds; the trailing
    // remarks give its meaning.
    const struct
    {
        const char *name;
        int index;
        QString value;
    } cases[] = {
        {"SummerTime", 17, "00000E10020200003A00030000AA00"}, // last Sunday of March 02:00 to October 03:00
        {"FacadeOrientation", 19, "2328"},                   // blind controller 2 faces south, 180°
        {"ContactSetAssignment", 9, "010203040505"},         // sets 5 and 6 drive the light actuators
        {"SendHeartbeat", 12, "78"},                         // blind switch 1 every 120 s
        {"KeyCommands", 12, "03C80000" "04000000" "02C80000"}, // SET_UP, SET_STOP, SET_DOWN
        {"RunTimes", 9, "070806A4"},                         // 54 s up, 51 s down
    };
    for (const auto &c : cases)
        EXPECT_EQ(find(c.name, c.index).value, c.value) << c.name;
    // The table is ten 8-digit entries; the first covers 0° to 9° and the last 81° to 90°, so each
    // entry spans 9°.
    const QString table = find("SlatTrackingTable1", 17).value;
    ASSERT_EQ(table.size(), 10 * 8);
    EXPECT_EQ(table.left(8), "0009C805") << "0° to 9°, fully down, slats at 5°";
    EXPECT_EQ(table.right(8), "515AC856") << "81° to 90°, slats at 86°";
}

// Whether a diagram shows sun at that time of day in time range `range`
// (1 = January 1-15 and December 16-31, 12 = June 16 to July 15).
bool sunAt(const QString &diagram, int range, int hour, int minute)
{
    // A day has 96 quarter hours, 12 bytes of 8 bits each, so each range takes 12 bytes (24 hex
    // digits). For example, 12:00 in range 1 gives quarter 48 and byte 6, read from digits 12 and
    // 13, with mask 0x80 >> 0 = 0x80. 13:00 in range 12 gives quarter 52 and byte 132 + 6 = 138,
    // with mask 0x80 >> 4 = 0x08.
    const int quarter = hour * 4 + minute / 15;
    const int byte = 12 * (range - 1) + quarter / 8;
    return (diagram.mid(2 * byte, 2).toInt(nullptr, 16) & (0x80 >> (quarter % 8))) != 0;
}

// The actuators keep the factory's manual timing; each controller's annual
// shading diagram follows the sun over its own facade, not the factory's
// pattern.
TEST_F(DemoCommissioningTest, ActuatorTimingAndShadingAreThoseOfTheFacades)
{
    for (int actuator = 9; actuator <= 12; ++actuator)
        EXPECT_EQ(find("ManualOperationTiming", actuator).value, "02583C0A28012C") << actuator; // 0.6, 0.06, 2.6, 0.3 s

    // 24 hex digits repeated for the 12 ranges give 288 digits, the same length every controller's
    // diagram must have.
    const QString factory = QStringLiteral("0003FFFFFFFFFFFFFFFFFC00").repeated(12);
    for (int controller = 18; controller <= 23; ++controller) {
        const QString diagram = find("AnnualShade", controller).value;
        ASSERT_EQ(diagram.size(), 288) << controller;
        EXPECT_NE(diagram, factory) << controller;
        // 01:00 is quarter 4, so each range's first byte with mask 0x08 must be clear.
        for (int range = 1; range <= 12; ++range)
            EXPECT_FALSE(sunAt(diagram, range, 1, 0)) << controller << " at night in range " << range;
    }
    const QString east = find("AnnualShade", 18).value;
    const QString south = find("AnnualShade", 19).value;
    const QString west = find("AnnualShade", 20).value;
    const QString southBehindANeighbour = find("AnnualShade", 21).value;
    // The diagram field refers to the locals above, which live until the loop below ends.
    const struct
    {
        const char *name;
        const QString &diagram;
        int range, hour, minute;
        bool sun;
    } cases[] = {
        {"east, June morning", east, 12, 7, 0, true},      {"east, June evening", east, 12, 17, 0, false},
        {"west, June morning", west, 12, 9, 0, false},     {"west, June evening", west, 12, 18, 0, true},
        {"south, January noon", south, 1, 12, 0, true},    {"south, January 08:30", south, 1, 8, 30, false},
        {"south, June 06:00", south, 12, 6, 0, false},     {"south, June 13:00", south, 12, 13, 0, true},
        {"neighbour, January noon", southBehindANeighbour, 1, 12, 0, false},
        {"neighbour, June noon", southBehindANeighbour, 12, 13, 0, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sunAt(c.diagram, c.range, c.hour, c.minute), c.sun) << c.name;
    // The light controllers reuse the blind controllers' diagrams exactly: 22 equals 19 and 23
    // equals 20.
    EXPECT_EQ(find("AnnualShade", 22).value, south) << "the first light controller's room faces south";
    EXPECT_EQ(find("AnnualShade", 23).value, west) << "the second one's faces west";
}

// A second run, or a value the user changed, keeps what the device holds.
TEST_F(DemoCommissioningTest, KeepsWhatIsNoLongerTheFactoryValue)
{
    // Index 18 is Item(19) below, because Item counts from 1; the block writes "0000" straight
    // into that property before any commissioning.
    const CommissionedValue &facade = find("FacadeOrientation", 18);
    {
        lns::OpenScope scope(server);
        const lns::System system = scope.open(server.Networks().Item(lns::kDemoNetworkName));
        system.Subsystems()
            .Item(lns::kDemoSubsystemName)
            .AppDevices()
            .Item(lns::kDemoDeviceName)
            .Interface()
            .lonmarkObjects()
            .Item(19)
            .ConfigProperties()
            .Item("FacadeOrientation")
            .setValue("0000");
    }
    // The first run writes everything else but must leave "0000", since the property no longer
    // holds its starting value.
    commissionDemoDevice(server);
    EXPECT_EQ(deviceValue(facade), "0000");
    // Every listed value is now either written or changed by the user, so a second run writes
    // nothing and returns 0.
    EXPECT_EQ(commissionDemoDevice(server), 0);
}

} // namespace
