/*
 * DateTimeText splits a Qt display format into sections (runs of one format letter) and the
 * literals between them, keeps each section's text on its own and rebuilds the whole text from
 * them. show() refills every section from a value and forgets all typing; adopt() takes a text the
 * keys did not make and switches to free text when it no longer keeps the literals. The key
 * methods type(), moveBy(), erase() and step() change only the current section and share the
 * typing state m_typed, m_advanced, m_closedTyped and m_monthLetters, which enter() resets on
 * every section change. selection() turns m_shown, m_span and m_cursor into what the box
 * highlights.
 */
#include "datetimetext.h"

#include "datetimetextdigits.h"

#include <algorithm>
#include <utility>

namespace mrv {

using datetimetext::allDigits;
using datetimetext::digitsValue;
using datetimetext::highestOf;

namespace {

// Case matters: "M" is the month and "m" the minute. One or two "d" are the day number, while
// "ddd" and "dddd" are day names and take no keys. The caller always passes at least one letter,
// so front() has a character to read.
DateTimeText::Kind kindOf(const QString &letters)
{
    switch (letters.front().unicode()) {
    case 'd': return letters.size() <= 2 ? DateTimeText::Kind::Day : DateTimeText::Kind::Other;
    case 'M': return DateTimeText::Kind::Month;
    case 'y': return DateTimeText::Kind::Year;
    case 'H':
    case 'h': return DateTimeText::Kind::Hour;
    case 'm': return DateTimeText::Kind::Minute;
    case 's': return DateTimeText::Kind::Second;
    default: return DateTimeText::Kind::Other;
    }
}

// The section's part of a value.
int valueOf(DateTimeText::Kind kind, const QDateTime &value)
{
    // Other sections have no numeric part and give 0.
    switch (kind) {
    case DateTimeText::Kind::Day: return value.date().day();
    case DateTimeText::Kind::Month: return value.date().month();
    case DateTimeText::Kind::Year: return value.date().year();
    case DateTimeText::Kind::Hour: return value.time().hour();
    case DateTimeText::Kind::Minute: return value.time().minute();
    case DateTimeText::Kind::Second: return value.time().second();
    default: return 0;
    }
}

} // namespace

// The setFormat() call fills the sections from the initial value, so the text holds sections
// before any other call.
DateTimeText::DateTimeText()
    : m_earliest(100, 1, 1)
    , m_latest(9999, 12, 31)
    , m_value(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC)
{
    setFormat(QStringLiteral("HH:mm:ss"), QLocale());
}

void DateTimeText::setFormat(const QString &format, const QLocale &locale, const QList<QLocale> &monthLanguages)
{
    // A run of one letter makes one section: "dd.MM.yyyy" gives the sections dd, MM and yyyy and
    // the literals "", ".", "." and "".
    static const QString kSectionLetters = QStringLiteral("dMyhHmszaApPt");
    m_format = format;
    m_locale = locale;
    m_monthLanguages = monthLanguages;
    // The first literal starts empty, and each section appends the one after it, so m_literals
    // always holds one entry more than m_sections.
    m_literals = {QString()};
    m_sections.clear();
    for (qsizetype at = 0; at < format.size();) {
        const QChar c = format.at(at);
        if (c == QLatin1Char('\'')) {
            const qsizetype close = format.indexOf(QLatin1Char('\''), at + 1);
            // Two quotes in a row stand for one literal quote; an unclosed quote takes the rest of
            // the format as literal text.
            if (close == at + 1) {
                m_literals.back() += QLatin1Char('\'');
                at += 2;
                continue;
            }
            const qsizetype end = close < 0 ? format.size() : close;
            m_literals.back() += format.mid(at + 1, end - at - 1);
            at = end + 1;
        } else if (kSectionLetters.contains(c)) {
            qsizetype end = at + 1;
            while (end < format.size() && format.at(end) == c)
                ++end;
            const QString letters = format.mid(at, end - at);
            m_sections.append({kindOf(letters), letters, QString()});
            m_literals.append(QString());
            at = end;
        } else {
            m_literals.back() += c;
            ++at;
        }
    }
    // Reset before show(), which clamps it to the new sections.
    m_current = 0;
    show(m_value);
}

void DateTimeText::setRange(const QDate &earliest, const QDate &latest)
{
    m_earliest = earliest;
    m_latest = latest;
}

bool DateTimeText::hasDate() const
{
    return std::any_of(m_sections.begin(), m_sections.end(), [](const Section &section) {
        return section.kind == Kind::Day || section.kind == Kind::Month || section.kind == Kind::Year;
    });
}

// The clamp keeps m_current a valid index, and 0 when the format has no sections at all.
void DateTimeText::show(const QDateTime &value)
{
    m_value = value;
    for (int i = 0; i < m_sections.size(); ++i)
        m_sections[i].text = formatted(i, value);
    m_free = false;
    m_freeText.clear();
    m_typed.clear();
    m_advanced = false;
    m_monthLetters.clear();
    m_edited = false;
    m_shown = Shown::Section;
    m_current = std::clamp(m_current, 0, std::max(0, int(m_sections.size()) - 1));
}

// Each section is formatted alone with its own letters, so "MMM" gives the locale's short month
// name and "yy" the last two digits of the year.
QString DateTimeText::formatted(int index, const QDateTime &value) const
{
    return m_locale.toString(value, m_sections.at(index).letters);
}

QString DateTimeText::text() const
{
    // Free text is returned exactly as adopted, with no sections in it.
    if (m_free)
        return m_freeText;
    QString text = m_literals.front();
    for (int i = 0; i < m_sections.size(); ++i)
        text += m_sections.at(i).text + m_literals.at(i + 1);
    return text;
}

// For "05.03.2024" in "dd.MM.yyyy", section 2 starts at 0 + 2 + 1 + 2 + 1 = 6.
int DateTimeText::sectionStart(int index) const
{
    int start = int(m_literals.front().size());
    for (int i = 0; i < index; ++i)
        start += int(m_sections.at(i).text.size() + m_literals.at(i + 1).size());
    return start;
}

// The section a position lies in or right behind; the last one past the end.
int DateTimeText::sectionAt(int position) const
{
    // A position equal to a section's end counts as inside it: in "05.03.2024" position 2 gives
    // section 0 and position 3 gives section 1.
    for (int i = 0; i < m_sections.size(); ++i) {
        if (position <= sectionStart(i) + m_sections.at(i).text.size())
            return i;
    }
    return int(m_sections.size()) - 1;
}

DateTimeText::Selection DateTimeText::selection() const
{
    // Free text and a format without sections only have a plain cursor.
    if (m_free || m_sections.isEmpty())
        return {m_cursor, 0};
    switch (m_shown) {
    case Shown::Cursor: return {m_cursor, 0};
    case Shown::Span: return m_span;
    case Shown::Section: break;
    }
    const int start = sectionStart(m_current);
    const int length = int(m_sections.at(m_current).text.size());
    // While digits or letters are being typed, the cursor stands after the section instead of
    // selecting it, so the next key adds to what was typed.
    if (!m_typed.isEmpty())
        return {start + length, 0};
    return {start, length};
}

// Any placement drops what was typed, so the next key starts the section over.
void DateTimeText::place(int start, int length)
{
    m_typed.clear();
    m_advanced = false;
    m_monthLetters.clear();
    m_cursor = start;
    if (m_free || m_sections.isEmpty())
        return;
    m_shown = Shown::Section;
    if (length <= 0) {
        m_current = sectionAt(start);
        return;
    }
    const int end = start + length;
    int first = -1;
    int last = -1;
    for (int i = 0; i < m_sections.size(); ++i) {
        const int from = sectionStart(i);
        const int to = from + int(m_sections.at(i).text.size());
        // An empty section counts when its position lies within the selection, ends included;
        // otherwise the selection must overlap the section's text. Selecting only the "." at 2 of
        // "05.03.2024" touches no section and falls back to sectionAt(2), section 0.
        const bool touched = from == to ? start <= from && from <= end : start < to && end > from;
        if (touched) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        m_current = sectionAt(start);
        return;
    }
    m_current = first;
    // A selection over several sections is kept as a span; type() then starts over at the first of
    // them.
    if (first != last) {
        m_shown = Shown::Span;
        m_span = {start, length};
    }
}

void DateTimeText::placeCursor(int position)
{
    place(position, 0);
    // Shown as a cursor, so the box keeps the caret where the text box put it instead of selecting
    // the section.
    if (!m_free && !m_sections.isEmpty())
        m_shown = Shown::Cursor;
}

void DateTimeText::adopt(const QString &text)
{
    // An unchanged text keeps the typing state as it is.
    if (text == this->text())
        return;
    m_typed.clear();
    m_advanced = false;
    m_monthLetters.clear();
    m_edited = true;
    m_shown = Shown::Section;
    // The text keeps the sections apart by the format's literals, in order.
    QStringList pieces;
    qsizetype at = 0;
    // Each section ends at the next occurrence of the literal after it, and the last one must end
    // with the trailing literal. "05.03.2024" splits into "05", "03" and "2024"; "05032024" keeps
    // no separator and becomes free. Between two sections with no literal, end stays -1, so such a
    // text always becomes free.
    bool follows = text.startsWith(m_literals.front());
    at = m_literals.front().size();
    for (int i = 0; follows && i < m_sections.size(); ++i) {
        const QString &after = m_literals.at(i + 1);
        const bool last = i + 1 == m_sections.size();
        qsizetype end = -1;
        if (last)
            end = text.endsWith(after) && text.size() - after.size() >= at ? text.size() - after.size() : -1;
        else if (!after.isEmpty())
            end = text.indexOf(after, at);
        follows = end >= 0;
        if (follows) {
            pieces.append(text.mid(at, end - at));
            at = end + after.size();
        }
    }
    // In free mode the sections keep their previous texts, unused until typing starts over.
    m_free = !follows;
    if (m_free) {
        m_freeText = text;
        return;
    }
    for (int i = 0; i < m_sections.size(); ++i)
        m_sections[i].text = pieces.at(i);
}

void DateTimeText::enter(int index)
{
    m_typed.clear();
    m_advanced = false;
    m_monthLetters.clear();
    m_current = index;
    m_shown = Shown::Section;
}

// The typed text of the section closed is saved so that Backspace right after the move can take it
// back.
void DateTimeText::advance()
{
    QString typed = m_typed;
    enter(m_current + 1);
    m_advanced = true;
    m_closedTyped = std::move(typed);
}

QString DateTimeText::padded(int index, int number) const
{
    // One-letter formats show the bare number, the others two zero-padded digits: 7 gives "07".
    if (m_sections.at(index).letters.size() == 1)
        return QString::number(number);
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

void DateTimeText::showMonth(int month)
{
    Section &section = m_sections[m_current];
    // Only the month is formatted, so any valid year and day serve here.
    section.text = m_locale.toString(QDate(2000, month, 1), section.letters);
}

// The month section shows what was typed into it: the month its number
// gives or the first whose name its letters begin, or else the characters
// as typed ("0" waiting for a second digit, letters that begin no name).
// Returns the months the letters typed may still become.
QList<int> DateTimeText::showTypedMonth()
{
    QList<int> months;
    if (!allDigits(m_typed))
        months = m_typed.isEmpty() ? QList<int>() : monthsStartingWith(m_typed);
    else if (const std::optional<int> month = monthIn(m_typed))
        months = {*month};
    if (months.isEmpty())
        m_sections[m_current].text = m_typed;
    else
        showMonth(months.front());
    return months;
}

// A digit goes into the day, year or time section typed into. While a
// further digit could still belong to the section, it shows what was typed
// ("1" in the hours); then it is complete, padded as the format has it,
// and typing moves on to the next section.
bool DateTimeText::typeDigit(QChar digit)
{
    // A year of three or more letters takes four digits, every other section two; a digit beyond
    // that width starts the section over with itself.
    Section &section = m_sections[m_current];
    const bool year = section.kind == Kind::Year;
    const int width = year && section.letters.size() > 2 ? 4 : 2;
    QString typed = m_typed + digit;
    if (typed.size() > width)
        typed = digit;
    const int number = digitsValue(typed);
    // Hours "1" wait, as 10 is within 23; then "3" completes "13". Hours "3" complete at once, as
    // 30 exceeds 23, showing "03" and moving on. A year waits until its width is reached and
    // always shows the digits as typed.
    const bool more = typed.size() < width && (year || number * 10 <= highestOf(section.kind));
    m_typed = typed;
    section.text = more || year ? typed : padded(m_current, number);
    if (!more) {
        // In the last section typing cannot move on; m_typed is set to the full width, so the next
        // digit starts the section over.
        if (m_current + 1 < m_sections.size())
            advance();
        else
            m_typed = section.text.rightJustified(width, QLatin1Char('0'));
    }
    return true;
}

// The month takes its number and its name in any of the languages set,
// whether the format shows it as a number or by name. While the letters
// typed begin a name, the box shows that month; once they begin none, the
// letters as typed.
bool DateTimeText::typeMonth(QChar character)
{
    // A single digit 2 to 9 completes the month; "0" and "1" wait for a second digit. Letters
    // complete it once exactly one month name begins with them: in English "J" leaves Jan, Jun and
    // Jul, "Ja" only January.
    bool complete = false;
    if (character.isDigit()) {
        // Two digits that make no month ("13", "00") stay as typed, to be
        // refused when the entry is committed.
        QString typed = !m_typed.isEmpty() && m_typed.front().isDigit() ? m_typed + character : QString(character);
        if (typed.size() > 2)
            typed = character;
        m_typed = typed;
        showTypedMonth();
        complete = typed.size() == 2 || digitsValue(typed) > 1;
    } else if (character.isLetter()) {
        m_typed = !m_typed.isEmpty() && m_typed.front().isLetter() ? m_typed + character : QString(character);
        complete = showTypedMonth().size() == 1;
        if (complete)
            m_monthLetters = m_typed;
    } else {
        return false;
    }
    if (complete && m_current + 1 < m_sections.size()) {
        // advance() clears m_monthLetters through enter(), so the letters are saved and put back
        // for type() to swallow the rest of the name.
        const QString letters = m_monthLetters;
        advance();
        m_monthLetters = letters;
    } else {
        m_monthLetters.clear();
    }
    return true;
}

// Typing into a text without the format's separators starts the sections
// over, empty, from the first; a character the first section does not take
// leaves the text as it is.
bool DateTimeText::typeOverFree(QChar character)
{
    if (!character.isLetterOrNumber())
        return false;
    // The restart is tried on a copy, so a character the first section refuses leaves the free
    // text and all state untouched.
    DateTimeText fresh = *this;
    fresh.m_free = false;
    fresh.m_freeText.clear();
    for (Section &section : fresh.m_sections)
        section.text.clear();
    fresh.enter(0);
    if (!fresh.type(character))
        return false;
    *this = std::move(fresh);
    m_edited = true;
    return true;
}

bool DateTimeText::type(QChar character)
{
    if (m_sections.isEmpty())
        return false;
    if (m_free)
        return typeOverFree(character);
    // With several sections selected, typing starts over at the first of them, which place() made
    // current.
    if (m_shown == Shown::Span)
        m_typed.clear();
    m_shown = Shown::Section;
    const QString before = text();
    if (!character.isLetterOrNumber()) {
        // A separator closes the section typed; right after typing moved on
        // by itself, that section is closed already.
        if (std::exchange(m_advanced, false)) {
            m_monthLetters.clear();
            return false;
        }
        // Otherwise the separator closes the section and moves on, except in the last section,
        // where it stays.
        complete();
        if (m_current + 1 < m_sections.size())
            enter(m_current + 1);
        m_edited = m_edited || text() != before;
        return true;
    }
    // The rest of a month name known before it was typed out.
    if (m_advanced && character.isLetter() && !m_monthLetters.isEmpty()
        && monthsStartingWith(m_monthLetters + character).size() == 1) {
        m_monthLetters += character;
        return false;
    }
    m_advanced = false;
    m_monthLetters.clear();
    bool typed = false;
    switch (m_sections.at(m_current).kind) {
    case Kind::Month: typed = typeMonth(character); break;
    // Day names and other named sections take no keys.
    case Kind::Other: break;
    default: typed = character.isDigit() && typeDigit(character); break;
    }
    // A key that was taken counts as an edit even when the text it shows is unchanged.
    m_edited = m_edited || text() != before || typed;
    return typed;
}

// Pads what was typed into the section as the format has it; a year, a
// month name and what is no number stay as typed.
void DateTimeText::complete()
{
    m_advanced = false;
    if (m_typed.isEmpty())
        return;
    Section &section = m_sections[m_current];
    const QString typed = std::exchange(m_typed, QString());
    // Minutes "5" become "05"; a year such as "24" and letters that begin no month name stay as
    // typed.
    if (!allDigits(typed) || section.kind == Kind::Year || section.kind == Kind::Other)
        return;
    const int number = digitsValue(typed);
    if (section.kind == Kind::Month) {
        // A month number from 1 to 12 is shown by its name or number already; one outside that
        // range keeps the digits so the commit refuses them.
        if (number < 1 || number > 12)
            section.text = typed;
        return;
    }
    section.text = padded(m_current, number);
}

void DateTimeText::finishSection()
{
    if (m_free || m_sections.isEmpty())
        return;
    complete();
    m_monthLetters.clear();
    // Leaving a span keeps its first section as the current one.
    if (m_shown == Shown::Span)
        m_shown = Shown::Section;
}

bool DateTimeText::moveBy(int step)
{
    if (m_free || m_sections.isEmpty())
        return false;
    if (m_shown != Shown::Section)
        m_shown = Shown::Section;
    // Right or Tab right after typing moved on by itself only clears that state and stays; true
    // keeps Tab from leaving the field.
    if (step > 0 && m_advanced) {
        m_advanced = false;
        m_monthLetters.clear();
        return true;
    }
    complete();
    m_monthLetters.clear();
    const int next = m_current + step;
    // Past either end the section is still completed, and false lets Tab and Shift+Tab leave the
    // field.
    if (next < 0 || next >= m_sections.size())
        return false;
    enter(next);
    return true;
}

void DateTimeText::toFirst()
{
    finishSection();
    if (m_sections.isEmpty())
        return;
    enter(0);
    m_shown = Shown::Cursor;
    m_cursor = 0;
}

void DateTimeText::toLast()
{
    finishSection();
    if (m_sections.isEmpty())
        return;
    enter(int(m_sections.size()) - 1);
    m_shown = Shown::Cursor;
    m_cursor = int(text().size());
}

bool DateTimeText::erase(bool forward)
{
    if (m_free || m_sections.isEmpty())
        return false;
    // Right after typing closed a section by itself, Backspace takes back
    // the last character typed there.
    if (!forward && m_advanced && m_current > 0) {
        const QString typed = m_monthLetters.isEmpty() ? m_closedTyped : m_monthLetters;
        enter(m_current - 1);
        m_typed = typed;
    }
    m_advanced = false;
    m_monthLetters.clear();
    m_edited = true;
    if (m_shown == Shown::Span) {
        // The sections the selection touches, found before any is emptied.
        const int end = m_span.start + m_span.length;
        // The sections the span covers are those starting before its end, counted from the first
        // one it touches.
        int last = m_current;
        while (last + 1 < m_sections.size() && sectionStart(last + 1) < end)
            ++last;
        for (int i = m_current; i <= last; ++i)
            m_sections[i].text.clear();
        m_shown = Shown::Section;
        m_typed.clear();
        return true;
    }
    m_shown = Shown::Section;
    Section &section = m_sections[m_current];
    // Delete, or Backspace with nothing typed, empties the whole section.
    if (forward || m_typed.isEmpty()) {
        section.text.clear();
        m_typed.clear();
        return true;
    }
    m_typed.chop(1);
    if (section.kind == Kind::Month)
        showTypedMonth();
    else
        section.text = m_typed;
    return true;
}

bool DateTimeText::step(int steps)
{
    if (m_free || m_sections.isEmpty())
        return false;
    finishSection();
    m_advanced = false;
    m_shown = Shown::Section;
    Section &section = m_sections[m_current];
    // Ranges: day 1 to the last day of the month shown, month 1 to 12, year that of the range's
    // bounds, hours 0 to 23, minutes and seconds 0 to 59. Steps clamp and never wrap: minutes 58
    // stepped by 5 give 59.
    int low = 0;
    int high = highestOf(section.kind);
    switch (section.kind) {
    case Kind::Day:
        low = 1;
        high = lastDayShown();
        break;
    case Kind::Month: low = 1; break;
    case Kind::Year:
        low = m_earliest.year();
        high = m_latest.year();
        break;
    case Kind::Other: return false;
    default: break;
    }
    const std::optional<int> shown = numberIn(m_current);
    // The number the section shows is stepped when it reads as one, else the value's part.
    const int from = shown ? *shown : valueOf(section.kind, m_value);
    const int to = std::clamp(from + steps, low, high);
    const QString before = section.text;
    if (section.kind == Kind::Month)
        showMonth(to);
    else if (section.kind == Kind::Year)
        section.text = section.letters.size() > 2 ? QString::number(to) : padded(m_current, to % 100);
    else
        section.text = padded(m_current, to);
    m_edited = m_edited || section.text != before;
    // False at a bound, where the step changes nothing.
    return section.text != before;
}

std::optional<int> DateTimeText::numberIn(int index) const
{
    const Section &section = m_sections.at(index);
    switch (section.kind) {
    case Kind::Month: return monthIn(section.text);
    case Kind::Year: return yearFrom(section.text);
    case Kind::Other: return std::nullopt;
    default: break;
    }
    // Days and time sections read only one or two digits, so "123" and letters read as no number.
    if (!allDigits(section.text) || section.text.size() > 2)
        return std::nullopt;
    return digitsValue(section.text);
}

// The days of the month and year the text shows, 31 while either is
// unknown.
int DateTimeText::lastDayShown() const
{
    // Month and year come from the sections where they read as numbers, else from the value:
    // "31.02.2023" gives 28. A month or year that makes no valid date gives 31.
    int month = m_value.date().month();
    int year = m_value.date().year();
    for (int i = 0; i < m_sections.size(); ++i) {
        const std::optional<int> number = numberIn(i);
        if (!number)
            continue;
        if (m_sections.at(i).kind == Kind::Month)
            month = *number;
        else if (m_sections.at(i).kind == Kind::Year)
            year = *number;
    }
    const QDate first(year, month, 1);
    return first.isValid() ? first.daysInMonth() : 31;
}

} // namespace mrv
