/*
 * Drives the input state, output state and receive heartbeat pages against the simulated demo
 * device, whose blind and light controllers carry the shipped descriptions, and checks the bytes
 * each write leaves on the devices. Each test shows a page for the first blind controller, edits
 * it, ticks controllers through the host and calls Write. deviceElements then cuts a property's
 * bytes on a device into fixed-length hex elements, so the tests can compare them before and after
 * the write. The tests cover which ticked controllers receive a write, that refused entries send
 * nothing, how the target skips unused states, and which heartbeat fields change.
 */
#include "naming/connectionstate.h"
#include "pages/statemachine/controllerinstatepage.h"
#include "pages/statemachine/outputstatenames.h"
#include "pages/statemachine/outputstatepage.h"
#include "pages/statemachine/recheartbeat.h"
#include "pages/statemachine/shippeddescriptions.h"
#include "datapoints/lnsrecords.h"

#include "texts/textservice.h"
#include "lns/devicesimulation.h"
#include "pagetest.h"

#include <functional>
#include <string>

using namespace mrv;

namespace {

const QString kInterfaceFolder = QStringLiteral(MRV_SOURCE_DIR "/data/interface");
// The key of the blind description the pages are shown with; each write is sent only to
// controllers that run it.
const QString kBlindKey = QStringLiteral("9FF3A1050A060400\\22003\\Blind standard\\1\\1.0\\");
constexpr int kBlind0 = 19; // positions in the device's LonMark objects
constexpr int kBlind1 = 20;
// This light controller runs a description other than the blind one.
constexpr int kLight0 = 23;

// The demo device with the shipped descriptions in its controllers (the
// second device "Hall" runs none), with the program's texts.
class OutputStatePagesTest : public PageTest
{
public:
    void SetUp() override
    {
        PageTest::SetUp();
        LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language"));
        // Pages show this text for invalid fields, so the tests can type GetText(992) to set a
        // field to Invalid.
        textService().gTextInvalid = GetText(992);
        // Six descriptions must be loaded; the controllers these tests write to depend on them.
        ASSERT_EQ(loadShippedDescriptions(server, kInterfaceFolder), 6);
    }

    ExtensionList systemRecords() const { return mrv::systemRecords(system); }

    // The elements of a property on a device, as hex texts.
    QStringList deviceElements(const lns::AppDevice &device, int position, const char *property,
                               int byteLength) const
    {
        // The bytes are read from the simulated device itself, so a check sees what a write really
        // left there.
        const QByteArray bytes = device.simulation().propertyOnDevice(object(device, position).Name(),
                                                                      QLatin1String(property));
        QStringList elements;
        // Trailing bytes that do not fill a whole element are left out.
        for (int at = 0; at + byteLength <= bytes.size(); at += byteLength)
            elements.append(QString::fromLatin1(bytes.mid(at, byteLength).toHex().toUpper()));
        return elements;
    }
    QStringList deviceElements(int position, const char *property, int byteLength) const
    {
        return deviceElements(office, position, property, byteLength);
    }

    // The pages get the records through a call, so each time they ask they read the system as it
    // is then.
    OutputStatePage outputPage{host, [this] { return systemRecords(); }};
    RecHeartbeatPage recHbPage{host, [this] { return systemRecords(); }};
    qint16 autoTimerUnit = -1;
    // The input state page gets this value by its address, so it works on the fixture's own copy.
    ControllerInStatePage inStatePage{host, &autoTimerUnit};

