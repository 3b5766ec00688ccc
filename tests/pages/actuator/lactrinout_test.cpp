/*
 * Checks the light actuator in/out page: the free functions that turn a level byte and a state
 * byte into texts, typed texts back into spin values, a level and state into the two-byte command
 * hex, and feedback hex into its text and alarm flag. It then drives the page itself through a
 * fake command view. The fixture attaches the page to the test host and hands it the fake view
 * before any actuator is shown. From then on every text the fake receives is converted by the page
 * and, when it is in range and new, reported back to the page as a change.
 */
#include "pages/actuator/lactrinout.h"
#include "pagetest.h"
#include "platform/locale.h"
#include "texts/textservice.h"

using mrv::LActrInOutPage;

namespace {

// The light pages' texts for the states.
void setSwitchTexts()
{
    // The state codecs look up their texts in these slots; they are set before any conversion so
    // that states 0 and 1 come out as Off and On.
    QStringList &texts = mrv::textService().gTexts;
    texts[85] = QStringLiteral("Off");
    texts[86] = QStringLiteral("On");
    texts[973] = QStringLiteral("Watch/operate");
}

TEST_F(PageTest, SwitchValueCodecs)
{
    setSwitchTexts();
    struct Text
    {
        int byte;
        const char *level;
        const char *state;
    };
    // The level text is the byte halved up to 200 (1 gives 0.5, 144 gives 72); above 200 the raw
    // byte shows, and 255 is Invalid. The state text is Off or On for 0 and 1, and the raw number
    // otherwise.
    for (const Text &c : {Text{0, "0", "Off"}, Text{1, "0.5", "On"}, Text{2, "1", "2"}, Text{200, "100", "200"},
                          Text{201, "201", "201"}, Text{255, "Invalid", "Invalid"}, Text{144, "72", "144"}}) {
        EXPECT_EQ(mrv::SwitchLevelText(c.byte), c.level) << c.byte;
        EXPECT_EQ(mrv::SwitchStateText(c.byte), c.state) << c.byte;
    }

    struct Typed
    {
        const char *text;
        qint32 level;
        qint32 state;
    };
    // Typed levels are doubled: 50.25 and 50.75 become 100.5 and 101.5, which land on 100 and 102,
    // the even neighbour. -2 stands for a text that is not a value of that kind and -1 for
    // Invalid; a level above 100 or below 0 is refused.
    for (const Typed &c : {Typed{"50.25", 100, -2}, Typed{"50.75", 102, -2}, Typed{"100", 200, -2},
                           Typed{"101", -2, -2}, Typed{"-0.5", -2, -2}, Typed{"Invalid", -1, -1}, Typed{"Off", -2, 0},
                           Typed{"On", -2, 1}, Typed{"", -2, -2}, Typed{"abc", -2, -2}})
        EXPECT_EQ(std::pair(mrv::SwitchLevelValue(c.text), mrv::SwitchStateValue(c.text)), std::pair(c.level, c.state))
            << c.text;

    // The separator is taken from the platform when converting in both directions; it is set back
    // to a point so later tests see the default.
    platform::setDecimalSeparator(QStringLiteral(","));
    EXPECT_EQ(mrv::SwitchLevelValue("50,25"), 100);
    EXPECT_EQ(mrv::SwitchLevelText(1), "0,5");
    platform::setDecimalSeparator(QStringLiteral("."));

    struct Command
    {
        qint32 level, state;
        const char *hex;
    };
    // The level byte comes first and the state byte second (200 and 1 give C801); any part out of
    // range, such as 201 or state 2, makes the whole command FFFF.
    for (const Command &c : {Command{200, 1, "C801"}, Command{0, 0, "0000"}, Command{-1, -1, "FFFF"},
                             Command{201, 2, "FFFF"}, Command{1, 1, "0101"}})
        EXPECT_EQ(mrv::SwitchCommandHex(c.level, c.state), c.hex) << c.level << " " << c.state;

    struct Feedback
    {
        const char *hex;
        const char *text;
        bool alarm;
    };
    // A level above 200 or a state other than 0 and 1 raises the alarm, but FFFF is plain Invalid
    // without one.
    for (const Feedback &c : {Feedback{"C801", "100 On", false}, Feedback{"E601", "230 On", true},
                              Feedback{"6402", "50 2", true}, Feedback{"FFFF", "Invalid Invalid", false},
Feedback{"0000", "0 Off", false}}) {
        const mrv::SwitchFeedback feedback = mrv::SwitchFeedbackOf(c.hex);
        EXPECT_EQ(feedback.text, c.text) << c.hex;
        EXPECT_EQ(feedback.alarm, c.alarm) << c.hex;
    }
}

// The two SpinEdits as the page sees them: a text set as if typed is
// converted back and moves the value only when it lies in the range.
class FakeCommandView final : public mrv::LampCommandView
{
public:
    explicit FakeCommandView(LActrInOutPage &page)
        : m_page(page)
    {
    }
    // Stores the text, converts it with the page's own codec for the tag, and reports a change
    // only for a value in -1..200 (level) or -1..1 (state) that differs from the stored one, as a
    // spin box would.
    void setCommandText(int tag, const QString &text) override
    {
        texts[tag] = text;
        const qint32 value = m_page.TextToSpinValue(text, static_cast<qint16>(tag));
        const qint32 maximum = tag == LActrInOutPage::kLevelTag ? 200 : 1;
        if (value >= -1 && value <= maximum && value != values[tag]) {
            values[tag] = value;
            m_page.onCommandChanged(tag);
        }
    }
    qint32 commandValue(int tag) const override { return values[tag]; }
    // Clears only the texts; the stored values stay, so typing the same value again raises no
    // change.
    void clearCommand() override { texts[0] = texts[1] = QString(); }
    void showFeedback(const mrv::SwitchFeedback &shown) override { feedback = shown; }
    void showVariableNames(const QString &command, const QString &fb) override { names = {command, fb}; }

