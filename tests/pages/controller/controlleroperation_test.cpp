/*
 * Checks the controller operation logic for blind and light controllers against a fake view and
 * the simulated demo devices. The fake view feeds every new spin and scene text back into the
 * logic, as the real controls do. It also records ranges, setpoint, scene numbers, states, status
 * output and unload queries, and a hooked event pump lets a test act while the logic lets events
 * run. The tests cover reading every value, the unload question, the state request and its timer,
 * and writing changed items to each object that owns them. They also cover monitored updates, hex
 * round-trips of shown values and, case by case, which variables each page registers for an
 * object.
 */
#include "pages/controller/controlleroperation.h"

#include "datapointsfixture.h"
#include "conversions/mutils.h"
#include "texts/textservice.h"
#include "lns/devicesimulation.h"
#include "pages/controller/controllerservice.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

using mrv::ControllerKind;
using mrv::OperationControl;
using C = OperationControl;

// The page's window as the logic sees it. Like the real controls, a new text
// raises the control's change handling, which the page passes to the logic.
class FakeView final : public mrv::OperationView
{
public:
    // Keeps the tag of each control of the kind, so spinValue converts a text just as the page's
    // own setup would.
    explicit FakeView(ControllerKind kind)
        : m_kind(kind)
    {
        for (const mrv::SpinSetup &setup : mrv::spinSetups(kind))
            m_tags.insert(setup.control, setup.tag);
    }

    // The text is stored before the page is told, so the page's change handling reads the new text
    // through spinText.
    void setSpinText(OperationControl control, const QString &text) override
    {
        texts[control] = text;
        if (page)
            page->onSpinChanged(control);
    }
    QString spinText(OperationControl control) const override { return texts.value(control); }
    // The fake's controls take every text as it comes.
    bool holdsRefusedEntry(OperationControl) const override { return false; }
    qint32 spinValue(OperationControl control) const override
    {
        // A control with no setup for the kind converts with tag 0, the map's default.
        return mrv::TextToSpinValue(m_kind, texts.value(control), m_tags.value(control));
    }
    void setSpinRange(OperationControl control, qint32 minimum, qint32 maximum, qint32 invalid) override
    {
        // Recorded as min..max/invalid, for example 0..5/-1 for the blind function.
        ranges[control] = QStringLiteral("%1..%2/%3").arg(minimum).arg(maximum).arg(invalid);
    }
    void showSetpoint(const QString &text, bool outOfRange) override
    {
        setpoint = text;
        setpointWarning = outOfRange;
    }
    void showSceneText(int scene, const QString &text) override
    {
        scenes[scene] = text;
        if (page)
            page->onSceneTextChanged(scene, text);
    }
    QString sceneText(int scene) const override { return scenes[scene]; }
    void setSceneNumber(int scene, int number) override
    {
        sceneNumbers[scene] = number;
        // Notes whether the page was busy when the number arrived, so a test can check it came
        // inside the busy spell.
        busyWhileSceneNumberSet = page && page->busy();
    }
    void showControllerState(const mrv::ControllerStateDisplay &display) override { states.append(display); }
    // Goes through setSpinText and showSceneText, so clearing raises the same change handling as
    // an edit; the scene texts become a blank, not empty.
    void clearDisplayedValues() override
    {
        for (auto it = m_tags.cbegin(); it != m_tags.cend(); ++it)
            setSpinText(it.key(), QString());
        showSceneText(0, QStringLiteral(" "));
        showSceneText(1, QStringLiteral(" "));
        setpoint = QStringLiteral(" ");
    }
    void DisplayStatusText(const QString &text) override { statusTexts.append(text); }
    void SetStatusProgressRange(int, int) override {}
    void DisplayStatusProgress(int iProgress) override { progress.append(iProgress); }
    void ShowStatusError(bool) override {}
    // Records the buttons asked for and answers with unloadAnswer, which is true unless a test
    // sets it.
    bool CustomQueryUnload(int iButtons) override
    {
        queries.append(iButtons);
        return unloadAnswer;
    }

