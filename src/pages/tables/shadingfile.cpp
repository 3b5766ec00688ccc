#include "shadingfile.h"

#include "datapoints/timecodecs.h"
#include "platform/cp1252.h"

#include <QStringList>

namespace mrv {

namespace {

const QString kWindowMarker = QStringLiteral("Fenster: ");
// "ZBnn" and one separator character come before a range's value.
constexpr int kRangeTagLength = 5;

QString rangeTag(int range)
{
    return QStringLiteral("ZB%1").arg(range, 2, 10, QLatin1Char('0'));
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
    if (first == lines.size())
        return section;
    section.windowFound = true;
    qsizetype end = first + 1;
    while (end < lines.size() && !lines[end].contains(kWindowMarker))
        ++end;

    qsizetype next = first + 1;
    for (int range = 1; range <= 12; ++range) {
        qsizetype line = next;
        while (line < end && !lines[line].contains(rangeTag(range), Qt::CaseInsensitive))
            ++line;
        if (line == end) {
            section.missingRanges.append(range);
            continue;
        }
        section.ranges[range - 1] = lines[line].mid(kRangeTagLength);
        next = line + 1;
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

} // namespace mrv
