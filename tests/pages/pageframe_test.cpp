/*
 * Exercises the feature and controller page frames through small probe pages whose `valueAsHex`
 * and `showValue` pass values to and from plain fields, so each test can see what the frame read,
 * encoded or wrote. A test shows a page for an object with `ShowForm`, edits it through
 * `markEdited`, then drives `Write`, `Read`, `Reset`, `CustomQueryUnload`, `AutoPoll` or `Leave`.
 * It checks the simulated device values, the button state and what the fixture recorded: ticked
 * rows and status texts on `host`, UI events on `ui`, message boxes on `seams.prompts`. Replies to
 * message boxes are queued beforehand with `answer`, so every question a call raises must be
 * answered in advance.
 */
#include "datapoints/cpcatalogue.h"
#include "datapoints/datapointstate.h"
#include "datapoints/pagecontract.h"
#include "lns/busydatabase.h"
#include "texts/plugininfo.h"
#include "texts/producttitle.h"
#include "pages/editpairs.h"
#include "pages/pageservices.h"
#include "pagetest.h"

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

// Object position passed to `object()`; `officeSwitch` and `hallSwitch` take the same position on
// two different devices.
constexpr int kLightSwitch0 = 2;
// Three more controllers after `kBlindController0`, used as separate targets whose descriptions
// can be set to differ from the source controller.
constexpr int kBlindController1 = kBlindController0 + 1;
constexpr int kBlindController2 = kBlindController0 + 2;
constexpr int kBlindController3 = kBlindController0 + 3;

// A controller page over the same variable, under the controller frame.
class ProbeControllerNvPage final : public mrv::ControllerPageFrame
{
public:
    explicit ProbeControllerNvPage(mrv::PageHost &host)
        : ControllerPageFrame(host, mrv::PageKind::NetworkVariables)
    {
    }
    // Values are neither encoded nor shown, because the only test of this probe checks the order
    // of UI events.
    QString valueAsHex(int, int) override { return {}; }
    void showValue(const QString &, int, int) override {}

protected:
    QString titleText() const override { return QStringLiteral("Probe"); }
    void InitItems() override
    {
        // Uses the same variable index as `ProbeNvPage`, so `nvPollState(ProbeNvPage::kNvIndex)`
        // reports the poll state of this page's item.
        nvItems().Add(QStringLiteral("1"), ProbeNvPage::kNvIndex, 2, QStringLiteral("RAW_HEX"), {}, {}, false);
    }
};

// A state-machine page of a controller: its receive heartbeats, four times
// two bytes, written only to controllers of the same description.
class ProbeStateMachinePage final : public mrv::ControllerPageFrame
{
public:
    explicit ProbeStateMachinePage(mrv::PageHost &host)
        : ControllerPageFrame(host, mrv::PageKind::ConfigProperties)
    {
    }
    // `QStringList::value` returns an empty string for an index outside the four elements.
    QString valueAsHex(int, int iElement) override { return elements.value(iElement); }
    void showValue(const QString &strValue, int, int iElement) override
    {
        // Element indexes outside the list are ignored rather than added.
        if (iElement >= 0 && iElement < elements.size())
            elements[iElement] = strValue;
    }
    // Sets one element directly and marks item 1 edited, which is what turns on Write and gives it
    // something to send.
    void edit(int element, const QString &hex)
    {
        elements[element] = hex;
        markEdited(1);
    }
    // One empty string per heartbeat element; `edit(0, ...)` fills only the first two bytes.
    QStringList elements = QStringList(4, QString());

protected:
    QString titleText() const override { return QStringLiteral("Heartbeat"); }
    void InitItems() override
    {
        cpItems().Add(QStringLiteral("1"), mrv::cpIdentity(mrv::CpKind::RecHeartbeat), {}, QStringLiteral("0000"));
    }
    // Makes the frame compare each target's description with the source's; the same-description
    // test shows the refusals this produces.
    bool writesSameDescriptionOnly() const override { return true; }
};

// A feature page over the facade orientation of a blind controller (one
// element of two bytes), written in the form given. Its encoder notes the raw
// value it finds on the item, as pages that keep bytes they do not show use
// it.
class ProbeCpPage final : public mrv::FeaturePageFrame
{
public:
    ProbeCpPage(mrv::PageHost &host, mrv::WriteForm form)
        : FeaturePageFrame(host, mrv::PageKind::ConfigProperties, form)
    {
    }
    QString valueAsHex(int, int) override
    {
        // Logs the item's raw value each time the frame asks for bytes. The pre-read test relies
        // on this log holding one entry per target, in tick order.
        rawSeen.append(cpItems().Item(1).RawValue());
        // The shown text is returned whatever the raw value was, so every target receives the same
        // edit.
        return shown;
    }
    void showValue(const QString &strValue, int, int) override { shown = strValue; }
    void edit(const QString &hex)
    {
        shown = hex;
        markEdited(1);
    }
    QString shown;
    QStringList rawSeen;

protected:
    QString titleText() const override { return QStringLiteral("Probe"); }
    void InitItems() override
    {
        cpItems().Add(QStringLiteral("1"), mrv::cpIdentity(mrv::CpKind::FacadeOrientation), {}, QStringLiteral("7FFF"));
    }
};