    mrv::ControllerOperation *page = nullptr;
    QMap<OperationControl, QString> texts;
    QMap<OperationControl, QString> ranges;
    QString setpoint;
    bool setpointWarning = false;
    std::array<QString, 2> scenes;
    std::array<int, 2> sceneNumbers{-1, -1};
    bool busyWhileSceneNumberSet = false;
    QList<mrv::ControllerStateDisplay> states;
    QStringList statusTexts;
    QList<int> progress;
    QList<int> queries;
    bool unloadAnswer = true;

private:
    ControllerKind m_kind;
    QMap<OperationControl, qint16> m_tags;
};

// Runs what the test asks whenever the page lets events run.
class HookedPump final : public platform::EventPump
{
public:
    // Called whenever the logic lets events run, for instance during a write; with no hook it does
    // nothing.
    void DoEvents() override
    {
        if (hook)
            hook();
    }
    std::function<void()> hook;
};

QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

class OperationTest : public DataPointTest
{
public:
    void SetUp() override
    {
        DataPointTest::SetUp();
        // The state caption and the on/off texts come from these slots, and gTextInvalid is what
        // invalid values show.
        QStringList &texts = mrv::textService().gTexts;
        texts[11] = QStringLiteral("Unknown");
        texts[53] = QStringLiteral("State");
        texts[85] = QStringLiteral("Off");
        texts[86] = QStringLiteral("On");
        mrv::textService().gTextInvalid = QStringLiteral("Invalid");
        // The hooked pump replaces the shared one for the test; TearDown puts the shared seam pump
        // back and clears the invalid text, so later tests do not see them.
        platform::installEventPump(&pump);
    }
    void TearDown() override
    {
        platform::installEventPump(&seams.pump);
        mrv::textService().gTextInvalid.clear();
        DataPointTest::TearDown();
    }

    // A page of the kind, shown for the object at a position of the demo device.
    void show(ControllerKind kind, int position)
    {
        // The old page goes first because it refers to the view the next line replaces. The view
        // learns the page before InitNvItems, so texts shown from then on reach it.
        page.reset();
        view = std::make_unique<FakeView>(kind);
        page = std::make_unique<mrv::ControllerOperation>(kind, *view, [] { return mrv::ExtensionList{}; });
        view->page = page.get();
        page->InitNvItems(object(position));
    }
    bool changed(int key) const
    {
        // Looks an item up by its key rather than its position; an absent key fails the test and
        // counts as unchanged.
        for (const mrv::DisplayedNvItem *item : page->items().NewEnum()) {
            if (item->key().toInt() == key)
                return item->Changed();
        }
        ADD_FAILURE() << "no item " << key;
        return false;
    }
    lns::DeviceSimulation device() const { return office.simulation(); }

    HookedPump pump;
    std::unique_ptr<FakeView> view;
    std::unique_ptr<mrv::ControllerOperation> page;
};

TEST_F(OperationTest, ReadShowsEveryValueOfTheBlindControllerAndItsDevice)
{
    // Function byte 03 shows SET_UP, setting 0x64 (100) shows 50, rotation 0x0FA0 (4000) shows 80,
    // and the setpoint line joins the three.
    device().drive(44, bytes("03640FA0")); // nviManSwitch; nvoSetPoint follows
    device().drive(34, bytes("07D9"));
    device().drive(32, bytes("0001FF9C4650"));
    device().drive(37, bytes("010C"));
    device().drive(38, bytes("02"));
    device().drive(40, bytes("FF38"));
    lns::ControllerState state;
    state.outputState = 5;
    state.autoTimer = 255;
    // The simulated controller 0 answers a state request with output state 5 and timer 255.
    device().setController(0, state);
    show(ControllerKind::Blind, kBlindController0);

    ASSERT_TRUE(page->Read());

    EXPECT_EQ(view->texts.value(C::Function), QStringLiteral("SET_UP"));
    EXPECT_EQ(view->texts.value(C::Setting), QStringLiteral("50"));
    EXPECT_EQ(view->texts.value(C::Rotation), QStringLiteral("80"));
    EXPECT_EQ(view->ranges.value(C::Function), QStringLiteral("0..5/-1"));
    EXPECT_EQ(view->setpoint, QStringLiteral("SET_UP 50 80"));
    EXPECT_EQ(view->texts.value(C::Wind0), QStringLiteral("200"));
    EXPECT_EQ(view->texts.value(C::Lux0), QStringLiteral("0.002"));
    EXPECT_EQ(view->texts.value(C::Elev0), QStringLiteral("-2"));
    EXPECT_EQ(view->texts.value(C::Azi0), QStringLiteral("360"));
    EXPECT_EQ(view->scenes[1], QStringLiteral("SC_LEARN 12"));
    EXPECT_EQ(view->sceneNumbers[1], 12);
    // The scene number arrived while Read held the page busy, and the page is idle again once Read
    // returns.
    EXPECT_TRUE(view->busyWhileSceneNumberSet);
    EXPECT_FALSE(page->busy());
    EXPECT_EQ(view->texts.value(C::Occ0), QStringLiteral("BYPASS"));
    EXPECT_EQ(view->texts.value(C::TermLoad0), QStringLiteral("-1"));
    // the reply read by Read asked for the state, whose answer is shown
    ASSERT_EQ(view->states.size(), 1);
    // Output state 5 has no name of its own, so the caption takes text 11, then text 53 with the
    // state number.
    EXPECT_EQ(view->states.at(0).caption, QStringLiteral("Unknown,  State: 5"));
    EXPECT_EQ(view->states.at(0).timer, QStringLiteral("255"));
    EXPECT_FALSE(page->stateRequestPending());
}

