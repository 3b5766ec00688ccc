#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace mrv {

// The text of a date and time picker while the user types into it, and the
// value that text reads as once the entry is committed.
//
// The text is the user's: keys change one section at a time ("dd", "MMM",
// "yyyy", "HH" ...), and nothing else changes it but the completion of a
// section those keys closed ("9" in the hours shows "09", "M" in a month
// shown by name shows "Mar"). Which month names the field takes, and the
// range of its dates, are set with the format.
//
// The section typed into moves on by itself once no further digit could
// belong to it; a separator, Right or Tab pressed right after such a move
// stays in the section reached. Two digits that make no value of their
// section ("13" in the month, "25" in the hours) stay as typed, to be
// refused when the entry is committed. A section typed short ("5" in the
// minutes) is padded once it is left. A key typed while several sections
// are selected starts over at the first of them.
//
// read() reads the whole text: every section must hold a value of its kind,
// a year two digits long stands for the year of those last digits in the
// hundred years from the first year of the range, a day the month lacks is
// the month's last day, and the date must lie in the range.
class DateTimeText
{
public:
    enum class Kind { Day, Month, Year, Hour, Minute, Second, Other };

    // What the box shows of the text: a whole section selected, a cursor,
    // or a selection over several sections.
    struct Selection
    {
        int start = 0;
        int length = 0;
    };

    DateTimeText();

    // The display format in Qt's letters; month names are read in the
    // locale's language and in the others given.
    void setFormat(const QString &format, const QLocale &locale, const QList<QLocale> &monthLanguages = {});
    QString format() const { return m_format; }
    void setRange(const QDate &earliest, const QDate &latest);
    QDate earliest() const { return m_earliest; }
    QDate latest() const { return m_latest; }
    bool hasDate() const;

    // Shows the value, typing forgotten.
    void show(const QDateTime &value);
    QDateTime value() const { return m_value; }

    QString text() const;
    Selection selection() const;

    // The user put the cursor (length 0) or a selection into the text: the
    // next key types into the section there, or, over several sections,
    // starts at the first of them.
    void place(int start, int length);
    // The cursor put between two characters by the text box (Ctrl+Right):
    // the next key types into the section it stands in or right behind.
    void placeCursor(int position);
    // A text the keys did not make (pasted, dropped): sections follow it as
    // long as it keeps the format's separators.
    void adopt(const QString &text);
    // The text no longer has the format's separators; a letter or a digit
    // typed then starts the sections over from the first, other keys edit
    // it as plain text.
    bool isFree() const { return m_free; }

    // A character typed; false when it changes nothing.
    bool type(QChar character);
    // Left (-1) or Right (+1) by a section; false past either end, where
    // Tab and Shift+Tab leave the field.
    bool moveBy(int step);
    void toFirst();
    void toLast();
    // Backspace and Delete: the last character typed (also right after it
    // closed its section), or the sections selected.
    bool erase(bool forward);
    // Up and Down: the section's value, within its range, as a whole.
    bool step(int steps);
    // Closes the section being typed, as leaving it does.
    void finishSection();
    // Chooses the first section that makes the text no date or time of the
    // range, for the user to correct: one that holds no value of its kind,
    // or, when each does, the year of a date out of the range.
    void chooseFirstWrongSection();
    // Whether a key, since the last show(), changed the text.
    bool edited() const { return m_edited; }

    // The value of the whole text, or none when it is no date or time of
    // the range.
    std::optional<QDateTime> read() const;

    // The month names typed letters begin, in month order.
    QList<int> monthsStartingWith(const QString &typed) const;

private:
    struct Section
    {
        Kind kind;
        QString letters;
        QString text;
    };
    enum class Shown { Section, Cursor, Span };

    int sectionStart(int index) const;
    int firstWrongSection() const;
    int sectionAt(int position) const;
    bool typeOverFree(QChar character);
    bool typeDigit(QChar digit);
    bool typeMonth(QChar character);
    void showMonth(int month);
    QList<int> showTypedMonth();
    void complete();
    void advance();
    void enter(int index);
    QString formatted(int index, const QDateTime &value) const;
    QString padded(int index, int number) const;
    std::optional<int> numberIn(int index) const;
    QStringList monthNames(int month) const;
    std::optional<int> monthIn(const QString &text) const;
    int lastDayShown() const;
    std::optional<int> yearFrom(const QString &digits) const;

    QString m_format;
    QLocale m_locale;
    QList<QLocale> m_monthLanguages;
    QDate m_earliest;
    QDate m_latest;
    QDateTime m_value;
    QList<QString> m_literals; // before each section, and the one after the last
    QList<Section> m_sections;

    int m_current = 0;
    // What has been typed into the current section since it was entered.
    QString m_typed;
    // The current section was reached by typing past the end of the one
    // before, and nothing has been typed into it yet.
    bool m_advanced = false;
    // What was typed into the section before, when typing closed it.
    QString m_closedTyped;
    // The letters of the month name that closed the month before the move.
    QString m_monthLetters;
    Shown m_shown = Shown::Section;
    Selection m_span;
    int m_cursor = 0;
    bool m_free = false;
    QString m_freeText;
    bool m_edited = false;
};

} // namespace mrv
