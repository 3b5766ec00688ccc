/*
 * Turns the edited text of a date-time field back into a value, and finds the first section whose
 * text cannot be read. tokensOf splits the text into runs of letters or of digits, one per entry
 * of m_sections. read() then checks each token by its section's kind: month tokens through
 * monthIn, year tokens through yearFrom, and the rest as one or two digits no higher than
 * highestOf gives. It starts from m_value, so parts the format has no section for keep their
 * current value. firstWrongSection runs the same checks on each section's own text, and
 * chooseFirstWrongSection moves the cursor to that section.
 */
#include "datetimetext.h"

#include "datetimetextdigits.h"

#include <algorithm>
#include <utility>

// Reading the text whole, and the month names it takes.
namespace mrv {

using datetimetext::allDigits;
using datetimetext::digitsValue;
using datetimetext::highestOf;

namespace {

// The runs of letters and of digits in a text: what its sections hold,
// whatever stands between them.
QStringList tokensOf(const QString &text)
{
    QStringList tokens;
    QString token;
    for (const QChar c : text) {
        // A character joins the current token only if it is a letter or digit of the same class as
        // the token's last character, digit or not; "12Mar" gives "12" and "Mar".
        const bool belongs = c.isLetterOrNumber() && (token.isEmpty() || token.back().isDigit() == c.isDigit());
        // Any separator or change of class ends the token, and separators are dropped, so "05.03"
        // and "05 / 03" both give two tokens.
        if (!belongs && !token.isEmpty())
            tokens.append(std::exchange(token, QString()));
        if (c.isLetterOrNumber())
            token += c;
    }
    if (!token.isEmpty())
        tokens.append(token);
    return tokens;
}

QString withoutDots(QString name)
{
    // The name comes by value, so removing dots leaves the caller's string as it was.
    return name.remove(QLatin1Char('.'));
}

} // namespace

// Every name of the month in the field's languages: short and long, as a
// date gives it and standing alone.
QStringList DateTimeText::monthNames(int month) const
{
    QStringList names;
    // The field's own locale is searched first, then each of m_monthLanguages; a name repeated
    // across languages does no harm to the matching.
    QList<QLocale> languages = {m_locale};
    languages.append(m_monthLanguages);
    for (const QLocale &language : languages) {
        for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat})
            names << language.monthName(month, format) << language.standaloneMonthName(month, format);
    }
    return names;
}

std::optional<int> DateTimeText::monthIn(const QString &text) const
{
    // Digit text is a month number: more than two digits gives 0 and is refused, so "3" and "03"
    // give 3 but "003" gives none.
    if (allDigits(text)) {
        const int number = text.size() <= 2 ? digitsValue(text) : 0;
        if (number >= 1 && number <= 12)
            return number;
        return std::nullopt;
    }
    // Letters must match a whole name, with dots removed and case ignored: with English among the
    // languages, "jan." and "JAN" both give 1, but "ja" gives none.
    const QString typed = withoutDots(text);
    // Text made only of dots is refused here rather than compared with the names.
    if (typed.isEmpty())
        return std::nullopt;
    for (int month = 1; month <= 12; ++month) {
        for (const QString &name : monthNames(month)) {
            if (withoutDots(name).compare(typed, Qt::CaseInsensitive) == 0)
                return month;
        }
    }
    return std::nullopt;
}

// Case is ignored but dots are kept. An empty text gives all twelve months, since every month has
// at least the four names of m_locale and any name starts with an empty text.
QList<int> DateTimeText::monthsStartingWith(const QString &typed) const
{
    QList<int> months;
    for (int month = 1; month <= 12; ++month) {
        const QStringList names = monthNames(month);
        if (std::any_of(names.begin(), names.end(),
                        [&typed](const QString &name) { return name.startsWith(typed, Qt::CaseInsensitive); }))
            months.append(month);
    }
    return months;
}