TEST_F(OperationTest, ReadLeavesNoItemMarkedChanged)
{
    show(ControllerKind::Blind, kBlindController0);
    // Item 12 is marked before the read so that Read must ask before dropping it; the query passes
    // buttons 3.
    page->markChanged(12);
    // Clearing the scene boxes raises their change handling, as a user's
    // edit would; the read must not take it for one.
    ASSERT_TRUE(page->Read());
    EXPECT_FALSE(page->anyItemChanged());
    EXPECT_EQ(view->queries, QList<int>{3});

    // so a drive command sends item 1 alone, and no scene with it
    seams.sleeper.pauses.clear();
    // With setting and rotation left invalid, SET_UP goes out alone as 03FF7FFF, after a single
    // pause.
    view->setSpinText(C::Function, QStringLiteral("SET_UP"));
    page->Write({object(kBlindController0)});
    EXPECT_EQ(seams.sleeper.pauses.size(), 1);
    EXPECT_EQ(deviceValue(office, 44), QStringLiteral("03FF7FFF"));
}

TEST_F(OperationTest, ReadStopsWhenTheUserStaysWithTheChanges)
{
    show(ControllerKind::Blind, kBlindController0);
    // The user declines the unload question, so Read stops before any state is asked for.
    view->unloadAnswer = false;
    EXPECT_FALSE(page->Read());
    EXPECT_TRUE(view->states.isEmpty());
}

TEST_F(OperationTest, StateRequestSendsOnlyTheRequestAndKeepsUnsentEdits)
{
    show(ControllerKind::Blind, kBlindController0 + 1);
    ASSERT_TRUE(page->Read());
    const QString loadBefore = deviceValue(office, 40);
    view->setSpinText(C::TermLoad0, QStringLiteral("-1"));
    ASSERT_TRUE(changed(12));
    view->states.clear();

    page->RequestControllerState();

    // The request carries controller number 1 for the second blind controller; the unsent load
    // edit stays in item 12, and the device's variable 40 is untouched.
    EXPECT_EQ(deviceValue(office, mrv::kServiceRequestNvIndex), QStringLiteral("0001000000"));
    EXPECT_EQ(deviceValue(office, 40), loadBefore);
    EXPECT_TRUE(changed(12));
    EXPECT_FALSE(changed(14));
    EXPECT_EQ(view->states.size(), 1);
    // The progress ends at 0 once the state is shown.
    EXPECT_EQ(view->progress.last(), 0);
}

