/*
 * Covers the codecs and the page for a device's clock and summer-time rule. SummerTimeRuleOf
 * parses the rule property's fifteen bytes into a shift in minutes, a form and begin and end
 * changes; SummerTimeRuleHex writes the rule back in the weekday form or as days of the year.
 * TimestampOf and TimestampHex convert a seven-byte clock value. The page cases stub the server
 * clock with the fixture's now and show node object 1 of the office device. They edit clock or
 * rule boxes, then check what Write stores in the central object's "SummerTime" property and when
 * leaving or Read asks first.
 */
#include "pages/switch/devicetime.h"
#include "pagetest.h"
#include "texts/textservice.h"

#include <QDateTime>

using mrv::DeviceTimePage;
using mrv::SummerTimeRule;
using platform::MsgResult;

namespace {

TEST(SummerTimeRuleCodec, DecodesShiftsAndBothForms)
{
    struct Case
    {
        const char *name;
        const char *hex;
        int shift, form;
        SummerTimeRule::Change begin;
    };
    // The first four bytes hold seconds, turned into whole minutes rounded to even: 90 s and 150 s
    // both give 2, minus one second gives 0, and minus an hour gives -60. For the week nibble
    // cases, the third Change value is 2 for nibbles 3 and 5 and 4 for nibble 7.
    const QList<Case> cases = {
        {"presets", "00000e10020200003a00020000aa00", 60, 2, {QTime(2, 0), 3, 5, 0, 0x3A00}},
        {"90 s to even", "0000005A020200003A00020000AA00", 2, 2, {QTime(2, 0), 3, 5, 0, 0x3A00}},
        {"150 s to even", "00000096020200003A00020000AA00", 2, 2, {QTime(2, 0), 3, 5, 0, 0x3A00}},
        {"minus one second", "FFFFFFFF020200003A00020000AA00", 0, 2, {QTime(2, 0), 3, 5, 0, 0x3A00}},
        {"minus an hour", "FFFFF1F0020200003A00020000AA00", -60, 2, {QTime(2, 0), 3, 5, 0, 0x3A00}},
        {"day of year", "00000E1000031E2D005A0300000131", 60, 0, {QTime(3, 30, 45), 0, 0, 0x5A, 0x005A}},
        {"week nibble 3", "00000E100202000013060200002700", 60, 2, {QTime(2, 0), 1, 2, 6, 0x1306}},
        {"week nibble 5", "00000E100202000015060200002700", 60, 2, {QTime(2, 0), 1, 2, 6, 0x1506}},
        {"week nibble 7", "00000E100202000017060200002700", 60, 2, {QTime(2, 0), 1, 4, 6, 0x1706}},
    };
    for (const Case &c : cases) {
        const std::optional<SummerTimeRule> rule = mrv::SummerTimeRuleOf(c.hex);
        ASSERT_TRUE(rule) << c.name;
        EXPECT_EQ(rule->shiftMinutes, c.shift) << c.name;
        EXPECT_EQ(rule->form, c.form) << c.name;
        EXPECT_EQ(rule->begin, c.begin) << c.name;
    }
    // A string one byte short, or one with non-hex digits, yields no rule.
    EXPECT_FALSE(mrv::SummerTimeRuleOf("00000E10020200003A00020000AA"));
    EXPECT_FALSE(mrv::SummerTimeRuleOf("00000E10020200003A00020000AAXY"));
}

TEST(SummerTimeRuleCodec, EncodesTheFormTheMarkNames)
{
    const SummerTimeRule presets = *mrv::SummerTimeRuleOf(mrv::FactorySummerTimeRule());
    struct Case
    {
        const char *name;
        SummerTimeRule rule;
        bool dayOfYear;
        const char *hex;
    };
    SummerTimeRule negative = presets;
    negative.shiftMinutes = -60;
    SummerTimeRule weeks = *mrv::SummerTimeRuleOf("00000E100202000017060200002700");
    // Encoding by day of year changes only the form byte, from 02 to 00. A rule read with week
    // nibble 7 is written back with 8 in both the begin and end bytes.
    const QList<Case> cases = {
        {"presets", presets, false, "00000E10020200003A00020000AA00"},
        {"presets by day of year", presets, true, "00000E10000200003A00020000AA00"},
        {"negative shift", negative, false, "FFFFF1F0020200003A00020000AA00"},
        {"week 4 written back", weeks, false, "00000E100202000018060200002800"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mrv::SummerTimeRuleHex(c.rule, c.dayOfYear), c.hex) << c.name;
}

TEST(ClockCodec, TimestampsBothWays)
{
    // The timestamp round-trips byte for byte through its date and time fields.
    const std::optional<mrv::Timestamp> stamp = mrv::TimestampOf("07D70A1F173B3B");
    ASSERT_TRUE(stamp);
    EXPECT_EQ(mrv::TimestampHex(QDate(stamp->year, stamp->month, stamp->day),
                                QTime(stamp->hour, stamp->minute, stamp->second)),
              "07D70A1F173B3B");
    EXPECT_TRUE(mrv::TimestampOf("00000000000000")->isZero());
    EXPECT_FALSE(mrv::TimestampOf("07D70A1F173B"));
    // An invalid date and time encode as a fixed nonzero default rather than as zeros.
    EXPECT_EQ(mrv::TimestampHex(QDate(), QTime()), "07CF0101000000");
}

class DeviceTimeTest : public PageTest
{
public:
    void SetUp() override
    {
        PageTest::SetUp();
        QStringList &texts = mrv::textService().gTexts;
        texts[165] = QStringLiteral("Week");
        texts[169] = QStringLiteral("Last week");
        texts[70] = QStringLiteral("Sunday");
        texts[66] = QStringLiteral("Tuesday");
        texts[972] = QStringLiteral("Time");
        attach(page);
        // The page reads the server clock through this lambda, so advancing now moves the
        // simulated device clock forward from the time written.
        server.setClock([this] { return now; });
    }
    lns::LonMarkObject node(const lns::AppDevice &device) const { return object(device, 1); }
    QString ruleOnDevice(const lns::AppDevice &device) const
    {
        return QString::fromLatin1(
            device.simulation().propertyOnDevice(object(device, kCentralObject).Name(), "SummerTime").toHex().toUpper());
    }
    // bWrite becomes ShowForm's second argument; read permission is always given.
    void show(bool bWrite = true) { page.ShowForm(node(office), bWrite, true); }
    void writeRule(const lns::AppDevice &device, const QString &hex) const
    {
        // Writes one element at index 0, replacing the whole rule on the device before the page
        // reads it.
        object(device, kCentralObject).ConfigProperties().Item("SummerTime").WriteRawValues(
            0, 1, QByteArray::fromHex(hex.toLatin1()));
    }

    QDateTime now{QDate(2026, 3, 1), QTime(12, 0, 0)};
    DeviceTimePage page{host};
};

// The simulated clock runs from the time it was set.
TEST_F(DeviceTimeTest, TheClockSetIsReadBackRunning)
{
    show();
    host.ticked = {node(office)};
    page.editClockDate(QDate(2007, 10, 31));
    page.editClockTime(QTime(23, 59, 0));
    page.Write();
    EXPECT_FALSE(page.buttons().write);
    // Advancing now by 75 seconds after writing 23:59:00 carries the device clock past midnight,
    // so the read shows the next day at 00:00:15.
    now = now.addSecs(75);
    page.Read();
    EXPECT_EQ(page.clockDate(), QDate(2007, 11, 1));
    EXPECT_EQ(page.clockTime(), QTime(0, 0, 15));
}

TEST_F(DeviceTimeTest, PresetsGoToTheCentralObjectOfEveryTickedDevice)
{
    show();
    // This page offers no displayed config items, so GetDisplayedCpItems returns null.
    EXPECT_EQ(page.GetDisplayedCpItems(), nullptr);
    // Node objects are ticked and the empty one is skipped, but each device's rule lands on its
    // central object.
    host.ticked = {node(office), {}, node(hall)};
    page.loadFactoryPresets();
    EXPECT_TRUE(page.buttons().write);
    EXPECT_FALSE(page.dayOfYear());
    page.Write();
    EXPECT_EQ(ruleOnDevice(office), "00000E10020200003A00020000AA00");
    EXPECT_EQ(ruleOnDevice(hall), "00000E10020200003A00020000AA00");
    EXPECT_FALSE(page.buttons().write);
}

// Switching the form writes the other boxes' values when the other form
// can hold them; the month, week and weekday bytes of the presets make no
// day of the year, so they are refused until the user enters days.
TEST_F(DeviceTimeTest, SwitchingTheFormWritesOnlyDaysOfTheYear)
{
    const QString days = "00000E10020200000106020000012C";
    writeRule(office, days);
    show();
    host.ticked = {node(office)};
    ASSERT_FALSE(page.dayOfYear());
    // Switching the form changes only the form byte, from 02 to 00, because the other bytes
    // already make valid days of the year.
    page.changeRuleForm();
    EXPECT_TRUE(page.dayOfYear());
    EXPECT_FALSE(page.hasRefusedEntry());
    page.Write();
    EXPECT_EQ(ruleOnDevice(office), "00000E10000200000106020000012C");
    page.Read();
    EXPECT_TRUE(page.dayOfYear());
    EXPECT_EQ(page.rule().begin.dayOfYear, 262);

    page.loadFactoryPresets();
    page.changeRuleForm();
    ASSERT_TRUE(page.dayOfYear());
    EXPECT_EQ(page.refusedRuleBox(), (DeviceTimePage::RuleBox{DeviceTimePage::Days, false})) << "day 14848";
    page.Write();
    EXPECT_EQ(ruleOnDevice(office), "00000E10000200000106020000012C") << "the device keeps its rule";
    // The refused box is focused once by Write, which sends nothing and leaves Write enabled.
    EXPECT_EQ(ui.events.count("focus refused entry"), 1);
    EXPECT_TRUE(page.buttons().write);

    page.editRuleText(DeviceTimePage::Days, false, "90");
    EXPECT_EQ(page.refusedRuleBox(), (DeviceTimePage::RuleBox{DeviceTimePage::Days, true})) << "day 43520";
    // With both day boxes accepted, the rule is sent and Write turns off.
    page.editRuleText(DeviceTimePage::Days, true, "300");
    page.Write();
    EXPECT_EQ(ruleOnDevice(office), "00000E1000020000005A020000012C");
    EXPECT_FALSE(page.buttons().write);
}

// Values no box can show are written back as they were read, as long as
// the user leaves their box alone.
TEST_F(DeviceTimeTest, AnEditChangesOnlyItsOwnField)
{
    struct Case
    {
        const char *name;
        const char *onDevice;
        DeviceTimePage::Tag tag;
        bool end;
        const char *typed;
        const char *written;
    };
    // Each case changes one field and keeps the others as read. The month edit rewrites one byte
    // and keeps the -60 shift, the shift edit rewrites only the first four bytes, and the end-week
    // edit changes only the byte that held AA.
    const QList<Case> cases = {
        {"shift of -60 min kept", "FFFFF1F0020200000A07020000AA00", DeviceTimePage::BeginMonth, false, "4",
         "FFFFF1F0020200004A07020000AA00"},
        {"week 0 and weekday 7 kept", "00000E10020200003007020000AA00", DeviceTimePage::DeltaTime, false, "30",
         "00000708020200003007020000AA00"},
        {"end week changed alone", "00000E10020200003007020000AA00", DeviceTimePage::EndWeek, true, "Week 2",
         "00000E10020200003007020000A400"},
    };
    for (const Case &c : cases) {
        writeRule(office, c.onDevice);
        show();
        host.ticked = {node(office)};
        page.editRuleText(c.tag, c.end, c.typed);
        EXPECT_FALSE(page.hasRefusedEntry()) << c.name;
        page.Write();
        EXPECT_EQ(ruleOnDevice(office), c.written) << c.name;
        // Leaving between cases makes the next show start from the device's new rule.
        page.Leave();
    }
}

// A box left refused, or left empty by a read that failed, stops the rule;
// the clock still goes.
TEST_F(DeviceTimeTest, ARuleBoxWithoutAValueStopsTheRule)
{
    const QString rule = "00000E10020200003A00020000AA00";
    writeRule(office, rule);
    show();
    host.ticked = {node(office)};
    // Month 13 is refused, so the Write below leaves the device rule untouched.
    page.editRuleText(DeviceTimePage::BeginMonth, false, "13");
    EXPECT_EQ(page.refusedRuleBox(), (DeviceTimePage::RuleBox{DeviceTimePage::BeginMonth, false}));
    page.Write();
    EXPECT_EQ(ruleOnDevice(office), rule);
    page.editRuleText(DeviceTimePage::BeginMonth, false, "4");
    EXPECT_FALSE(page.hasRefusedEntry());

    page.Leave();
    // After the failed read the rule boxes are empty, so editing only the shift leaves BeginMonth
    // as the first refused box.
    office.simulation().failNext(lns::DeviceOperation::CpRead);
    show();
    page.editRuleText(DeviceTimePage::DeltaTime, false, "30");
    EXPECT_EQ(page.refusedRuleBox(), (DeviceTimePage::RuleBox{DeviceTimePage::BeginMonth, false}));
    page.Write();
    EXPECT_EQ(ruleOnDevice(office), rule);
    // Filling the month, week and weekday boxes of both changes is enough to clear every refusal;
    // the time boxes keep what they showed.
    for (const auto &[tag, text] : {std::pair{DeviceTimePage::BeginMonth, "3"}, {DeviceTimePage::BeginWeek, "Last week"},
                                    {DeviceTimePage::BeginDay, "Sunday"}, {DeviceTimePage::EndMonth, "10"},
                                    {DeviceTimePage::EndWeek, "Last week"}, {DeviceTimePage::EndDay, "Sunday"}})
        page.editRuleText(tag, false, text);
    EXPECT_FALSE(page.hasRefusedEntry());
    page.Write();
    EXPECT_EQ(ruleOnDevice(office), "00000708020000003A00000000AA00") << "the times show 00:00:00 after the failed read";
}

// After the question, a later edit is asked about again; without a new
// edit, the question is not repeated.
TEST_F(DeviceTimeTest, EditsAfterTheQuestionAreAskedAboutAgain)
{
    show();
    page.editClockDate(QDate(2010, 1, 1));
    page.editClockTime(QTime(1, 0, 0));
    // Answering No lets the page unload after one box. A second call with no new edit asks nothing
    // and still returns true.
    answer({MsgResult::No});
    EXPECT_TRUE(page.CustomQueryUnload(3));
    EXPECT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(page.CustomQueryUnload(3)) << "nothing new since the question";
    EXPECT_EQ(boxTexts().size(), 1);

    // Changing the form counts as a new edit, so the question comes back, and Cancel makes
    // CustomQueryUnload return false.
    page.changeRuleForm();
    answer({MsgResult::Cancel});
    EXPECT_FALSE(page.CustomQueryUnload(3));
    EXPECT_EQ(boxTexts().size(), 2);

    // A pending edit also makes Read ask, with one box per Read.
    page.editRuleText(DeviceTimePage::DeltaTime, false, "30");
    answer({MsgResult::No});
    page.Read();
    EXPECT_EQ(boxTexts().size(), 3) << "one Read asks once";
}

TEST_F(DeviceTimeTest, WithoutWritePermissionNothingIsAsked)
{
    // Without write permission, loading presets leaves Write off and leaving asks nothing.
    show(false);
    page.loadFactoryPresets();
    EXPECT_FALSE(page.buttons().write);
    EXPECT_TRUE(page.CustomQueryUnload(3));
    EXPECT_TRUE(boxTexts().isEmpty());
}

} // namespace
