/*
 * Drives the demo device's simulation through network variable and configuration property values.
 * DeviceValueTest reaches variables by device NV index and switches them to the tab-separated
 * RAW_HEX form, while its simulation handle exposes the stored bytes, driven outputs, controllers
 * and clock. The tests cover format changes, outputs that follow inputs, the service request and
 * reply, object requests and status, and a clock that runs on from when it was set, through the
 * host's summer time changes and a reset. PropertyValueTest reads and writes properties element by
 * element and as raw bytes on the device and in the database.
 */
#include "lnsfixture.h"

#include <gmock/gmock.h>

#include <ctime>

using ::testing::HasSubstr;

namespace {

std::string str(const QString &text)
{
    return text.toStdString();
}

QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

} // namespace

// The demo device with its variables in the format the pages use.
class DeviceValueTest : public DemoNetworkTest
{
public:
    // Device NV index n is collection item n + 1.
    lns::NetworkVariable nv(int index) const { return device().Interface().NetworkVariables().Item(index + 1); }

    // The variable comes back switched to RAW_HEX, so Value and setValue take tab-separated hex.
    lns::NetworkVariable rawHex(int index) const
    {
        lns::NetworkVariable variable = nv(index);
        variable.setDsFormatType("RAW_HEX");
        return variable;
    }

    lns::DeviceSimulation simulation() const { return device().simulation(); }
};

TEST_F(DeviceValueTest, EveryInputRoundTripsInRawHex)
{
    const lns::NetworkVariables variables = device().Interface().NetworkVariables();
    for (int i = 1; i <= variables.Count(); ++i) {
        lns::NetworkVariable variable = variables.Item(i);
        variable.setDsFormatType("RAW_HEX");
        EXPECT_NO_THROW(variable.Value()) << str(variable.Name());
        // Every variable must be readable, but only inputs are written back. The clock and request
        // inputs are left out here; each has its own test below.
        if (!variable.isInput() || variable.Name() == "nviTimeSet" || variable.Name() == "nviRequest")
            continue;
        // Bytes 0A, 1B, 2C ... written in mixed case, some fields with one digit.
        QStringList fields;
        QStringList expected;
        for (int b = 0; b < variable.byteLength(); ++b) {
            // Worked: for a 4-byte variable the fields are a, 1B, 2c and 3D, and the value must
            // read back as a, 1b, 2c and 3d joined by tabs.
            const int value = 0x0A + 0x11 * b;
            fields << (b % 2 ? QString::number(value, 16).toUpper() : QString::number(value, 16));
            expected << QString::number(value, 16);
        }
        variable.setValue(fields.join('\t'));
        EXPECT_EQ(variable.Value(), expected.join('\t')) << str(variable.Name());
    }
}

TEST_F(DeviceValueTest, RawHexValuesAreReadWithoutLeadingZerosInLowerCase)
{
    lns::NetworkVariable setpoint = rawHex(16);
    setpoint.setValue("3\t64\tF\ta0");
    EXPECT_EQ(setpoint.Value(), "3\t64\tf\ta0");
    // The simulation stores the plain bytes, here 03 64 0F A0, whatever text form was written.
    EXPECT_EQ(simulation().variable(16), hex("03640FA0"));
    setpoint.setValue("00\t0\t7F\tFf");
    EXPECT_EQ(setpoint.Value(), "0\t0\t7f\tff");

    // A format change alters only how the same bytes read: packed upper-case hex with zeros, or
    // decimal bytes in RAW, in which form the value can also be written.
    setpoint.setDsFormatType("RAW_HEX_PACKED");
    EXPECT_EQ(setpoint.Value(), "00007FFF");
    setpoint.setDsFormatType("RAW");
    EXPECT_EQ(setpoint.Value(), "0\t0\t127\t255");
    setpoint.setValue("1\t2\t3\t4");
    EXPECT_EQ(simulation().variable(16), hex("01020304"));
}