TEST_F(OperationTest, StateTimerActsOnlyWhenTickedAndIdle)
{
    show(ControllerKind::Blind, kBlindController0);
    QList<bool> ticksDuringWrite;
    view->setSpinText(C::TermLoad0, QStringLiteral("-1"));
    // Every time the write lets events run, the hook asks the timer for a state request; each is
    // refused because the page is busy.
    pump.hook = [&] { ticksDuringWrite.append(page->onStateTimer(true)); };
    page->Write({object(kBlindController0)});
    pump.hook = nullptr;

    ASSERT_FALSE(ticksDuringWrite.isEmpty());
    EXPECT_FALSE(ticksDuringWrite.contains(true));
    // The load edit of -1 was still sent, as FF38.
    EXPECT_EQ(deviceValue(office, 40), QStringLiteral("FF38"));
    // The timer acts only when the poll box is ticked and the page is idle; then one state is
    // shown.
    EXPECT_FALSE(page->onStateTimer(false));
    page->setBusy(true);
    EXPECT_FALSE(page->onStateTimer(true));
    page->setBusy(false);
    EXPECT_TRUE(page->onStateTimer(true));
    EXPECT_EQ(view->states.size(), 1);
}

TEST_F(OperationTest, WriteSendsEachChangedItemToTheObjectsThatOwnIt)
{
    show(ControllerKind::Blind, kBlindController0);
    view->setSpinText(C::Function, QStringLiteral("SET_DOWN")); // makes setting and rotation invalid
    view->setSpinText(C::TermLoad1, QStringLiteral("1"));
    const lns::LonMarkObject hallController = object(hall, kBlindController0 + 1);

    // The empty object is passed over. The switch goes to office variable 44 and to variable 47 of
    // the hall's second controller, and load 1 goes to variable 41 on both devices.
    EXPECT_TRUE(page->Write({object(kBlindController0), lns::LonMarkObject(), hallController}));

    // SET_DOWN made setting and rotation invalid, so the switch goes out as 02FF7FFF; load 1 is
    // written as 00C8.
    EXPECT_EQ(deviceValue(office, 44), QStringLiteral("02FF7FFF"));
    EXPECT_EQ(deviceValue(hall, 47), QStringLiteral("02FF7FFF")); // nviManSwitch1 of the hall's controller
    EXPECT_EQ(deviceValue(office, 41), QStringLiteral("00C8"));
    EXPECT_EQ(deviceValue(hall, 41), QStringLiteral("00C8"));
    EXPECT_FALSE(page->anyItemChanged());
}

// Each item goes alone: one whose send failed stays marked, to be sent
// again, while the items sent after it are no longer marked; the next Write
// sends it alone.
TEST_F(OperationTest, WriteKeepsTheItemsItCouldNotSend)
{
    show(ControllerKind::Blind, kBlindController0);
    view->setSpinText(C::Function, QStringLiteral("SET_UP"));
    view->setSpinText(C::TermLoad1, QStringLiteral("1"));
    // Only the next variable write fails, which is the manual switch, since it is sent first.
    office.simulation().failNext(lns::DeviceOperation::NvWrite); // the manual switch goes first

    EXPECT_FALSE(page->Write({object(kBlindController0)}));
    EXPECT_TRUE(changed(1));
    EXPECT_FALSE(changed(13));
    EXPECT_EQ(deviceValue(office, 41), QStringLiteral("00C8"));
    EXPECT_NE(deviceValue(office, 44), QStringLiteral("03FF7FFF"));

    // The device's value at 41 is changed behind the page; the second Write leaves it alone
    // because item 13 is no longer marked.
    office.simulation().drive(41, bytes("0000"));
    EXPECT_TRUE(page->Write({object(kBlindController0)}));
    EXPECT_EQ(deviceValue(office, 44), QStringLiteral("03FF7FFF"));
    EXPECT_EQ(deviceValue(office, 41), QStringLiteral("0000")) << "sent again";
    EXPECT_FALSE(page->anyItemChanged());
}

