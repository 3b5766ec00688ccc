/*
 * Tests variable monitoring and simulated device failures on the demo device. A page turns polling
 * on by pausing a variable, setting its interval, tag and format, resuming, and saving. Each
 * server.pollTick() then reads the variables that are due and raises NvMonitorUpdate with the tag,
 * the formatted value and a MonitorInfo, or NvMonitorError when a read fails. The poll timer runs
 * only while a system is open. The device's simulation can fail the next operations of one kind or
 * become unreachable, and device operations then throw lns::Error naming the device.
 */
#include "lnsfixture.h"

#include <QSignalSpy>
#include <QTimer>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

std::string str(const QString &text)
{
    return text.toStdString();
}

} // namespace

class MonitoringTest : public DemoNetworkTest
{
public:
    // Takes a 0-based variable index and turns it into the collection's 1-based position.
    lns::NetworkVariable nv(int index) const { return device().Interface().NetworkVariables().Item(index + 1); }

    // What a page does to switch polling of a variable on.
    lns::NetworkVariable poll(int index, int interval = 10)
    {
        lns::NetworkVariable variable = nv(index);
        variable.setDsPause(true);
        variable.setDsPollInterval(interval);
        // A non-zero tag switches monitoring on; setting it back to 0 stops the updates.
        variable.setDsMonitorTag(index);
        variable.setDsFormatType("RAW_HEX");
        variable.setDsPause(false);
        // Saving makes the options survive a reopen, as
        // SavedOptionsSurviveAReopenAndUnsavedOnesDoNot shows.
        variable.DsSaveOptions();
        return variable;
    }

    // Calls pollTick directly, so tests drive polling without the timer or an event loop.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            server.pollTick();
    }
};

TEST_F(MonitoringTest, PolledVariablesRaiseUpdatesUntilTheTagIsCleared)
{
    QSignalSpy updates(&server, &lns::ObjectServer::NvMonitorUpdate);
    // A 100 ms tick with interval 10 means one poll every 10 ticks, that is, once a second.
    EXPECT_EQ(server.pollTickInterval(), 100) << "interval 10 polls once a second";
    lns::NetworkVariable feedback = poll(20);
    // Sets variable 20's bytes in the simulated device. RAW_HEX shows each byte as lowercase hex
    // without leading zeros, separated by tabs.
    device().simulation().drive(20, QByteArray::fromHex("0364000A"));

    server.pollTick();
    ASSERT_EQ(updates.count(), 1) << "a newly polled variable is read at the next tick";
    EXPECT_EQ(updates.at(0).at(0).toInt(), 20);
    EXPECT_EQ(updates.at(0).at(1).toString(), "3\t64\t0\ta");
    // The third signal argument carries the source variable's index and the device handle.
    EXPECT_EQ(updates.at(0).at(2).value<lns::MonitorInfo>().SourceIndex, 20);
    EXPECT_EQ(updates.at(0).at(2).value<lns::MonitorInfo>().DeviceHandle, device().Handle());

    // After the first read, the next one is due ten ticks later: nine ticks give nothing and the
    // tenth gives the second update.
    ticks(9);
    EXPECT_EQ(updates.count(), 1);
    server.pollTick();
    EXPECT_EQ(updates.count(), 2) << "then every 10 ticks";

    feedback.setDsPause(true);
    ticks(20);
    EXPECT_EQ(updates.count(), 2) << "nothing while paused";
    feedback.setDsPause(false);
    server.pollTick();
    EXPECT_EQ(updates.count(), 3);

    feedback.setDsMonitorTag(0);
    ticks(30);
    EXPECT_EQ(updates.count(), 3) << "no updates once the tag is cleared";
}

TEST_F(MonitoringTest, SeveralVariablesArriveWithTheirOwnTagsAndFormats)
{
    QSignalSpy updates(&server, &lns::ObjectServer::NvMonitorUpdate);
    // Both variables are read at the first tick, and variable 2 comes first even though it was set
    // up second, so updates follow the index order. The status format set after the save applies
    // at once.
    poll(16, 2);
    lns::NetworkVariable status = poll(2, 3);
    status.setDsFormatType("SNVT_obj_status");
    ticks(1);
    ASSERT_EQ(updates.count(), 2);
    EXPECT_EQ(updates.at(0).at(0).toInt(), 2);
    EXPECT_EQ(updates.at(0).at(1).toString(), "0,0,0,0");
    EXPECT_EQ(updates.at(1).at(0).toInt(), 16);
    ticks(6);
    // Ticks 2 to 7 poll variable 16 at ticks 3, 5 and 7 and variable 2 at ticks 4 and 7, hence 2 +
    // 3 + 2.
    EXPECT_EQ(updates.count(), 2 + 3 + 2);
}

