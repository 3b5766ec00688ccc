/*
 * Checks the light actuator control page, which edits one element per actuator in two properties
 * of a device's central object. One is a one-byte send-after-reset flag and the other a two-byte
 * default value, with four actuators each. The codecs map these bytes to a checkbox state and a
 * list entry and back. The page tests show that each actuator's element is read from its device at
 * show. They also show that a write reads each ticked target's whole property, replaces only that
 * target's element and writes the property back, so the other elements survive.
 */
#include "pages/actuator/lactrsteuerung.h"
#include "pagetest.h"
#include "texts/textservice.h"

using mrv::LActrSteuerungPage;
using mrv::SendAfterReset;

namespace {

TEST(LampParameterCodecs, ElementsAndTheirControls)
{
    struct Send
    {
        const char *hex;
        SendAfterReset state;
        const char *written;
    };
    // 00 and 01 map to unticked and ticked; any other byte greys the box, and a greyed box writes
    // 01.
    for (const Send &c : {Send{"00", SendAfterReset::Unticked, "00"}, Send{"01", SendAfterReset::Ticked, "01"},
                          Send{"02", SendAfterReset::Greyed, "01"}, Send{"FF", SendAfterReset::Greyed, "01"}}) {
        EXPECT_EQ(mrv::SendAfterResetOf(c.hex), c.state) << c.hex;
        EXPECT_EQ(mrv::SendAfterResetHex(c.state), c.written) << c.hex;
    }
    struct Default
    {
        const char *hex;
        int entry;
        const char *written;
    };
    // Hex is compared without regard to case. 0000 and C801 are entries 0 and 1; FFFF and every
    // other value fall to entry 2, which, like no entry at all, writes FFFF.
    for (const Default &c : {Default{"0000", 0, "0000"}, Default{"C801", 1, "C801"}, Default{"c801", 1, "C801"},
                             Default{"FFFF", 2, "FFFF"}, Default{"0A01", 2, "FFFF"}}) {
        EXPECT_EQ(mrv::DefaultValueEntryOf(c.hex), c.entry) << c.hex;
        EXPECT_EQ(mrv::DefaultValueHex(c.entry), c.written) << c.hex;
    }
    EXPECT_EQ(mrv::DefaultValueHex(-1), "FFFF") << "no entry chosen";
}

class LActrSteuerungTest : public PageTest
{
public:
    void SetUp() override
    {
        PageTest::SetUp();
        mrv::textService().gTexts[986] = QStringLiteral("Control sequence");
        attach(page);
    }
    lns::LonMarkObject lightActuator(const lns::AppDevice &device, int k) const
    {
        return object(device, kLightActuator0 + k);
    }
    lns::ConfigProperty central(const lns::AppDevice &device, const QString &name) const
    {
        return object(device, kCentralObject).ConfigProperties().Item(name);
    }
    // Puts the four elements of both properties onto the device.
    void putOnDevice(const lns::AppDevice &device, const QString &send, const QString &defaults)
    {
        // Four bytes of send flags and eight bytes of defaults, two per actuator, written from
        // element 0 on.
        central(device, "LampSendAfterReset").WriteRawValues(0, 4, QByteArray::fromHex(send.toLatin1()));
        central(device, "LampDefaultValue").WriteRawValues(0, 4, QByteArray::fromHex(defaults.toLatin1()));
    }
    // Returns the property's bytes as the simulated device holds them, in upper-case hex, so a
    // test sees exactly what a write left there.
    QString onDevice(const lns::AppDevice &device, const QString &name) const
    {
        return QString::fromLatin1(
            device.simulation().propertyOnDevice(object(device, kCentralObject).Name(), name).toHex().toUpper());
    }
    void show(int k) { page.ShowForm(lightActuator(office, k), true, true); }
    LActrSteuerungPage page{host};
};

TEST_F(LActrSteuerungTest, ShowsTheElementOfTheShownActuator)
{
    // Actuator 2 finds send byte 01 and default C801 (entry 1); actuator 0 finds 00 and 0000;
    // actuator 3 finds 00 and FFFF, entry 2.
    putOnDevice(office, "00000100", "00000000C801FFFF");
    struct Case
    {
        int k;
        SendAfterReset send;
        int entry;
    };
    for (const Case &c : {Case{2, SendAfterReset::Ticked, 1}, Case{0, SendAfterReset::Unticked, 0},
                          Case{3, SendAfterReset::Unticked, 2}}) {
        show(c.k);
        EXPECT_EQ(page.sendAfterReset(), c.send) << c.k;
        EXPECT_EQ(page.defaultEntry(), c.entry) << c.k;
        EXPECT_FALSE(page.buttons().write) << c.k;
        EXPECT_FALSE(page.cpItems().Item(1).Changed());
    }
    // A send byte of 02 greys the box, and default 0A01 matches no entry, so it falls to entry 2.
    putOnDevice(office, "00000200", "00000000C8010A01");
    show(2);
    EXPECT_EQ(page.sendAfterReset(), SendAfterReset::Greyed);
    show(3);
    EXPECT_EQ(page.defaultEntry(), 2);
    // The page reports its own property items as the displayed ones.
    EXPECT_EQ(page.GetDisplayedCpItems(), &page.cpItems());
}

// Two actuators of one device ticked: each write replaces only its own
// element over the values the one before left on the device.
TEST_F(LActrSteuerungTest, EachTickedActuatorWritesOnlyItsOwnElement)
{
    putOnDevice(office, "01000101", "00000000C801FFFF");
    show(2);
    // The empty object in the middle is skipped. Elements 0 and 2 turn to 00 while elements 1 and
    // 3 keep their bytes, giving 00000001.
    host.ticked = {lightActuator(office, 0), {}, lightActuator(office, 2)};
    page.editSendAfterReset(SendAfterReset::Unticked);
    ASSERT_TRUE(page.buttons().write);
    page.Write();
    EXPECT_EQ(onDevice(office, "LampSendAfterReset"), "00000001");
    // Only the edited property is written; the default values are not touched.
    EXPECT_EQ(onDevice(office, "LampDefaultValue"), "00000000C801FFFF") << "unchanged, not sent";
    EXPECT_FALSE(page.buttons().write);
    EXPECT_FALSE(page.cpItems().Item(1).Changed());
}

TEST_F(LActrSteuerungTest, TwoDevicesKeepTheirOtherElements)
{
    putOnDevice(office, "01010101", "C801C801C801C801");
    putOnDevice(hall, "00000000", "FFFF00000000FFFF");
    show(1);
    host.ticked = {lightActuator(office, 1), lightActuator(hall, 3)};
    // Entry 0 writes 0000 into element 1 on the office and element 3 on the hall; each device's
    // other elements and its send flags stay as they were.
    page.editDefaultEntry(0);
    page.Write();
    EXPECT_EQ(onDevice(office, "LampDefaultValue"), "C8010000C801C801");
    EXPECT_EQ(onDevice(hall, "LampDefaultValue"), "FFFF000000000000");
    EXPECT_EQ(onDevice(office, "LampSendAfterReset"), "01010101");
    EXPECT_EQ(onDevice(hall, "LampSendAfterReset"), "00000000");
}

TEST_F(LActrSteuerungTest, ATickedObjectOfAnotherKindWritesItsDevicesElementsBackUnchanged)
{
    putOnDevice(office, "00010001", "0000C8010000FFFF");
    show(0);
    // A blind actuator has no lamp element, so its device's default values are written back
    // exactly as read.
    host.ticked = {object(office, kBlindActuator0)};
    page.editDefaultEntry(1);
    page.Write();
    EXPECT_EQ(onDevice(office, "LampDefaultValue"), "0000C8010000FFFF");
}

// A target whose central object cannot be read is not written; the others
// are, and the write fails so that the user can repeat it.
TEST_F(LActrSteuerungTest, ATargetWhoseReadFailsIsNotWritten)
{
    putOnDevice(office, "00000000", "0000000000000000");
    putOnDevice(hall, "01010101", "C801C801C801C801");
    show(0);
    host.ticked = {lightActuator(hall, 2), lightActuator(office, 1)};
    page.editDefaultEntry(1);
    // The hall's property read fails once. The hall keeps its bytes while the office's element 1
    // still gets C801, and the page keeps Write enabled, item 2 marked and an error mark set.
    hall.simulation().failNext(lns::DeviceOperation::CpRead);
    page.Write();
    EXPECT_EQ(onDevice(hall, "LampDefaultValue"), "C801C801C801C801");
    EXPECT_EQ(onDevice(office, "LampDefaultValue"), "0000C80100000000");
    EXPECT_TRUE(page.buttons().write);
    EXPECT_TRUE(page.cpItems().Item(2).Changed());
    EXPECT_TRUE(host.errorMarks.contains(true));

    // With the hall readable again, the repeated write lays C801 over element 2 of whatever the
    // hall now holds.
    putOnDevice(hall, "01010101", "FFFFFFFFFFFFFFFF");
    page.Write();
    EXPECT_EQ(onDevice(hall, "LampDefaultValue"), "FFFFFFFFC801FFFF");
    EXPECT_FALSE(page.buttons().write);
}

TEST_F(LActrSteuerungTest, AReadThatChangesTheShownValuesLeavesWriteEnabledButSendsNothing)
{
    putOnDevice(office, "00000000", "0000000000000000");
    show(0);
    putOnDevice(office, "01000000", "0000000000000000");
    // The read shows Ticked, since the device now holds 01, and enables Write, though no item is
    // marked.
    page.Read();
    EXPECT_EQ(page.sendAfterReset(), SendAfterReset::Ticked);
    EXPECT_TRUE(page.buttons().write);
    host.ticked = {lightActuator(office, 0)};
    putOnDevice(office, "00000000", "0000000000000000");
    // With no item marked, Write sends nothing: the device keeps the 00 put there meanwhile, and
    // Write turns off.
    page.Write();
    EXPECT_EQ(onDevice(office, "LampSendAfterReset"), "00000000") << "nothing was changed";
    EXPECT_FALSE(page.buttons().write);
}

} // namespace