// Four digits are the year; two stand for the year of those last digits
// in the hundred years from the first year of the range.
std::optional<int> DateTimeText::yearFrom(const QString &digits) const
{
    if (!allDigits(digits))
        return std::nullopt;
    if (digits.size() == 4)
        return digitsValue(digits);
    if (digits.size() != 2)
        return std::nullopt;
    const int first = m_earliest.year();
    // The century is taken from the first year of the range. With m_earliest in 1970, "85" gives
    // 1900 + 85 = 1985, and "05" gives 1905, which is below 1970 and so becomes 2005; two digits
    // thus cover 1970 to 2069.
    int year = first - first % 100 + digitsValue(digits);
    if (year < first)
        year += 100;
    return year;
}

std::optional<QDateTime> DateTimeText::read() const
{
    const QStringList tokens = tokensOf(text());
    // Each section must get exactly one token, so a missing or extra run of letters or digits
    // makes the whole text unreadable.
    if (tokens.size() != m_sections.size())
        return std::nullopt;
    QDate date = m_value.date();
    int year = date.year();
    int month = date.month();
    int day = date.day();
    QTime time = m_value.time();
    int hour = time.hour();
    int minute = time.minute();
    int second = time.second();
    for (int i = 0; i < m_sections.size(); ++i) {
        const QString &token = tokens.at(i);
        const Kind kind = m_sections.at(i).kind;
        // An Other section still uses up its token, which is taken as it stands.
        if (kind == Kind::Other)
            continue;
        if (kind == Kind::Month) {
            const std::optional<int> number = monthIn(token);
            if (!number)
                return std::nullopt;
            month = *number;
            continue;
        }
        if (kind == Kind::Year) {
            const std::optional<int> number = yearFrom(token);
            if (!number)
                return std::nullopt;
            year = *number;
            continue;
        }
        // Day, hour, minute and second take one or two digits, each no higher than highestOf gives
        // for its kind; a day below 1 is caught after the loop.
        if (!allDigits(token) || token.size() > 2)
            return std::nullopt;
        const int number = digitsValue(token);
        if (number > highestOf(kind))
            return std::nullopt;
        switch (kind) {
        case Kind::Day: day = number; break;
        case Kind::Hour: hour = number; break;
        case Kind::Minute: minute = number; break;
        case Kind::Second: second = number; break;
        default: break;
        }
    }
    if (hasDate()) {
        if (day < 1)
            return std::nullopt;
        // The first of the month checks year and month before the day is used. A day past the
        // month's end is cut to the last day, so 31 in April gives 30, and 29 February 2023 gives
        // the 28th.
        const QDate first(year, month, 1);
        if (!first.isValid())
            return std::nullopt;
        date = QDate(year, month, std::min(day, first.daysInMonth()));
        // A date outside m_earliest to m_latest is refused, not clamped.
        if (date < m_earliest || date > m_latest)
            return std::nullopt;
    }
    time = QTime(hour, minute, second);
    if (!time.isValid())
        return std::nullopt;
    // The value is always built in UTC, also for a field without date sections.
    return QDateTime(date, time, Qt::UTC);
}

int DateTimeText::firstWrongSection() const
{
    // year remembers the year section, so that when nothing is wrong the cursor goes there; with
    // no year section the result is 0.
    int year = -1;
    for (int i = 0; i < m_sections.size(); ++i) {
        const Section &section = m_sections.at(i);
        switch (section.kind) {
        case Kind::Other: continue;
        case Kind::Month:
            if (!monthIn(section.text))
                return i;
            continue;
        case Kind::Year:
            if (!yearFrom(section.text))
                return i;
            year = i;
            continue;
        default: break;
        }
        // These are the same checks read() makes, including the test for a day below 1, but they
        // work on each section's own text and leave out the calendar: 31 in a February is not
        // reported here.
        if (!allDigits(section.text) || section.text.size() > 2)
            return i;
        const int number = digitsValue(section.text);
        if (number > highestOf(section.kind) || (section.kind == Kind::Day && number < 1))
            return i;
    }
    return std::max(year, 0);
}

void DateTimeText::chooseFirstWrongSection()
{
    finishSection();
    // In free mode, or with no sections, the cursor goes to 0 instead of to a section.
    if (m_free || m_sections.isEmpty()) {
        place(0, 0);
        return;
    }
    place(sectionStart(firstWrongSection()), 0);
}

} // namespace mrv
