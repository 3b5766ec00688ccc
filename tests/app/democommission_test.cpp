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
        const lns::ConfigProperties properties =
            value.holder == CommissionedValue::Holder::Object
                ? face.lonmarkObjects().Item(value.index + 1).ConfigProperties()
                : face.NetworkVariables().Item(value.index + 1).ConfigProperties();
        return properties.Item(value.name).Value();
    }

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
    EXPECT_GT(commissionDemoDevice(server), 0);
    for (const CommissionedValue &value : demoCommissioning())
        EXPECT_EQ(deviceValue(value), value.value) << value.name.toStdString() << " of " << value.index;
}

// Values as an integrator would enter them on the pages.
TEST_F(DemoCommissioningTest, ValuesAreThoseOfADeviceInUse)
{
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
    const QString table = find("SlatTrackingTable1", 17).value;
    ASSERT_EQ(table.size(), 10 * 8);
    EXPECT_EQ(table.left(8), "0009C805") << "0° to 9°, fully down, slats at 5°";
    EXPECT_EQ(table.right(8), "515AC856") << "81° to 90°, slats at 86°";
}

// A second run, or a value the user changed, keeps what the device holds.
TEST_F(DemoCommissioningTest, KeepsWhatIsNoLongerTheFactoryValue)
{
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
    commissionDemoDevice(server);
    EXPECT_EQ(deviceValue(facade), "0000");
    EXPECT_EQ(commissionDemoDevice(server), 0);
}

} // namespace
