/*
 * Reads one window's twelve range values from a shading file, then turns them into the diagram
 * value or lists the intervals that run backwards. readShadingSection finds the window's line,
 * ends the section at the next window marker and takes the first tag line of each range. The other
 * two functions work on the resulting array of twelve strings.
 */
#include "shadingfile.h"

#include "datapoints/timecodecs.h"
#include "platform/cp1252.h"

#include <QRegularExpression>
#include <QStringList>

namespace mrv {

namespace {

const QString kWindowMarker = QStringLiteral("Fenster: ");
// "ZBnn" and one separator character come before a range's value.
constexpr int kRangeTagLength = 5;

QString rangeTag(int range)
{
    // Two digits with a leading zero: range 3 gives "ZB03".
    return QStringLiteral("ZB%1").arg(range, 2, 10, QLatin1Char('0'));
}

// Minutes after midnight of "h:mm" or "hh:mm" (seconds ignored), "24:00"
// as the day's end; nullopt for anything else.
std::optional<int> minuteOfDay(const QString &text)
{
    if (text == QLatin1String("24:00"))
        return 24 * 60;
    // A seconds part is matched and dropped: "8:30:15" gives 8 * 60 + 30 = 510.
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::\\d{2})?$"));
    const QRegularExpressionMatch match = time.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt() * 60 + match.captured(2).toInt();
}

} // namespace

QString shadingWindowName(const QString &deviceName, int controllerNumber)
{
    return deviceName + QLatin1Char('_') + QString::number(controllerNumber);
}

ShadingSection readShadingSection(const QByteArray &fileBytes, const QString &windowName)
{
    // A line feed alone does not end a line.
    const QStringList lines = platform::decodeCp1252(fileBytes).split(QStringLiteral("\r\n"));
    const QString windowLine = kWindowMarker + windowName;
    ShadingSection section;
    qsizetype first = 0;
    while (first < lines.size() && !lines[first].endsWith(windowLine))
        ++first;
    // With no line ending in the marker and name, the result has windowFound false and no ranges.
    if (first == lines.size())
        return section;
    section.windowFound = true;
    // The section ends before the next line holding the marker anywhere, or at the file's end.
    qsizetype end = first + 1;
    while (end < lines.size() && !lines[end].contains(kWindowMarker))
        ++end;

    // Each range searches the whole section again, so range lines may stand in any order; of two
    // lines with one tag, the first wins.
    for (int range = 1; range <= 12; ++range) {
        qsizetype line = first + 1;
        while (line < end && !lines[line].contains(rangeTag(range), Qt::CaseInsensitive))
            ++line;
        if (line == end)
            section.missingRanges.append(range);
        else
            section.ranges[range - 1] = lines[line].mid(kRangeTagLength);
    }
    return section;
}

std::optional<QString> shadingHex(const std::array<QString, 12> &ranges)
{
    QString hex;
    for (const QString &range : ranges) {
        const QString encoded = EncodeZb(range);
        if (encoded.isEmpty())
            return std::nullopt;
        hex += encoded;
    }
    return hex;
}

QStringList reversedIntervals(const std::array<QString, 12> &ranges)
{
    QStringList reversed;
    for (int range = 1; range <= 12; ++range) {
        const QStringList intervals = ranges[range - 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &interval : intervals) {
            const qsizetype dash = interval.indexOf(QLatin1Char('-'));
            const std::optional<int> start = minuteOfDay(interval.left(dash));
            const std::optional<int> end = minuteOfDay(interval.mid(dash + 1));
            // The dash > 0 test drops intervals with no dash or starting with one. Example:
            // "20:00-06:00" gives start 1200 and end 360, so range 3 lists "ZB03 20:00-06:00"; an
            // interval with equal ends is not listed.
            if (dash > 0 && start && end && *end < *start)
                reversed << rangeTag(range) + QLatin1Char(' ') + interval;
        }
    }
    return reversed;
}

} // namespace mrv
