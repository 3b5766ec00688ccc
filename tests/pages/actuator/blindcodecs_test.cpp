/*
 * Tests the blind actuator's time codecs: tick counts to seconds text and back, typed timing
 * fields to milliseconds under limits coupled to the current timing, the seven-byte
 * ManualOperationTiming encoding, and the layout of the timing bars. The text tables run once with
 * a point and once with a comma as decimal separator. Each expected text is written with a point
 * and converted by local.
 */
#include "pages/actuator/actrtimingcodecs.h"
#include "pages/actuator/blindtimecodecs.h"
#include "platform/locale.h"

#include <gtest/gtest.h>

#include <optional>

using namespace mrv;

namespace {

// Runs a table in both notations: the point, and the comma in place of it.
class BlindCodecs : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override { platform::setDecimalSeparator(GetParam()); }
    void TearDown() override { platform::setDecimalSeparator(QStringLiteral(".")); }
    // Replaces every point, so each table needs no second copy per separator.
    QString local(QString text) const { return text.replace(QLatin1Char('.'), GetParam()); }
};

TEST_P(BlindCodecs, TicksAndSeconds)
{
    // A tick is 30 ms: 66 ticks are 1.98 s and 60000 are 1800.00, with two decimals in every case
    // here.
    for (const auto &[ticks, text] : std::initializer_list<std::pair<qint32, const char *>>{
             {66, "1.98"}, {255, "7.65"}, {60000, "1800.00"}, {0, "0.00"}, {58, "1.74"}, {10000, "300.00"}})
        EXPECT_EQ(TicksToSecondsText(ticks), local(text)) << ticks;

    struct Case
    {
        const char *text;
        std::optional<qint32> ticks;
    };
    // Seconds are divided by 0.03 and cut toward zero, so 0.05 gives 1 and -0.05 gives -1. A lone
    // minus, letters or an empty text give no value.
    for (const Case &c : {Case{"1.98", 66}, Case{"0.05", 1}, Case{"0.01", 0}, Case{"-0.05", -1}, Case{"7.68", 256},
                          Case{"2000", 66666}, Case{"3000000", 60000}, Case{"-", std::nullopt},
                          Case{"abc", std::nullopt}, Case{"", std::nullopt}})
        EXPECT_EQ(SecondsTextToTicks(local(c.text)), c.ticks) << c.text;
}

TEST_P(BlindCodecs, TimingFieldsKeepTheirLimits)
{
    const ManualTiming presets = kFactoryTiming;
    const ManualTiming shortT2{600, 100, 200, 300};
    struct Case
    {
        const char *text;
        TimingField field;
        ManualTiming current;
        int milliseconds;
    };
    // The pulse runs 60 to 255 and the pause 210 to 1500. With the presets' t1 600 and t2 2600, t1
    // stops at 2540 and t2 runs from 660 to 4500. A non-number gives the field's lowest value.
    // Digits past the millisecond are cut, so 0.6005 gives 600. With t2 at only 60, a t1 of 1000
    // stands.
    const Case cases[] = {
        {"0.05", TimingField::Pulse, presets, 60},   {"0.3", TimingField::Pulse, presets, 255},
        {"0.1", TimingField::Pulse, presets, 100},   {"x", TimingField::Pulse, presets, 60},
        {"3", TimingField::T1, presets, 2540},       {"0.05", TimingField::T1, shortT2, 120},
        {"x", TimingField::T1, presets, 120},        {"1", TimingField::T1, ManualTiming{600, 60, 60, 300}, 1000},
        {"0.3", TimingField::T2, presets, 660},      {"9", TimingField::T2, presets, 4500},
        {"abc", TimingField::T2, presets, 660},      {"2.5", TimingField::T2, presets, 2500},
        {"0.1", TimingField::Pause, presets, 210},   {"2", TimingField::Pause, presets, 1500},
        {"0.0125", TimingField::Pause, ManualTiming{}, 210}, {"0.6005", TimingField::T1, presets, 600},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TimingTextToMilliseconds(local(c.text), c.field, c.current), c.milliseconds)
            << c.text << " field " << int(c.field);
    // Here the timing text drops the trailing zeros of 0.600, while the fixed text keeps three
    // decimals.
    EXPECT_EQ(MillisecondsToTimingText(600), local("0.6"));
    EXPECT_EQ(MillisecondsToFixedText(2600), local("2.600"));
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, BlindCodecs, ::testing::Values(QStringLiteral("."), QStringLiteral(",")));

TEST(ManualTimingCodec, DecodesSignedFieldsAndEncodesSevenBytes)
{
    struct Case
    {
        const char *raw;
        std::optional<ManualTiming> timing;
    };
    // Seven bytes: t1 as a signed 16-bit word, a one-byte pulse, t2 as a signed word, then the
    // pause as a word; FFFF reads as -1 and 8000 as -32768. Thirteen hex digits or a non-hex digit
    // give no timing.
    for (const Case &c : {Case{"02583C0A28012C", ManualTiming{600, 60, 2600, 300}},
                          Case{"0BB83C0FA0012C", ManualTiming{3000, 60, 4000, 300}},
                          Case{"00773B00FF00D1", ManualTiming{119, 59, 255, 209}},
                          Case{"FFFF00800000D1", ManualTiming{-1, 0, -32768, 209}},
                          Case{"02583C0A28012", std::nullopt}, Case{"02583C0A28012Z", std::nullopt}})
        EXPECT_EQ(DecodeManualTiming(c.raw), c.timing) << c.raw;

    EXPECT_EQ(EncodeManualTiming(kFactoryTiming), "02583C0A28012C");
    // A t2 of 4500 ms goes out as 1194.
    EXPECT_EQ(EncodeManualTiming(ManualTiming{119, 59, 4500, 209}), "00773B119400D1");
}

TEST(TimingBars, HalfATwipPerMillisecond)
{
    // Widths are halved with the remainder dropped, so 601 and 2601 give the same bars as 600 and
    // 2600.
    EXPECT_EQ(LayoutTimingBars(600, 2600), (TimingBars{300, 300, 1000, 1300}));
    EXPECT_EQ(LayoutTimingBars(601, 2601), (TimingBars{300, 300, 1000, 1300}));
    EXPECT_EQ(LayoutTimingBars(3000, 4000), (TimingBars{1500, 1500, 500, 2000}));
    // A t2 before t1 cannot give a negative width: the dead-man bar keeps its
    // width and the self-hold bar still follows it.
    const TimingBars previous{300, 300, 1000, 1300};
    EXPECT_EQ(LayoutTimingBars(3000, 200, previous), (TimingBars{1500, 1500, 1000, 2500}));
}

} // namespace
