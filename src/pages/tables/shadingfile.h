#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace mrv {

// The part of a facade planner's shading file that belongs to one window:
// for each of the twelve time ranges the list of shaded intervals
// ("08:00-12:00;13:00-14:30;", empty for none).
//
// The file is Windows-1252 text with CR LF line ends. A window's section
// opens with the first line that ends in "Fenster: <window name>" (exact
// case) and runs up to the next window line. Within it, range n is the first
// line holding "ZBnn" (any case), wherever it stands among the others; its
// value follows the tag and one separator character.
struct ShadingSection
{
    bool windowFound = false;
    std::array<QString, 12> ranges;
    // Ranges without a line in the section (1-based); they count as all sun.
    QList<int> missingRanges;
    // The section has not one range line: there is nothing to import.
    bool noRangeFound() const { return missingRanges.size() == int(ranges.size()); }
};

// Far more than any building's shading file takes (a window's section is
// some 500 bytes); a larger file is refused before it is read.
inline constexpr qint64 kMaxShadingFileSize = 16 * 1024 * 1024;

ShadingSection readShadingSection(const QByteArray &fileBytes, const QString &windowName);

// The window name of a controller in the file: the device's name, "_" and
// the controller number.
QString shadingWindowName(const QString &deviceName, int controllerNumber);

// The intervals of the ranges that shade nothing because they end before
// they start ("ZB03 20:00-06:00"), for the user to see what was left out.
QStringList reversedIntervals(const std::array<QString, 12> &ranges);

// The 288-digit diagram value of the twelve ranges; nullopt when a range
// does not convert.
std::optional<QString> shadingHex(const std::array<QString, 12> &ranges);

} // namespace mrv
