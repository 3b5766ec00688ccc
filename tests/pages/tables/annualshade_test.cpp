/*
 * Tests the annual shading grid, its drawing layout and the shading-file reader. AnnualShade holds
 * 24 half-month rows by 96 quarter hours; a row and its partner, 25 minus the row, share one of 12
 * ranges, and the grid reads and writes a 288-digit hex value of 24 digits, or 96 bits, per range.
 * ShadeLayout turns the grid into inset cells, grid lines, hit tests and hour labels for a view
 * scrolled to a starting quarter. The file functions find a window's section among "Fenster:"
 * lines, take its "ZBnn=" range strings and convert them to the hex value.
 */
#include "pages/tables/annualshade.h"
#include "pages/tables/shadingfile.h"

#include <QLocale>

#include <gtest/gtest.h>

using mrv::AnnualShade;
using mrv::ShadeLayout;

namespace {

// 24 digits give 96 bits, the first quarter at the high bit; 0003 sets bits from quarter 14 and
// FC00 clears the last ten, so quarters 14 to 85 are sun.
const QString kDefaultRange = QStringLiteral("0003FFFFFFFFFFFFFFFFFC00");

// The 24 digits of one range of a diagram value.
QString rangeDigits(const QString &hex, int range)
{
    // Range n takes digits (n-1) × 24 to n × 24 - 1, so range 12 starts at 264.
    return hex.mid((range - 1) * 24, 24);
}

TEST(AnnualShade, OneSunCellLandsOnItsBitAndItsPartnerRow)
{
    struct Case
    {
        const char *name;
        int row, quarter, partner, range;
        const char *digits;
    };
    // Quarter 16 falls in digit 16 / 4 = 4 at its high bit, giving 8; quarter 17 is the next bit,
    // 4, and quarter 15 the last bit of digit 3, 1.
    const Case cases[] = {
        {"January 1-15, 00:00", 1, 0, 24, 1, "800000000000000000000000"},
        {"December 16-31, 00:00", 24, 0, 1, 1, "800000000000000000000000"},
        {"January 1-15, 23:45", 1, 95, 24, 1, "000000000000000000000001"},
        {"June 16-30, 04:00", 12, 16, 13, 12, "000080000000000000000000"},
        {"July 1-15, 04:15", 13, 17, 12, 12, "000040000000000000000000"},
        {"October 16-31, 08:15", 20, 33, 5, 5, "000000004000000000000000"},
        {"March 1-15, 03:45", 5, 15, 20, 5, "000100000000000000000000"},
    };
    for (const Case &c : cases) {
        AnnualShade shade;
        shade.setCell(c.row, c.quarter, true);
        // Only one row is set, yet its partner reads sun too, because both read the same range.
        EXPECT_TRUE(shade.isSun(c.partner, c.quarter)) << c.name;
        const QString hex = shade.GetShadeHex();
        ASSERT_EQ(hex.size(), 288) << c.name;
        EXPECT_EQ(rangeDigits(hex, c.range), QString::fromLatin1(c.digits)) << c.name;
        // The other 287 digits stay 0, so setting a cell touches exactly one bit.
        EXPECT_EQ(hex.count(QLatin1Char('0')), 287) << c.name;
    }
}

TEST(AnnualShade, TheDefaultValueShadesNightsInEveryRowAndKeepsPartnersEqual)
{
    AnnualShade shade;
    ASSERT_TRUE(shade.ApplyShadeHex(kDefaultRange.repeated(12)));
    for (int row = 1; row <= 24; ++row) {
        for (int quarter = 0; quarter < 96; ++quarter) {
            // Quarter 14 starts at 03:30 and quarter 85 ends at 21:30.
            EXPECT_EQ(shade.isSun(row, quarter), quarter >= 14 && quarter <= 85) << row << " " << quarter;
            EXPECT_EQ(shade.isSun(row, quarter), shade.isSun(AnnualShade::partnerRow(row), quarter));
        }
    }
    EXPECT_EQ(shade.GetShadeHex(), kDefaultRange.repeated(12));
}

TEST(AnnualShade, RangesMapToTheirRowPairs)
{
    QString hex = QString(288, QLatin1Char('0'));
    // Range 7 holds rows 7 and 18, so only those two are sun at quarter 40.
    hex.replace(6 * 24, 24, QStringLiteral("F").repeated(24)); // range 7: all sun
    AnnualShade shade;
    ASSERT_TRUE(shade.ApplyShadeHex(hex));
    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(shade.isSun(row, 40), row == 7 || row == 18) << row;
}

TEST(AnnualShade, ApplyTakesOnlySunBitsAndRefusesAnythingButTwoHundredEightyEightHexDigits)
{
    AnnualShade shade;
    shade.setCell(3, 50, true);
    const AnnualShade before = shade;
    // Wrong lengths, an empty value and a non-hex last digit are refused, and the grid keeps its
    // cells.
    for (const QString &bad : {QString(287, QLatin1Char('F')), QString(289, QLatin1Char('F')), QString(),
                               QString(287, QLatin1Char('F')) + QLatin1Char('G')}) {
        EXPECT_FALSE(shade.ApplyShadeHex(bad)) << bad.size();
        EXPECT_EQ(shade, before);
    }
    // Applying only adds sun: a 0 bit leaves the earlier cell, and lower-case f is read while
    // output is upper case.
    ASSERT_TRUE(shade.ApplyShadeHex(QString(288, QLatin1Char('0'))));
    EXPECT_TRUE(shade.isSun(3, 50)) << "a 0 bit leaves the cell";
    ASSERT_TRUE(shade.ApplyShadeHex(QString(288, QLatin1Char('f'))));
    EXPECT_EQ(shade.GetShadeHex(), QString(288, QLatin1Char('F')));
    // false clears every cell, as the all-zero output shows.
    shade.FillShadeArray(false);
    EXPECT_EQ(shade.GetShadeHex(), QString(288, QLatin1Char('0')));
}

TEST(ShadeLayout, HitTestFindsTheCellUnderAPointAndNothingOutside)
{
    // 480 × 240 with 24 rows and 48 quarters shown gives 10-pixel cells, the first column being
    // quarter 8.
    const ShadeLayout layout(480, 240, 8); // cells 10 x 10, view from 02:00
    struct Case
    {
        double x, y;
        std::optional<ShadeLayout::HitCell> cell;
    };
    // (479, 239) lies in row 24 and column 47, quarter 8 + 47 = 55; x 480, y 240 and negative
    // points are outside.
    const Case cases[] = {
        {0, 0, ShadeLayout::HitCell{1, 8}},       {9.9, 9.9, ShadeLayout::HitCell{1, 8}},
        {10, 10, ShadeLayout::HitCell{2, 9}},     {479, 239, ShadeLayout::HitCell{24, 55}},
        {480, 100, std::nullopt},                 {100, 240, std::nullopt},
        {-1, 100, std::nullopt},                  {100, -0.5, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(layout.hitTest(c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(ShadeLayout, CellsAreInsetBoxesOfTheVisibleQuartersAndLinesFrameThem)
{
    AnnualShade shade;
    shade.setCell(2, 60, true);
    // Scroll 48 shows quarters 48 to 95, so quarter 60 is column 12 and its box spans x 121 to
    // 129, one pixel in from each side.
    const ShadeLayout layout(480, 240, 48);
    const auto cells = layout.DrawShadeCells(shade);
    EXPECT_EQ(cells.front().quarter, 48);
    EXPECT_EQ(cells.back().quarter, 95);
    int sunCells = 0;
    for (const ShadeLayout::Cell &cell : cells) {
        EXPECT_GT(cell.x2, cell.x1);
        EXPECT_GT(cell.y2, cell.y1);
        if (cell.sun) {
            ++sunCells;
            EXPECT_EQ(cell.quarter, 60);
            EXPECT_TRUE(cell.row == 2 || cell.row == 23);
            EXPECT_EQ(cell.x1, 12 * 10 + 1);
            EXPECT_EQ(cell.x2, 13 * 10 - 1);
        }
    }
    EXPECT_EQ(sunCells, 2);

    const auto lines = layout.DrawGridLines();
    EXPECT_EQ(lines[0].y1, 0);
    EXPECT_EQ(lines[24].y1, 240);
    EXPECT_EQ(lines[25].x1, 0);
    EXPECT_EQ(lines[25 + 48].x1, 480);
}

TEST(ShadeLayout, HourLabelsFollowTheScrollPosition)
{
    struct Case
    {
        int scroll, first, last;
    };
    // Scroll 6 starts at 01:30, so label 0 reads hour 1; scroll 99 behaves like 48, the last start
    // that still shows 48 quarters.
    for (const Case &c : {Case{0, 0, 10}, Case{48, 12, 22}, Case{6, 1, 11}, Case{99, 12, 22}}) {
        const ShadeLayout layout(480, 240, c.scroll);
        EXPECT_EQ(layout.hourLabelValue(0), c.first) << c.scroll;
        EXPECT_EQ(layout.hourLabelValue(10), c.last) << c.scroll;
    }
}

TEST(ShadeLayout, HoverTextsNameTheHalfMonthAndTheQuarterHour)
{
    // Rows 1 and 24 share ZB01, and row 13 shares ZB12 with row 12; row 4 ends on the 28th of
    // month 2.
    EXPECT_TRUE(mrv::shadeRowText(1).startsWith("[ZB01] "));
    EXPECT_TRUE(mrv::shadeRowText(24).startsWith("[ZB01] "));
    EXPECT_TRUE(mrv::shadeRowText(13).startsWith("[ZB12] "));
    EXPECT_TRUE(mrv::shadeRowText(4).endsWith(" 16 - " + QLocale().monthName(2) + " 28"));
    EXPECT_EQ(mrv::shadeQuarterText(33, "HH:mm"), "08:15 - 08:30");
    // The last quarter's end wraps to 00:00.
    EXPECT_EQ(mrv::shadeQuarterText(95, "HH:mm"), "23:45 - 00:00");
}

// Shaded quarter hours (0-based) of one range value.
QList<int> shadedQuarters(const QString &value)
{
    // Puts the value in range 1 only, converts all twelve, and returns row 1's non-sun quarters,
    // or {-1} when the conversion is refused.
    std::array<QString, 12> ranges;
    ranges[0] = value;
    const std::optional<QString> hex = mrv::shadingHex(ranges);
    if (!hex)
        return {-1};
    AnnualShade shade;
    shade.ApplyShadeHex(*hex);
    QList<int> shaded;
    for (int q = 0; q < 96; ++q) {
        if (!shade.isSun(1, q))
            shaded.append(q);
    }
    return shaded;
}

QList<int> span(int first, int last)
{
    QList<int> quarters;
    for (int q = first; q <= last; ++q)
        quarters.append(q);
    return quarters;
}

TEST(ShadingFile, RangeValuesConvertToShadedQuarterHours)
{
    struct Case
    {
        const char *value;
        QList<int> shaded;
    };
    // Quarter q covers minutes 15q to 15q + 14 and is shaded when both lie in the interval: 08:10
    // drops quarter 32, 12:20 keeps 48, and 00:14 keeps only quarter 0.
    const Case cases[] = {
        {"", {}},
        {"08:00-12:00;", span(32, 47)},
        {"08:10-12:00;", span(33, 47)},
        {"08:00-12:20;", span(32, 48)},
        {"00:00-24:00;", span(0, 95)},
        {"20:00-06:00;", {}},
        // An interval that ends where it starts holds no whole quarter hour:
        // every quarter hour is tested alike, the first one included.
        {"00:00-00:00;", {}},
        {"00:00-00:14;", {0}},
        {"08:00-12:00; ", {-1}},
        {"08:00-12:00", {-1}},
        {"0800-12:00;", {-1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shadedQuarters(QString::fromLatin1(c.value)), c.shaded) << c.value;
}

QByteArray fileOf(const QStringList &lines)
{
    // Joins with CR LF, since a lone line feed does not end a line for the reader.
    return lines.join(QStringLiteral("\r\n")).toLatin1();
}

TEST(ShadingFile, FindsTheWindowSectionAndItsRanges)
{
    // The header's ZB01 lies before any window; zb02 and the empty ZB03 give empty ranges; window
    // 1_5 appears twice, once in lower case.
    const QByteArray file = fileOf({
        "; planner's header mentions ZB01=00:00-24:00;",
        "Raum 1; Fenster: MRV 1_0",
        "ZB01=08:00-12:00;",
        "zb02 ",
        "ZB03=",
        "Raum 2; Fenster: MRV 1_1",
        "ZB01=00:00-24:00;",
        "ZB02=00:00-24:00;",
        "Fenster: mrv 1_5",
        "ZB01=01:00-02:00;",
        "Fenster: MRV 1_5",
        "ZB01=02:00-03:00;",
    });
    const mrv::ShadingSection first = mrv::readShadingSection(file, "MRV 1_0");
    ASSERT_TRUE(first.windowFound);
    EXPECT_EQ(first.ranges[0], "08:00-12:00;");
    EXPECT_EQ(first.ranges[1], "") << "lower-case tag";
    EXPECT_EQ(first.ranges[2], "");
    EXPECT_EQ(first.ranges[3], "") << "not taken from the next window";
    // Ranges are counted from 1; only 4 to 12 are missing, since lines for 2 and 3 exist though
    // their values are empty.
    EXPECT_EQ(first.missingRanges, QList<int>({4, 5, 6, 7, 8, 9, 10, 11, 12}));

    const mrv::ShadingSection light = mrv::readShadingSection(file, "MRV 1_5");
    ASSERT_TRUE(light.windowFound);
    EXPECT_EQ(light.ranges[0], "02:00-03:00;") << "the window name's case counts";

    EXPECT_FALSE(mrv::readShadingSection(file, "MRV 1_3").windowFound);
    // The name must match the window's whole tag.
    EXPECT_FALSE(mrv::readShadingSection(file, "RV 1_0 ").windowFound);
    EXPECT_FALSE(mrv::readShadingSection(QByteArray("Fenster: MRV 1_0\nZB01=08:00-12:00;"), "MRV 1_0").windowFound)
        << "a line feed alone does not end a line";
    // The window name is the base name, an underscore and the number.
    EXPECT_EQ(mrv::shadingWindowName("MRV 1", 5), "MRV 1_5");
}

TEST(ShadingFile, RangeLinesAreFoundInAnyOrderWithinTheirSection)
{
    // ZB01 appears twice in the section; the first line is taken.
    const QByteArray file = fileOf({"Fenster: A_0", "ZB03=03:00-04:00;", "ZB01=01:00-02:00;", "zb02=02:00-03:00;",
                                    "ZB01=09:00-10:00;", "Fenster: A_1", "ZB04=04:00-05:00;"});
    const mrv::ShadingSection section = mrv::readShadingSection(file, "A_0");
    EXPECT_EQ(section.ranges[0], "01:00-02:00;") << "the first line of a range counts";
    EXPECT_EQ(section.ranges[1], "02:00-03:00;");
    EXPECT_EQ(section.ranges[2], "03:00-04:00;");
    EXPECT_EQ(section.ranges[3], "") << "not taken from the next window";
    EXPECT_EQ(section.missingRanges, QList<int>({4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_FALSE(section.noRangeFound());

    // A section without range lines reports noRangeFound.
    EXPECT_TRUE(mrv::readShadingSection(fileOf({"Fenster: A_0", "garbage", "Fenster: A_1", "ZB01=01:00-02:00;"}), "A_0")
                    .noRangeFound());
}

TEST(ShadingFile, IntervalsEndingBeforeTheyStartAreNamed)
{
    std::array<QString, 12> ranges;
    ranges[0] = "08:00-12:00;20:00-06:00;";
    ranges[2] = "12:00-24:00;";
    ranges[4] = "00:00-00:00;23:59-00:00;";
    ranges[11] = "10:30-10:29;";
    // Only intervals ending before they start are listed, with the range tag and without the
    // semicolon; 00:00-00:00 and 12:00-24:00 are not.
    EXPECT_EQ(mrv::reversedIntervals(ranges), QStringList({"ZB01 20:00-06:00", "ZB05 23:59-00:00", "ZB12 10:30-10:29"}));
}

TEST(ShadingFile, AMissingRangeLeavesTheLaterRangesInPlace)
{
    const QByteArray file = fileOf({"Fenster: A_0", "ZB01=01:00-02:00;", "ZB03=03:00-04:00;", "ZB04=04:00-05:00;"});
    const mrv::ShadingSection section = mrv::readShadingSection(file, "A_0");
    EXPECT_EQ(section.ranges[0], "01:00-02:00;");
    EXPECT_EQ(section.ranges[1], "");
    EXPECT_EQ(section.ranges[2], "03:00-04:00;");
    EXPECT_EQ(section.ranges[3], "04:00-05:00;");
    // ranges keeps each value at its own index while missingRanges reports the absent ZB02 as 2.
    EXPECT_EQ(section.missingRanges.first(), 2);
}

} // namespace