TEST_F(MonitoringTest, EveryVariableCanBeMonitored)
{
    QSignalSpy updates(&server, &lns::ObjectServer::NvMonitorUpdate);
    const lns::NetworkVariables variables = device().Interface().NetworkVariables();
    for (int i = 1; i <= variables.Count(); ++i) {
        lns::NetworkVariable variable = variables.Item(i);
        variable.setDsFormatType("RAW_HEX");
        // Adding 1000 keeps every tag non-zero, including the one for index 0, and ties each
        // update to its variable. No pause or save is needed for the next tick to poll.
        variable.setDsMonitorTag(1000 + variable.Index());
        variable.setDsPollInterval(1);
    }
    server.pollTick();
    ASSERT_EQ(updates.count(), 62);
    for (int i = 0; i < 62; ++i) {
        EXPECT_EQ(updates.at(i).at(0).toInt(), 1000 + i);
        EXPECT_EQ(updates.at(i).at(2).value<lns::MonitorInfo>().SourceIndex, i);
        // RAW_HEX gives one tab-separated field per byte, so the field count equals the byte
        // length.
        EXPECT_EQ(updates.at(i).at(1).toString().count('\t') + 1, variables.Item(i + 1).byteLength());
    }
}

TEST_F(MonitoringTest, AFailingPollRaisesTheErrorEvent)
{
    QSignalSpy updates(&server, &lns::ObjectServer::NvMonitorUpdate);
    QSignalSpy errors(&server, &lns::ObjectServer::NvMonitorError);
    poll(43, 1);
    // Without a count only one read fails, and the next tick gets an update again.
    device().simulation().failNext(lns::DeviceOperation::NvRead);
    server.pollTick();
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toInt(), 43);
    EXPECT_THAT(str(errors.at(0).at(1).toString()), HasSubstr("MRV 1"));
    server.pollTick();
    EXPECT_EQ(updates.count(), 1) << "one failure, then the device answers again";

    // While the device is unreachable every tick fails: three more errors and no more updates.
    device().simulation().setUnreachable(true);
    ticks(3);
    EXPECT_EQ(errors.count(), 4);
    EXPECT_EQ(updates.count(), 1);
}

TEST_F(MonitoringTest, SavedOptionsSurviveAReopenAndUnsavedOnesDoNot)
{
    lns::NetworkVariable saved = poll(36, 10);
    // This format option was set after poll() saved, so it only persists because of the second
    // DsSaveOptions.
    saved.setFormatOption(2);
    saved.DsSaveOptions();
    lns::NetworkVariable unsaved = nv(37);
    unsaved.setDsFormatType("RAW");
    unsaved.setDsMonitorTag(37);
    unsaved.setDsPollInterval(5);

    // A second server on the same data directory sees only what was saved; the unsaved variable 37
    // shows SNVT_scene and tag 0.
    server.Close();
    lns::ObjectServer other;
    QSignalSpy updates(&other, &lns::ObjectServer::NvMonitorUpdate);
    other.Open();
    lns::Network net = other.Networks().Item("Demo");
    net.Open();
    lns::System sys = net.Systems().Item(1);
    sys.Open();
    const lns::NetworkVariables variables = sys.Subsystems().Item(1).AppDevices().Item(1).Interface().NetworkVariables();
    const lns::NetworkVariable again = variables.Item(36 + 1);
    EXPECT_EQ(again.DsFormatType(), "RAW_HEX");
    EXPECT_EQ(again.FormatOption(), 2);
    EXPECT_EQ(again.DsPollInterval(), 10);
    EXPECT_EQ(again.DsMonitorTag(), 36);
    EXPECT_EQ(variables.Item(37 + 1).DsFormatType(), "SNVT_scene");
    EXPECT_EQ(variables.Item(37 + 1).DsMonitorTag(), 0);

    other.pollTick();
    ASSERT_EQ(updates.count(), 1) << "saved polling goes on after the reopen";
    EXPECT_EQ(updates.at(0).at(0).toInt(), 36);
    EXPECT_EQ(updates.at(0).at(1).toString(), "ff\t0");

    sys.Close();
    // Closing the system stops polling, even for variables that are saved and tagged.
    other.pollTick();
    EXPECT_EQ(updates.count(), 1) << "a closed system is not polled";
}

