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
    const std::optional<mrv::Timestamp> stamp = mrv::TimestampOf("07D70A1F173B3B");
    ASSERT_TRUE(stamp);
    EXPECT_EQ(mrv::TimestampHex(QDate(stamp->year, stamp->month, stamp->day),
                                QTime(stamp->hour, stamp->minute, stamp->second)),
              "07D70A1F173B3B");
    EXPECT_TRUE(mrv::TimestampOf("00000000000000")->isZero());
    EXPECT_FALSE(mrv::TimestampOf("07D70A1F173B"));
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
        texts[972] = QStringLiteral("Time");
        attach(page);
        server.setClock([this] { return now; });
    }
    lns::LonMarkObject node(const lns::AppDevice &device) const { return object(device, 1); }
    QString ruleOnDevice(const lns::AppDevice &device) const
    {
        return QString::fromLatin1(
            device.simulation().propertyOnDevice(object(device, kCentralObject).Name(), "SummerTime").toHex().toUpper());
    }
    void show(bool bWrite = true) { page.ShowForm(node(office), bWrite, true); }

    QDateTime now{QDate(2026, 3, 1), QTime(12, 0, 0)};
    DeviceTimePage page{host};
};

// The simulated clock runs from the time it was set.
TEST_F(DeviceTimeTest, TheClockSetIsReadBackRunning)
{
    show();
    host.ticked = {node(office)};
    page.editClock(QDate(2007, 10, 31), QTime(23, 59, 0));
    page.Write();
    EXPECT_FALSE(page.buttons().write);
    now = now.addSecs(75);
    page.Read();
    EXPECT_EQ(page.clockDate(), QDate(2007, 11, 1));
    EXPECT_EQ(page.clockTime(), QTime(0, 0, 15));
}

TEST_F(DeviceTimeTest, PresetsGoToTheCentralObjectOfEveryTickedDevice)
{
    show();
    EXPECT_EQ(page.GetDisplayedCpItems(), nullptr);
    host.ticked = {node(office), {}, node(hall)};
    page.loadFactoryPresets();
    EXPECT_TRUE(page.buttons().write);
    EXPECT_FALSE(page.dayOfYear());
    page.Write();
    EXPECT_EQ(ruleOnDevice(office), "00000E10020200003A00020000AA00");
    EXPECT_EQ(ruleOnDevice(hall), "00000E10020200003A00020000AA00");
    EXPECT_FALSE(page.buttons().write);
}

TEST_F(DeviceTimeTest, SwitchingTheFormWritesTheOtherBoxes)
{
    show();
    host.ticked = {node(office)};
    page.loadFactoryPresets();
    page.Write();
    page.Read();
    ASSERT_FALSE(page.dayOfYear());
    page.changeRuleForm();
    EXPECT_TRUE(page.dayOfYear());
    page.Write();
    EXPECT_EQ(ruleOnDevice(office), "00000E10000200003A00020000AA00");
    page.Read();
    EXPECT_TRUE(page.dayOfYear());
    EXPECT_EQ(page.rule().begin.dayOfYear, 0x3A00);
}

// After the question, a later edit is asked about again; without a new
// edit, the question is not repeated.
TEST_F(DeviceTimeTest, EditsAfterTheQuestionAreAskedAboutAgain)
{
    show();
    page.editClock(QDate(2010, 1, 1), QTime(1, 0, 0));
    answer({MsgResult::No});
    EXPECT_TRUE(page.CustomQueryUnload(3));
    EXPECT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(page.CustomQueryUnload(3)) << "nothing new since the question";
    EXPECT_EQ(boxTexts().size(), 1);

    page.changeRuleForm();
    answer({MsgResult::Cancel});
    EXPECT_FALSE(page.CustomQueryUnload(3));
    EXPECT_EQ(boxTexts().size(), 2);

    page.editRule(page.rule());
    answer({MsgResult::No});
    page.Read();
    EXPECT_EQ(boxTexts().size(), 3) << "one Read asks once";
}

TEST_F(DeviceTimeTest, WithoutWritePermissionNothingIsAsked)
{
    show(false);
    page.loadFactoryPresets();
    EXPECT_FALSE(page.buttons().write);
    EXPECT_TRUE(page.CustomQueryUnload(3));
    EXPECT_TRUE(boxTexts().isEmpty());
}

} // namespace
