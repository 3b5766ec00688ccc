/*
 * Tests the light switch in/out page through the SwitchPageTest fixture, on the third light switch
 * of the office and hall devices. The codec tests pin how the two output bytes read as level and
 * state, and how typed level and state text turns into positions and then into feedback bytes. The
 * page is attached in SetUp and shown by show. It displays output variable 10 and feedback
 * variable 6, updates the output only under auto-poll, and writes only the feedback to the ticked
 * switches.
 */
#include "datapoints/datapointstate.h"
#include "pages/switch/lsensorinout.h"
#include "switchpagetest.h"
#include "platform/locale.h"

using mrv::LightSwitchInOutPage;

namespace {

constexpr int kLightSwitch3 = 4; // collection position, Index 3

TEST_F(SwitchPageTest, SwitchOutputCodec)
{
    struct Case
    {
        const char *raw;
        const char *text;
        bool valid;
    };
    // The first byte is twice the percent level and the second is the state, so C801 (200 and 1)
    // shows as 100, On; a level above 200, a state above 1 or a length other than two bytes shows
    // raw numbers and is flagged as not valid.
    for (const Case &c : {Case{"C801", "100, On", true}, Case{"0000", "0, Off", true}, Case{"6401", "Invalid", true},
                          Case{"FFFF", "Invalid", true}, Case{"C902", "201, 2", false},
                          Case{"C80102", "200, 2", false}, Case{"00", "0, 0", false}}) {
        EXPECT_EQ(mrv::SwitchOutputText(c.raw), c.text) << c.raw;
        EXPECT_EQ(mrv::IsValidSwitchHex(c.raw), c.valid) << c.raw;
    }
}

TEST_F(SwitchPageTest, SwitchFeedbackCodecs)
{
    // With a comma separator, positions are twice the level, so 50,5 is 101 and halves land on the
    // even position (50,25 gives 100, 50,75 gives 102); Invalid is -1, and anything refused (above
    // 100, negative or not a number) is -2.
    platform::setDecimalSeparator(QStringLiteral(","));
    struct Level
    {
        const char *text;
        qint32 position;
    };
    for (const Level &c : {Level{"50,5", 101}, Level{"50,25", 100}, Level{"50,75", 102}, Level{"100", 200},
                           Level{"0", 0}, Level{"Invalid", -1}, Level{"100,5", -2}, Level{"-1", -2},
                           Level{"x", -2}})
        EXPECT_EQ(mrv::SwitchLevelPosition(c.text), c.position) << c.text;
    // 255 turns back into Invalid, while 230 shows raw.
    EXPECT_EQ(mrv::SwitchLevelText(101), "50,5");
    EXPECT_EQ(mrv::SwitchLevelText(255), "Invalid");
    EXPECT_EQ(mrv::SwitchLevelText(230), "230");
    EXPECT_EQ(mrv::SwitchStateText(0), "Off");
    EXPECT_EQ(mrv::SwitchStateText(1), "On");
    EXPECT_EQ(mrv::SwitchStateText(255), "Invalid");
    EXPECT_EQ(mrv::SwitchStatePosition("On"), 1);
    EXPECT_EQ(mrv::SwitchStatePosition("Invalid"), -1);
    // A state other than Off, On or Invalid is refused as -2.
    EXPECT_EQ(mrv::SwitchStatePosition("2"), -2);

    struct Encoded
    {
        qint32 level, state;
        const char *raw;
    };
    // Position -1 becomes FF; the out-of-range pair 201 and 2 gives FFFF.
    for (const Encoded &c : {Encoded{101, 1, "6501"}, Encoded{-1, 0, "FF00"}, Encoded{-1, -1, "FFFF"},
                             Encoded{200, 0, "C800"}, Encoded{201, 2, "FFFF"}})
        EXPECT_EQ(mrv::SwitchFeedbackHex(c.level, c.state), c.raw) << c.raw;
}

class LightSwitchInOutTest : public SwitchPageTest
{
public:
    void SetUp() override
    {
        SwitchPageTest::SetUp();
        attach(page);
    }
    void show(bool bWrite = true) { page.ShowForm(object(office, kLightSwitch3), bWrite, true); }
    LightSwitchInOutPage page{host};
};

TEST_F(LightSwitchInOutTest, ShowsTheThirdSwitchsOutputAndFeedback)
{
    // Feedback 6501 and output C801 are placed in the office before the page is shown, so the page
    // reads them on show.
    office.simulation().drive(6, QByteArray::fromHex("6501"));
    office.simulation().drive(10, QByteArray::fromHex("C801"));
    show();
    EXPECT_EQ(page.outputNvIndex(), 10);
    EXPECT_EQ(page.feedbackNvIndex(), 6);
    EXPECT_EQ(page.outputText(), "100, On");
    EXPECT_TRUE(page.outputValid());
    EXPECT_EQ(page.levelText(), "50.5");
    EXPECT_EQ(page.stateText(), "On");
    // Item 2 is the feedback, and showing what was read marks nothing as changed.
    EXPECT_EQ(page.GetDisplayedValueAsHex(2, 0), "6501");
    EXPECT_FALSE(page.buttons().write);
    EXPECT_TRUE(page.buttons().autoPoll);
    EXPECT_FALSE(page.nvItems().Item(2).Changed());
}

TEST_F(LightSwitchInOutTest, AutoPollShowsTheDrivenOutputAndIgnoresTheFeedback)
{
    show();
    const lns::MonitorInfo info{10, office.Handle()};
    page.OnNvUpdateOccurs(10, "c9\t2", info);
    EXPECT_EQ(page.outputText(), "0, Off") << "suppressed until auto-poll is ticked";

    // Ticking auto-poll also turns polling on for feedback variable 6.
    page.AutoPoll(true);
    EXPECT_TRUE(mrv::nvPollState(6)->PollingOn) << "the feedback is polled too";
    office.simulation().drive(10, QByteArray::fromHex("C902"));
    page.OnNvUpdateOccurs(10, "c9\t2", info);
    EXPECT_EQ(page.outputText(), "201, 2");
    EXPECT_FALSE(page.outputValid());
    page.OnNvUpdateOccurs(6, "0\t0", lns::MonitorInfo{6, office.Handle()});
    EXPECT_EQ(page.levelText(), "0") << "feedback updates are not shown";
}

TEST_F(LightSwitchInOutTest, EditedFeedbackIsSentToEveryTickedSwitch)
{
    show();
    host.ticked = {object(office, kLightSwitch3), object(hall, kLightSwitch3)};
    // setLevel and setState mark only item 2, the feedback.
    page.setLevel(101);
    page.setState(1);
    EXPECT_TRUE(page.nvItems().Item(2).Changed());
    EXPECT_FALSE(page.nvItems().Item(1).Changed());
    ASSERT_TRUE(page.buttons().write);
    page.ReturnPressed();
    EXPECT_EQ(deviceValue(office, 6), "6501");
    EXPECT_EQ(deviceValue(hall, 6), "6501");
    EXPECT_EQ(deviceValue(office, 10), "0000") << "the output is never sent";
    EXPECT_FALSE(page.buttons().write);
}

TEST_F(LightSwitchInOutTest, WithoutWritePermissionEditsMarkButNothingAsks)
{
    // Without write permission, edits still mark the item, but Write stays off.
    show(false);
    page.setLevel(10);
    EXPECT_TRUE(page.nvItems().Item(2).Changed());
    EXPECT_FALSE(page.buttons().write);
    EXPECT_TRUE(page.CustomQueryUnload(3));
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
}

} // namespace