    // Whether the page holds an edit it has not sent.
    static bool marked(ControllerPageFrame &page)
    {
        for (const DisplayedCpItem *item : page.cpItems().NewEnum()) {
            if (item->Changed())
                return true;
        }
        return false;
    }
};

// A write whose every ticked controller is refused (no description: text 32;
// another description: text 48) sent nothing: it is no success. The edit
// stays marked, Write stays enabled and the status bar does not say "sent".
TEST_F(OutputStatePagesTest, AWriteThatEveryTargetRefusedKeepsTheEditAndWrite)
{
    connectionState().gSystem = system; // the input state page reads the time unit's records
    struct Page
    {
        const char *name;
        ControllerPageFrame *frame;
        std::function<void()> showAndEdit;
        const char *property;
        int byteLength;
    };
    // For each page: how to show it and make one edit, the device property its write changes, and
    // that property's element length in bytes.
    const Page pages[] = {
        {"input state", &inStatePage,
         [&] {
             inStatePage.ShowForm(object(kBlind0), true, true, 11, kBlindKey);
             inStatePage.state().setEditText(InputTag::Value2, QStringLiteral("5"));
             inStatePage.markEdited(1);
         },
         "InputState", 19},
        {"output state", &outputPage,
         [&] {
             outputPage.ShowForm(object(kBlind0), true, true, kBlindKey, 2, 19);
             outputPage.setEditText(OutputTag::Setting, QStringLiteral("50.5"));
         },
         "OutputState", 9},
        {"receive heartbeat", &recHbPage,
         [&] {
             recHbPage.ShowForm(object(kBlind0), true, true, kBlindKey);
             recHbPage.setTimeout(2, 10);
         },
         "RecHeartbeat", 2},
    };
    // The null object in "both" refuses nothing, so three ticked entries give two refusals.
    const struct
    {
        const char *name;
        std::function<QList<lns::LonMarkObject>()> ticked;
        int refusals;
    } cases[] = {
        {"no description", [&] { return QList<lns::LonMarkObject>{object(hall, kBlind0)}; }, 1},
        {"another description", [&] { return QList<lns::LonMarkObject>{object(kLight0)}; }, 1},
        {"both", [&] { return QList<lns::LonMarkObject>{object(kLight0), lns::LonMarkObject(), object(hall, kBlind0)}; },
         2},
    };
    for (const Page &page : pages) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(page.name) + ", " + c.name);
            // The page is attached again for every pass, because every pass shows the form afresh
            // and makes its edit again.
            attach(*page.frame);
            page.showAndEdit();
            ASSERT_TRUE(marked(*page.frame));
            const QStringList light = deviceElements(kLight0, page.property, page.byteLength);
            const QStringList hallBefore = deviceElements(hall, kBlind0, page.property, page.byteLength);
            const qsizetype boxesBefore = boxTexts().size();
            host.statusTexts.clear();
            host.ticked = c.ticked();

            page.frame->Write();

            // Each refused controller raises exactly one message box, and the devices keep what
            // they held before.
            EXPECT_EQ(boxTexts().size() - boxesBefore, c.refusals);
            EXPECT_EQ(deviceElements(kLight0, page.property, page.byteLength), light);
            EXPECT_EQ(deviceElements(hall, kBlind0, page.property, page.byteLength), hallBefore);
            EXPECT_TRUE(marked(*page.frame));
            EXPECT_TRUE(page.frame->buttons().write);
            EXPECT_FALSE(host.statusTexts.contains(GetText(933)));
        }
    }
    // The system was put into the global connection state above, so it is taken out again before
    // other tests run.
    resetConnectionState();
}

TEST_F(OutputStatePagesTest, AnOutputStateIsReadAndWrittenAloneToControllersOfTheSameDescription)
{
    attach(outputPage);
    const QStringList before = deviceElements(kBlind0, "OutputState", 9);
    const QStringList inputsBefore = deviceElements(kBlind1, "InputState", 19);
    const QStringList hallBefore = deviceElements(hall, kBlind0, "OutputState", 9);

    outputPage.ShowForm(object(kBlind0), true, true, kBlindKey, 2, 19);
    EXPECT_EQ(outputPage.OutputType(), OutputType::Blind);
    EXPECT_TRUE(ui.events.contains("title Sun protection"));
    EXPECT_EQ(outputPage.DelayUnitText(), GetText(16));
    EXPECT_EQ(outputPage.values().action, OutputAction::Drive);
    EXPECT_EQ(outputPage.values().edit(OutputTag::Setting).text, QStringLiteral("100"));
    EXPECT_FALSE(outputPage.buttons().write);

    // Half a percent and half a degree keep their steps.
    outputPage.setEditText(OutputTag::Setting, QStringLiteral("50.5"));
    outputPage.setEditText(OutputTag::Rotation, QStringLiteral("80.5"));
    EXPECT_TRUE(outputPage.buttons().write);
    // Of the four ticked entries, only the two blind controllers on the office device run the
    // blind description. The null object is skipped, and Hall, which runs no description, raises
    // the one box with text 32.
    host.ticked = {object(kBlind0), lns::LonMarkObject(), object(kBlind1), object(hall, kBlind0)};
    outputPage.Write();

    QStringList expected = before;
    // Element 2 keeps its first three bytes. Then 65 (101 half percent, i.e. 50.5 %) and 0FB9
    // (4025, i.e. 80.5 degrees) replace the setting and rotation, and the bytes after them stay as
    // read.
    expected[2] = before[2].left(6) + QStringLiteral("650FB9") + before[2].mid(12);
    EXPECT_EQ(deviceElements(kBlind0, "OutputState", 9), expected);
    EXPECT_EQ(deviceElements(kBlind1, "OutputState", 9)[2], expected[2]);
    // The write sends only the output state, so the second blind controller's input states stay as
    // they were.
    EXPECT_EQ(deviceElements(kBlind1, "InputState", 19), inputsBefore);
    EXPECT_EQ(deviceElements(hall, kBlind0, "OutputState", 9), hallBefore);
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts().first().contains(GetText(32)));
    EXPECT_FALSE(outputPage.HasChanges());
}