// The network-variable probe with an entry that can be refused: a pair whose
// bottom is the invalid position.
class ProbeEntryPage final : public mrv::FeaturePageFrame
{
public:
    explicit ProbeEntryPage(mrv::PageHost &host)
        : FeaturePageFrame(host, mrv::PageKind::NetworkVariables, mrv::WriteForm::NvSend)
    {
    }
    QString valueAsHex(int, int) override
    {
        // Encodes the entry as two uppercase hex digits followed by "01". For example 40 gives
        // "28" + "01" = "2801", the value the Yes test expects on the device, and 30 gives "1E01".
        return QStringLiteral("%1").arg(entry.value(), 2, 16, QLatin1Char('0')).toUpper() + QStringLiteral("01");
    }
    void showValue(const QString &strValue, int, int) override
    {
        // Decodes only the first byte: "1E01" becomes "1E", which is 30, the text the
        // emptied-entry test asserts after showing.
        entry.setText(QString::number(strValue.left(2).toInt(nullptr, 16)));
    }
    std::optional<QString> refusedEntry() const override
    {
        // A non-empty result names the refused box. The frame then focuses that box instead of
        // writing, as shown by the "focus refused entry" event.
        return entry.refused() ? std::optional<QString>(QStringLiteral("entry")) : std::nullopt;
    }
    // The pair is bound to item 1; typing 250 into it in the Yes test is refused.
    mrv::InvalidPositionPair entry{*this, 1, 0, 200, 0};

protected:
    QString titleText() const override { return QStringLiteral("Probe"); }
    void InitItems() override
    {
        nvItems().Add(QStringLiteral("1"), ProbeNvPage::kNvIndex, 2, QStringLiteral("RAW_HEX"), {}, {}, false);
    }
};

class FeaturePageTest : public PageTest
{
public:
    void SetUp() override
    {
        // The base set-up runs first, so the page is attached to a fixture that is already
        // prepared.
        PageTest::SetUp();
        attach(page);
    }
    lns::LonMarkObject officeSwitch() const { return object(office, kLightSwitch0); }
    lns::LonMarkObject hallSwitch() const { return object(hall, kLightSwitch0); }
    // Shows with both permissions, then edits, leaving exactly one changed item for Write or the
    // unload question to act on.
    void showEdited(const QString &hex)
    {
        page.ShowForm(officeSwitch(), true, true);
        page.edit(hex);
    }
    // Built from the base fixture's `host`, which is constructed before this member.
    ProbeNvPage page{host};
};

} // namespace

// The feature frame hides the window before anything else. It clears the buttons to "----" during
// the busy read and only afterwards sets them from the permissions. Reading the device value
// "C801" does not mark the item changed.
TEST_F(FeaturePageTest, ShowFillsTheHiddenWindowReadsAndThenAppliesThePermissions)
{
    office.simulation().drive(ProbeNvPage::kNvIndex, QByteArray::fromHex("C801"));
    page.ShowForm(officeSwitch(), true, true);
    EXPECT_EQ(ui.events, QStringList({"hidden", "title Probe", "busy", "busy end", "buttons ----", "buttons R-XP",
                                      "controls on", "shown"}));
    EXPECT_EQ(page.shown, "C801");
    EXPECT_FALSE(mrv::AnyItemChanged(&page.nvItems(), nullptr));
}

// From the cases: R and P follow read permission, X follows write permission, and the second
// position stays '-'. Write only gives "--X-". Each case still reads "0000", so Show reads even
// without read permission.
TEST_F(FeaturePageTest, ThePermissionsDecideTheButtonsAndShowReadsEvenWithoutReadPermission)
{
    struct Case
    {
        bool write, read;
        const char *buttons;
    };
    for (const Case c : {Case{true, true, "R-XP"}, Case{false, true, "R--P"}, Case{true, false, "--X-"},
                         Case{false, false, "----"}}) {
        // Cleared so each case proves its own read rather than reusing the previous one.
        page.shown.clear();
        page.ShowForm(officeSwitch(), c.write, c.read);
        EXPECT_EQ(ui.events.filter("buttons").last(), QString("buttons ") + c.buttons) << c.buttons;
        EXPECT_EQ(page.shown, "0000") << c.buttons;
    }
}