TEST_F(DeviceValueTest, FormatsFollowTheVariable)
{
    lns::NetworkVariable lamp = nv(24);
    // A variable starts in its type's own format, which Value refuses while pointing to RAW_HEX; a
    // format meant for another type is refused.
    EXPECT_EQ(lamp.DsFormatType(), "SNVT_switch") << "a variable starts in the format of its type";
    EXPECT_THAT(str(errorOf([&] { lamp.Value(); })), HasSubstr("RAW_HEX"));
    EXPECT_THAT(str(errorOf([&] { lamp.setDsFormatType("SNVT_obj_status"); })), HasSubstr("no format"));
    // The format and option are set while paused; once unpaused, the lamp reads its two zero bytes
    // and keeps option 3.
    lamp.setDsPause(true);
    lamp.setDsFormatType("RAW_HEX");
    lamp.setFormatOption(3);
    lamp.setDsPause(false);
    EXPECT_EQ(lamp.Value(), "0\t0");
    EXPECT_EQ(lamp.FormatOption(), 3);
    // A write must supply the full byte length, outputs cannot be written, and a template's
    // variables have no value at all.
    EXPECT_THAT(str(errorOf([&] { lamp.setValue("c8"); })), HasSubstr("2 byte(s)"));
    EXPECT_THAT(str(errorOf([&] { rawHex(28).setValue("c8\t1"); })), HasSubstr("output"));
    EXPECT_THAT(str(errorOf([&] {
                    system.TemplateLibrary().deviceTemplates().Item(1).Interface().NetworkVariables().Item(1).Value();
                })),
                HasSubstr("template"));
}

TEST_F(DeviceValueTest, OutputsFollowTheirInputsAndSwitchOutputsCanBeDriven)
{
    const struct
    {
        const char *name;
        int input;
        int output;
        const char *value;
    } rules[] = {
        {"blind actuator 2 feedback", 18, 22, "3\tc8\t0\t0"},
        {"light actuator 4 feedback", 27, 31, "c8\t1"},
        {"blind controller 0 setpoint", 44, 46, "2\t64\tff\t38"},
        {"blind controller 3 setpoint", 53, 55, "4\t0\t7f\tff"},
        {"light controller 1 setpoint", 59, 61, "64\t0"},
    };
    for (const auto &rule : rules) {
        // Writing an input sets its output to the same bytes. NV index 46 + 3 = 49, the output of
        // another controller, keeps its default.
        rawHex(rule.input).setValue(rule.value);
        EXPECT_EQ(rawHex(rule.output).Value(), rule.value) << rule.name;
    }
    EXPECT_EQ(rawHex(46 + 3).Value(), "ff\tff\t7f\tff") << "other controllers keep their outputs";

    // drive sets a switch output directly, and a value shorter than its two bytes is refused.
    simulation().drive(9, hex("C801"));
    EXPECT_EQ(rawHex(9).Value(), "c8\t1");
    simulation().drive(13, hex("02C80000"));
    EXPECT_EQ(rawHex(13).Value(), "2\tc8\t0\t0");
    EXPECT_THROW(simulation().drive(9, hex("C8")), lns::Error);
}

TEST_F(DeviceValueTest, TheServiceReplyEchoesTheRequestAndReportsTheController)
{
    lns::ControllerState state;
    state.outputState = 5;
    state.autoTimer = 255;
    for (int i = 0; i < 24; ++i)
        state.inputStates[i] = 3 - i % 4; // inputs 0 to 3: 3, 2, 1, 0 -> E4
    // Worked: inputs 20 to 23 now hold 1, 2, 1 and 0, which pack two bits each as 01 10 01 00 =
    // 0x64, the last byte of the third reply.
    state.inputStates[20] = 1;
    simulation().setController(2, state);
    simulation().setController(5, state);

    // The reply repeats the request's first three bytes and adds two data bytes chosen by the
    // command; an unknown controller or command gives ff ff.
    const struct
    {
        const char *request;
        const char *reply;
    } exchanges[] = {
        {"2a\t2\t0\t0\t0", "2a\t2\t0\t5\tff"},  // state and auto timer
        {"4\t2\t4\t0\t0", "4\t2\t4\te4\te4"},    // inputs 0 to 7
        {"6\t5\t6\t0\t0", "6\t5\t6\te4\t64"},    // inputs 16 to 23
        {"0\t1\t0\t0\t0", "0\t1\t0\t0\t0"},      // a controller at rest
        {"fd\t7\t0\t0\t0", "fd\t7\t0\tff\tff"},  // no controller 7
        {"1\t2\t9\t0\t0", "1\t2\t9\tff\tff"},    // no command 9
    };
    const lns::LonMarkObject central = object(21).Parent().Item(18);
    lns::NetworkVariable request = central.NetworkVariables().Item("nviService");
    lns::NetworkVariable reply = central.NetworkVariables().Item("nvoService");
    request.setDsFormatType("RAW_HEX");
    reply.setDsFormatType("RAW_HEX");
    for (const auto &exchange : exchanges) {
        request.setValue(exchange.request);
        EXPECT_EQ(reply.Value(), exchange.reply) << exchange.request;
    }
}