    QString texts[2];
    qint32 values[2] = {0, 0};
    mrv::SwitchFeedback feedback;
    QStringList names;

private:
    LActrInOutPage &m_page;
};

class LActrInOutTest : public PageTest
{
public:
    // The texts must exist before the page is attached, and the view must be set before any show
    // so that ShowForm fills it.
    void SetUp() override
    {
        PageTest::SetUp();
        setSwitchTexts();
        attach(page);
        page.setCommandView(&view);
    }
    lns::LonMarkObject lightActuator(const lns::AppDevice &device, int k) const
    {
        return object(device, kLightActuator0 + k);
    }
    // Shows the actuator at position k of the office device, by default the third one.
    void show(int k = 2) { page.ShowForm(lightActuator(office, k), true, true); }
    LActrInOutPage page{host};
    FakeCommandView view{page};
};

TEST_F(LActrInOutTest, ShowReadsTheActuatorsCommandAndFeedbackWithoutMarkingAnything)
{
    // 0x90 is 144, so the level shows as 72, and state byte 01 shows On.
    office.simulation().drive(26, QByteArray::fromHex("9001"));
    show();
    EXPECT_EQ(view.names, QStringList({"nviLampValue_3", "nvoLampValueFb_3"}));
    EXPECT_EQ(view.texts[0], "72");
    EXPECT_EQ(view.texts[1], "On");
    EXPECT_EQ(view.values[0], 144);
    EXPECT_EQ(view.feedback.text, "72 On");
    // Values read at show are not edits: Write stays off, nothing is marked, and the unload
    // question is answered without a box.
    EXPECT_FALSE(page.buttons().write);
    EXPECT_FALSE(page.nvItems().Item(1).Changed());
    EXPECT_EQ(page.GetDisplayedCpItems(), nullptr);
    EXPECT_TRUE(page.CustomQueryUnload(3)) << "nothing unsent, no question";
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(LActrInOutTest, AnEditedCommandGoesToEveryTickedActuatorAndComesBackAsFeedback)
{
    show();
    // Both ticked actuators, on two devices, receive the same command; the office's variable 30
    // then holds the same bytes, which Read shows as feedback.
    host.ticked = {lightActuator(office, 2), lightActuator(hall, 2)};
    view.setCommandText(LActrInOutPage::kLevelTag, "100");
    view.setCommandText(LActrInOutPage::kStateTag, "On");
    ASSERT_TRUE(page.buttons().write);
    page.Write();
    EXPECT_EQ(deviceValue(office, 26), "C801");
    EXPECT_EQ(deviceValue(hall, 26), "C801");
    EXPECT_EQ(deviceValue(office, 30), "C801");
    EXPECT_FALSE(page.buttons().write);

    page.Read();
    EXPECT_EQ(view.feedback.text, "100 On");
}

TEST_F(LActrInOutTest, InvalidPositionsSendNotSetBytesAndAFailedSendKeepsWriteEnabled)
{
    show();
    host.ticked = {lightActuator(office, 2)};
    view.setCommandText(LActrInOutPage::kLevelTag, "Invalid");
    view.setCommandText(LActrInOutPage::kStateTag, "Invalid");
    // Invalid in both boxes gives level and state -1, sent as FFFF; item 2 yields no hex.
    EXPECT_EQ(page.GetDisplayedValueAsHex(1, 1), "FFFF");
    EXPECT_EQ(page.GetDisplayedValueAsHex(2, 1), "");

    // An unreachable device fails the write, so Write stays enabled and item 1 stays marked for
    // the retry.
    office.simulation().setUnreachable(true);
    page.Write();
    EXPECT_TRUE(page.buttons().write);
    EXPECT_TRUE(page.nvItems().Item(1).Changed());
    office.simulation().setUnreachable(false);
    page.Write();
    EXPECT_EQ(deviceValue(office, 26), "FFFF");
}

TEST_F(LActrInOutTest, MonitorUpdatesOfOtherVariablesAreIgnored)
{
    show();
    const QString before = view.feedback.text;
    lns::MonitorInfo info;
    info.SourceIndex = 5;
    // Source index 5 is none of the page's variables, so the feedback text stays as it was.
    page.OnNvUpdateOccurs(5, "C8\t01", info);
    EXPECT_EQ(view.feedback.text, before);
}

} // namespace