TEST_F(FeaturePageTest, AWriteToTwoTargetsOfWhichOneIsUnreachableFailsButReachesTheOther)
{
    // Both orders are tried, so failing on the first target cannot skip the second, and failing on
    // the second cannot undo the first.
    for (const bool unreachableFirst : {true, false}) {
        office.simulation().setUnreachable(unreachableFirst);
        hall.simulation().setUnreachable(!unreachableFirst);
        showEdited("C801");
        // The empty object between the two targets stands for an unticked row, which is skipped.
        host.ticked = {officeSwitch(), lns::LonMarkObject(), hallSwitch()};
        page.Write();
        const lns::AppDevice &reachable = unreachableFirst ? hall : office;
        EXPECT_EQ(deviceValue(reachable, ProbeNvPage::kNvIndex), "C801") << unreachableFirst;
        // After a partial failure, Write stays enabled, an error mark is set and the item stays
        // changed, so the write can be retried.
        EXPECT_TRUE(page.buttons().write) << unreachableFirst;
        EXPECT_TRUE(host.errorMarks.contains(true)) << unreachableFirst;
        EXPECT_TRUE(mrv::AnyItemChanged(&page.nvItems(), nullptr)) << unreachableFirst;
        // Cleared so the next order's `contains(true)` reflects only its own write.
        host.errorMarks.clear();
    }
}

// Contrast with the partial failure: once every ticked target takes the value, Write is disabled
// and no item is left changed.
TEST_F(FeaturePageTest, ASuccessfulWriteLeavesWriteDisabledAndNoItemChanged)
{
    showEdited("C801");
    EXPECT_TRUE(page.buttons().write);
    host.ticked = {officeSwitch(), hallSwitch()};
    page.Write();
    EXPECT_EQ(deviceValue(office, ProbeNvPage::kNvIndex), "C801");
    EXPECT_EQ(deviceValue(hall, ProbeNvPage::kNvIndex), "C801");
    EXPECT_FALSE(page.buttons().write);
    EXPECT_FALSE(mrv::AnyItemChanged(&page.nvItems(), nullptr));
}

// 3 asks with Yes/No/Cancel and 4 with Yes/No, and the text drops its Cancel sentence to match.
// Yes sends and leaves, No leaves without sending, and Cancel keeps the page. After No the item is
// still marked changed.
TEST_F(FeaturePageTest, TheQuestionAboutUnsentChangesOffersTheButtonsItIsAskedWith)
{
    const QString changes = "Some changes are made in the current view.";
    const QString yes = " Click Yes to send changed data to selected devices.";
    const QString no = " Click No to reject changes.";
    const QString cancel = " Click Cancel to continue with current page.";
    struct Case
    {
        int buttons;
        MsgResult answer;
        bool result, sent;
        MsgButtons shown;
        QString text;
    };
    const QList<Case> cases = {
        {3, MsgResult::Yes, true, true, MsgButtons::YesNoCancel, changes + yes + no + cancel},
        {3, MsgResult::No, true, false, MsgButtons::YesNoCancel, changes + yes + no + cancel},
        {3, MsgResult::Cancel, false, false, MsgButtons::YesNoCancel, changes + yes + no + cancel},
        {4, MsgResult::Yes, true, true, MsgButtons::YesNo, changes + yes + no},
        {4, MsgResult::No, true, false, MsgButtons::YesNo, changes + yes + no},
    };
    for (const Case &c : cases) {
        seams.prompts.boxes.clear();
        // The device is reset to "0000" in every case, so a value sent by Yes can be seen.
        office.simulation().drive(ProbeNvPage::kNvIndex, QByteArray::fromHex("0000"));
        showEdited("C801");
        host.ticked = {officeSwitch()};
        answer({c.answer});
        EXPECT_EQ(page.CustomQueryUnload(c.buttons), c.result) << c.buttons;
        ASSERT_EQ(seams.prompts.boxes.size(), 1);
        EXPECT_EQ(seams.prompts.boxes[0].text, c.text);
        EXPECT_EQ(seams.prompts.boxes[0].buttons, c.shown);
        EXPECT_EQ(seams.prompts.boxes[0].icon, MsgIcon::Question);
        EXPECT_EQ(seams.prompts.boxes[0].title, mrv::ProductTitle());
        EXPECT_EQ(deviceValue(office, ProbeNvPage::kNvIndex), c.sent ? "C801" : "0000") << c.buttons;
        EXPECT_EQ(mrv::AnyItemChanged(&page.nvItems(), nullptr), !c.sent) << c.buttons;
    }
}

// With nothing changed, or with changes made without write permission, unloading is allowed with
// no box at all.
TEST_F(FeaturePageTest, NoQuestionWithoutChangesOrWithoutWritePermission)
{
    page.ShowForm(officeSwitch(), true, true);
    EXPECT_TRUE(page.CustomQueryUnload(3));
    page.ShowForm(officeSwitch(), false, true);
    page.edit("C801");
    EXPECT_TRUE(page.CustomQueryUnload(3));
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
}