TEST_F(OperationTest, MonitoredValuesShowButMarkNothingAndRepliesAreIgnored)
{
    show(ControllerKind::Blind, kBlindController0);
    const QString requestBefore = deviceValue(office, mrv::kServiceRequestNvIndex);
    lns::MonitorInfo load;
    load.SourceIndex = 40;
    // A monitored load update shows -1 without marking item 12. A service reply that arrives
    // outside a request shows no state and sends no request.
    page->OnNvUpdateOccurs(40, QStringLiteral("ff\t38"), load);
    lns::MonitorInfo reply;
    reply.SourceIndex = mrv::kServiceReplyNvIndex;
    page->OnNvUpdateOccurs(mrv::kServiceReplyNvIndex, QStringLiteral("0\t0\t0\t5\t7"), reply);

    EXPECT_EQ(view->texts.value(C::TermLoad0), QStringLiteral("-1"));
    EXPECT_FALSE(page->anyItemChanged());
    EXPECT_TRUE(view->states.isEmpty());
    EXPECT_EQ(deviceValue(office, mrv::kServiceRequestNvIndex), requestBefore);
}

TEST_F(OperationTest, ShownValuesWriteBackUnchanged)
{
    show(ControllerKind::Blind, kBlindController0);
    // Values arrive as tab-separated hex bytes, single digits allowed (3 and f are 03 and 0F), and
    // come back unchanged as hex.
    page->DisplayValue(QStringLiteral("3\t64\tf\ta0"), 1, 1);
    EXPECT_EQ(page->GetDisplayedValueAsHex(1, 1), QStringLiteral("03640FA0"));
    // FF with 7FFF shows the setting as Invalid but keeps the bytes for the way back.
    page->DisplayValue(QStringLiteral("ff\tff\t7f\tff"), 3, 1);
    EXPECT_EQ(view->texts.value(C::SettingFB), QStringLiteral("Invalid"));
    EXPECT_EQ(page->GetDisplayedValueAsHex(3, 1), QStringLiteral("FFFF7FFF"));
    page->DisplayValue(QStringLiteral("0\t1\tff\t9c\t46\t50"), 6, 1);
    EXPECT_EQ(page->GetDisplayedValueAsHex(6, 1), QStringLiteral("0001FF9C4650"));
    // Item 7 needs six bytes; five leave Lux1 empty.
    page->DisplayValue(QStringLiteral("0\t1\tff\t9c\t46"), 7, 1); // five bytes show nothing
    EXPECT_EQ(view->texts.value(C::Lux1), QString());
    page->DisplayValue(QStringLiteral("ff\t3"), 8, 1);
    EXPECT_EQ(page->GetDisplayedValueAsHex(8, 1), QStringLiteral("FF03"));
    page->DisplayValue(QStringLiteral("ff"), 11, 1);
    EXPECT_EQ(page->GetDisplayedValueAsHex(11, 1), QStringLiteral("FF"));
    // 07DA is 2010.
    page->DisplayValue(QStringLiteral("7\tda"), 4, 1);
    EXPECT_EQ(view->texts.value(C::Wind0), QStringLiteral("2010"));
    // Item 14 gives a hex value though nothing was shown to it, while items 15 and 2 give none.
    EXPECT_EQ(page->GetDisplayedValueAsHex(14, 1), QStringLiteral("0000000000"));
    EXPECT_EQ(page->GetDisplayedValueAsHex(15, 1), QString());
    EXPECT_EQ(page->GetDisplayedValueAsHex(2, 1), QString());
    EXPECT_FALSE(page->anyItemChanged());
}

TEST_F(OperationTest, AnUnusableSceneTextIsNotSent)
{
    show(ControllerKind::Blind, kBlindController0);
    // A scene number of 300 marks item 8 but gives no bytes to send.
    view->showSceneText(0, QStringLiteral("SC_RECALL 300"));
    EXPECT_TRUE(changed(8));
    EXPECT_EQ(page->GetDisplayedValueAsHex(8, 1), QString());
}

// What differs between the two pages, by the object they show.
struct PageCase
{
    const char *name;
    ControllerKind kind;
    int position;
    // Variable indexes of the page's items 1, 2 and 3 in that order; empty when the page registers
    // none for the object.
    QList<int> ownNvIndexes; // items 1, 2, 3
    int controllerNumber;
    const char *switchHex;       // item 1 as read
    OperationControl valueControl;
    const char *valueText;
    OperationControl stateControl;
    const char *stateText;
    const char *setpointLine;
};

// Lets gtest name a failing case by its name instead of printing its bytes.
void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << c.name;
}

