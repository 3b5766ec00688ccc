/*
 * Tests the time and day codecs against fixed cases. EncodeZb turns a list of "HH:MM-HH:MM;"
 * ranges into 24 hex digits, one bit per quarter hour with 00:00 at the top bit of the first
 * digit; a bit is cleared for each quarter inside a range and left set for the rest. Malformed
 * text gives an empty string. A quarter counts only when a range covers it from its start through
 * its 14th minute: "00:00-00:14" clears the first quarter but "00:00-00:10" does not. Other tests
 * check how a locale time format is rewritten and how day and ordinal codes map to texts through
 * CodecEnvironment.
 */
#include "datapoints/timecodecs.h"

#include "codecenvironment.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

struct ZbCase
{
    const char *name;
    QString ranges;
    QString mask;
};

void PrintTo(const ZbCase &c, std::ostream *os)
{
    *os << c.name;
}

class EncodeZbCases : public ::testing::TestWithParam<ZbCase>
{
};

// Example: "08:00-10:00;" clears quarters 32 to 39, so digits 8 and 9 become 0 and all the others
// stay F.
TEST_P(EncodeZbCases, MarksTheQuarterHoursInsideTheRanges)
{
    EXPECT_EQ(EncodeZb(GetParam().ranges), GetParam().mask);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeZbCases,
    ::testing::Values(ZbCase{"Empty", "", "FFFFFFFFFFFFFFFFFFFFFFFF"},
                      ZbCase{"MorningTwoHours", "08:00-10:00;", "FFFFFFFF00FFFFFFFFFFFFFF"},
                      ZbCase{"WholeDay", "00:00-24:00;", "000000000000000000000000"},
                      ZbCase{"OneQuarterInside", "06:10-06:40;", "FFFFFFBFFFFFFFFFFFFFFFFF"},
                      ZbCase{"TooShortForTheFirst", "00:00-00:10;", "FFFFFFFFFFFFFFFFFFFFFFFF"},
                      ZbCase{"FirstQuarter", "00:00-00:14;", "7FFFFFFFFFFFFFFFFFFFFFFF"},
                      ZbCase{"LastQuarter", "23:45-24:00;", "FFFFFFFFFFFFFFFFFFFFFFFE"},
                      ZbCase{"Overlapping", "06:00-20:30;20:00-24:00;", "FFFFFF000000000000000000"},
                      ZbCase{"EndBeforeStart", "18:00-06:00;", "FFFFFFFFFFFFFFFFFFFFFFFF"},
                      ZbCase{"EndsAt1014", "10:00-10:14;", "FFFFFFFFFF7FFFFFFFFFFFFF"},
                      ZbCase{"EndsAt1013", "10:00-10:13;", "FFFFFFFFFFFFFFFFFFFFFFFF"},
                      ZbCase{"OneDigitHour", "8:00-8:30;", "FFFFFFFF3FFFFFFFFFFFFFFF"},
                      ZbCase{"SecondsIgnored", "08:00:59-08:15:00;", "FFFFFFFF7FFFFFFFFFFFFFFF"},
                      ZbCase{"TwoRanges", "00:00-01:00;23:00-24:00;", "0FFFFFFFFFFFFFFFFFFFFFF0"},
                      ZbCase{"NoFinalSemicolon", "08:00-10:00", ""},
                      ZbCase{"BlankAfterLastRange", "08:00-10:00; ", ""},
                      ZbCase{"NoDash", "08:00;", ""},
                      ZbCase{"HourTooLarge", "25:00-26:00;", ""},
                      ZbCase{"MinuteTooLarge", "08:60-09:00;", ""},
                      ZbCase{"EndPastMidnight", "08:00-24:01;", ""},
                      ZbCase{"NotATime", "eight-ten;", ""},
                      ZbCase{"EmptyStart", "-10:00;", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EncodeZb, IncludesEveryQuarterHourThatARangeStartsWith)
{
    for (int q = 0; q < 96; ++q) {
        // Builds the start time of quarter q; q = 37 gives "09:15".
        const QString start = QStringLiteral("%1:%2").arg(q / 4, 2, 10, QLatin1Char('0')).arg(q % 4 * 15, 2, 10, QLatin1Char('0'));
        const QString mask = EncodeZb(start + "-24:00;");
        ASSERT_EQ(mask.size(), 24);
        // every quarter hour from q on is cleared, every one before it is set
        for (int bit = 0; bit < 96; ++bit) {
            // Reads the quarter's bit from its hex digit, most significant bit first. A set bit
            // means the quarter lies outside every range.
            const int digit = QString(mask[bit / 4]).toInt(nullptr, 16);
            const bool set = digit & (8 >> (bit % 4));
            EXPECT_EQ(set, bit < q) << start.toStdString() << " quarter " << bit;
        }
    }
}

class LocaleTimeFormat : public ::testing::Test
{
protected:
    // Restores the platform locale, so a time format set by one test does not reach the next.
    ~LocaleTimeFormat() override { platform::resetLocale(); }
};

TEST_F(LocaleTimeFormat, DropsSecondsAndRenamesTheAmPmMark)
{
    // Seconds are dropped, "tt" becomes "AMPM" and "t" becomes "P"; a format without seconds stays
    // as it is.
    const QList<std::pair<QString, QString>> cases = {
        {"HH:mm:ss", "HH:mm"}, {"h:mm:ss tt", "h:mm AMPM"}, {"H:mm", "H:mm"}, {"hh:mm:ss t", "hh:mm P"}, {"", ""}};
    for (const auto &[format, expected] : cases) {
        platform::setTimeFormat(format);
        EXPECT_EQ(GetLocaleTimeFormat(), expected) << format.toStdString();
    }
}

class DayTexts : public ::testing::Test
{
protected:
    testsupport::CodecEnvironment env;
};

TEST_F(DayTexts, CodesAndTextsMatchBothWays)
{
    // Under CodecEnvironment, day code 0 reads as text 70 and codes 1 to 6 read as texts 64 to 69.
    const QStringList texts = {"text 70", "text 64", "text 65", "text 66", "text 67", "text 68", "text 69"};
    for (int code = 0; code < texts.size(); ++code) {
        EXPECT_EQ(DayCodeToText(code), texts[code]);
        EXPECT_EQ(DayTextToCode(texts[code]), code);
    }
    // Codes outside 0..6 read "Invalid". Texts match case-sensitively, and any text without a
    // match gives 255.
    EXPECT_EQ(DayCodeToText(7), "Invalid");
    EXPECT_EQ(DayCodeToText(-1), "Invalid");
    EXPECT_EQ(DayTextToCode("TEXT 70"), 255);
    EXPECT_EQ(DayTextToCode(""), 255);
}

TEST_F(DayTexts, FirstEqualTextWins)
{
    // Entries 64 and 70 hold the same text; the search finds code 0 first, since that code reads
    // text 70.
    textService().gTexts[64] = "Sunday";
    textService().gTexts[70] = "Sunday";
    EXPECT_EQ(DayTextToCode("Sunday"), 0);
}

TEST_F(DayTexts, OrdinalsNumberTheFirstFourWeeks)
{
    // Weeks 1 to 4 are numbered with text 165, week 5 uses text 169, and any other code reads
    // "Invalid".
    EXPECT_EQ(OrdinalCodeToText(1), "text 165 1");
    EXPECT_EQ(OrdinalCodeToText(4), "text 165 4");
    EXPECT_EQ(OrdinalCodeToText(5), "text 169");
    EXPECT_EQ(OrdinalCodeToText(0), "Invalid");
    EXPECT_EQ(OrdinalCodeToText(6), "Invalid");
}

} // namespace