// Read asks about unsent changes first. Cancel keeps the typed "C801", while No reads the device
// again, reports `kRead` in the status bar and disables Write.
TEST_F(FeaturePageTest, ReadAsksFirstAndCancelKeepsWhatWasTyped)
{
    showEdited("C801");
    answer({MsgResult::Cancel});
    page.Read();
    EXPECT_EQ(page.shown, "C801");
    answer({MsgResult::No});
    page.Read();
    EXPECT_EQ(page.shown, "0000");
    EXPECT_EQ(host.statusTexts.last(), kRead);
    EXPECT_FALSE(page.buttons().write);
}

// The reset question is titled with the plug-in name, unlike the unsent-changes question, which
// uses the product title. Only Yes resets the device value back to "0000".
TEST_F(FeaturePageTest, ResetAsksAndResetsOnlyOnYes)
{
    for (const MsgResult reply : {MsgResult::No, MsgResult::Cancel, MsgResult::Yes}) {
        office.simulation().drive(ProbeNvPage::kNvIndex, QByteArray::fromHex("C801"));
        page.ShowForm(officeSwitch(), true, true);
        seams.prompts.boxes.clear();
        answer({reply});
        page.Reset();
        ASSERT_EQ(seams.prompts.boxes.size(), 1);
        EXPECT_EQ(seams.prompts.boxes[0].text, "Do you really want to perform a device reset?");
        EXPECT_EQ(seams.prompts.boxes[0].title, mrv::kPlugInName);
        EXPECT_EQ(seams.prompts.boxes[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(deviceValue(office, ProbeNvPage::kNvIndex), reply == MsgResult::Yes ? "0000" : "C801");
    }
}

// A failed reset raises exactly one error mark, with no other mark recorded.
TEST_F(FeaturePageTest, AResetTheDeviceDoesNotTakeShowsTheErrorMark)
{
    page.ShowForm(officeSwitch(), true, true);
    office.simulation().setUnreachable(true);
    answer({MsgResult::Yes});
    page.Reset();
    EXPECT_EQ(host.errorMarks, QList<bool>({true}));
}

TEST_F(FeaturePageTest, MonitorUpdatesArriveOnlyWhileAutoPollIsOn)
{
    page.ShowForm(officeSwitch(), true, true);
    const lns::MonitorInfo info{ProbeNvPage::kNvIndex, office.Handle()};
    const auto update = [&](int tag, const QString &value) { page.OnNvUpdateOccurs(tag, value, info); };

    // Monitor updates are tab-separated lowercase hex; "c8\t1" is shown as "C801" once polling is
    // on.
    update(ProbeNvPage::kNvIndex, "c8\t1");
    // Showing leaves monitor updates suppressed until `AutoPoll(true)`.
    EXPECT_EQ(page.shown, "0000") << "suppressed after show";

    page.AutoPoll(true);
    update(ProbeNvPage::kNvIndex, "c8\t1");
    EXPECT_EQ(page.shown, "C801");
    // An update tagged with another variable index leaves the shown value alone.
    update(ProbeNvPage::kNvIndex + 1, "0\t0");
    EXPECT_EQ(page.shown, "C801") << "a variable the page does not show";
    // While polling is on, the status bar shows something other than "Ready"; turning polling off
    // restores "Ready".
    EXPECT_NE(host.statusTexts.last(), "Ready");

    page.AutoPoll(false);
    EXPECT_EQ(host.statusTexts.last(), "Ready");
    update(ProbeNvPage::kNvIndex, "0\t0");
    EXPECT_EQ(page.shown, "C801");
}

TEST_F(FeaturePageTest, LeavingStopsPollingAndEmptiesThePage)
{
    page.ShowForm(officeSwitch(), true, true);
    page.AutoPoll(true);
    ASSERT_TRUE(mrv::nvPollState(ProbeNvPage::kNvIndex)->PollingOn);
    host.statusTexts.clear();
    page.Leave();
    // Leaving shows the clearing message, then blanks the status bar and the progress bar, empties
    // the items and turns polling off for the variable.
    EXPECT_EQ(host.statusTexts, QStringList({"Clearing automatic update . . .", ""}));
    EXPECT_EQ(host.progress.last(), 0);
    EXPECT_EQ(page.nvItems().Count(), 0);
    EXPECT_FALSE(mrv::nvPollState(ProbeNvPage::kNvIndex)->PollingOn);
}

// Unlike the feature frame, the controller frame takes the busy lock before hiding. It enables the
// controls only after the last "busy end", and the variable is left suppressed.
TEST_F(PageTest, TheControllerShowEnablesByPermissionOnlyAfterTheLockIsReleased)
{
    ProbeControllerNvPage page(host);
    attach(page);
    page.ShowForm(object(kBlindController0), true, true);
    const QStringList &e = ui.events;
    ASSERT_GE(e.size(), 4);
    EXPECT_EQ(e[0], "busy");
    EXPECT_EQ(e[1], "hidden");
    const qsizetype released = e.lastIndexOf("busy end");
    EXPECT_LT(released, e.indexOf("controls on"));
    EXPECT_LT(e.indexOf("controls on"), e.indexOf("shown"));
    EXPECT_EQ(e.filter("buttons").last(), "buttons R-XP");
    EXPECT_TRUE(mrv::nvPollState(ProbeNvPage::kNvIndex)->Suppressed);
}

TEST_F(PageTest, AStateMachineWriteReachesOnlyControllersOfTheSameDescription)
{
    // A controller's description is the first value of its "TARVIN_Matrix" extension; objects
    // without one have no description.
    const auto describe = [](const lns::LonMarkObject &controller, const QString &key) {
        mrv::ensureExtension(controller.Extensions(), QStringLiteral("TARVIN_Matrix")).setValue1(key);
    };
    // Source controller 0 and controller 3 share "KeyA", controller 2 has "KeyB" and controller 1
    // has none.
    describe(object(kBlindController0), "KeyA");
    describe(object(kBlindController2), "KeyB");
    describe(object(kBlindController3), "KeyA");
    ProbeStateMachinePage page(host);
    attach(page);
    page.ShowForm(object(kBlindController0), true, true);
    page.edit(0, "0102");
    host.ticked = {object(kBlindController1), object(kBlindController2), lns::LonMarkObject(),
                   object(kBlindController3)};
    page.Write();

    // One critical box per refused target, in tick order: no description for 1, a different
    // description for 2. Controller 3 is written silently.
    EXPECT_EQ(boxTexts(), QStringList({object(kBlindController1).Name() + " : No controller description loaded",
                                       "The controller " + object(kBlindController2).Name()
                                           + " runs a different controller description and is not written."}));
    EXPECT_EQ(seams.prompts.boxes[0].icon, MsgIcon::Critical);
    const auto heartbeats = [&](int position) {
        return QString::fromLatin1(
            office.simulation().propertyOnDevice(object(position).Name(), "RecHeartbeat").toHex().toUpper());
    };
    // Taken from a controller that is never ticked, as the reference for heartbeat bytes no write
    // touched.
    const QString untouched = heartbeats(kBlindController1 + 4);
    // Only the first element, the first four hex digits, changes; the other three elements keep
    // their bytes.
    EXPECT_EQ(heartbeats(kBlindController3), "0102" + untouched.mid(4));
    EXPECT_EQ(heartbeats(kBlindController2), untouched);
    EXPECT_EQ(heartbeats(kBlindController1), untouched);
    // Refused targets do not keep Write enabled or the item changed, since each target that could
    // be written was.
    EXPECT_FALSE(page.buttons().write);
    EXPECT_FALSE(mrv::AnyItemChanged(nullptr, &page.cpItems()));
}

TEST_F(PageTest, SyncTextWithUpDownReconcilesATypedTextWithTheRange)
{
    struct Case
    {
        const char *name;
        QString text;
        int minimum;
        QString shown;
        int value;
    };
    const QList<Case> cases = {
        {"empty changes nothing", "", 0, "", 10},
        {"a number in range", "200", 0, "200", 200},
        {"too long is cut", "2555", 0, "255", 255},
        {"out of range drops its last character", "300", 0, "30", 30},
        {"no number keeps the value", "abc", 0, "10", 10},
        {"nothing left keeps the value", "-5", 0, "10", 10},
        {"the invalid text where -1 is in range", "Invalid", -1, "Invalid", -1},
        {"the invalid text elsewhere is no number", "Invalid", 0, "10", 10},
    };
    for (const Case &c : cases) {
        // Called with a current value of 10, a range of minimum to 255 and a limit of 3
        // characters. For example, "2555" is cut to "255", and "300" is above 255 so it loses its
        // last character and becomes "30".
        const mrv::PairState state = mrv::SyncTextWithUpDown(c.text, 10, c.minimum, 255, 3);
        EXPECT_EQ(state.text, c.shown) << c.name;
        EXPECT_EQ(state.value, c.value) << c.name;
    }
}

TEST_F(PageTest, APlainPairMarksItsItemOnlyForTheUsersEdits)
{
    ProbeNvPage page(host);
    attach(page);
    page.ShowForm(object(2), true, true);
    mrv::PlainPair pair(page, 1, 0, 255, 3);

    // A value set while the page is busy counts as the page's own, so it does not mark the item or
    // enable Write.
    page.setBusy(true);
    pair.setValue(20);
    page.setBusy(false);
    EXPECT_FALSE(page.buttons().write) << "set by the page";

    // While typing, the text is kept as typed but the value already follows the range rule, 300
    // becoming 30.
    pair.textEdited("300");
    EXPECT_EQ(pair.text(), "300") << "kept as typed";
    EXPECT_EQ(pair.value(), 30);
    // Commit rewrites the text to the value and marks item 1 changed; stepping down then starts
    // from 30.
    pair.commit();
    EXPECT_EQ(pair.text(), "30");
    EXPECT_TRUE(page.buttons().write);
    EXPECT_TRUE(page.nvItems().Item(1).Changed());
    pair.stepDown();
    EXPECT_EQ(pair.text(), "29");
}

TEST_F(PageTest, AnEmptiedEntryIsRefusedAndLeavingItBringsBackItsLastTextStillRefused)
{
    ProbeEntryPage page(host);
    attach(page);
    // "1E01" shows as 30 in the entry.
    office.simulation().drive(ProbeNvPage::kNvIndex, QByteArray::fromHex("1E01"));
    page.ShowForm(object(2), true, true);
    ASSERT_EQ(page.entry.text(), "30");

    page.entry.textEdited(QStringLiteral("40"));
    // Typing 40 and then clearing leaves an empty box, which holds no value.
    page.entry.textEdited(QString());
    EXPECT_TRUE(page.entry.refused()) << "an empty box holds no value";
    host.ticked = {object(2)};
    // Return with a refused entry sends nothing: the device keeps "1E01", the entry is focused
    // once and Write stays enabled.
    page.ReturnPressed();
    EXPECT_EQ(deviceValue(office, ProbeNvPage::kNvIndex), "1E01");
    EXPECT_EQ(ui.events.count("focus refused entry"), 1);
    EXPECT_TRUE(page.buttons().write);

    // The first check fails and brings back the last text "40", still marked refused; a second
    // check accepts it.
    EXPECT_FALSE(page.entry.check()) << "leaving keeps the focus";
    EXPECT_EQ(page.entry.text(), "40");
    EXPECT_TRUE(page.entry.refused()) << "shown red until it is checked again";
    EXPECT_TRUE(page.entry.check());
    EXPECT_FALSE(page.entry.refused());
}

TEST_F(PageTest, AnEntryBoxThatNeverHeldATextCanBeLeft)
{
    // Neither attached nor shown, yet an entry that never held text passes its check.
    ProbeEntryPage page(host);
    EXPECT_TRUE(page.entry.check());
    EXPECT_FALSE(page.entry.refused());
}

// Yes in the question about unsent changes sends them; a Yes after which
// they are still unsent keeps the page as Cancel does, and Read does not
// read over them.
TEST_F(PageTest, YesThatLeavesTheChangesUnsentKeepsThePage)
{
    struct Case
    {
        const char *name;
        std::function<void(ProbeEntryPage &)> spoil;
        bool leaves;
    };
    const Case cases[] = {
        {"every change sent", [](ProbeEntryPage &) {}, true},
        {"an entry refused", [](ProbeEntryPage &page) { page.entry.textEdited(QStringLiteral("250")); }, false},
        {"no row ticked", [this](ProbeEntryPage &) { host.ticked = {lns::LonMarkObject()}; }, false},
        {"the device unreachable", [this](ProbeEntryPage &) { office.simulation().setUnreachable(true); }, false},
    };
    // Each case runs once through the unload question and once through Read, on a fresh page.
    for (const bool byRead : {false, true}) {
        for (const Case &c : cases) {
            const std::string name = std::string(c.name) + (byRead ? " (Read)" : " (leaving)");
            // Reachability and the device value are reset, because the previous case may have left
            // the device unreachable or written.
            office.simulation().setUnreachable(false);
            office.simulation().drive(ProbeNvPage::kNvIndex, QByteArray::fromHex("1E01"));
            ProbeEntryPage page(host);
            attach(page);
            page.ShowForm(object(2), true, true);
            page.entry.textEdited(QStringLiteral("40"));
            host.ticked = {object(2)};
            c.spoil(page);
            answer({MsgResult::Yes});
            if (byRead)
                page.Read();
            else
                EXPECT_EQ(page.CustomQueryUnload(3), c.leaves) << name;
            // Restored before the value is read back, so `deviceValue` can reach the device.
            office.simulation().setUnreachable(false);
            // A full send leaves "2801", which is 40 encoded; otherwise the shown "1E01" stays.
            EXPECT_EQ(deviceValue(office, ProbeNvPage::kNvIndex), c.leaves ? "2801" : "1E01") << name;
            EXPECT_EQ(mrv::AnyItemChanged(&page.nvItems(), nullptr), !c.leaves) << name;
            if (!c.leaves) {
                // When the send did not happen, the entry must not have been read back to the
                // device's 30.
                EXPECT_NE(page.entry.text(), "30") << name << ": Read kept the edit";
            }
            // Leaving empties this page before the next one is attached to the same host.
            page.Leave();
        }
    }
}

// Every write form of the frame: with no row ticked nothing is sent, the
// status bar says why instead of reporting success, the edits stay marked
// and Write stays enabled, so ticking a row and writing sends them.
TEST_F(PageTest, AWriteWithNoRowTickedSendsNothingAndKeepsTheEdits)
{
    // The source controller gets a description, so the state-machine case can write it to itself
    // as a same-description target.
    mrv::ensureExtension(object(kBlindController0).Extensions(), QStringLiteral("TARVIN_Matrix"))
        .setValue1(QStringLiteral("KeyA"));
    const lns::LonMarkObject lightSwitch = object(kLightSwitch0);
    const lns::LonMarkObject controller = object(kBlindController0);
    const auto property = [this, controller](const char *name) {
        return QString::fromLatin1(office.simulation().propertyOnDevice(controller.Name(), name).toHex().toUpper());
    };
    struct Case
    {
        const char *name;
        std::unique_ptr<mrv::PageFrame> page;
        std::function<void()> showEdited;
        std::function<QString()> onDevice;
        QString edited;
        lns::LonMarkObject target;
    };
    // The cases own their pages; each lambda captures a raw pointer that stays valid while `cases`
    // lives.
    std::vector<Case> cases;
    {
        auto page = std::make_unique<ProbeNvPage>(host);
        ProbeNvPage *p = page.get();
        cases.push_back({"network variables", std::move(page),
                         [=] {
                             p->ShowForm(lightSwitch, true, true);
                             p->edit("C801");
                         },
                         [this] { return deviceValue(office, ProbeNvPage::kNvIndex); }, "C801", lightSwitch});
    }
    // One probe per property write form, all writing "1194" to the controller's facade
    // orientation.
    for (const auto &[name, form] : {std::pair{"properties in one pass", mrv::WriteForm::CpOnePass},
                                     std::pair{"properties per target", mrv::WriteForm::CpPerTarget},
                                     std::pair{"properties per target, read first", mrv::WriteForm::CpPerTargetWithPreRead}}) {
        auto page = std::make_unique<ProbeCpPage>(host, form);
        ProbeCpPage *p = page.get();
        cases.push_back({name, std::move(page),
                         [=] {
                             p->ShowForm(controller, true, true);
                             p->edit("1194");
                         },
                         [=] { return property("FacadeOrientation"); }, "1194", controller});
    }
    {
        auto page = std::make_unique<ProbeStateMachinePage>(host);
        ProbeStateMachinePage *p = page.get();
        cases.push_back({"properties of the same description", std::move(page),
                         [=] {
                             p->ShowForm(controller, true, true);
                             p->edit(0, "0102");
                         },
                         [=] { return property("RecHeartbeat").left(4); }, "0102", controller});
    }
    for (Case &c : cases) {
        attach(*c.page);
        c.showEdited();
        const QString before = c.onDevice();
        host.statusTexts.clear();
        // Two empty rows mean that no row is ticked.
        host.ticked = {lns::LonMarkObject(), lns::LonMarkObject()};
        c.page->Write();
        EXPECT_EQ(c.onDevice(), before) << c.name;
        // The status bar holds only the nothing-ticked text, with no success report after it.
        EXPECT_EQ(host.statusTexts, QStringList{nothingTicked()}) << c.name;
        EXPECT_TRUE(c.page->buttons().write) << c.name;
        EXPECT_TRUE(mrv::AnyItemChanged(&c.page->nvItems(), &c.page->cpItems())) << c.name;

        // Ticking the target on the same page then sends the edit still kept from the first
        // attempt.
        host.ticked = {lns::LonMarkObject(), c.target};
        c.page->Write();
        EXPECT_EQ(c.onDevice(), c.edited) << c.name;
        EXPECT_FALSE(c.page->buttons().write) << c.name;
        c.page->Leave();
    }
}

// A per-target write that reads each target first hands the encoder that
// target's bytes once, for a one-element property as for an array.
TEST_F(PageTest, APreReadGivesTheEncoderEachTargetsOwnBytes)
{
    const auto put = [this](const lns::AppDevice &device, const char *hex) {
        // Sets the property on the database object of each device, which is what the pre-read
        // picks up as the target's raw bytes.
        object(device, kBlindController0).ConfigProperties().Item(QStringLiteral("FacadeOrientation")).setValue(hex);
    };
    put(office, "1194");
    put(hall, "08CA");
    ProbeCpPage page(host, mrv::WriteForm::CpPerTargetWithPreRead);
    attach(page);
    page.ShowForm(object(kBlindController0), true, true);
    page.edit("0000");
    // Cleared so entries logged while showing and editing do not count.
    page.rawSeen.clear();
    host.ticked = {object(hall, kBlindController0), object(office, kBlindController0)};
    page.Write();
    // Hall was ticked first, so its "08CA" comes before office's "1194", one entry per target.
    EXPECT_EQ(page.rawSeen, QStringList({"08CA", "1194"}));
}

namespace {

// A page over two properties of which the object may lack the second (the
// run times, which a blind controller does not hold): filling its boxes
// marks both, as the parameter pages do.
class ProbeTwoPropertiesPage final : public mrv::FeaturePageFrame
{
public:
    explicit ProbeTwoPropertiesPage(mrv::PageHost &host)
        : FeaturePageFrame(host, mrv::PageKind::ConfigProperties, mrv::WriteForm::CpPerTarget)
    {
    }
    // Item 2 always encodes "0000", and `showValue` ignores it, so the run times never hold a
    // shown value.
    QString valueAsHex(int iItem, int) override { return iItem == 1 ? facade : QStringLiteral("0000"); }
    void showValue(const QString &strValue, int iItem, int) override
    {
        if (iItem == 1)
            facade = strValue;
    }
    // Editing the facade marks field 1 and also item 2, as filling the boxes marks both
    // properties.
    void editFacade(const QString &hex)
    {
        facade = hex;
        markFieldEdited(1);
        markEdited(2);
    }
    QString facade;

protected:
    QString titleText() const override { return QStringLiteral("Probe"); }
    void InitItems() override
    {
        cpItems().Add(QStringLiteral("1"), mrv::cpIdentity(mrv::CpKind::FacadeOrientation), {}, QStringLiteral("7FFF"));
        cpItems().Add(QStringLiteral("2"), mrv::cpIdentity(mrv::CpKind::RunTimes), {}, QStringLiteral("0000"));
        declareField(1, {1, 0, 0, 2, 0xFF, QStringLiteral("facade")});
        declareField(2, {2, 0, 0, 2, 0xFF, QStringLiteral("run time")});
    }
};

} // namespace

// A property the object does not hold is neither read nor written, so its
// empty box does not hold back the edit of one it holds.
TEST_F(PageTest, APropertyTheObjectLacksDoesNotHoldBackTheOthers)
{
    ProbeTwoPropertiesPage page(host);
    attach(page);
    const lns::LonMarkObject controller = object(kBlindController0);
    page.ShowForm(controller, true, true);
    // The controller holds no run times, yet the write must still land the facade value and
    // disable Write.
    page.editFacade(QStringLiteral("1194"));
    host.statusTexts.clear();
    host.ticked = {controller};
    page.Write();
    EXPECT_EQ(controller.ConfigProperties().Item(QStringLiteral("FacadeOrientation")).Value(), QStringLiteral("1194"));
    EXPECT_FALSE(page.buttons().write);
}

// A page's Write that the network database itself refuses reached no device:
// the user is told the database's reason once, whatever the write form and
// however many objects are ticked, never the notice about a target device;
// nothing lands on any target and the edit stays to be written again.
TEST_F(PageTest, AWriteTheDatabaseRefusesSaysSoOnceAndKeepsTheEdit)
{
    const QString full = QStringLiteral("The last action could not be completed. The network database could not be "
                                        "written: it is read-only or the disk is full.");
    const QString inUse = QStringLiteral("The last action could not be completed. The network database is in use by "
                                         "another program. Please try again later.");
    const struct
    {
        const char *name;
        mrv::WriteForm form;
        // The fault guard lives only inside the block around `Write`, so it is released before the
        // results are checked.
        std::function<std::shared_ptr<void>()> fault;
        QString told;
    } cases[] = {
        {"one pass, disk full", mrv::WriteForm::CpOnePass,
         [] { return std::make_shared<testsupport::FileSizeLimit>(0); }, full},
        {"per target, disk full", mrv::WriteForm::CpPerTarget,
         [] { return std::make_shared<testsupport::FileSizeLimit>(0); }, full},
        {"per target, held by another program", mrv::WriteForm::CpPerTarget,
         [] { return std::make_shared<testsupport::OtherProgramHoldsDatabase>("BEGIN IMMEDIATE"); }, inUse},
        {"pre-read per target, held for reading too", mrv::WriteForm::CpPerTargetWithPreRead,
         [] { return std::make_shared<testsupport::OtherProgramHoldsDatabase>("BEGIN EXCLUSIVE"); }, inUse},
    };
    const auto facade = [this](const lns::AppDevice &device) {
        return QString::fromLatin1(device.simulation().propertyOnDevice("BlindController0", "FacadeOrientation").toHex().toUpper());
    };
    const QString before = facade(office);
    lns::setBusyTimeout(system, 0); // the wait for the other program has run out
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProbeCpPage page(host, c.form);
        attach(page);
        page.ShowForm(object(kBlindController0), true, true);
        page.edit("0E10");
        host.ticked = {object(kBlindController0), object(hall, kBlindController0)};
        // Cleared so the filter below counts only messages from this write.
        ui.events.clear();
        {
            const std::shared_ptr<void> failing = c.fault();
            page.Write();
        }
        // Exactly one database message, with the reason matching the fault, even though two
        // objects are ticked.
        EXPECT_EQ(ui.events.filter(QStringLiteral("database: ")), QStringList({"database: " + c.told}));
        EXPECT_EQ(ui.notices(), 0) << "no device was at fault";
        // Neither device received the value, and the edit stays marked with Write enabled for
        // another attempt.
        EXPECT_EQ(facade(office), before);
        EXPECT_EQ(facade(hall), before);
        EXPECT_TRUE(page.buttons().write);
        EXPECT_TRUE(mrv::AnyItemChanged(nullptr, &page.cpItems()));
        page.Leave();
    }
}
