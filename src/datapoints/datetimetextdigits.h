#pragma once

#include "datetimetext.h"

#include <QString>

#include <algorithm>

// What the date and time text's typing and its reading share.
namespace mrv::datetimetext {

// The highest value a section holds; a first digit that, times ten, stays
// within it may be followed by a second.
inline int highestOf(DateTimeText::Kind kind)
{
    switch (kind) {
    case DateTimeText::Kind::Day: return 31;
    case DateTimeText::Kind::Month: return 12;
    case DateTimeText::Kind::Hour: return 23;
    case DateTimeText::Kind::Minute:
    case DateTimeText::Kind::Second: return 59;
    default: return 9999;
    }
}

inline bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

inline int digitsValue(const QString &text)
{
    int value = 0;
    for (const QChar c : text)
        value = value * 10 + c.digitValue();
    return value;
}

} // namespace mrv::datetimetext
