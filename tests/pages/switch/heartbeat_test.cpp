/*
 * Tests the heartbeat page on its own, through the SwitchPageTest fixture and the office and hall
 * devices, without the main window. The codec test pins the mapping from byte to text and back.
 * The kRows table gives each dispatcher row with the holder and property it edits. The fixture's
 * show builds a page for one row, attaches it and shows it on the office switch at that row's
 * position; the tests then edit the step value, write to the ticked switches and read the property
 * back from each simulation.
 */
#include "pages/switch/heartbeat.h"
#include "switchpagetest.h"

#include <optional>

using mrv::HeartbeatKind;
using mrv::HeartbeatPage;

namespace {

TEST_F(SwitchPageTest, HeartbeatCodecs)
{
    struct Decoded
    {
        const char *raw;
        std::optional<QString> text;
    };
    // 00 and FF both read as Invalid; a string that is not one hex byte gives no text at all.
    for (const Decoded &c : {Decoded{"FE", "254"}, Decoded{"00", "Invalid"}, Decoded{"FF", "Invalid"},
                             Decoded{"01", "1"}, Decoded{"0C", "12"}, Decoded{"XY", std::nullopt},
                             Decoded{"", std::nullopt}})
        EXPECT_EQ(mrv::HeartbeatText(c.raw), c.text) << c.raw;

    struct Encoded
    {
        const char *text;
        const char *raw;
    };
    // Anything outside 1 to 254, or not a number, is encoded as FF; halves round to the even
    // number, so 12.5 gives 0C, 13.5 gives 0E, 1.5 gives 02 and 0.5 gives 0, which then becomes
    // FF.
    for (const Encoded &c : {Encoded{"254", "FE"}, Encoded{"12", "0C"}, Encoded{"255", "FF"}, Encoded{"0", "FF"},
                             Encoded{"Invalid", "FF"}, Encoded{"", "FF"}, Encoded{"abc", "FF"},
                             Encoded{"12.5", "0C"}, Encoded{"13.5", "0E"}, Encoded{"0.5", "FF"},
                             Encoded{"1.5", "02"}, Encoded{"-3", "FF"}})
        EXPECT_EQ(mrv::HeartbeatHex(c.text), c.raw) << c.text;
}

// The three rows of the dispatcher that show a heartbeat page, each with
// the switch it is tested on.
struct HeartbeatRow
{
    HeartbeatKind kind;
    int firstObjectPosition;
    int firstNvIndex;
    int switchPosition;
    int holderNvIndex;
    const char *holder;
    const char *property;
    const char *title;
};

// Both send rows expect the same title and property on different holders; the receive row edits
// FeedbackTimeout on nviSwitchFb_3.
const HeartbeatRow kRows[] = {
    {HeartbeatKind::Send, 6, 12, 7, 13, "nvoSblndSwitch_2", "SendHeartbeat", "title Send heartbeat"},
    {HeartbeatKind::Send, 2, 8, 4, 10, "nvoSwitch_3", "SendHeartbeat", "title Send heartbeat"},
    {HeartbeatKind::Receive, 2, 4, 4, 6, "nviSwitchFb_3", "FeedbackTimeout", "title Monitoring"},
};

class HeartbeatTest : public SwitchPageTest
{
public:
    QString onDevice(const lns::AppDevice &device, const HeartbeatRow &row) const
    {
        return QString::fromLatin1(device.simulation().propertyOnDevice(row.holder, row.property).toHex().toUpper());
    }
    std::unique_ptr<HeartbeatPage> show(const HeartbeatRow &row, bool bWrite = true)
    {
        // bWrite is the write permission passed to ShowForm, and the page is attached before it is
        // shown.
        auto page = std::make_unique<HeartbeatPage>(host, row.kind);
        attach(*page);
        page->ShowForm(object(office, row.switchPosition), bWrite, true, row.firstObjectPosition, row.firstNvIndex);
        return page;
    }
};

TEST_F(HeartbeatTest, EachRowEditsItsSwitchsPropertyAndWritesEveryTickedSwitch)
{
    for (const HeartbeatRow &row : kRows) {
        // Events are cleared for each row so that the title check sees only this row's title.
        ui.events.clear();
        std::unique_ptr<HeartbeatPage> page = show(row);
        SCOPED_TRACE(row.holder);
        EXPECT_EQ(page->holderNvIndex(), row.holderNvIndex);
        EXPECT_EQ(page->cpItems().Item(1).NvIndex(), row.holderNvIndex + 1);
        EXPECT_EQ(ui.events.filter("title"), QStringList({row.title}));
        EXPECT_EQ(page->steps().text(), "Invalid");
        EXPECT_FALSE(page->buttons().write);
        EXPECT_EQ(page->stepsToolTip(), "1, 2, ...254, Invalid");
        EXPECT_EQ(page->GetDisplayedCpItems(), &page->cpItems());

        host.ticked = {object(office, row.switchPosition), object(hall, row.switchPosition)};
        // Return writes 12 to every ticked switch, here both office and hall, and clears the
        // pending write.
        page->steps().textEdited("12");
        page->ReturnPressed();
        EXPECT_EQ(onDevice(office, row), "0C");
        EXPECT_EQ(onDevice(hall, row), "0C");
        EXPECT_FALSE(page->buttons().write);

        // Read brings 12 back from the shown office switch.
        page->Read();
        EXPECT_EQ(page->steps().text(), "12");
        // Leave ends this page before the next row builds a new one.
        page->Leave();
    }
}

TEST_F(HeartbeatTest, ARefusedEntryIsNeverWrittenByEnterOrByWrite)
{
    const HeartbeatRow &row = kRows[1];
    std::unique_ptr<HeartbeatPage> page = show(row);
    host.ticked = {object(office, row.switchPosition)};
    page->steps().textEdited("30");
    page->Write();
    ASSERT_EQ(onDevice(office, row), "1E");

    // 255 is refused but still enables Write; Return and Write each move focus to the refused
    // entry instead of sending, which gives the count of two.
    page->steps().textEdited("255");
    EXPECT_TRUE(page->steps().refused());
    EXPECT_TRUE(page->buttons().write);
    page->ReturnPressed();
    page->Write();
    EXPECT_EQ(onDevice(office, row), "1E") << "the device keeps its value";
    EXPECT_EQ(ui.events.count("focus refused entry"), 2);
    // The item stays marked as changed, so the edit is kept.
    EXPECT_TRUE(page->cpItems().Item(1).Changed());
}

TEST_F(HeartbeatTest, UpAndDownRunThroughTheInvalidPosition)
{
    std::unique_ptr<HeartbeatPage> page = show(kRows[0]);
    mrv::InvalidPositionPair &steps = page->steps();
    steps.textEdited("254");
    QStringList seen;
    // From 254 the steps go down to 253, up through 254, Invalid and 1, then down through Invalid
    // back to 254, so Invalid sits between 254 and 1.
    for (const bool up : {false, true, true, true, false, false}) {
        up ? steps.stepUp() : steps.stepDown();
        seen << steps.text();
    }
    EXPECT_EQ(seen, QStringList({"253", "254", "Invalid", "1", "Invalid", "254"}));
    // The final 254 is what the page reports as FE.
    EXPECT_EQ(page->GetDisplayedValueAsHex(1, 0), "FE");
}

TEST_F(HeartbeatTest, AReadOfAnotherValueEnablesWriteWithoutMarkingTheItem)
{
    const HeartbeatRow &row = kRows[2];
    std::unique_ptr<HeartbeatPage> page = show(row);
    host.ticked = {object(hall, row.switchPosition)};
    page->steps().textEdited("5");
    page->Write(); // the hall only; the shown switch keeps its value
    page->steps().textEdited("7");
    // A No is queued for a message box during Read.
    answer({platform::MsgResult::No});
    page->Read();
    // Read shows the office's value, Invalid, because only the hall was written; Write stays on,
    // but item 1 is not marked as changed.
    EXPECT_EQ(page->steps().text(), "Invalid");
    EXPECT_TRUE(page->buttons().write);
    EXPECT_FALSE(page->cpItems().Item(1).Changed());
}

TEST_F(HeartbeatTest, WithoutWritePermissionNothingAsksAndTheControlsStayOff)
{
    std::unique_ptr<HeartbeatPage> page = show(kRows[0], false);
    page->steps().textEdited("9");
    // Without write permission the unload query passes with no message box, and the controls end
    // off.
    EXPECT_TRUE(page->CustomQueryUnload(3));
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
    EXPECT_FALSE(page->buttons().write);
    EXPECT_EQ(ui.events.filter("controls").last(), "controls off");
}

} // namespace
