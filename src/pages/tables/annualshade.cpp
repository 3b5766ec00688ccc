/*
 * Holds the shading diagram as 24 bitsets of 96 quarter hours and converts it to and from the
 * device's hex value. It also turns a widget size and scroll position into grid lines, cell boxes,
 * hit cells and row and quarter texts. setCell keeps each row equal to its partner, so only rows 1
 * to 12 are written out. The layout methods share one rounding of fractional row and column sizes,
 * so boxes, lines and hits line up.
 */
#include "annualshade.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace mrv {

namespace {

constexpr int kBitsPerRange = AnnualShade::kQuarterHours;
constexpr int kDigitsPerRange = kBitsPerRange / 4;
// The boxes keep one pixel clear of the grid lines on every side.
constexpr int kCellInset = 1;
// A year without 29 February, for the last day of a half month.
constexpr int kCommonYear = 2023;

} // namespace

void AnnualShade::setCell(int row, int quarter, bool sun)
{
    // Rows are 1-based: row 3 also sets row 22, and row 12 also sets row 13.
    m_rows[row - 1][quarter] = sun;
    m_rows[partnerRow(row) - 1][quarter] = sun;
}

void AnnualShade::FillShadeArray(bool sun)
{
    for (auto &row : m_rows) {
        if (sun)
            row.set();
        else
            row.reset();
    }
}

QString AnnualShade::GetShadeHex() const
{
    QString hex;
    hex.reserve(kHexDigits);
    // One row per range, rows 1 to 12, each giving 24 digits of four quarters with the earliest as
    // the high bit. Sun at quarters 0 and 3 only gives 9.
    for (int range = 0; range < kRanges; ++range) {
        for (int nibble = 0; nibble < kDigitsPerRange; ++nibble) {
            int value = 0;
            for (int bit = 0; bit < 4; ++bit)
                value = value << 1 | (m_rows[range][nibble * 4 + bit] ? 1 : 0);
            hex += QString::number(value, 16).toUpper();
        }
    }
    return hex;
}

bool AnnualShade::ApplyShadeHex(const QString &hex)
{
    if (hex.size() != kHexDigits)
        return false;
    // Every digit is parsed before any cell changes, so a bad last digit leaves the diagram as it
    // was.
    std::array<int, kHexDigits> nibbles{};
    for (int i = 0; i < kHexDigits; ++i) {
        bool ok = false;
        nibbles[i] = QString(hex[i]).toInt(&ok, 16);
        if (!ok)
            return false;
    }
    for (int i = 0; i < kHexDigits; ++i) {
        // Digit 30 belongs to range 2 and covers quarters 24 to 27. Bits of 0 are skipped, so here
        // cells only ever turn to sun.
        const int range = i / kDigitsPerRange + 1;
        const int firstQuarter = i % kDigitsPerRange * 4;
        for (int bit = 0; bit < 4; ++bit) {
            if (nibbles[i] & (8 >> bit))
                setCell(range, firstQuarter + bit, true);
        }
    }
    return true;
}

// The first quarter is clamped to 0 to 48, so the 48 visible columns end at quarter 95 at the
// latest.
ShadeLayout::ShadeLayout(int width, int height, int firstQuarter)
    : m_width(width)
    , m_height(height)
    , m_first(std::clamp(firstQuarter, 0, kScrollMaximum))
    , m_inset(kCellInset)
{
}

std::array<ShadeLayout::Line, 25 + 49> ShadeLayout::DrawGridLines() const
{
    std::array<Line, 25 + 49> lines{};
    for (int i = 0; i <= AnnualShade::kRows; ++i) {
        const int y = static_cast<int>(std::lround(double(i) * m_height / AnnualShade::kRows));
        lines[i] = {0, y, m_width, y};
    }
    for (int i = 0; i <= kVisibleColumns; ++i) {
        const int x = static_cast<int>(std::lround(double(i) * m_width / kVisibleColumns));
        lines[AnnualShade::kRows + 1 + i] = {x, 0, x, m_height};
    }
    return lines;
}

std::array<ShadeLayout::Cell, AnnualShade::kRows * ShadeLayout::kVisibleColumns>
ShadeLayout::DrawShadeCells(const AnnualShade &shade) const
{
    std::array<Cell, AnnualShade::kRows * kVisibleColumns> cells{};
    const double rowHeight = double(m_height) / AnnualShade::kRows;
    const double columnWidth = double(m_width) / kVisibleColumns;
    int n = 0;
    // Cells come column by column, all 24 rows of one column before the next. Their edges use the
    // grid-line rounding and then shrink by the inset.
    for (int column = 0; column < kVisibleColumns; ++column) {
        const int x1 = static_cast<int>(std::lround(column * columnWidth));
        const int x2 = static_cast<int>(std::lround((column + 1) * columnWidth));
        for (int row = 1; row <= AnnualShade::kRows; ++row) {
            const int y1 = static_cast<int>(std::lround((row - 1) * rowHeight));
            const int y2 = static_cast<int>(std::lround(row * rowHeight));
            const int quarter = m_first + column;
            cells[n++] = {row, quarter, x1 + m_inset, y1 + m_inset, x2 - m_inset, y2 - m_inset,
                          shade.isSun(row, quarter)};
        }
    }
    return cells;
}

std::optional<ShadeLayout::HitCell> ShadeLayout::hitTest(double x, double y) const
{
    // Zero sizes would divide by zero, and a negative point would floor to -1. At width 480 each
    // column is 10 wide, so x = 25 hits column 2, which is quarter 10 when scrolled to 8.
    if (x < 0 || y < 0 || m_width <= 0 || m_height <= 0)
        return std::nullopt;
    const int row = static_cast<int>(std::floor(y / (double(m_height) / AnnualShade::kRows)));
    const int column = static_cast<int>(std::floor(x / (double(m_width) / kVisibleColumns)));
    if (row >= AnnualShade::kRows || column >= kVisibleColumns)
        return std::nullopt;
    return HitCell{row + 1, m_first + column};
}

QString shadeRowText(int row)
{
    // Odd rows are first halves: row 5 runs March 1 to 15, and row 4 February 16 to 28 in the
    // common year. Row 20 is tagged ZB05.
    const int month = (row + 1) / 2;
    const bool firstHalf = row % 2 == 1;
    const QDate start(kCommonYear, month, firstHalf ? 1 : 16);
    const QDate end(kCommonYear, month, firstHalf ? 15 : start.daysInMonth());
    const QLocale locale;
    const auto day = [&locale](const QDate &date) {
        return locale.monthName(date.month(), QLocale::LongFormat) + QLatin1Char(' ') + QString::number(date.day());
    };
    return QStringLiteral("[ZB%1] %2 - %3")
        .arg(AnnualShade::rangeOfRow(row), 2, 10, QLatin1Char('0'))
        .arg(day(start), day(end));
}

QString shadeQuarterText(int quarter, const QString &timeFormat)
{
    const QTime start = QTime(0, 0).addSecs(quarter * 15 * 60);
    const QTime end = start.addSecs(15 * 60); // 24:00 wraps to 00:00
    return start.toString(timeFormat) + QStringLiteral(" - ") + end.toString(timeFormat);
}

} // namespace mrv
