#pragma once

#include "datetimefieldfixture.h"

#include "pages/pagewindow.h"
#include "texts/textservice.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

// What a user expects the date and time fields to show and send, and the
// ways a user types into them and writes.
namespace datetimetest {

constexpr int kTextSent = 933;
constexpr int kTextRefusedEntry = 1375;

const QLocale kGerman(QLocale::German, QLocale::Germany);

const Picker kPickers[] = {Picker::ClockDate,    Picker::ClockTime,  Picker::SummerBegin, Picker::SummerEnd,
                           Picker::TimeOfDay,    Picker::TimeOfDayEnd, Picker::TimeValue3};

inline const char *pickerName(Picker picker)
{
    switch (picker) {
    case Picker::ClockDate: return "clock date";
    case Picker::ClockTime: return "clock time";
    case Picker::SummerBegin: return "summer-time begin";
    case Picker::SummerEnd: return "summer-time end";
    case Picker::TimeOfDay: return "input state begin";
    case Picker::TimeOfDayEnd: return "input state end";
    case Picker::TimeOfDayThird: return "input state third time of the time of day";
    case Picker::TimeValue3: return "input state third time";
    }
    return "";
}

const char *const kEnglishMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

inline QStringList tokensOf(const QString &text)
{
    QStringList tokens;
    QString token;
    for (const QChar c : text + QLatin1Char(' ')) {
        if (c.isLetterOrNumber() && (token.isEmpty() || token.back().isDigit() == c.isDigit())) {
            token += c;
            continue;
        }
        if (!token.isEmpty())
            tokens.append(std::exchange(token, QString()));
        if (c.isLetterOrNumber())
            token += c;
    }
    return tokens;
}

inline bool digits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// What a user expects of a date's sections: a month by number or by a name
// of the languages the field takes, a year of four digits or two (97 to 99
// the 1900s), a day the month lacks as its last; none outside 1997 to 2099.
inline std::optional<QDate> expectedDate(const QStringList &sections, bool germanNames)
{
    if (sections.size() != 3 || !digits(sections[0]) || !digits(sections[2]))
        return std::nullopt;
    int month = 0;
    if (digits(sections[1]))
        month = sections[1].toInt();
    for (int m = 1; m <= 12; ++m) {
        if (sections[1] == QLatin1String(kEnglishMonths[m - 1]))
            month = m;
    }
    if (sections[1] == QLatin1String("Mai") && germanNames)
        month = 5;
    int year = sections[2].toInt();
    if (sections[2].size() == 2)
        year += year >= 97 ? 1900 : 2000;
    else if (sections[2].size() != 4)
        return std::nullopt;
    const int day = sections[0].toInt();
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1997 || year > 2099)
        return std::nullopt;
    return QDate(year, month, std::min(day, QDate(year, month, 1).daysInMonth()));
}

inline std::optional<QTime> expectedTime(const QStringList &sections)
{
    if (sections.size() != 3 || !std::all_of(sections.begin(), sections.end(), digits))
        return std::nullopt;
    const QTime time(sections[0].toInt(), sections[1].toInt(), sections[2].toInt());
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

inline QString hex2(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

inline QString clockBytes(const QDate &date, const QTime &time)
{
    return QStringLiteral("%1").arg(date.year(), 4, 16, QLatin1Char('0')).toUpper() + hex2(date.month())
           + hex2(date.day()) + hex2(time.hour()) + hex2(time.minute()) + hex2(time.second());
}

inline QDate dateOfClock(const QString &bytes)
{
    return QDate(bytes.left(4).toInt(nullptr, 16), bytes.mid(4, 2).toInt(nullptr, 16), bytes.mid(6, 2).toInt(nullptr, 16));
}

inline QTime timeOfClock(const QString &bytes)
{
    return QTime(bytes.mid(8, 2).toInt(nullptr, 16), bytes.mid(10, 2).toInt(nullptr, 16),
                 bytes.mid(12, 2).toInt(nullptr, 16));
}

// The user's short date with the century, as the clock shows it.
inline QString dateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

class DateTimeEntry : public DateTimeFieldWindow
{
protected:
    QLineEdit *textOf(mrv::DateTimeField *field) const { return field->findChild<QLineEdit *>(); }

    void clickSection(mrv::DateTimeField *field, int section) { clickInto(field, section); }
    // A click into the section, or into the middle of a text that has lost
    // its sections (a cut, a paste).
    void clickAnywhere(mrv::DateTimeField *field, int section)
    {
        if (sectionPoint(field, section)) {
            clickInto(field, section);
            return;
        }
        ASSERT_TRUE(reachable(textOf(field)));
        testsupport::queueClick(textOf(field));
        testsupport::deliverQueuedInput();
    }
    void doubleClickSection(mrv::DateTimeField *field, int section)
    {
        const std::optional<QPoint> point = sectionPoint(field, section);
        ASSERT_TRUE(point);
        ASSERT_TRUE(reachable(textOf(field)));
        QTest::mouseDClick(textOf(field), Qt::LeftButton, {}, *point);
    }
    static void keyWithModifier(Qt::Key key, Qt::KeyboardModifier modifier)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifier);
    }

    QString separator(Picker picker) const
    {
        if (picker != Picker::ClockDate)
            return QStringLiteral(":");
        return QLocale().language() == QLocale::German ? QStringLiteral(".") : QStringLiteral(" ");
    }

    // The status bar shows a refusal of the entry.
    bool statusRefuses() const
    {
        return statusText().endsWith(mrv::GetText(kTextRefusedEntry).mid(2));
    }
};

// The text a field shows of what the device holds.
inline QString shownOf(Picker picker, const QString &bytes)
{
    switch (picker) {
    case Picker::ClockDate: return QLocale().toString(dateOfClock(bytes), dateFormat());
    case Picker::ClockTime: return timeOfClock(bytes).toString(QStringLiteral("HH:mm:ss"));
    case Picker::SummerBegin:
    case Picker::SummerEnd:
        return QTime(bytes.mid(0, 2).toInt(nullptr, 16), bytes.mid(2, 2).toInt(nullptr, 16),
                     bytes.mid(4, 2).toInt(nullptr, 16))
            .toString(QStringLiteral("HH:mm:ss"));
    default: {
        const quint32 bits = bytes.toUInt(nullptr, 16);
        float seconds = 0;
        std::memcpy(&seconds, &bits, sizeof seconds);
        return QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("HH:mm:ss"));
    }
    }
}

// Whether two texts hold the same sections, a number padded or not.
inline bool sameSections(const QString &one, const QString &other)
{
    const QStringList first = tokensOf(one);
    const QStringList second = tokensOf(other);
    if (first.size() != second.size() || one.count(QLatin1Char(':')) != other.count(QLatin1Char(':')))
        return false;
    for (qsizetype i = 0; i < first.size(); ++i) {
        if (first[i] != second[i] && !(digits(first[i]) && digits(second[i]) && first[i].toInt() == second[i].toInt()))
            return false;
    }
    return true;
}

// The text a field shows once it has read what the user sees, or nothing
// when that is no date or time the field takes.
inline std::optional<QString> readingOf(Picker picker, const QString &seen, bool germanNames)
{
    const QStringList sections = tokensOf(seen);
    if (picker == Picker::ClockDate) {
        const std::optional<QDate> date = expectedDate(sections, germanNames);
        return date ? std::optional<QString>(QLocale().toString(*date, dateFormat())) : std::nullopt;
    }
    const std::optional<QTime> time = expectedTime(sections);
    return time ? std::optional<QString>(time->toString(QStringLiteral("HH:mm:ss"))) : std::nullopt;
}

} // namespace datetimetest
