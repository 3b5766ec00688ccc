/*
 * Converts the text forms of settings into codes and back: shaded time ranges into a quarter-hour
 * hex mask, the platform's time format into the form used by time labels, and day codes and week
 * ordinals into texts. EncodeZb starts with every quarter hour set, reads each "start-end;" range
 * through minutesOfDay and endMinute, clears the quarters it covers with clearRange and writes the
 * result with maskToHex. DayTextToCode reverses DayCodeToText by trying each code in turn.
 */
#include "timecodecs.h"

#include "datapoints/localenumbers.h"
#include "platform/locale.h"
#include "texts/textservice.h"

#include <QRegularExpression>

#include <bitset>
#include <optional>

namespace mrv {

namespace {

constexpr int kQuarterHours = 96;
constexpr int kMinutesPerQuarter = 15;
constexpr int kLastMinuteOfDay = 23 * 60 + 59;
constexpr int kFirstWeekOrdinal = 1;
constexpr int kLastNumberedOrdinal = 4;
constexpr int kLastWeekOrdinal = 5;

using QuarterHours = std::bitset<kQuarterHours>; // bit q set = quarter hour q lies outside every range

// Minutes after midnight of "h:mm" or "hh:mm", seconds allowed and ignored.
std::optional<int> minutesOfDay(QStringView text)
{
    // Compiled once. The anchors make the whole text match, so "6:00" passes but " 6:00" and "6:0"
    // do not.
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch match = time.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.capturedView(1).toInt();
    const int minutes = match.capturedView(2).toInt();
    const int seconds = match.hasCaptured(3) ? match.capturedView(3).toInt() : 0;
    // "24:00" fails here because hours stop at 23; endMinute accepts it as an end time.
    if (hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}

std::optional<int> endMinute(QStringView text)
{
    // The end of the day counts as minute 1439, so quarter 95 (1425 to 1439) is cleared.
    if (text == u"24:00")
        return kLastMinuteOfDay;
    return minutesOfDay(text);
}

void clearRange(QuarterHours &mask, int first, int last)
{
    for (int q = 0; q < kQuarterHours; ++q) {
        const int start = kMinutesPerQuarter * q;
        // A quarter is cleared only when it lies wholly inside the range. For example,
        // "06:00-12:30" gives 360 to 750: quarter 49 (735 to 749) is cleared, but quarter 50 (750
        // to 764) is not.
        if (first <= start && start + kMinutesPerQuarter - 1 <= last)
            mask.reset(q);
    }
}

QString maskToHex(const QuarterHours &mask)
{
    QString hex;
    for (int digit = 0; digit < kQuarterHours / 4; ++digit) {
        int value = 0;
        for (int bit = 0; bit < 4; ++bit)
            value = value * 2 + (mask.test(digit * 4 + bit) ? 1 : 0);
        hex += QString::number(value, 16).toUpper();
    }
    return hex;
}

} // namespace

QString EncodeZb(const QString &ranges)
{
    QuarterHours mask;
    mask.set();
    const QStringView text(ranges);
    qsizetype pos = 0;
    // Empty text runs no range and leaves all 24 digits as "F".
    while (pos < text.size()) {
        const qsizetype dash = text.indexOf(u'-', pos);
        if (dash < 0)
            return {};
        const qsizetype end = text.indexOf(u';', dash + 1);
        // A range without its closing ";" spoils the whole list.
        if (end < 0)
            return {};
        const std::optional<int> first = minutesOfDay(text.mid(pos, dash - pos));
        const std::optional<int> last = endMinute(text.mid(dash + 1, end - dash - 1));
        if (!first || !last)
            return {};
        clearRange(mask, *first, *last);
        pos = end + 1;
    }
    return maskToHex(mask);
}

QString GetLocaleTimeFormat()
{
    QString format = platform::timeFormat();
    // ":s" is removed before "s" so no colon is left behind: "h:mm:ss" becomes "h:mms", then
    // "h:mm". "tt" is replaced before "t" so it does not become "PP".
    format.replace(QStringLiteral(":s"), QString());
    format.replace(QStringLiteral("s"), QString());
    format.replace(QStringLiteral("tt"), QStringLiteral("AMPM"));
    format.replace(QStringLiteral("t"), QStringLiteral("P"));
    return format;
}

QString DayCodeToText(int code)
{
    if (code == 0)
        return GetText(70);
    // Codes 1 to 6 read texts 64 to 69.
    if (code >= 1 && code <= 6)
        return GetText(63 + code);
    return invalidText();
}

qint16 DayTextToCode(const QString &text)
{
    // If two codes had the same text, the lower code would win.
    for (int code = 0; code <= 6; ++code) {
        if (text == DayCodeToText(code))
            return static_cast<qint16>(code);
    }
    return 255;
}

QString OrdinalCodeToText(int ordinal)
{
    if (ordinal >= kFirstWeekOrdinal && ordinal <= kLastNumberedOrdinal)
        return GetText(165) + QLatin1Char(' ') + QString::number(ordinal);
    if (ordinal == kLastWeekOrdinal)
        return GetText(169);
    return invalidText();
}

} // namespace mrv