TEST_F(MonitoringTest, TheTimerRunsWhileASystemIsOpen)
{
    const QTimer *timer = server.findChild<QTimer *>("pollTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    // A new tick interval reaches the running timer at once.
    server.setPollTickInterval(5);
    EXPECT_EQ(timer->interval(), 5);
    // Closing the system or the server stops the timer, and reopening the system starts it again.
    system.Close();
    EXPECT_FALSE(timer->isActive());
    system.Open();
    EXPECT_TRUE(timer->isActive());
    server.Close();
    EXPECT_FALSE(timer->isActive());
}

class UnreachableDeviceTest : public DemoNetworkTest
{
};

TEST_F(UnreachableDeviceTest, EveryDeviceOperationFailsNamingTheDevice)
{
    // Item 17 is variable index 16, set to RAW_HEX so that its values are tab-separated hex bytes.
    lns::NetworkVariable setpoint = device().Interface().NetworkVariables().Item(16 + 1);
    setpoint.setDsFormatType("RAW_HEX");
    lns::LonMarkObject actuator = object(10);
    lns::ConfigProperty runTimes = actuator.ConfigProperties().Item("RunTimes");
    lns::AppDevice target = device();
    // The device is made unreachable only after every handle has been taken.
    device().simulation().setUnreachable(true);

    const struct
    {
        const char *name;
        std::function<void()> call;
    } operations[] = {
        {"variable read", [&] { setpoint.Value(); }},
        {"variable write", [&] { setpoint.setValue("1\t2\t3\t4"); }},
        {"property read", [&] { runTimes.Value(); }},
        {"element read", [&] { runTimes.ElementValue(0); }},
        {"element write", [&] { runTimes.SetElementValue(0, "00010002"); }},
        {"raw write", [&] { runTimes.WriteRawValues(0, 1, QByteArray::fromHex("00010002")); }},
        {"reset", [&] { target.Reset(); }},
        {"object request", [&] { actuator.setObjectRequest(lns::LonMarkObject::RqDisabled); }},
    };
    // Reads and writes alike fail with the same message naming the device.
    for (const auto &operation : operations)
        EXPECT_THAT(str(errorOf(operation.call)), HasSubstr("\"MRV 1\" does not answer")) << operation.name;

    // This call changes only the database copy, so it works while the device cannot be reached.
    runTimes.SetRawValuesFromDevice(0, 1, QByteArray::fromHex("00010002"));
    EXPECT_EQ(runTimes.databaseValue(), "00010002") << "the database copy needs no device";
    EXPECT_EQ(actuator.ObjectRequest(), lns::LonMarkObject::RqEnable) << "the refused request changed nothing";

    lns::ObjectServer other;
    other.Open();
    lns::Network net = other.Networks().Item("Demo");
    net.Open();
    lns::System sys = net.Systems().Item(1);
    sys.Open();
    // A second server sees the unreachable flag, so the flag is stored in the database.
    EXPECT_TRUE(sys.Subsystems().Item(1).AppDevices().Item(1).simulation().unreachable()) << "kept in the database";

    device().simulation().setUnreachable(false);
    // Once reachable again, the device still holds its own value, not the one written to the
    // database copy.
    EXPECT_EQ(runTimes.Value(), "27102710") << "the device kept its own copy";
}

TEST_F(UnreachableDeviceTest, SingleOperationsCanBeMadeToFail)
{
    lns::NetworkVariable setpoint = device().Interface().NetworkVariables().Item(16 + 1);
    setpoint.setDsFormatType("RAW_HEX");
    lns::ConfigProperty runTimes = object(10).ConfigProperties().Item("RunTimes");
    lns::DeviceSimulation simulation = device().simulation();

    // With a count of 2 the next two writes fail and the third succeeds; reads are counted apart
    // and keep working.
    simulation.failNext(lns::DeviceOperation::NvWrite, 2);
    EXPECT_THROW(setpoint.setValue("1\t2\t3\t4"), lns::Error);
    EXPECT_THROW(setpoint.setValue("1\t2\t3\t4"), lns::Error);
    EXPECT_NO_THROW(setpoint.Value()) << "reads are not affected";
    setpoint.setValue("1\t2\t3\t4");
    EXPECT_EQ(setpoint.Value(), "1\t2\t3\t4");

    simulation.failNext(lns::DeviceOperation::CpWrite);
    EXPECT_THAT(str(errorOf([&] { runTimes.WriteRawValues(0, 1, QByteArray::fromHex("00010002")); })),
                HasSubstr("did not answer writing a configuration property"));
    // After a failed property write, both the device copy and the database copy keep the earlier
    // value.
    EXPECT_EQ(runTimes.Value(), "27102710");
    EXPECT_EQ(runTimes.databaseValue(), "27102710") << "a failed write changes neither copy";

    simulation.failNext(lns::DeviceOperation::Reset);
    EXPECT_THROW(device().Reset(), lns::Error);
    EXPECT_EQ(setpoint.Value(), "1\t2\t3\t4") << "the failed reset changed nothing";
    // The successful reset sets the variable back, which shows the failed reset before it had left
    // the written value in place.
    device().Reset();
    EXPECT_EQ(setpoint.Value(), "ff\tff\t7f\tff");
}
