/*
 * Tests for DisplayedNvItems against a simulated network of two devices, office and hall. A page
 * collection reads variable values into a recording form, sends edited values to ticked target
 * objects and switches polling on and off. Each test drives device values through the simulation,
 * runs one collection call, then checks what the form recorded (shown values, status texts,
 * progress range and steps, error marks) and the UI events. Polling goes through a per-variable
 * poll record, nvPollState, which every collection shares; resetDatapointGlobals clears it between
 * table rows. The later tests hold the network database with a fault and check that reads, sends
 * and poll switches report the database's reason, not a device notice, and keep their state.
 */
#include "datapointsfixture.h"

#include "connectionhooks.h"

#include "datapoints/databasefault.h"
#include "datapoints/datapointstate.h"
#include "lns/busydatabase.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

using mrv::DisplayedNvItems;
using mrv::nvPollState;

namespace {

// Device NV indexes of the demo device.
constexpr int kLampValue1 = 24;  // nviLampValue_1, member 1 of light actuator 0
// Device NV index of the lamp feedback variable on the same actuator; the polling and monitor
// tests below switch and update it.
constexpr int kLampFeedback1 = 28;
constexpr int kScene0 = 36;      // member 5 of the central object
constexpr int kOccupancy0 = 38;  // member 7 of the central object

// Fixture with one collection, items, that each test fills through page() or Add and hands to the
// fixture's form.
class NvItemsTest : public DataPointTest
{
public:
    // The items of a page on the object at position, with keys "1", "2", ...
    void page(int position, const QList<int> &nvIndexes)
    {
        // The object is set before any Add, since an added item takes the collection's object at
        // that moment.
        items.setLonmarkObject(object(position));
        for (int nvIndex : nvIndexes) {
            // Keys follow position, so indexes {24, 28, 36} give keys "1", "2" and "3", the first
            // number in each shown string such as "2.1=ff".
            const QString key = QString::number(items.Count() + 1);
            // Indexes from 62 up get a length of 1 without looking up a variable, so an index with
            // no variable, such as 99, can still be added.
            const int length = nvIndex < 62 ? nv(office, nvIndex).byteLength() : 1;
            // The final false leaves the item unmarked; tests mark edits with setChanged, while
            // Add with true marks it at once.
            items.Add(key, nvIndex, length, "RAW_HEX", "", {}, false);
        }
        // The form reaches the collection only through this pointer.
        form.nvItems = &items;
    }

    DisplayedNvItems items;
};

} // namespace

