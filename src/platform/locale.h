#pragma once

#include <QString>

namespace platform {

// The user's notation for numbers and times of day. Both come from the
// system locale until something sets them; tests set them to try either
// notation.

// The decimal separator of number texts, for example "." or ",".
QString decimalSeparator();
void setDecimalSeparator(const QString &separator);

// The long time format in the notation of the Windows locale settings:
// h and hh (12-hour clock), H and HH (24-hour clock), m, mm, s, ss, and
// t or tt for the AM/PM mark. An empty text means the format is unknown.
QString timeFormat();
void setTimeFormat(const QString &format);

// Back to the values of the system locale.
void resetLocale();

// A Qt time format pattern rewritten in the notation of timeFormat():
// the AM/PM mark becomes "tt", the time zone and milliseconds are left out,
// and a 24-hour "h" becomes "H".
QString timeFormatFromQt(const QString &qtFormat);

} // namespace platform
