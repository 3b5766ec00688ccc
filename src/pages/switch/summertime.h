#pragma once

#include <QString>
#include <QTime>

#include <optional>

namespace mrv {

// The device's summer-time rule: the shift and the begin and end of summer
// time, each a time of day and a date given either as month, week (5 = the
// last) and weekday code, or as the day of the year.
struct SummerTimeRule
{
    struct Change
    {
        QTime time{0, 0, 0};
        int month = 0;
        int week = 0;
        int weekday = 0;
        int dayOfYear = 0;
        bool operator==(const Change &) const = default;
    };
    int shiftMinutes = 0;
    // The form byte as read: 0x02 month, week and weekday; 0x00 day of the year.
    int form = 0x02;
    Change begin;
    Change end;
    bool operator==(const SummerTimeRule &) const = default;
};

inline constexpr int kRuleFormMonthWeekDay = 0x02;
inline constexpr int kRuleFormDayOfYear = 0x00;

// The 30 hex digits of a rule (either letter case); nullopt for a text of
// another length or with a character that is not hex. Both date forms are
// decoded from the date bytes, whatever the form byte says; the shift is a
// signed number of seconds, rounded to whole minutes (a half to the even one).
std::optional<SummerTimeRule> SummerTimeRuleOf(const QString &hex);
// The rule as the device takes it, in the form the day-of-year flag names.
QString SummerTimeRuleHex(const SummerTimeRule &rule, bool dayOfYear);
// The rule the device leaves the factory with.
QString FactorySummerTimeRule();

// The clock's time stamp (year, month, day, hour, minute, second) as 14 hex
// digits, and back; nullopt for a value of another length.
QString TimestampHex(const QDate &date, const QTime &time);
struct Timestamp
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool isZero() const { return year == 0 && month == 0 && day == 0 && hour == 0 && minute == 0 && second == 0; }
};
std::optional<Timestamp> TimestampOf(const QString &hex);

} // namespace mrv