TEST_F(NvItemsTest, ReadShowsEveryValueWithProgressAndStatus)
{
    page(kLightActuator0, {kLampValue1, kLampFeedback1, kScene0});
    office.simulation().drive(kLampValue1, QByteArray::fromHex("C801"));
    office.simulation().drive(kLampFeedback1, QByteArray::fromHex("0A00"));
    // Marked before the read so the read can be seen to clear it.
    items.Item(1).setChanged(true);

    EXPECT_TRUE(items.ReadNvItems(form));

    EXPECT_EQ(form.shown, QStringList({"1.1=c8\t1", "2.1=a\t0", "3.1=ff\t0"})) << "tabbed hex as the server gives it";
    EXPECT_EQ(form.statusTexts, QStringList({kReading, kRead}));
    // Three items give a range of 0-6 and two steps per item after the starting 0.
    EXPECT_EQ(form.ranges, QStringList({"0-6"}));
    EXPECT_EQ(form.progress, QList<int>({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(form.errorMarks.isEmpty());
    EXPECT_FALSE(items.Item(1).Changed()) << "a value read replaces the edit";
    // Only the busy pair: with no failure there is no notice and no other UI event.
    EXPECT_EQ(ui.events, QStringList({"busy", "busy end"}));
    EXPECT_EQ(ui.notices(), 0);
}

// Keys need not follow positions: key "15" sits at position 2, and the read looks it up by key.
TEST_F(NvItemsTest, ReadOfOneItemFindsItByItsKey)
{
    items.setLonmarkObject(object(kCentralObject));
    items.Add("1", kScene0, 2, "RAW_HEX", "", {}, false);
    items.Add("15", kOccupancy0, 1, "RAW_HEX", "", {}, false);
    items.Add("3", kScene0, 2, "RAW_HEX", "", {}, false);

    EXPECT_TRUE(items.ReadNvItems(form, 15));

    EXPECT_EQ(form.shown, QStringList({"2.1=ff"})) << "shown at the item's position";
    EXPECT_EQ(form.ranges, QStringList({"0-6"}));
    // Only one item is read, so progress takes two steps from 0, while the range still covers all
    // three items.
    EXPECT_EQ(form.progress, QList<int>({0, 1, 2}));
    EXPECT_EQ(form.statusTexts.last(), kRead);
}

// The switch to RAW_HEX stays after the read; only the format option is restored.
TEST_F(NvItemsTest, ReadSwitchesAVariableToRawHexForGoodAndPutsItsFormatOptionBack)
{
    page(kLightActuator0, {kLampValue1});
    lns::NetworkVariable lamp = nv(office, kLampValue1);
    // Set before the read so the test can see that the read puts it back.
    lamp.setFormatOption(3);
    ASSERT_EQ(lamp.DsFormatType(), "SNVT_switch");

    items.ReadNvItems(form);

    EXPECT_EQ(lamp.DsFormatType(), "RAW_HEX");
    EXPECT_EQ(lamp.FormatOption(), 3);
    EXPECT_EQ(form.shown, QStringList({"1.1=0\t0"}));
}

TEST_F(NvItemsTest, ReadInWhichOneVariableFailsShowsTheOthersAndTellsOnce)
{
    page(kCentralObject, {kScene0, kOccupancy0});
    nv(office, kScene0).setDsFormatType("RAW_HEX"); // both of its reads reach the device
    // The next two device reads fail: both reads of the scene variable, so only occupancy shows.
    office.simulation().failNext(lns::DeviceOperation::NvRead, 2);
    items.Item(1).setChanged(true);
    items.Item(2).setChanged(true);

    EXPECT_TRUE(items.ReadNvItems(form)) << "the read ran to its end";

    EXPECT_EQ(form.shown, QStringList({"2.1=ff"}));
    EXPECT_EQ(form.statusTexts, QStringList({kReading, kReadError}));
    // Progress still runs through both items' steps even though the first item failed.
    EXPECT_EQ(form.progress, QList<int>({0, 1, 2, 3, 4}));
    EXPECT_FALSE(form.errorMarks.isEmpty());
    EXPECT_TRUE(items.Item(1).Changed()) << "nothing was read for it";
    EXPECT_FALSE(items.Item(2).Changed());
    EXPECT_TRUE(items.CommFailure());
    // One notice for two failed reads, wrapped in the arrow pair inside the busy pair.
    EXPECT_EQ(ui.events, QStringList({"busy", "arrow", "notice", "arrow end", "busy end"}));
}

// Each row is a notice setting and the number of notices expected when every device read fails.
TEST_F(NvItemsTest, TheNoticeComesOnlyWhenTheSettingIsOne)
{
    page(kCentralObject, {kScene0, kOccupancy0});
    office.simulation().setUnreachable(true);
    const struct
    {
        const char *setting;
        int notices;
    } rows[] = {{"1", 1}, {"0", 0}, {"2", 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.setting);
        setNoticeSetting(row.setting);
        // ui and form carry over between rows, so their records are cleared before each read.
        ui.events.clear();
        form.errorMarks.clear();

        items.ReadNvItems(form);

        EXPECT_EQ(ui.notices(), row.notices) << "one notice for the whole read";
        EXPECT_TRUE(form.errorMarks.contains(true)) << "the error mark comes all the same";
        EXPECT_EQ(form.statusTexts.last(), kReadError);
    }
}

// The missing variable 99 fails outside the device reads: the read stops there, returns false and
// sends no device notice.
TEST_F(NvItemsTest, AFailureOutsideTheReadersEndsTheRead)
{
    page(kCentralObject, {kScene0, 99, kOccupancy0}); // no variable 99
    items.Item(3).setChanged(true);

    EXPECT_FALSE(items.ReadNvItems(form));

    // Only item 1, read before the failure, is shown.
    EXPECT_EQ(form.shown, QStringList({"1.1=ff\t0"}));
    EXPECT_EQ(form.statusTexts.last(), kReadError) << "a read that broke off does not say it succeeded";
    EXPECT_EQ(form.errorMarks, QList<bool>({true}));
    EXPECT_TRUE(items.Item(3).Changed()) << "no further item is read";
    EXPECT_EQ(ui.notices(), 0);
}

TEST_F(NvItemsTest, APageThatFailsToShowAValueEndsTheReadWithTheReadError)
{
    page(kCentralObject, {kScene0, kOccupancy0});
    // A display that throws ends the read the same way a missing variable does.
    form.onDisplay = [](const QString &, int, int) { throw std::runtime_error("the page cannot show it"); };

    EXPECT_FALSE(items.ReadNvItems(form));

    EXPECT_EQ(form.statusTexts, QStringList({kReading, kReadError}));
    EXPECT_EQ(form.errorMarks, QList<bool>({true}));
}

TEST_F(NvItemsTest, SendWritesTheVariableOfTheSameMemberOnEveryTickedObjectAndReadsItBack)
{
    page(kLightActuator0, {kLampValue1, kLampFeedback1});
    items.Item(1).setChanged(true);
    form.show(1, 1, "C801");
    nvPollState(kLampValue1)->Suppressed = true;
    // An empty object stands for an unticked row and gets no write; the others are written at the
    // member's index on their own object, giving office 24, office 26 and hall 25.
    const QList<lns::LonMarkObject> targets = {object(kLightActuator0), {}, object(kLightActuator0 + 2),
                                               object(hall, kLightActuator0 + 1)};

    EXPECT_TRUE(items.SendChangedNvItems(form, targets));

    EXPECT_EQ(deviceValue(office, kLampValue1), "C801");
    EXPECT_EQ(deviceValue(office, kLampValue1 + 2), "C801");
    EXPECT_EQ(deviceValue(hall, kLampValue1 + 1), "C801");
    EXPECT_EQ(deviceValue(office, kLampValue1 + 1), "0000") << "an unticked row";
    EXPECT_EQ(deviceValue(hall, kLampValue1), "0000");
    // Three writes, each followed by a 200 ms pause and a read-back, which fills form.shown three
    // times.
    EXPECT_EQ(seams.sleeper.pauses, QList<int>({200, 200, 200})) << "a pause before each read-back";
    EXPECT_EQ(form.shown, QStringList({"1.1=c8\t1", "1.1=c8\t1", "1.1=c8\t1"}));
    EXPECT_EQ(form.statusTexts, QStringList({kSending, kSent, kSent, kSent, kSent}))
        << "the status after every row, also the unticked one";
    EXPECT_EQ(form.ranges, QStringList({"0-10"}));
    // Progress ends at the range's end, 10, after the per-step values.
    EXPECT_EQ(form.progress, QList<int>({1, 2, 3, 4, 5, 6, 10}));
    EXPECT_TRUE(form.errorMarks.isEmpty());
    EXPECT_FALSE(items.Item(1).Changed());
    // Set true at the start of the test; the send lifts the suppression.
    EXPECT_FALSE(nvPollState(kLampValue1)->Suppressed) << "the device's echo may reach the page";
    EXPECT_EQ(ui.events, QStringList({"busy", "busy end"}));
}

// A target without the edited member gets no write and no pause, yet its row still reports kSent.
TEST_F(NvItemsTest, SendPassesOverATargetWithoutTheMember)
{
    page(kCentralObject, {kScene0});
    items.Item(1).setChanged(true);
    form.show(1, 1, "0003");

    EXPECT_TRUE(items.SendChangedNvItems(
        form, {object(kCentralObject), object(kLightActuator0), object(hall, kCentralObject)}));

    EXPECT_EQ(deviceValue(office, kScene0), "0003");
    EXPECT_EQ(deviceValue(hall, kScene0), "0003");
    EXPECT_EQ(form.statusTexts, QStringList({kSending, kSent, kSent, kSent}));
    // Two pauses: only the two objects that have the scene member are written and read back.
    EXPECT_EQ(seams.sleeper.pauses.size(), 2);
    EXPECT_FALSE(items.Item(1).Changed());
}

// A value the form cannot convert stops that item only; the send returns false and leaves every
// mark set.
TEST_F(NvItemsTest, SendRefusesAValueThePageCannotConvertAndSendsTheOthers)
{
    page(kCentralObject, {kOccupancy0, kScene0});
    items.Item(1).setChanged(true);
    items.Item(2).setChanged(true);
    form.show(1, 1, "02"); // item 2 shows nothing convertible

    EXPECT_FALSE(items.SendChangedNvItems(form, {object(kCentralObject)}));

    EXPECT_EQ(deviceValue(office, kOccupancy0), "02");
    // The scene variable keeps its starting value because nothing was sent for it.
    EXPECT_EQ(deviceValue(office, kScene0), "FF00");
    EXPECT_EQ(form.statusTexts, QStringList({kSending, kConvertError}));
    EXPECT_EQ(form.errorMarks, QList<bool>({true}));
    EXPECT_TRUE(items.Item(1).Changed()) << "every mark stays when anything was not sent";
    EXPECT_TRUE(items.Item(2).Changed());
    EXPECT_EQ(ui.notices(), 0) << "the page's value is at fault, not the device";
}

// Each case makes the occupancy item's value unusable in another way; the scene item must still
// reach both targets.
TEST_F(NvItemsTest, SendRefusesAValueOfTheWrongShapeForThatTargetOnly)
{
    const struct
    {
        const char *name;
        QString hex;
        bool encoderThrows;
    } cases[] = {
        {"one digit", "1", false},
        {"too long", "0102", false},
        {"not hex", "G1", false},
        {"the page's encoder throws", "01", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh collection and form per case; the final true in Add marks both items changed
        // without setChanged.
        DisplayedNvItems pageItems;
        pageItems.setLonmarkObject(object(kCentralObject));
        pageItems.Add("1", kScene0, 2, "RAW_HEX", "", {}, true);
        pageItems.Add("2", kOccupancy0, 1, "RAW_HEX", "", {}, true);
        RecordingForm page;
        page.show(1, 1, "0004");
        page.show(2, 1, c.hex);
        // Throws only for item 2 and only in the case that asks for it.
        page.onEncode = [&](int item, int) {
            if (c.encoderThrows && item == 2)
                throw std::runtime_error("no value");
        };

        EXPECT_FALSE(pageItems.SendChangedNvItems(page, {object(kCentralObject), object(hall, kCentralObject)}));

        // The devices are shared across cases, so occupancy must stay at its starting FF through
        // every case.
        EXPECT_EQ(deviceValue(office, kOccupancy0), "FF") << "nothing of the refused item is sent";
        EXPECT_EQ(deviceValue(hall, kOccupancy0), "FF");
        EXPECT_EQ(deviceValue(office, kScene0), "0004") << "the rest goes on";
        EXPECT_EQ(deviceValue(hall, kScene0), "0004");
        // One convert error for each of the two targets.
        EXPECT_EQ(page.statusTexts, QStringList({kSending, kConvertError, kConvertError}));
        EXPECT_EQ(page.errorMarks, QList<bool>({true}));
        EXPECT_EQ(ui.notices(), 0) << "the page's value is at fault, not the device";
        EXPECT_TRUE(pageItems.Item(2).Changed());
    }
}

TEST_F(NvItemsTest, SendThatFailsOnOneDeviceTellsOnceAndKeepsTheMarks)
{
    page(kCentralObject, {kOccupancy0});
    items.Item(1).setChanged(true);
    form.show(1, 1, "01");
    // Only hall fails: office is still written, and one notice covers the failure.
    hall.simulation().setUnreachable(true);

    EXPECT_FALSE(items.SendChangedNvItems(form, {object(kCentralObject), object(hall, kCentralObject)}));

    EXPECT_EQ(deviceValue(office, kOccupancy0), "01");
    // With two targets this gives one more status than the success in the earlier test with three
    // targets: the hall row and a closing kSendError.
    EXPECT_EQ(form.statusTexts, QStringList({kSending, kSent, kSendError, kSendError}));
    EXPECT_EQ(form.errorMarks, QList<bool>({true, true}));
    EXPECT_TRUE(items.Item(1).Changed());
    EXPECT_EQ(ui.notices(), 1);
}

// Without marked items nothing is written, no row status is set, nothing is asked of the form and
// nothing pauses.
TEST_F(NvItemsTest, SendWithoutChangesWritesNothing)
{
    page(kCentralObject, {kOccupancy0});
    form.show(1, 1, "01");

    EXPECT_TRUE(items.SendChangedNvItems(form, {object(kCentralObject), {}}));

    EXPECT_EQ(deviceValue(office, kOccupancy0), "FF");
    EXPECT_EQ(form.statusTexts, QStringList({kSending, "", ""}));
    EXPECT_TRUE(form.asked.isEmpty());
    EXPECT_TRUE(seams.sleeper.pauses.isEmpty());
}

// Each row is a variable index and how many times polling is switched on before one switch-off.
TEST_F(NvItemsTest, PollingOffPutsBackTheIntervalItHadBeforeTheFirstSwitchOn)
{
    const struct
    {
        int nvIndex;
        int switchOns;
    } rows[] = {{kLampFeedback1, 1}, {kLampFeedback1, 2}, {0, 1}, {0, 2}};
    for (const auto &row : rows) {
        SCOPED_TRACE(QStringLiteral("NV %1, switched on %2 time(s)").arg(row.nvIndex).arg(row.switchOns).toStdString());
        // Clears the shared poll records so one row's saved interval cannot leak into the next.
        mrv::resetDatapointGlobals();
        lns::NetworkVariable variable = nv(office, row.nvIndex);
        // 7 is the interval that the switch-off must put back.
        variable.setDsPollInterval(7);
        DisplayedNvItems pageItems;
        pageItems.setLonmarkObject(object(kLightActuator0));
        mrv::DisplayedNvItem &item = pageItems.Add("1", row.nvIndex, variable.byteLength(), "RAW_HEX", "", {}, false);

        // A second switch-on must not save 10, the interval it set, over the 7 saved by the first.
        for (int i = 0; i < row.switchOns; ++i)
            item.EnablePoll(true);
        EXPECT_EQ(variable.DsPollInterval(), 10);
        // For index 0 the monitor tag is 0 both on and off, so the interval and the poll record
        // tell the states apart.
        EXPECT_EQ(variable.DsMonitorTag(), row.nvIndex);
        EXPECT_EQ(variable.DsFormatType(), "RAW_HEX");
        EXPECT_FALSE(nvPollState(row.nvIndex)->Suppressed);

        item.EnablePoll(false);
        EXPECT_EQ(variable.DsPollInterval(), 7);
        EXPECT_EQ(variable.DsMonitorTag(), 0);
        EXPECT_TRUE(nvPollState(row.nvIndex)->Suppressed);
        EXPECT_FALSE(nvPollState(row.nvIndex)->PollingOn);
    }
}

// A switch-off with no switch-on before it only suppresses; it saves and changes no interval.
TEST_F(NvItemsTest, PollingOffOfAVariableNeverPolledOnlySuppressesIt)
{
    page(kLightActuator0, {kLampFeedback1});
    lns::NetworkVariable feedback = nv(office, kLampFeedback1);
    feedback.setDsPollInterval(7);

    items.Item(1).EnablePoll(false);

    EXPECT_TRUE(nvPollState(kLampFeedback1)->Suppressed);
    EXPECT_EQ(feedback.DsPollInterval(), 7);
    EXPECT_EQ(nvPollState(kLampFeedback1)->SavedPollInterval, 0);
}

TEST_F(NvItemsTest, MonitorUpdatesReachThePageOnlyWhilePollingIsOn)
{
    page(kLightActuator0, {kLampValue1, kLampFeedback1});
    // Routes the server's monitor updates to the form, so pollTick reaches the page as a real
    // update would.
    QObject::connect(&server, &lns::ObjectServer::NvMonitorUpdate, &server,
                     [this](int tag, const QString &value, const lns::MonitorInfo &info) {
                         form.OnNvUpdateOccurs(tag, value, info);
                     });
    nvPollState(kLampFeedback1)->Suppressed = true; // as the page does when it is shown
    const lns::MonitorInfo info{kLampFeedback1, office.Handle()};

    // Delivered while suppressed, so nothing is shown.
    items.ProcessNvUpdateEvent(2, form, &info, "1\t2");
    EXPECT_TRUE(form.shown.isEmpty()) << "suppressed until polling is on";

    items.Item(2).EnablePoll(true);
    office.simulation().drive(kLampFeedback1, QByteArray::fromHex("6401"));
    // One tick after the switch-on brings the driven value to the page.
    server.pollTick();
    EXPECT_EQ(form.shown, QStringList({"2.1=64\t1"}));

    items.Item(2).EnablePoll(false);
    // Twenty ticks after the switch-off add nothing to the single value shown.
    for (int i = 0; i < 20; ++i)
        server.pollTick();
    EXPECT_EQ(form.shown.size(), 1);
}

// A display that delivers another update of the same variable finds the variable suppressed, so
// the nested update is dropped.
TEST_F(NvItemsTest, AnUpdateBeingShownKeepsAnotherOfTheSameVariableOut)
{
    page(kLightActuator0, {kLampFeedback1});
    const lns::MonitorInfo info{kLampFeedback1, office.Handle()};
    QList<bool> suppressedDuringDisplay;
    form.onDisplay = [&](const QString &, int, int) {
        suppressedDuringDisplay.append(nvPollState(kLampFeedback1)->Suppressed);
        // Re-enters the update handler from inside the display.
        items.ProcessNvUpdateEvent(1, form, &info, "nested");
    };

    items.ProcessNvUpdateEvent(1, form, &info, "0\t0");

    EXPECT_EQ(form.shown, QStringList({"1.1=0\t0"}));
    EXPECT_EQ(suppressedDuringDisplay, QList<bool>({true}));
    // Suppression lasts only while the value is being shown.
    EXPECT_FALSE(nvPollState(kLampFeedback1)->Suppressed);
}

TEST_F(NvItemsTest, AnUpdateThatThePageFailsToShowIsDropped)
{
    page(kLightActuator0, {kLampFeedback1});
    const lns::MonitorInfo info{kLampFeedback1, office.Handle()};
    // The handler catches the display's failure, drops the update and still lifts the suppression.
    form.onDisplay = [](const QString &, int, int) { throw std::runtime_error("page failed"); };

    EXPECT_NO_THROW(items.ProcessNvUpdateEvent(1, form, &info, "0\t0"));
    EXPECT_FALSE(nvPollState(kLampFeedback1)->Suppressed);
}

// Updates with no info, or with a tag outside 0 to kNvPollTableSize - 1, are dropped before any
// display.
TEST_F(NvItemsTest, UpdatesWithoutInformationOrFromOutsideTheTableAreIgnored)
{
    page(kLightActuator0, {kLampFeedback1});
    const lns::MonitorInfo outside{mrv::kNvPollTableSize, office.Handle()};
    const lns::MonitorInfo negative{-1, office.Handle()};

    items.ProcessNvUpdateEvent(1, form, nullptr, "0\t0");
    items.ProcessNvUpdateEvent(1, form, &outside, "0\t0");
    items.ProcessNvUpdateEvent(1, form, &negative, "0\t0");

    EXPECT_TRUE(form.shown.isEmpty());
}

// The collection's end switches polling off; Remove alone does not.
TEST_F(NvItemsTest, EndingTheCollectionSwitchesPollingOff)
{
    lns::NetworkVariable feedback = nv(office, kLampFeedback1);
    {
        DisplayedNvItems pageItems;
        pageItems.setLonmarkObject(object(kLightActuator0));
        pageItems.Add("1", kLampFeedback1, 2, "RAW_HEX", "", {}, false).EnablePoll(true);
        ASSERT_EQ(feedback.DsMonitorTag(), kLampFeedback1);
        pageItems.Remove(1);
        EXPECT_EQ(feedback.DsMonitorTag(), kLampFeedback1) << "Remove leaves polling as it is";
        // The re-added item never switched polling on itself; the shared poll record still has it
        // on, and the collection's end turns it off.
        pageItems.Add("1", kLampFeedback1, 2, "RAW_HEX", "", {}, false);
    }
    EXPECT_EQ(feedback.DsMonitorTag(), 0);
    EXPECT_TRUE(nvPollState(kLampFeedback1)->Suppressed);
}

TEST_F(NvItemsTest, ItemsTakeTheCollectionsObjectAndShowInTheirDisplay)
{
    items.setLonmarkObject(object(kCentralObject));
    QStringList displayed;
    // The true marks the item changed, which runs the pump once; "scene" is a name by which the
    // item can be looked up and removed.
    mrv::DisplayedNvItem &item =
        items.Add("1", kScene0, 2, "RAW_HEX", "", [&](const QString &text) { displayed.append(text); }, true, "scene");

    EXPECT_EQ(seams.pump.calls, 1) << "marking an item changed lets pending events run";
    EXPECT_TRUE(item.LonmarkObject() == object(kCentralObject));
    EXPECT_EQ(&items.Item("scene"), &item);
    // Only one item exists, so position 2 is out of range.
    EXPECT_THROW(items.Item(2), std::out_of_range);
    // A second item with the same name is refused.
    EXPECT_THROW(items.Add("2", kScene0, 2, "RAW_HEX", "", {}, false, "scene"), std::invalid_argument);
    item.DisplayValue("SC_RECALL 3");
    EXPECT_EQ(displayed, QStringList({"SC_RECALL 3"}));
    items.Remove("scene");
    EXPECT_EQ(items.Count(), 0);
}

namespace {

// A way the network database itself fails, whatever the devices do, and
// the reason the user is to read for it.
struct DatabaseFault
{
    // Label for SCOPED_TRACE.
    const char *name;
    // Starts the fault; it lasts as long as the returned shared pointer, whose type is erased to
    // void.
    std::function<std::shared_ptr<void>()> begin;
    // The text the user is expected to see for the fault.
    QString told;
};

// The expected texts share the "could not be completed" prefix; entries 1 and 2 expect the same
// in-use text, and later tests use entry 2 as the in-use reason.
QList<DatabaseFault> databaseFaults()
{
    const QString notCompleted = QStringLiteral("The last action could not be completed. ");
    return {
        {"disk full", [] { return std::make_shared<testsupport::FileSizeLimit>(0); },
         notCompleted + "The network database could not be written: it is read-only or the disk is full."},
        {"another program writing", [] { return std::make_shared<testsupport::OtherProgramHoldsDatabase>("BEGIN IMMEDIATE"); },
         notCompleted + "The network database is in use by another program. Please try again later."},
        {"another program holding it all",
         [] { return std::make_shared<testsupport::OtherProgramHoldsDatabase>("BEGIN EXCLUSIVE"); },
         notCompleted + "The network database is in use by another program. Please try again later."},
    };
}

} // namespace

// Nothing reached a device when the database failed: the user reads the
// database's reason, not the notice about a target device, the send ends
// there and the edit stays to be sent again.
TEST_F(NvItemsTest, ASendTheDatabaseFailsIsToldAsTheDatabasesFaultAndKeepsTheEdit)
{
    page(kCentralObject, {kOccupancy0});
    const QList<lns::LonMarkObject> targets{object(kCentralObject), object(hall, kCentralObject)};
    lns::setBusyTimeout(system, 0); // the wait for the other program has run out
    for (const DatabaseFault &fault : databaseFaults()) {
        SCOPED_TRACE(fault.name);
        ui.events.clear();
        // Marked and given a value again each time, since the previous fault's send keeps the mark
        // anyway.
        items.Item(1).setChanged(true);
        form.show(1, 1, "01");
        bool sent = true;
        {
            // The fault is held only for the send and released before the checks.
            const std::shared_ptr<void> failing = fault.begin();
            sent = items.SendChangedNvItems(form, targets);
        }
        EXPECT_FALSE(sent);
        EXPECT_EQ(ui.events.filter(QStringLiteral("database: ")), QStringList({"database: " + fault.told}));
        EXPECT_EQ(ui.notices(), 0) << "no device was at fault";
        EXPECT_EQ(form.statusTexts.last(), kSendError);
        EXPECT_TRUE(items.Item(1).Changed());
        EXPECT_TRUE(items.DatabaseFault().has_value());
        EXPECT_EQ(deviceValue(office, kOccupancy0), "FF");
        EXPECT_EQ(deviceValue(hall, kOccupancy0), "FF");
    }
    // With the database free, the same edit reaches both devices.
    EXPECT_TRUE(items.SendChangedNvItems(form, targets));
    EXPECT_EQ(deviceValue(hall, kOccupancy0), "01") << "once the database takes writes again";
}

// Another program holds the database for exactly one statement of a send,
// each statement in turn: the send reached every ticked object, or it says
// why with the error mark and keeps the edit. Finding the target's variable
// of the same member is such a statement too: a target whose variables
// cannot be read is not one without the variable.
TEST_F(NvItemsTest, ASendThatMeetsTheHeldDatabaseAtAnyStatementReachesEveryTargetOrSaysWhy)
{
    page(kCentralObject, {kOccupancy0});
    const QList<lns::LonMarkObject> targets{object(kCentralObject), object(hall, kCentralObject)};
    lns::setBusyTimeout(system, 0); // the wait for the other program has run out
    // Index of the statement during which the database is held, counted from 0; the loop stops
    // when a send runs fewer statements than that.
    int statement = 0;
    for (; statement < 200; ++statement) {
        SCOPED_TRACE("statement " + std::to_string(statement + 1));
        // Both devices start at FF, so "02" afterwards proves that the send reached them.
        for (const lns::AppDevice &device : {office, hall})
            device.simulation().drive(kOccupancy0, QByteArray::fromHex("FF"));
        ui.events.clear();
        form.statusTexts.clear();
        form.errorMarks.clear();
        form.show(1, 1, "02");
        items.Item(1).setChanged(true);
        testsupport::HeldDuringStatement held(system, QStringLiteral("SELECT"), statement);
        const bool sent = items.SendChangedNvItems(form, targets);
        // If the send never reached that statement, the hold never took effect, and every
        // statement has been covered.
        if (!held.held())
            break; // the send ran no more statements
        if (sent) {
            EXPECT_EQ(deviceValue(office, kOccupancy0), "02");
            EXPECT_EQ(deviceValue(hall, kOccupancy0), "02") << "a success that did not reach the object";
            continue;
        }
        // Every failed statement must give the in-use reason, entry 2 of databaseFaults.
        EXPECT_EQ(ui.events.filter(QStringLiteral("database: ")), QStringList({"database: " + databaseFaults()[2].told}));
        EXPECT_EQ(form.statusTexts.last(), kSendError);
        EXPECT_EQ(form.errorMarks.last(), true);
        EXPECT_TRUE(items.Item(1).Changed());
    }
    // Ensures the loop covered more than the first statement before running out.
    EXPECT_GT(statement, 1);
}

// A switch-on the database keeps from the variable gives the caller the
// database's fault and leaves the poll record as it was: polling is not on,
// so the next switch-on, once the database is free, reads the interval to
// put back and switches it on.
TEST_F(NvItemsTest, PollingTheDatabaseKeepsOffStaysOffAndSaysWhy)
{
    lns::setBusyTimeout(system, 0); // the wait for the other program has run out
    for (const DatabaseFault &fault : databaseFaults()) {
        SCOPED_TRACE(fault.name);
        mrv::resetDatapointGlobals();
        lns::NetworkVariable feedback = nv(office, kLampFeedback1);
        feedback.setDsPollInterval(7);
        DisplayedNvItems pageItems;
        pageItems.setLonmarkObject(object(kLightActuator0));
        mrv::DisplayedNvItem &item = pageItems.Add("1", kLampFeedback1, 2, "RAW_HEX", "", {}, false);
        nvPollState(kLampFeedback1)->Suppressed = true; // as a shown page has it

        std::optional<lns::Error> refused;
        {
            const std::shared_ptr<void> failing = fault.begin();
            // Only the switch-on runs while the fault is held.
            refused = item.EnablePoll(true);
        }
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ("The last action could not be completed. " + mrv::DatabaseFaultText(*refused), fault.told);
        EXPECT_TRUE(nvPollState(kLampFeedback1)->Suppressed);
        EXPECT_FALSE(nvPollState(kLampFeedback1)->PollingOn);
        EXPECT_EQ(nvPollState(kLampFeedback1)->SavedPollInterval, 0);
        EXPECT_EQ(feedback.DsMonitorTag(), 0);

        // With the database free, the switch-on saves 7 and sets the monitor tag.
        EXPECT_FALSE(item.EnablePoll(true).has_value());
        EXPECT_TRUE(nvPollState(kLampFeedback1)->PollingOn);
        EXPECT_EQ(feedback.DsMonitorTag(), kLampFeedback1);
        item.EnablePoll(false);
        EXPECT_EQ(feedback.DsPollInterval(), 7);
    }
}

// A switch-off the database keeps from the variable gives the caller the
// database's fault and leaves polling on, in the record and in the
// variable's settings alike: updates still reach the page, and the interval
// to put back is the one from before the first switch-on, also after
// another switch-on. Ending the collection meets the same and says so.
TEST_F(NvItemsTest, PollingTheDatabaseKeepsOnStaysOnAndKeepsTheIntervalToPutBack)
{
    lns::setBusyTimeout(system, 0); // the wait for the other program has run out
    for (const DatabaseFault &fault : databaseFaults()) {
        SCOPED_TRACE(fault.name);
        mrv::resetDatapointGlobals();
        lns::NetworkVariable feedback = nv(office, kLampFeedback1);
        feedback.setDsPollInterval(7);
        auto pageItems = std::make_unique<DisplayedNvItems>();
        pageItems->setLonmarkObject(object(kLightActuator0));
        mrv::DisplayedNvItem &item = pageItems->Add("1", kLampFeedback1, 2, "RAW_HEX", "", {}, false);
        ASSERT_FALSE(item.EnablePoll(true).has_value());
        // A copy of the poll record after the switch-on, used to check that the failed switch-off
        // kept the saved interval.
        const mrv::NvPollState polled = *nvPollState(kLampFeedback1);

        std::optional<lns::Error> kept;
        std::optional<lns::Error> keptAtTheEnd;
        {
            const std::shared_ptr<void> failing = fault.begin();
            kept = item.EnablePoll(false);
            // Runs while the fault is still held, so RemoveAll also meets the database fault.
            keptAtTheEnd = pageItems->RemoveAll();
        }
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ("The last action could not be completed. " + mrv::DatabaseFaultText(*kept), fault.told);
        EXPECT_TRUE(keptAtTheEnd.has_value());
        EXPECT_FALSE(nvPollState(kLampFeedback1)->Suppressed);
        EXPECT_TRUE(nvPollState(kLampFeedback1)->PollingOn);
        EXPECT_EQ(nvPollState(kLampFeedback1)->SavedPollInterval, polled.SavedPollInterval);
        EXPECT_EQ(feedback.DsMonitorTag(), kLampFeedback1);
        EXPECT_EQ(feedback.DsPollInterval(), 10);

        // Replaces the collection once the database is free; the new switch-on and RemoveAll must
        // still put back 7.
        pageItems = std::make_unique<DisplayedNvItems>();
        pageItems->setLonmarkObject(object(kLightActuator0));
        mrv::DisplayedNvItem &again = pageItems->Add("1", kLampFeedback1, 2, "RAW_HEX", "", {}, false);
        EXPECT_FALSE(again.EnablePoll(true).has_value());
        EXPECT_FALSE(pageItems->RemoveAll().has_value());
        EXPECT_EQ(feedback.DsMonitorTag(), 0);
        EXPECT_EQ(feedback.DsPollInterval(), 7) << "the interval from before the first switch-on";
        EXPECT_FALSE(nvPollState(kLampFeedback1)->PollingOn);
    }
}

// A variable this program never polled gives no fault to tell when the
// database keeps even its settings out: there is nothing to switch off.
TEST_F(NvItemsTest, PollingOffOfAVariableNeverPolledSaysNothingOfAHeldDatabase)
{
    lns::setBusyTimeout(system, 0);
    page(kLightActuator0, {kLampFeedback1});
    std::optional<lns::Error> kept;
    {
        testsupport::OtherProgramHoldsDatabase other(QStringLiteral("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(other.held);
        kept = items.RemoveAll();
    }
    EXPECT_FALSE(kept.has_value());
    EXPECT_FALSE(nvPollState(kLampFeedback1)->PollingOn);
}

// A read under an exclusive hold returns false with the in-use reason and no device notice.
TEST_F(NvItemsTest, AReadAnotherProgramHoldsOffIsToldAsTheDatabaseInUse)
{
    page(kLightActuator0, {kLampValue1, kLampFeedback1});
    lns::setBusyTimeout(system, 0);
    bool read = true;
    {
        testsupport::OtherProgramHoldsDatabase other(QStringLiteral("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(other.held);
        read = items.ReadNvItems(form);
    }
    EXPECT_FALSE(read);
    EXPECT_EQ(ui.events.filter(QStringLiteral("database: ")), QStringList({"database: " + databaseFaults()[2].told}));
    EXPECT_EQ(ui.notices(), 0);
    EXPECT_EQ(form.statusTexts.last(), kReadError);
}