class PageKinds : public OperationTest, public ::testing::WithParamInterface<PageCase>
{
};

TEST_P(PageKinds, RegisterTheControllersOwnVariablesAndConvertThem)
{
    const PageCase &c = GetParam();
    show(c.kind, c.position);
    QList<int> own;
    // The page's own items come first; the last 12 items are left out of the comparison.
    for (int position = 1; position <= page->items().Count() - 12; ++position)
        own.append(page->items().Item(position).NvIndex());
    EXPECT_EQ(own, c.ownNvIndexes);
    EXPECT_EQ(page->controllerNumber(), c.controllerNumber);
    // A light page on a blind controller registers no items of its own, so there is nothing to
    // convert.
    if (own.isEmpty())
        return;

    const QString tabbed = QString::fromLatin1(c.switchHex);
    // The same bytes are shown to items 1 and 2, so value, state and setpoint all come from them.
    page->DisplayValue(tabbed, 1, 1);
    page->DisplayValue(tabbed, 2, 1);
    EXPECT_EQ(view->texts.value(c.valueControl), QString::fromLatin1(c.valueText));
    EXPECT_EQ(view->texts.value(c.stateControl), QString::fromLatin1(c.stateText));
    EXPECT_EQ(view->setpoint, QString::fromLatin1(c.setpointLine));
    EXPECT_EQ(page->GetDisplayedValueAsHex(1, 1), mrv::NormalizeHexString(tabbed));

    page->RequestControllerState();
    // The request is 00, the controller number in two decimal digits, then 000000; controller 5
    // gives 0005000000.
    EXPECT_EQ(deviceValue(office, mrv::kServiceRequestNvIndex),
              QStringLiteral("00") + QStringLiteral("%1").arg(c.controllerNumber, 2, 10, QLatin1Char('0'))
                  + QStringLiteral("000000"));
}

INSTANTIATE_TEST_SUITE_P(
    Objects, PageKinds,
    ::testing::Values(
        PageCase{"FirstBlind", ControllerKind::Blind, 19, {44, 46, 45}, 0, "1\t1\tff\tff", C::Function, "SET_ON",
                 C::Setting, "0.5", "SET_ON 0.5 -0.02"},
        PageCase{"LastBlind", ControllerKind::Blind, 22, {53, 55, 54}, 3, "3\t64\tf\ta0", C::Function, "SET_UP",
                 C::Rotation, "80", "SET_UP 50 80"},
        PageCase{"FirstLight", ControllerKind::Light, 23, {56, 58, 57}, 4, "64\t0", C::SettingPercent, "50",
                 C::SettingOnOff, "Off", "50  Off"},
        PageCase{"SecondLight", ControllerKind::Light, 24, {59, 61, 60}, 5, "c8\t1", C::SettingPercent, "100",
                 C::SettingOnOff, "On", "100  On"},
        PageCase{"LightPageOnBlindController", ControllerKind::Light, 19, {}, 0, "", C::Wind0, "", C::Wind0, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OperationTest, OnlyTheBlindFunctionTurnsItsNeighboursInvalid)
{
    // On a light page the feedback percent keeps its text when on/off changes, and only item 3 is
    // marked. On a blind page a feedback function turns setting and rotation invalid, written as
    // 03FF7FFF.
    show(ControllerKind::Light, 23);
    view->setSpinText(C::FBPercent, QStringLiteral("10"));
    view->setSpinText(C::FBOnOff, QStringLiteral("On"));
    EXPECT_EQ(view->texts.value(C::FBPercent), QStringLiteral("10"));
    EXPECT_TRUE(changed(3));
    EXPECT_FALSE(changed(1));

    show(ControllerKind::Blind, kBlindController0);
    view->setSpinText(C::FunctionFB, QStringLiteral("SET_UP"));
    EXPECT_EQ(view->texts.value(C::SettingFB), QStringLiteral("Invalid"));
    EXPECT_EQ(view->texts.value(C::RotationFB), QStringLiteral("Invalid"));
    EXPECT_EQ(page->GetDisplayedValueAsHex(3, 1), QStringLiteral("03FF7FFF"));
    EXPECT_TRUE(changed(3));
}

} // namespace
