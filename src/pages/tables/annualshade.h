#pragma once

#include <QString>

#include <array>
#include <bitset>
#include <optional>

namespace mrv {

// A controller's annual shading diagram: for every half month of the year
// (rows 1 to 24, January 1-15 first) and every quarter hour of the day
// (0 to 95) whether sun reaches the window. The device keeps twelve ranges;
// range r serves row r and its mirror row 25 - r, so the diagram keeps each
// pair of rows equal.
class AnnualShade
{
public:
    static constexpr int kRows = 24;
    static constexpr int kQuarterHours = 96;
    static constexpr int kRanges = 12;
    static constexpr int kHexDigits = kRanges * kQuarterHours / 4; // 288

    // The row that shares its range with row (1-based).
    static constexpr int partnerRow(int row) { return kRows + 1 - row; }
    // The range (1 to 12) of a row.
    static constexpr int rangeOfRow(int row) { return row <= kRanges ? row : partnerRow(row); }

    bool isSun(int row, int quarter) const { return m_rows[row - 1][quarter]; }
    // Sets the cell and the same cell of the partner row.
    void setCell(int row, int quarter, bool sun);
    // Every cell sun (true) or shade (false).
    void FillShadeArray(bool sun);

    // The device value: 288 upper-case hex digits, range 1 first, quarter
    // hour 0 in the most significant bit of each range's first byte.
    QString GetShadeHex() const;
    // Sets the cells whose bits are 1 to sun and leaves the others; false,
    // changing nothing, unless the text is exactly 288 hex digits.
    bool ApplyShadeHex(const QString &hex);

    bool operator==(const AnnualShade &) const = default;

private:
    std::array<std::bitset<kQuarterHours>, kRows> m_rows{};
};

// The geometry of the drawn diagram at a given size: 24 rows by 48 visible
// quarter-hour columns from the scroll position on. The window paints
// exactly what it says, so tests can check the picture without a screen.
class ShadeLayout
{
public:
    static constexpr int kVisibleColumns = 48;
    static constexpr int kScrollMaximum = AnnualShade::kQuarterHours - kVisibleColumns;
    static constexpr int kScrollStep = 4; // one hour
    static constexpr int kHourLabels = 11;
    static constexpr int kMonthLabels = 12;

    ShadeLayout(int width, int height, int firstQuarter = 0);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int firstQuarter() const { return m_first; }

    struct Line
    {
        int x1, y1, x2, y2;
    };
    // 25 horizontal lines, then 49 vertical ones.
    std::array<Line, 25 + 49> DrawGridLines() const;

    struct Cell
    {
        int row;     // 1 to 24
        int quarter; // quarter hour of the day
        int x1, y1, x2, y2; // the filled box, inset from the grid lines
        bool sun;
    };
    // The 24 x 48 boxes of the visible columns, with the diagram's states.
    std::array<Cell, AnnualShade::kRows * kVisibleColumns> DrawShadeCells(const AnnualShade &shade) const;

    struct HitCell
    {
        int row; // 1 to 24
        int quarter;
        bool operator==(const HitCell &) const = default;
    };
    // The cell under a point, or nullopt outside the diagram.
    std::optional<HitCell> hitTest(double x, double y) const;

    // Hour label i (0 to 10): its offset from the diagram's left and the hour.
    int hourLabelX(int i) const { return i * (m_width / 12); }
    int hourLabelValue(int i) const { return m_first / 4 + i; }
    // Month label i (0 to 11): its offset from the diagram's top.
    int monthLabelY(int i) const { return i * (m_height / 12); }

private:
    int m_width;
    int m_height;
    int m_first;
    int m_inset;
};

// The hover texts of a cell: "[ZB05] March 1 - March 15" and the quarter
// hour "08:00 - 08:15" in the given time format (Qt's notation).
QString shadeRowText(int row);
QString shadeQuarterText(int quarter, const QString &timeFormat);

} // namespace mrv