TEST_F(OutputStatePagesTest, ARefusedEntryOrRawValueSendsNothing)
{
    attach(outputPage);
    outputPage.ShowForm(object(kBlind0), true, true, kBlindKey, 2, 19);
    const QStringList before = deviceElements(kBlind0, "OutputState", 9);
    host.ticked = {object(kBlind0)};

    outputPage.setEditText(OutputTag::Setting, QStringLiteral("101")); // 202 half percent: out of range
    EXPECT_EQ(outputPage.refusedTag(), OutputTag::Setting);
    outputPage.Write();
    EXPECT_TRUE(ui.events.contains("focus refused entry"));
    // Setting the field back to Invalid clears that refusal, so the next refusal found is the
    // function's.
    outputPage.setEditText(OutputTag::Setting, GetText(992));
    outputPage.setEditText(OutputTag::Function, QStringLiteral("SET_UPP"));
    EXPECT_EQ(outputPage.refusedTag(), OutputTag::Function) << "a misspelt function is refused, not written as FF";
    outputPage.setEditText(OutputTag::Function, QStringLiteral("SET_UP"));
    EXPECT_EQ(outputPage.refusedTag(), 0);
    EXPECT_EQ(deviceElements(kBlind0, "OutputState", 9), before);

    outputPage.Write();
    // After the corrected write, element 2 holds function 03 (SET_UP) and setting FF, the byte for
    // an invalid setting.
    EXPECT_EQ(deviceElements(kBlind0, "OutputState", 9)[2].mid(4, 4), QStringLiteral("03FF"));
}

TEST_F(OutputStatePagesTest, TheTargetSkipsTheDescriptionsUnusedStates)
{
    attach(outputPage);
    outputPage.ShowForm(object(kBlind0), true, true, kBlindKey, 6, 19);
    // States 9 to 23 are unused, so moving up from 8 ends at no target, and moving down from 23
    // lands on 8, the highest state in use.
    EXPECT_EQ(outputPage.MoveTarget(8), 8);
    EXPECT_EQ(outputPage.MoveTarget(9), kNoTarget); // states 9 to 23 are not in use
    EXPECT_EQ(outputPage.TargetName(), GetText(992));
    EXPECT_EQ(outputPage.MoveTarget(23), 8);
    EXPECT_EQ(outputPage.TargetName(), QStringLiteral("Manual"));
}

TEST_F(OutputStatePagesTest, TheReceiveHeartbeatsAreWrittenWithUntouchedFieldsAsRead)
{
    attach(recHbPage);
    int namesLoaded = 0;
    recHbPage.namesLoaded = [&] { ++namesLoaded; };
    QList<int> shown;
    recHbPage.shown = [&](int element, const RecHeartbeatShown &) {
        // The name boxes must be filled before any element is shown; otherwise a next state could
        // not be matched to its name.
        EXPECT_EQ(namesLoaded, 1) << "the boxes take the names before the elements";
        shown.append(element);
    };
    recHbPage.ShowForm(object(kBlind0), true, true, kBlindKey);
    EXPECT_EQ(shown, (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(gOutputStateNames()[1], QStringLiteral("Wind protection"));
    EXPECT_EQ(gOutputStateNames()[9], QStringLiteral("255"));
    const QStringList before = deviceElements(kBlind0, "RecHeartbeat", 2);
    ASSERT_EQ(before, (QStringList{"7801", "7801", "FF00", "FF00"}));

    recHbPage.setTimeout(2, 10);
    recHbPage.setNextState(3, QStringLiteral("Manual"));
    host.ticked = {object(kBlind0), object(kBlind1)};
    recHbPage.Write();
    // Only the timeout byte of element 2 and the next state of element 3 change; 08 is the number
    // of the state named Manual. The fields no one touched are written as they were read.
    const QStringList expected{"7801", "7801", "F500", "FF08"};
    EXPECT_EQ(deviceElements(kBlind0, "RecHeartbeat", 2), expected);
    EXPECT_EQ(deviceElements(kBlind1, "RecHeartbeat", 2), expected);
    EXPECT_FALSE(recHbPage.HasChanges());
    EXPECT_FALSE(recHbPage.buttons().write);
}

TEST_F(OutputStatePagesTest, ARefusedTimeoutSendsNothing)
{
    attach(recHbPage);
    recHbPage.ShowForm(object(kBlind0), true, true, kBlindKey);
    host.ticked = {object(kBlind0)};
    // The text "0" converts to a position the page refuses, so the write must stop at element 0
    // and focus it.
    recHbPage.setTimeout(0, RecHeartbeatTextToSpinValue(QStringLiteral("0")));
    EXPECT_EQ(recHbPage.refusedElement(), 0);
    recHbPage.Write();
    EXPECT_TRUE(ui.events.contains("focus refused entry"));
    EXPECT_EQ(deviceElements(kBlind0, "RecHeartbeat", 2)[0], QStringLiteral("7801"));
}

} // namespace
