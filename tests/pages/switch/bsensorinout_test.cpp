/*
 * Checks the blind switch command codec and the page that shows a blind switch's output without
 * ever writing it. The codec cases pair raw hex with display text and a validity flag. The page
 * cases show the third blind switch object, drive network variable 13 on the simulated device, and
 * feed monitor updates to the page. They check that the shown command follows those updates only
 * while auto-poll is ticked and only for its own variable.
 */
#include "pages/switch/bsensorinout.h"
#include "switchpagetest.h"
#include "platform/locale.h"

using mrv::BlindSwitchInOutPage;

namespace {

constexpr int kBlindSwitch2 = kBlindSwitch0 + 1; // Index 6

TEST_F(SwitchPageTest, BlindCommandCodec)
{
    // The expected texts use "." in their numbers, so the separator is fixed before anything is
    // formatted.
    platform::setDecimalSeparator(QStringLiteral("."));
    struct Case
    {
        const char *raw;
        const char *text;
        bool valid;
    };
    // Neighbouring raw values pin each edge from both sides: B9B1 is refused but B9E2 accepted,
    // and 4650 accepted but 4651 refused. A fifth byte (01C80000FF) still decodes but is refused.
    for (const Case &c : {Case{"03FF7FFF", "SET_UP 127.5 655.34", true},
                          Case{"06C80000", "SET_NUL 100.0 0.00", false},
                          Case{"0000B9B1", "SET_OFF 0.0 -359.98", false},
                          Case{"0000B9E2", "SET_OFF 0.0 -359.00", true},
                          Case{"FF004650", "SET_NUL 0.0 360.00", true},
                          Case{"FF004651", "SET_NUL 0.0 360.02", false},
                          Case{"05C90000", "SET_STATE 100.5 0.00", false},
                          Case{"01C80000FF", "SET_ON 100.0 0.00", false}}) {
        EXPECT_EQ(mrv::BlindCommandText(c.raw), c.text) << c.raw;
        EXPECT_EQ(mrv::IsValidSettingHex(c.raw), c.valid) << c.raw;
    }
    EXPECT_FALSE(mrv::IsValidSettingHex("03FF7FFG"));
    // A raw string too short for its fields comes back unchanged instead of decoded.
    EXPECT_EQ(mrv::BlindCommandText("03"), "03") << "too short for its fields";
}

class BlindSwitchInOutTest : public SwitchPageTest
{
public:
    void SetUp() override
    {
        SwitchPageTest::SetUp();
        platform::setDecimalSeparator(QStringLiteral("."));
        attach(page);
    }
    // bRead becomes ShowForm's third argument; write permission is always passed as true here.
    void show(bool bRead = true) { page.ShowForm(object(office, kBlindSwitch2), true, bRead); }
    BlindSwitchInOutPage page{host};
};

TEST_F(BlindSwitchInOutTest, ShowsTheSwitchsCommandAndFollowsItByAutoPoll)
{
    office.simulation().drive(13, QByteArray::fromHex("02C80000"));
    show();
    EXPECT_EQ(page.outputNvIndex(), 13);
    EXPECT_EQ(page.outputText(), "SET_DOWN 100.0 0.00");
    EXPECT_TRUE(page.outputValid());
    EXPECT_FALSE(page.buttons().write);
    EXPECT_TRUE(page.buttons().autoPoll);

    // The monitor info names variable 13 on the office device, the same index outputNvIndex
    // reports, so these updates are addressed to the shown switch.
    const lns::MonitorInfo info{13, office.Handle()};
    office.simulation().drive(13, QByteArray::fromHex("06C80000"));
    page.OnNvUpdateOccurs(13, "6\tc8\t0\t0", info);
    EXPECT_EQ(page.outputText(), "SET_DOWN 100.0 0.00") << "suppressed until auto-poll is ticked";
    // With auto-poll ticked, the same update that was ignored above now replaces the shown text
    // and marks it invalid.
    page.AutoPoll(true, false);
    page.OnNvUpdateOccurs(13, "6\tc8\t0\t0", info);
    EXPECT_EQ(page.outputText(), "SET_NUL 100.0 0.00");
    EXPECT_FALSE(page.outputValid());
    page.OnNvUpdateOccurs(12, "3\tff\t7f\tff", lns::MonitorInfo{12, office.Handle()});
    EXPECT_EQ(page.outputText(), "SET_NUL 100.0 0.00") << "another switch's output";
}

TEST_F(BlindSwitchInOutTest, NothingIsEverWrittenAndLeavingAsksNothing)
{
    show();
    // Even with the shown object ticked, neither Write nor Enter enables the write button.
    host.ticked = {object(office, kBlindSwitch2)};
    page.Write();
    page.ReturnPressed();
    EXPECT_FALSE(page.buttons().write);
    // CustomQueryUnload returns true with no prompt box, so leaving goes ahead without a question.
    EXPECT_TRUE(page.CustomQueryUnload(3));
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
}

TEST_F(BlindSwitchInOutTest, WithoutReadPermissionTheShowStillReadsOnce)
{
    office.simulation().drive(13, QByteArray::fromHex("04000000"));
    // show(false) withholds read permission. The output is still read once, but the Read and
    // auto-poll buttons stay off.
    show(false);
    EXPECT_EQ(page.outputText(), "SET_STOP 0.0 0.00");
    EXPECT_FALSE(page.buttons().read);
    EXPECT_FALSE(page.buttons().autoPoll);
}

} // namespace
