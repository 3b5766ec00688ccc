/*
 * Covers the facade orientation codec and the page that edits a blind controller's
 * "FacadeOrientation" property through a step box. FacadeOrientationText turns raw hex into
 * degrees or "Invalid" and returns nothing for non-hex or empty input; FacadeOrientationHex turns
 * typed degrees into hex, giving 7FFF for anything it refuses. The page cases drive the box
 * through textEdited, commit, stepUp and stepDown. They check the shown text, the integer value,
 * the refusal, the hex the page would send, and what Write or Enter puts on each ticked
 * controller, including an unreachable one.
 */
#include "pages/switch/facadedir.h"
#include "pagetest.h"

#include <optional>

using mrv::FacadeDirPage;

namespace {

TEST_F(PageTest, FacadeOrientationCodecs)
{
    struct Decoded
    {
        const char *raw;
        std::optional<QString> text;
    };
    // Both ends are pinned: 464F shows 359.98 while 4650, 7FFF and FFFF show Invalid. Fractions
    // print without trailing zeros, so 0019 shows 0.5.
    for (const Decoded &c : {Decoded{"7FFF", "Invalid"}, Decoded{"461E", "359"}, Decoded{"0000", "0"},
                             Decoded{"4650", "Invalid"}, Decoded{"2328", "180"}, Decoded{"0019", "0.5"},
                             Decoded{"464F", "359.98"}, Decoded{"FFFF", "Invalid"}, Decoded{"XYZ", std::nullopt},
                             Decoded{"", std::nullopt}})
        EXPECT_EQ(mrv::FacadeOrientationText(c.raw), c.text) << c.raw;

    struct Encoded
    {
        const char *text;
        const char *raw;
    };
    // Fractions are kept, so 12.5 and 13.5 encode differently. Values above 359, such as 359.6 and
    // 360, give 7FFF like -1, words and empty text.
    for (const Encoded &c : {Encoded{"12.5", "0258"}, Encoded{"13.5", "02BC"}, Encoded{"359", "461E"},
                             Encoded{"0", "0000"}, Encoded{"-1", "7FFF"}, Encoded{"360", "7FFF"},
                             Encoded{"359.6", "7FFF"}, Encoded{"100000", "7FFF"}, Encoded{"Invalid", "7FFF"},
                             Encoded{"abc", "7FFF"}, Encoded{"", "7FFF"}})
        EXPECT_EQ(mrv::FacadeOrientationHex(c.text), c.raw) << c.text;
}

class FacadeDirTest : public PageTest
{
public:
    void SetUp() override
    {
        PageTest::SetUp();
        attach(page);
    }
    lns::LonMarkObject officeController() const { return object(office, kBlindController0); }
    lns::LonMarkObject hallController() const { return object(hall, kBlindController0); }
    QString onDevice(const lns::AppDevice &device) const
    {
        return QString::fromLatin1(
            device.simulation().propertyOnDevice(object(device, kBlindController0).Name(), "FacadeOrientation").toHex().toUpper());
    }
    void show(bool bWrite = true) { page.ShowForm(officeController(), bWrite, true); }
    // The step box pairs its text with an integer value in which -1 stands for the Invalid
    // position.
    mrv::InvalidPositionPair &steps() { return page.steps(); }
    FacadeDirPage page{host};
};

TEST_F(FacadeDirTest, ShowReadsTheControllersOrientationAndLeavesWriteDisabled)
{
    show();
    EXPECT_EQ(steps().text(), "Invalid");
    EXPECT_EQ(steps().value(), -1);
    EXPECT_FALSE(page.buttons().write);
    EXPECT_EQ(ui.events.filter("title"), QStringList({"title Orientation of facade"}));
    // The tooltip lists the range as 0 to 359 followed by Invalid.
    EXPECT_EQ(page.stepsToolTip(), "0, 1, ...359, Invalid");
    EXPECT_EQ(page.GetDisplayedCpItems(), &page.cpItems());
}

TEST_F(FacadeDirTest, TypedEntries)
{
    struct Case
    {
        QString typed, shown;
        int value;
        bool refused;
        const char *raw;
    };
    // Refused entries (400, 123456789) keep their text, keep the last accepted value 90, and send
    // 7FFF. After commit, 12.5 shows as 12 but is sent as 0258, the bytes the codec gives 12.5.
    // Typing -1 commits as Invalid.
    const QList<Case> cases = {
        {"-1", "Invalid", -1, false, "7FFF"},
        {"90", "90", 90, false, "1194"},
        {"12.5", "12", 12, false, "0258"},
        {"400", "400", 90, true, "7FFF"},
        {"Invalid", "Invalid", -1, false, "7FFF"},
        {"123456789", "123456789", 90, true, "7FFF"},
    };
    for (const Case &c : cases) {
        show();
        // Typing 90 first gives a known accepted value for a refused entry to fall back on.
        steps().textEdited("90");
        steps().textEdited(c.typed);
        EXPECT_EQ(steps().text(), c.typed) << c.typed.toStdString() << ": kept as typed";
        steps().commit();
        EXPECT_EQ(steps().text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(steps().value(), c.value) << c.typed.toStdString();
        EXPECT_EQ(steps().refused(), c.refused) << c.typed.toStdString();
        EXPECT_EQ(page.GetDisplayedValueAsHex(1, 0), c.raw) << c.typed.toStdString();
        // Every case, refused ones included, enables Write and marks item 1 changed.
        EXPECT_TRUE(page.buttons().write);
        EXPECT_TRUE(page.cpItems().Item(1).Changed());
    }
}

TEST_F(FacadeDirTest, UpAndDownRunThroughTheInvalidPosition)
{
    show();
    steps().textEdited("359");
    // Stepping up from 359 passes through Invalid before 0, and stepping down retraces the same
    // path.
    const QStringList expected = {"Invalid", "0", "Invalid", "359"};
    QStringList seen;
    steps().stepUp();
    seen << steps().text();
    steps().stepUp();
    seen << steps().text();
    steps().stepDown();
    seen << steps().text();
    steps().stepDown();
    seen << steps().text();
    EXPECT_EQ(seen, expected);
}

TEST_F(FacadeDirTest, ARefusedEntryIsNeverWrittenByEnterOrByWrite)
{
    show();
    host.ticked = {officeController()};
    steps().textEdited("400");
    ASSERT_TRUE(page.buttons().write);
    // Enter and Write each focus the refused box, hence the two focus events, and neither sends
    // anything.
    page.ReturnPressed();
    page.Write();
    EXPECT_EQ(onDevice(office), "7FFF") << "the device keeps its value";
    EXPECT_EQ(ui.events.count("focus refused entry"), 2);
    EXPECT_EQ(steps().text(), "400");
    EXPECT_TRUE(steps().refused());
    EXPECT_TRUE(page.cpItems().Item(1).Changed());
}

TEST_F(FacadeDirTest, EnterWritesAnAcceptedEntryToEveryTickedController)
{
    show();
    host.ticked = {officeController(), hallController()};
    steps().textEdited("180");
    // 180 goes to both ticked controllers as 2328, matching the codec table. After a full success
    // Write turns off and the change flag clears, while Read and Reset stay on.
    page.ReturnPressed();
    EXPECT_EQ(onDevice(office), "2328");
    EXPECT_EQ(onDevice(hall), "2328");
    EXPECT_FALSE(page.buttons().write);
    EXPECT_TRUE(page.buttons().read);
    EXPECT_TRUE(page.buttons().reset);
    EXPECT_FALSE(page.cpItems().Item(1).Changed());
}

// Whichever of the two targets is unreachable, both are attempted and the
// write counts as failed.
TEST_F(FacadeDirTest, AFailedTargetFailsTheWriteWhereverItStands)
{
    // Both orders are run so the unreachable device stands before and after the reachable one,
    // with an empty object between them. Reachability is restored before each show.
    for (const bool unreachableFirst : {true, false}) {
        office.simulation().setUnreachable(false);
        hall.simulation().setUnreachable(false);
        show();
        (unreachableFirst ? office : hall).simulation().setUnreachable(true);
        host.ticked = {officeController(), lns::LonMarkObject(), hallController()};
        host.errorMarks.clear();
        // Each pass types a different value so the reachable device's check cannot pass on the
        // previous pass's write.
        steps().textEdited(unreachableFirst ? "90" : "45");
        page.Write();
        const char *sent = unreachableFirst ? "1194" : "08CA";
        EXPECT_EQ(onDevice(unreachableFirst ? hall : office), sent) << unreachableFirst;
        EXPECT_TRUE(page.buttons().write) << unreachableFirst;
        EXPECT_TRUE(host.errorMarks.contains(true)) << unreachableFirst;
        EXPECT_TRUE(page.cpItems().Item(1).Changed()) << "Write repeats the send";
    }
}

TEST_F(FacadeDirTest, WithoutATickedRowNothingIsSentAndWriteStaysEnabled)
{
    show();
    // Only an empty object is ticked, so there is no target and the typed value stays unsent.
    host.ticked = {lns::LonMarkObject()};
    steps().textEdited("90");
    page.Write();
    EXPECT_EQ(onDevice(office), "7FFF");
    EXPECT_TRUE(page.buttons().write);
}

TEST_F(FacadeDirTest, AReadOfAnotherValueEnablesWrite)
{
    show();
    EXPECT_FALSE(page.buttons().write);
    host.ticked = {hallController()};
    steps().textEdited("90");
    page.Write(); // writes the hall; the shown office controller keeps its value
    steps().textEdited("10");
    // The pending edit makes Read ask, and No drops the edit before the office value is read.
    answer({platform::MsgResult::No});
    page.Read();
    // The read value differs from the one last written to the hall, so Write stays enabled while
    // item 1's change flag clears.
    EXPECT_EQ(steps().text(), "Invalid");
    EXPECT_TRUE(page.buttons().write);
    EXPECT_FALSE(page.cpItems().Item(1).Changed());
}

TEST_F(FacadeDirTest, WithoutWritePermissionNothingAsksAndTheControlsStayOff)
{
    // Without write permission the controls are off, so typing neither enables Write or Reset nor
    // leads to a question on leaving.
    show(false);
    steps().textEdited("90");
    EXPECT_TRUE(page.CustomQueryUnload(3));
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
    EXPECT_FALSE(page.buttons().write);
    EXPECT_FALSE(page.buttons().reset);
    EXPECT_EQ(ui.events.filter("controls").last(), "controls off");
}

} // namespace
