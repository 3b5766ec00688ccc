/*
 * Converts between the device's hex texts and the summer-time rule and clock time stamp
 * structures. Each reader first checks the text with bytesOf, then takes bytes at fixed offsets,
 * most significant first. Each writer builds its digits with hex, which keeps only the low digits
 * of a value, so negative numbers come out in two's complement.
 */
#include "summertime.h"

#include "datapoints/localenumbers.h"

#include <QByteArray>

#include <cmath>

namespace mrv {

namespace {

constexpr int kRuleBytes = 15;
constexpr int kTimestampBytes = 7;

// A wrong length or any non-hex character is refused before decoding, so fromHex only gets a
// complete, valid text of 2 * count digits, for example 30 for a rule.
std::optional<QByteArray> bytesOf(const QString &hex, int count)
{
    if (hex.size() != 2 * count)
        return std::nullopt;
    for (const QChar c : hex) {
        if (!isxdigit(c.toLatin1()))
            return std::nullopt;
    }
    return QByteArray::fromHex(hex.toLatin1());
}

int byteAt(const QByteArray &bytes, int i)
{
    return static_cast<quint8>(bytes[i]);
}

SummerTimeRule::Change changeOf(const QByteArray &bytes, int first)
{
    SummerTimeRule::Change change;
    change.time = QTime(byteAt(bytes, first), byteAt(bytes, first + 1), byteAt(bytes, first + 2));
    const int dateHigh = byteAt(bytes, first + 3);
    const int dateLow = byteAt(bytes, first + 4);
    // The same two bytes give both date forms. For 0x34 0x05 that is month 3, week 2 (nibble 4
    // halved), weekday 5 and day of year 0x3405. An odd nibble such as 3 halves to 1.5 and rounds
    // to 2.
    change.dayOfYear = dateHigh << 8 | dateLow;
    change.month = dateHigh >> 4;
    change.week = static_cast<int>(roundHalfEven((dateHigh & 0x0F) / 2.0));
    change.weekday = dateLow;
    return change;
}

QString hex(qint64 value, int digits)
{
    // The mask keeps 4 * digits bits, so -3600 seconds in 8 digits become FFFFF1F0. With 16 or
    // more digits all 64 bits are kept, where the shift would overflow.
    const quint64 mask = digits >= 16 ? ~0ULL : (1ULL << (4 * digits)) - 1;
    return QStringLiteral("%1").arg(static_cast<quint64>(value) & mask, digits, 16, QLatin1Char('0')).toUpper();
}

QString changeHex(const SummerTimeRule::Change &change, bool dayOfYear)
{
    // An invalid time is written as midnight.
    const QTime time = change.time.isValid() ? change.time : QTime(0, 0);
    QString text = hex(time.hour(), 2) + hex(time.minute(), 2) + hex(time.second(), 2);
    if (dayOfYear)
        return text + hex(change.dayOfYear, 4);
    // The week is doubled back into its nibble, so week 5 is written as A.
    return text + hex(change.month, 1) + hex(2 * change.week, 1) + hex(change.weekday, 2);
}

} // namespace

std::optional<SummerTimeRule> SummerTimeRuleOf(const QString &text)
{
    const std::optional<QByteArray> bytes = bytesOf(text, kRuleBytes);
    if (!bytes)
        return std::nullopt;
    // The first four bytes are one signed count of seconds, most significant first. 90 seconds
    // round to 2 minutes and 30 seconds to 0.
    const auto seconds = static_cast<qint32>(static_cast<quint32>(byteAt(*bytes, 0)) << 24 | byteAt(*bytes, 1) << 16
                                             | byteAt(*bytes, 2) << 8 | byteAt(*bytes, 3));
    SummerTimeRule rule;
    rule.shiftMinutes = static_cast<int>(roundHalfEven(seconds / 60.0));
    rule.form = byteAt(*bytes, 4);
    rule.begin = changeOf(*bytes, 5);
    rule.end = changeOf(*bytes, 10);
    return rule;
}

QString SummerTimeRuleHex(const SummerTimeRule &rule, bool dayOfYear)
{
    return hex(static_cast<qint64>(rule.shiftMinutes) * 60, 8) + hex(dayOfYear ? kRuleFormDayOfYear : kRuleFormMonthWeekDay, 2)
        + changeHex(rule.begin, dayOfYear) + changeHex(rule.end, dayOfYear);
}

QString FactorySummerTimeRule()
{
    return QStringLiteral("00000e10020200003a00020000aa00");
}

QString TimestampHex(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return QStringLiteral("07CF0101000000");
    return hex(date.year(), 4) + hex(date.month(), 2) + hex(date.day(), 2) + hex(time.hour(), 2) + hex(time.minute(), 2)
        + hex(time.second(), 2);
}

std::optional<Timestamp> TimestampOf(const QString &text)
{
    const std::optional<QByteArray> bytes = bytesOf(text, kTimestampBytes);
    if (!bytes)
        return std::nullopt;
    return Timestamp{byteAt(*bytes, 0) << 8 | byteAt(*bytes, 1), byteAt(*bytes, 2), byteAt(*bytes, 3),
                     byteAt(*bytes, 4), byteAt(*bytes, 5), byteAt(*bytes, 6)};
}

} // namespace mrv
