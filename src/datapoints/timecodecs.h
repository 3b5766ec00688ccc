#pragma once

#include <QString>

namespace mrv {

// A list of shaded time ranges ("06:00-12:30;14:00-24:00;", every range ended
// by ";", "24:00" for the end of the day) as the 24-digit quarter-hour mask of
// one month: bit q is quarter hour q, the earliest in the most significant
// bit, 0 inside a range and 1 outside. A quarter hour lies in a range when it
// starts at or after the start and its 14th minute ends by the end minute.
// "" when a range lacks its "-" or ";", or a time is not a time of day.
QString EncodeZb(const QString &ranges);

// The user's time format for time labels: without seconds, "tt" as "AMPM"
// and "t" as "P" ("h:mm:ss tt" gives "h:mm AMPM"); "" when it is unknown.
QString GetLocaleTimeFormat();

// Day codes of the summer-time rule: 0 to 6 have texts; 255 for a text that
// is none of them (exact comparison).
QString DayCodeToText(int code);
qint16 DayTextToCode(const QString &text);
// Week ordinals: 1 to 4 ("<text 165> 3") and 5 (last).
QString OrdinalCodeToText(int ordinal);

} // namespace mrv