TEST_F(DeviceValueTest, ObjectRequestsEnableAndDisableAndTheStatusShowsIt)
{
    const lns::NetworkVariables node = object(1).NetworkVariables();
    lns::NetworkVariable request = node.Item(1);
    lns::NetworkVariable status = node.Item(2);
    request.setDsFormatType("SNVT_obj_request");
    status.setDsFormatType("SNVT_obj_status");
    // Asks for the status of the given object index with RQ_UPDATE_STATUS, then reads the node's
    // status variable.
    const auto statusOf = [&](int index) {
        request.setValue(QStringLiteral("%1,RQ_UPDATE_STATUS").arg(index));
        return status.Value();
    };

    // The object at position 11 has index 10, one less than its position.
    lns::LonMarkObject actuator = object(11);
    EXPECT_EQ(statusOf(10), "10,0,0,0");
    actuator.setObjectRequest(lns::LonMarkObject::RqDisabled);
    EXPECT_EQ(statusOf(10), "10,0,1,0");
    EXPECT_EQ(actuator.ObjectRequest(), lns::LonMarkObject::RqDisabled);
    EXPECT_EQ(statusOf(9), "9,0,0,0") << "other objects stay enabled";
    actuator.setObjectRequest(lns::LonMarkObject::RqEnable);
    EXPECT_EQ(statusOf(10), "10,0,0,0");

    // Writing the request variable acts like setObjectRequest. An unsupported request keeps the
    // object disabled and sets the last status field, and an index with no object sets the second
    // field.
    request.setValue("12,RQ_DISABLED");
    EXPECT_EQ(status.Value(), "12,0,1,0");
    EXPECT_EQ(request.Value(), "12,RQ_DISABLED");
    request.setValue("12,RQ_SELF_TEST");
    EXPECT_EQ(status.Value(), "12,0,1,1") << "a request the object does not support";
    EXPECT_EQ(statusOf(40), "40,1,0,0") << "no object 40";

    // A reset clears every disabled state.
    device().Reset();
    EXPECT_EQ(statusOf(12), "12,0,0,0") << "a reset enables every object";
}

TEST_F(DeviceValueTest, TheClockRunsFromTheTimeItWasSet)
{
    QDateTime now(QDate(2024, 3, 1), QTime(12, 0, 0));
    // The server's time comes from this lambda, so the test moves it by hand.
    server.setClock([&] { return now; });
    lns::NetworkVariable clock = rawHex(1);
    clock.setValue("7\td7\ta\t1f\t17\t3b\t3b"); // 2007-10-31 23:59:59
    EXPECT_EQ(clock.Value(), "7\td7\ta\t1f\t17\t3b\t3b");
    // Worked: 23:59:59 on 31 October plus 5 s reads 1 November 00:00:04, so the month goes from a
    // to b and the day from 1f to 1.
    now = now.addSecs(5);
    EXPECT_EQ(clock.Value(), "7\td7\tb\t1\t0\t0\t4");
    clock.setValue("0\t0\t0\t0\t0\t0\t0"); // no date: the device ignores it
    // The test clock has not moved, so the device clock still shows the time it had reached before
    // the zero write.
    EXPECT_EQ(simulation().clock(), QDateTime(QDate(2007, 11, 1), QTime(0, 0, 4)));
    device().Reset();
    EXPECT_EQ(simulation().clock(), QDateTime(QDate(2007, 11, 1), QTime(0, 0, 4))) << "the clock runs through a reset";
}

