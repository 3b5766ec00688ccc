/*
 * Tests the actuator's delta settings page and the free codec under it. The codec turns the raw
 * DeltaSettings hex into a length in whole percent and an angle, and turns them back into hex. The
 * page shows those as two PlainPair controls, reads the office actuator on ShowForm and writes to
 * the actuators in host.ticked. Fixture tests work through the simulated devices: putOnDevice puts
 * hex on a device and onDevice reads what Write left there. So each test runs show() before
 * editing and sets host.ticked before Write.
 */
#include "pages/actuator/actrdelta.h"
#include "pagetest.h"

#include <optional>

using mrv::ActrDeltaPage;
using mrv::DeltaValues;

namespace {

TEST(DeltaSettingsCodec, DecodesAndEncodesOverTheRawValue)
{
    struct Decoded
    {
        const char *raw;
        std::optional<DeltaValues> values;
    };
    // The decoded length is half the first byte, cut to whole percent: 0x65 is 101 and gives 50,
    // and 0xFF gives 127. The second byte is the angle as it stands. A value that is not four hex
    // digits decodes to nothing.
    for (const Decoded &c : {Decoded{"652A", DeltaValues{50, 42}}, Decoded{"0000", DeltaValues{0, 0}},
                             Decoded{"C87E", DeltaValues{100, 126}}, Decoded{"ffff", DeltaValues{127, 255}},
                             Decoded{"01", std::nullopt}, Decoded{"XY00", std::nullopt}, Decoded{"", std::nullopt}})
        EXPECT_EQ(mrv::DecodeDeltaSettings(c.raw), c.values) << c.raw;

    struct Encoded
    {
        DeltaValues values;
        const char *raw;
        const char *hex;
    };
    // In these cases the output depends only on the values: the length is doubled and the angle
    // kept, so 50 over 652A goes out as 64 and loses the raw half percent. An empty or non-hex raw
    // value still encodes, with 15 giving 1E and 99 giving 63.
    for (const Encoded &c : {Encoded{{50, 42}, "652A", "642A"}, Encoded{{100, 126}, "0000", "C87E"},
                             Encoded{{0, 0}, "", "0000"}, Encoded{{15, 99}, "garbage", "1E63"}})
        EXPECT_EQ(mrv::EncodeDeltaSettings(c.values, c.raw), c.hex) << c.raw;
}

// The fixture attaches the page to the test host. officeActuator and hallActuator pick the
// kBlindActuator0 object of each simulated device. onDevice reads DeltaSettings back from the
// simulation as upper-case hex, so it compares directly with the strings put there.
class ActrDeltaTest : public PageTest
{
public:
    void SetUp() override
    {
        PageTest::SetUp();
        attach(page);
    }
    lns::LonMarkObject officeActuator() const { return object(office, kBlindActuator0); }
    lns::LonMarkObject hallActuator() const { return object(hall, kBlindActuator0); }
    QString onDevice(const lns::AppDevice &device) const
    {
        return QString::fromLatin1(
            device.simulation().propertyOnDevice(object(device, kBlindActuator0).Name(), "DeltaSettings").toHex().toUpper());
    }
    void putOnDevice(const lns::AppDevice &device, const char *hex)
    {
        // Sets the hex through the actuator's DeltaSettings config property, and the tests then
        // expect ShowForm to show it.
        object(device, kBlindActuator0).ConfigProperties().Item(QStringLiteral("DeltaSettings")).setValue(hex);
    }
    void show(bool bWrite = true) { page.ShowForm(officeActuator(), bWrite, true); }
    ActrDeltaPage page{host};
};

// The half percent the page does not show stays while the length is not edited.
TEST_F(ActrDeltaTest, ShowReadsTheActuatorAndKeepsAnOddHalfPercentItDoesNotShow)
{
    putOnDevice(office, "652A");
    show();
    EXPECT_EQ(page.length().text(), "50");
    EXPECT_EQ(page.angle().text(), "42");
    EXPECT_EQ(page.angle().value(), 42);
    // Just after showing, nothing counts as changed: the write button is off and config property
    // item 1 is not marked.
    EXPECT_FALSE(page.buttons().write);
    EXPECT_FALSE(page.cpItems().Item(1).Changed());

    // Write goes to the ticked actuators, so the office one is ticked first. Only the angle is
    // edited, so the length byte 65 goes back as read and the angle 43 becomes 2B.
    host.ticked = {officeActuator()};
    page.angle().textEdited("43");
    page.Write();
    EXPECT_EQ(onDevice(office), "652B");

    // Typing 51 and then 50 leaves the same number shown but counts as a length edit. The length
    // is then encoded from 50 as 64, and the half percent is gone.
    page.length().textEdited("51");
    page.length().textEdited("50");
    page.Write();
    EXPECT_EQ(onDevice(office), "642B") << "an edited length goes in whole percent";
}

// A device value the up-downs cannot take shows as the end of the range, and
// goes back as read when only the other field is edited.
TEST_F(ActrDeltaTest, ValuesBeyondTheRangesShowTheirEndsAndGoBackAsRead)
{
    struct Case
    {
        const char *onDevice;
        const char *shownLength;
        const char *shownAngle;
        bool editLength;
        const char *typed;
        const char *written;
    };
    // FFFF shows 100 and 126, the ends of the up-downs. Editing the length to 20 writes 28 and
    // leaves the angle byte FF, while editing the angle to 30 writes 1E and leaves the length byte
    // FF. C9 is 201 half percent but shows as 100. 0A shows 5, and angle 80, that is 128, shows as
    // 126.
    const QList<Case> cases = {
        {"FFFF", "100", "126", true, "20", "28FF"},
        {"FFFF", "100", "126", false, "30", "FF1E"},
        {"C980", "100", "126", false, "5", "C905"},
        {"0A80", "5", "126", true, "7", "0E80"},
        // the half percent the page does not show, too
        {"6580", "50", "126", false, "1", "6501"},
    };
    // Ticked once for all rows; each row puts a fresh value on the device and shows it again
    // before its edit.
    host.ticked = {officeActuator()};
    for (const Case &c : cases) {
        putOnDevice(office, c.onDevice);
        show();
        EXPECT_EQ(page.length().text(), c.shownLength) << c.onDevice;
        EXPECT_EQ(page.angle().text(), c.shownAngle) << c.onDevice;
        (c.editLength ? page.length() : page.angle()).textEdited(c.typed);
        page.Write();
        EXPECT_EQ(onDevice(office), c.written) << c.onDevice;
    }
}

TEST_F(ActrDeltaTest, TypedEntries)
{
    struct Case
    {
        bool lengthPair;
        QString typed, shown;
    };
    // Commit keeps an entry in range and otherwise drops its last digit: length 150 becomes 15,
    // angle 999 becomes 99 and 127 becomes 12. 126 is the top of the angle range and stays. abc is
    // not a number, so the pair returns to the 7 typed before it.
    const QList<Case> cases = {
        {true, "150", "15"}, {false, "999", "99"}, {true, "abc", "7"}, {false, "126", "126"}, {false, "127", "12"},
    };
    for (const Case &c : cases) {
        show();
        mrv::PlainPair &pair = c.lengthPair ? page.length() : page.angle();
        // 7 is typed first so a rejected entry has a known value to fall back to.
        pair.textEdited("7");
        pair.textEdited(c.typed);
        EXPECT_EQ(pair.text(), c.typed) << c.typed.toStdString() << ": kept as typed";
        pair.commit();
        EXPECT_EQ(pair.text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(QString::number(pair.value()), c.shown) << c.typed.toStdString();
        EXPECT_TRUE(page.buttons().write);
    }
}

// The up-downs wrap: one step up from the top angle, 126, gives 0, and one step down from a length
// of 0 gives 100.
TEST_F(ActrDeltaTest, ArrowsRunFromOneEndToTheOther)
{
    show();
    page.angle().textEdited("126");
    page.angle().stepUp();
    EXPECT_EQ(page.angle().text(), "0");
    page.length().textEdited("0");
    page.length().stepDown();
    EXPECT_EQ(page.length().text(), "100");
}

// Each target is read first, so its own raw value lies under the encoding;
// the unreachable one fails the write, the other is still written.
TEST_F(ActrDeltaTest, WriteGoesToEachTickedActuatorAndAFailureKeepsWriteEnabled)
{
    // Runs once with the office actuator unreachable and once with the hall one, so the position
    // of the failing target in host.ticked is covered both ways. Both devices are made reachable
    // and reset to 0000 each round.
    for (const bool unreachableFirst : {true, false}) {
        office.simulation().setUnreachable(false);
        hall.simulation().setUnreachable(false);
        putOnDevice(office, "0000");
        putOnDevice(hall, "0000");
        show();
        (unreachableFirst ? office : hall).simulation().setUnreachable(true);
        // An empty LonMarkObject sits between the two targets; the reachable actuator must be
        // written all the same.
        host.ticked = {officeActuator(), lns::LonMarkObject(), hallActuator()};
        page.length().textEdited("20");
        page.angle().textEdited("30");
        seams.prompts.boxes.clear();
        page.Write();
        // Length 20 doubles to 28, and angle 30 is 1E.
        EXPECT_EQ(onDevice(unreachableFirst ? hall : office), "281E") << unreachableFirst;
        EXPECT_TRUE(page.buttons().write) << unreachableFirst;
        EXPECT_TRUE(page.buttons().read);
        EXPECT_TRUE(page.cpItems().Item(1).Changed()) << "Write repeats the send";
        EXPECT_EQ(page.length().text(), "20") << "the pre-read leaves the controls alone";
    }
}

// With both actuators reachable, both get length 20 as 28 and angle 0 as 00. No message box is
// shown, and the write button and the changed mark are both cleared.
TEST_F(ActrDeltaTest, ASuccessfulWriteAsksNothingAndLeavesWriteDisabled)
{
    show();
    host.ticked = {officeActuator(), hallActuator()};
    page.length().textEdited("20");
    page.Write();
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
    EXPECT_EQ(onDevice(office), "2800");
    EXPECT_EQ(onDevice(hall), "2800");
    EXPECT_FALSE(page.buttons().write);
    EXPECT_FALSE(page.cpItems().Item(1).Changed());
}

} // namespace