// Sets the host's time zone while it lives.
class HostTimeZone
{
public:
    // Saves TZ and whether it was set, then calls tzset() so the C library takes the new zone at
    // once. The destructor puts back the old value or unsets TZ, then calls tzset() again.
    explicit HostTimeZone(const char *zone)
        : m_previous(qgetenv("TZ"))
        , m_hadPrevious(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~HostTimeZone()
    {
        if (m_hadPrevious)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

TEST_F(DeviceValueTest, TheClockRunsOnThroughTheHostsSummerTimeChanges)
{
    // A POSIX TZ rule: one hour ahead of UTC, two in summer, switching on the last Sundays of
    // March and October.
    const HostTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Change
    {
        const char *name;
        QDateTime beforeUtc; // half an hour before the change
        QTime hostBefore;
        QTime hostAfter; // an hour later
    };
    const Change changes[] = {
        {"autumn", QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC), QTime(2, 30), QTime(2, 30)},
        {"spring", QDateTime(QDate(2026, 3, 29), QTime(0, 30), Qt::UTC), QTime(1, 30), QTime(3, 30)},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        // Worked: at the autumn change the host reads 02:30 both before the change and an hour
        // later, and in spring it jumps from 01:30 to 03:30. The device clock set to 12:00 must
        // read 13:00 in both cases, because it counts elapsed time.
        QDateTime now = change.beforeUtc.toLocalTime();
        server.setClock([&] { return now; });
        ASSERT_EQ(now.time(), change.hostBefore) << "the host's zone is in force";
        lns::NetworkVariable clock = rawHex(1);
        clock.setValue("7\tea\ta\t19\tc\t0\t0"); // 2026-10-25 12:00:00
        now = change.beforeUtc.addSecs(3600).toLocalTime();
        ASSERT_EQ(now.time(), change.hostAfter);
        EXPECT_EQ(clock.Value(), "7\tea\ta\t19\td\t0\t0") << "an hour later it is 13:00";
    }
}

TEST_F(DeviceValueTest, ANewDeviceClockStartsAtTheHostsLocalTime)
{
    const HostTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    // Worked: 10:00 UTC in July is 12:00 in this zone's summer time, and the new device's clock
    // starts there.
    const QDateTime now = QDateTime(QDate(2026, 7, 1), QTime(10, 0), Qt::UTC).toLocalTime();
    server.setClock([&] { return now; });
    const lns::AppDevice added =
        system.Subsystems().Item(lns::kDemoSubsystemName).AppDevices().Add("Added", device().deviceTemplate());
    EXPECT_EQ(added.simulation().clock(), QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
}

TEST_F(DeviceValueTest, ResetPutsInputsBackToTheirDefaults)
{
    rawHex(16).setValue("1\t2\t3\t4");
    rawHex(38).setValue("2");
    // Before the reset the test changes two inputs, a driven output and a controller.
    simulation().drive(8, hex("C801"));
    lns::ControllerState busy;
    busy.outputState = 7;
    simulation().setController(0, busy);
    device().Reset();
    // NV indexes 16 and 20 return to ff ff 7f ff, index 38 to ff, the driven output to zeros and
    // the controller's output state to 0.
    EXPECT_EQ(rawHex(16).Value(), "ff\tff\t7f\tff");
    EXPECT_EQ(rawHex(20).Value(), "ff\tff\t7f\tff");
    EXPECT_EQ(rawHex(38).Value(), "ff");
    EXPECT_EQ(rawHex(8).Value(), "0\t0");
    EXPECT_EQ(simulation().controller(0).outputState, 0);
}

class PropertyValueTest : public DeviceValueTest
{
public:
    // Looks up a property by name on the object at a one-based position.
    lns::ConfigProperty property(int position, const char *name) const
    {
        return object(position).ConfigProperties().Item(QString::fromLatin1(name));
    }
};

TEST_F(PropertyValueTest, PackedReadsGiveAllElementsOrOne)
{
    const lns::ConfigProperty table = property(18, "SlatTrackingTable2");
    EXPECT_EQ(table.FormatType(), "RAW_HEX_PACKED");
    // Worked: ten elements of four bytes read as one 80-digit packed string. ElementValue takes 0
    // to 9, so 10 throws.
    EXPECT_EQ(table.Value(), QString("7F7F7F7F").repeated(10));
    EXPECT_EQ(table.ElementValue(9), "7F7F7F7F");
    EXPECT_THAT(str(errorOf([&] { table.ElementValue(10); })), HasSubstr("elements 0 to 9"));
    EXPECT_EQ(property(10, "SlatAngleSettings").Value(), "48B81E003A");
}

TEST_F(PropertyValueTest, OneElementInRawWritesDeviceAndDatabase)
{
    lns::ConfigProperty heartbeat = property(19, "RecHeartbeat");
    heartbeat.setFormatType("RAW");
    // Worked: element 2 of four 2-byte elements covers bytes 4 and 5, and decimal 1, 44 is 01 2C
    // at hex digits 8 to 11 of the packed value.
    heartbeat.SetElementValue(2, "1\t44");
    EXPECT_EQ(heartbeat.ElementValue(2), "1\t44") << "RAW reads give decimal bytes";
    heartbeat.setFormatType("RAW_HEX_PACKED");
    EXPECT_EQ(heartbeat.Value(), "FFFFFFFF012CFFFF");
    EXPECT_EQ(heartbeat.databaseValue(), "FFFFFFFF012CFFFF");
    // A RAW element write must match the element's byte length, and RAW_HEX is not accepted as a
    // property format.
    EXPECT_THAT(str(errorOf([&] {
                    heartbeat.setFormatType("RAW");
                    heartbeat.SetElementValue(0, "1");
                })),
                HasSubstr("2 byte(s)"));
    EXPECT_THAT(str(errorOf([&] { heartbeat.setFormatType("RAW_HEX"); })), HasSubstr("RAW_HEX_PACKED or RAW"));
}

TEST_F(PropertyValueTest, RawValuesGoToDeviceAndDatabaseOrToTheDatabaseOnly)
{
    lns::ConfigProperty contacts = property(10, "ContactSetAssignment");
    // WriteRawValues(first, count, bytes) sets the elements on both the device and the database.
    // SetRawValuesFromDevice sets only the database, so Value and databaseValue differ after it.
    contacts.WriteRawValues(0, 6, hex("010203040000"));
    EXPECT_EQ(contacts.Value(), "010203040000");
    EXPECT_EQ(contacts.databaseValue(), "010203040000");

    contacts.SetRawValuesFromDevice(0, 6, hex("040302010000"));
    EXPECT_EQ(contacts.databaseValue(), "040302010000");
    EXPECT_EQ(contacts.Value(), "010203040000") << "the device keeps its own copy";
    EXPECT_EQ(simulation().propertyOnDevice("BlindsActuator[0]", "ContactSetAssignment"), hex("010203040000"));

    // Worked: elements 4 and 5 become 03 04 in both copies, and each copy keeps its own first four
    // bytes.
    contacts.WriteRawValues(4, 2, hex("0304"));
    EXPECT_EQ(contacts.Value(), "010203040304");
    EXPECT_EQ(contacts.databaseValue(), "040302010304");
    // The bytes must cover count times the element length, and elements 5 and 6 run past the last
    // one, 5.
    EXPECT_THAT(str(errorOf([&] { contacts.WriteRawValues(0, 6, hex("0102")); })), HasSubstr("6 byte(s)"));
    EXPECT_THAT(str(errorOf([&] { contacts.WriteRawValues(5, 2, hex("0102")); })), HasSubstr("do not exist"));

    lns::ConfigProperty firmware = device().ConfigProperties().Item("FirmwareVersion");
    // A constant property refuses the write and keeps its value.
    EXPECT_THAT(str(errorOf([&] { firmware.WriteRawValues(0, 1, hex("0200")); })), HasSubstr("constant"));
    EXPECT_EQ(firmware.Value(), "0100");
}

TEST_F(PropertyValueTest, EveryPropertyCanBeReadAndWrittenBack)
{
    const lns::LonMarkObjects objects = device().Interface().lonmarkObjects();
    int written = 0;
    const auto writeBack = [&](const lns::ConfigProperties &properties) {
        for (int i = 1; i <= properties.Count(); ++i) {
            lns::ConfigProperty cp = properties.Item(i);
            const QString value = cp.Value();
            // Packed hex takes two digits per byte, so the length is 2 × byte length × dimension.
            ASSERT_EQ(value.size(), 2 * cp.ByteLength() * cp.Dimension()) << str(cp.Name());
            if (cp.Flags() & lns::CpFlagConstant)
                continue;
            // Constant properties are skipped; every other property gets its own value written
            // back over all its elements, 95 of them in all.
            cp.WriteRawValues(0, cp.Dimension(), QByteArray::fromHex(value.toLatin1()));
            ++written;
        }
    };
    writeBack(device().ConfigProperties());
    for (int o = 1; o <= objects.Count(); ++o) {
        writeBack(objects.Item(o).ConfigProperties());
        const lns::NetworkVariables nvs = objects.Item(o).NetworkVariables();
        for (int n = 1; n <= nvs.Count(); ++n)
            writeBack(nvs.Item(n).ConfigProperties());
    }
    EXPECT_EQ(written, 95);
}
