#include "datetimefieldfixture.h"

#include "pages/pagewindow.h"
#include "pairwise.h"
#include "texts/textservice.h"

#include <QRandomGenerator>
#include <QScopeGuard>

#include <array>
#include <cstring>
#include <optional>

namespace {

using namespace datetimetest;

constexpr int kTextSent = 933;
constexpr int kTextRefusedEntry = 1375;

const QLocale kGerman(QLocale::German, QLocale::Germany);

const Picker kPickers[] = {Picker::ClockDate,    Picker::ClockTime,  Picker::SummerBegin, Picker::SummerEnd,
                           Picker::TimeOfDay,    Picker::TimeOfDayEnd, Picker::TimeValue3};

const char *pickerName(Picker picker)
{
    switch (picker) {
    case Picker::ClockDate: return "clock date";
    case Picker::ClockTime: return "clock time";
    case Picker::SummerBegin: return "summer-time begin";
    case Picker::SummerEnd: return "summer-time end";
    case Picker::TimeOfDay: return "input state begin";
    case Picker::TimeOfDayEnd: return "input state end";
    case Picker::TimeValue3: return "input state third time";
    }
    return "";
}

// How the user gets into the field before typing a value.
enum class Way { ClickFirst, ClickMiddle, ClickLast, DoubleClick, TabIn, SelectAll, ShiftHomeFromEnd, AfterMissingDay };
constexpr int kWays = 8;

const char *wayName(Way way)
{
    switch (way) {
    case Way::ClickFirst: return "click into the first section";
    case Way::ClickMiddle: return "click into the middle section";
    case Way::ClickLast: return "click into the last section";
    case Way::DoubleClick: return "double-click on the middle section";
    case Way::TabIn: return "Tab from the control before";
    case Way::SelectAll: return "Ctrl+A";
    case Way::ShiftHomeFromEnd: return "End, Shift+Home";
    case Way::AfterMissingDay: return "a click right after a day the month lacks";
    }
    return "";
}

// The section the value is typed from: the sections before it keep what
// they showed.
int firstTyped(Way way, Picker picker)
{
    switch (way) {
    case Way::ClickMiddle:
    case Way::DoubleClick: return 1;
    case Way::ClickLast: return 2;
    case Way::AfterMissingDay: return picker == Picker::ClockDate ? 1 : 0;
    default: return 0;
    }
}

// How the entry is committed and sent.
enum class Commit { Return, Tab, Button, AccessKey };
constexpr int kCommits = 4;

const char *commitName(Commit commit)
{
    switch (commit) {
    case Commit::Return: return "Return";
    case Commit::Tab: return "Tab, then Write";
    case Commit::Button: return "Write clicked";
    case Commit::AccessKey: return "Write by its access key";
    }
    return "";
}

// A value typed section by section, with the separators of the locale.
struct Value
{
    const char *name;
    std::array<const char *, 3> sections;
};

const Value kTimes[] = {
    {"midnight", {"00", "00", "00"}},        {"the day's last second", {"23", "59", "59"}},
    {"a digit each", {"1", "2", "3"}},       {"06:07:08", {"06", "07", "08"}},
    {"12:34:56", {"12", "34", "56"}},        {"7:8:9", {"7", "8", "9"}},
    {"hours beyond the day", {"25", "00", "00"}}, {"9:5:7", {"9", "5", "7"}},
};
const Value kDates[] = {
    {"29 February of a leap year", {"29", "02", "2032"}}, {"the range's last day", {"31", "12", "2099"}},
    {"the range's first day", {"01", "01", "1997"}},      {"a year of two digits", {"15", "06", "31"}},
    {"a year of two digits before 2000", {"1", "1", "98"}}, {"31 June", {"31", "06", "2031"}},
    {"a year before the range", {"01", "01", "1996"}},    {"the month by its German name", {"1", "Mai", "2031"}},
};
constexpr int kValues = 8;
static_assert(std::size(kTimes) == kValues && std::size(kDates) == kValues);

const char *const kEnglishMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QStringList tokensOf(const QString &text)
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

bool digits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// What a user expects of a date's sections: a month by number or by a name
// of the languages the field takes, a year of four digits or two (97 to 99
// the 1900s), a day the month lacks as its last; none outside 1997 to 2099.
std::optional<QDate> expectedDate(const QStringList &sections, bool germanNames)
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

std::optional<QTime> expectedTime(const QStringList &sections)
{
    if (sections.size() != 3 || !std::all_of(sections.begin(), sections.end(), digits))
        return std::nullopt;
    const QTime time(sections[0].toInt(), sections[1].toInt(), sections[2].toInt());
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QString hex2(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// A time of day as the input states hold it: seconds, single precision.
QString secondsAsFloat(const QTime &time)
{
    const float seconds = float(time.msecsSinceStartOfDay() / 1000);
    quint32 bits = 0;
    std::memcpy(&bits, &seconds, sizeof bits);
    return QStringLiteral("%1").arg(bits, 8, 16, QLatin1Char('0')).toUpper();
}

QString clockBytes(const QDate &date, const QTime &time)
{
    return QStringLiteral("%1").arg(date.year(), 4, 16, QLatin1Char('0')).toUpper() + hex2(date.month())
           + hex2(date.day()) + hex2(time.hour()) + hex2(time.minute()) + hex2(time.second());
}

QDate dateOfClock(const QString &bytes)
{
    return QDate(bytes.left(4).toInt(nullptr, 16), bytes.mid(4, 2).toInt(nullptr, 16), bytes.mid(6, 2).toInt(nullptr, 16));
}

QTime timeOfClock(const QString &bytes)
{
    return QTime(bytes.mid(8, 2).toInt(nullptr, 16), bytes.mid(10, 2).toInt(nullptr, 16),
                 bytes.mid(12, 2).toInt(nullptr, 16));
}

// The user's short date with the century, as the clock shows it.
QString dateFormat()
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

    void write(mrv::PageWindow *page, Commit commit)
    {
        switch (commit) {
        case Commit::Return: testsupport::pressKey(QStringLiteral("Return"), keyboardLayout); break;
        case Commit::Tab:
            testsupport::pressKey(QStringLiteral("Tab"), keyboardLayout);
            quickClick(page->btnWrite());
            break;
        case Commit::Button: quickClick(page->btnWrite()); break;
        case Commit::AccessKey: pressAccessKey(page->btnWrite()); break;
        }
        QApplication::processEvents();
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

// Every field, reached every way a user gets into it, takes values at the
// edges of its range, committed by every route, in both program languages,
// both locales and both keyboards; each two of these choices meet in some
// row. After the commit the box shows the value the device got, or keeps
// the refused text in red while the device keeps what it had.
TEST_F(DateTimeEntry, EveryWayIntoEveryFieldSendsWhatWasTyped)
{
    const auto restoreLocale = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    const std::vector<int> sizes = {int(std::size(kPickers)), kWays, kValues, kCommits, 2, 2, 2};
    const auto rows = testsupport::allPairs(sizes, [](const testsupport::Choices &row) {
        const bool clock = row[0] < 0 || kPickers[row[0]] == Picker::ClockDate || kPickers[row[0]] == Picker::ClockTime;
        return row[1] != int(Way::AfterMissingDay) || clock;
    });
    for (const testsupport::Choices &row : rows) {
        const Picker picker = kPickers[row[0]];
        const Way way = Way(row[1]);
        const bool date = picker == Picker::ClockDate;
        const Value &value = date ? kDates[row[2]] : kTimes[row[2]];
        const Commit commit = Commit(row[3]);
        const int language = row[4];
        const QLocale locale = row[5] == 1 ? kGerman : QLocale::c();
        keyboardLayout = row[6] == 1 ? testsupport::KeyboardLayout::German : testsupport::KeyboardLayout::Us;
        SCOPED_TRACE(std::string(pickerName(picker)) + ", " + wayName(way) + ", " + value.name + ", "
                     + commitName(commit) + (language ? ", German program" : ", English program")
                     + (row[5] ? ", German locale" : ", C locale")
                     + (row[6] ? ", German keyboard" : ", US keyboard"));

        QLocale::setDefault(locale);
        startStopped(language);
        mrv::DateTimeField *field = openField(picker);
        ASSERT_NE(field, nullptr);
        auto *page = dynamic_cast<mrv::PageWindow *>(visiblePage());
        ASSERT_NE(page, nullptr);
        const QString sentBefore = sentBy(picker);
        const QString clockBefore = variableOnDevice(kClockNvIndex);
        QStringList sections = tokensOf(textOf(field)->text());
        ASSERT_EQ(sections.size(), 3) << textOf(field)->text().toStdString();

        // Into the field.
        const int from = firstTyped(way, picker);
        switch (way) {
        case Way::ClickFirst:
        case Way::ClickMiddle:
        case Way::ClickLast: clickSection(field, from); break;
        case Way::DoubleClick: doubleClickSection(field, from); break;
        case Way::TabIn:
            clickSection(field, 0);
            testsupport::pressKey(QStringLiteral("Shift+Tab"), keyboardLayout);
            ASSERT_FALSE(field->hasFocus()) << "Shift+Tab from the first section leaves the field";
            testsupport::pressKey(QStringLiteral("Tab"), keyboardLayout);
            break;
        case Way::SelectAll:
            clickSection(field, 1);
            keyWithModifier(Qt::Key_A, Qt::ControlModifier);
            break;
        case Way::ShiftHomeFromEnd:
            clickSection(field, 0);
            testsupport::pressKey(QStringLiteral("End"), keyboardLayout);
            keyWithModifier(Qt::Key_Home, Qt::ShiftModifier);
            break;
        case Way::AfterMissingDay:
            if (date) {
                clickSection(field, 0);
                testsupport::typeKeys(QStringLiteral("31"), keyboardLayout);
                sections[0] = QStringLiteral("31");
                clickSection(field, 1);
            } else {
                mrv::DateTimeField *other = clockPage()->dtpDate();
                clickSection(other, 0);
                testsupport::typeKeys(QStringLiteral("31") + separator(Picker::ClockDate) + QStringLiteral("06"),
                                      keyboardLayout);
                clickSection(field, 0);
            }
            break;
        }
        ASSERT_TRUE(field->hasFocus());

        // The value, from the section reached on.
        QStringList typed;
        for (int s = from; s < 3; ++s) {
            typed.append(QString::fromUtf8(value.sections[s]));
            sections[s] = typed.back();
        }
        testsupport::typeKeys(typed.join(separator(picker)), keyboardLayout);
        write(page, commit);

        // What the box shows and the device holds.
        const bool germanNames = language == 1 || locale.language() == QLocale::German;
        std::optional<QString> shown;
        QString bytes;
        if (date) {
            if (const std::optional<QDate> expected = expectedDate(sections, germanNames)) {
                shown = QLocale().toString(*expected, dateFormat());
                bytes = clockBytes(*expected, timeOfClock(clockBefore));
            }
        } else if (const std::optional<QTime> expected = expectedTime(sections)) {
            shown = expected->toString(QStringLiteral("HH:mm:ss"));
            switch (picker) {
            case Picker::ClockTime: {
                QDate day = dateOfClock(clockBefore);
                if (way == Way::AfterMissingDay)
                    day = QDate(day.year(), 6, 30);
                bytes = clockBytes(day, *expected);
                break;
            }
            case Picker::SummerBegin:
            case Picker::SummerEnd: bytes = hex2(expected->hour()) + hex2(expected->minute()) + hex2(expected->second()); break;
            default: bytes = secondsAsFloat(*expected); break;
            }
        }
        const QString text = textOf(field)->text();
        EXPECT_EQ(field->holdsRefusedEntry(), !shown) << text.toStdString();
        if (!shown) {
            EXPECT_EQ(sentBy(picker), sentBefore) << "a refused entry was sent";
            EXPECT_TRUE(statusRefuses()) << statusText().toStdString();
            EXPECT_FALSE(statusText().contains(mrv::GetText(kTextSent)));
            const QStringList kept = tokensOf(text).mid(from);
            ASSERT_EQ(kept.size(), typed.size()) << text.toStdString();
            for (int s = 0; s < kept.size(); ++s) {
                // A number is kept as the format pads it; a month's number
                // shows as its name.
                const bool month = date && from + s == 1 && digits(typed[s]);
                const bool same = kept[s] == typed[s]
                                  || (digits(typed[s]) && digits(kept[s]) && kept[s].toInt() == typed[s].toInt())
                                  || (month && kept[s] == QLocale().toString(QDate(2000, typed[s].toInt(), 1), "MMM"));
                EXPECT_TRUE(same) << "the refused text keeps what was typed: " << text.toStdString();
            }
            continue;
        }
        EXPECT_EQ(text, *shown);
        EXPECT_EQ(sentBy(picker), bytes);
        EXPECT_TRUE(statusText().contains(mrv::GetText(kTextSent))) << statusText().toStdString();
        EXPECT_FALSE(page->btnWrite()->isEnabled()) << "the send succeeded";
    }
}

// The text a field shows of what the device holds.
QString shownOf(Picker picker, const QString &bytes)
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
bool sameSections(const QString &one, const QString &other)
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
std::optional<QString> readingOf(Picker picker, const QString &seen, bool germanNames)
{
    const QStringList sections = tokensOf(seen);
    if (picker == Picker::ClockDate) {
        const std::optional<QDate> date = expectedDate(sections, germanNames);
        return date ? std::optional<QString>(QLocale().toString(*date, dateFormat())) : std::nullopt;
    }
    const std::optional<QTime> time = expectedTime(sections);
    return time ? std::optional<QString>(time->toString(QStringLiteral("HH:mm:ss"))) : std::nullopt;
}

// Random keys and clicks, from fixed seeds so that a failure repeats, then
// Return: after every commit the box shows what the device holds, or keeps
// a refused text while the device keeps what it had; the status says the
// data went out only when the device got it.
TEST_F(DateTimeEntry, RandomKeysLeaveTheBoxShowingWhatTheDeviceHolds)
{
    const auto restoreLocale = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    const QStringList namedKeys = {QStringLiteral("Tab"),  QStringLiteral("Shift+Tab"), QStringLiteral("Backspace"),
                                   QStringLiteral("Delete"), QStringLiteral("Left"),    QStringLiteral("Right"),
                                   QStringLiteral("Home"), QStringLiteral("End")};
    constexpr int kRounds = 6;
    constexpr int kActions = 10;
    for (const quint32 seed : {1u, 2u}) {
        for (const Picker picker : kPickers) {
            QRandomGenerator random(seed * 100 + quint32(picker));
            const bool german = (seed + quint32(picker)) % 2 == 1;
            SCOPED_TRACE(std::string(pickerName(picker)) + ", seed " + std::to_string(seed)
                         + (german ? ", German" : ", English"));
            QLocale::setDefault(german ? kGerman : QLocale::c());
            keyboardLayout = german ? testsupport::KeyboardLayout::German : testsupport::KeyboardLayout::Us;
            startStopped(german ? 1 : 0);
            mrv::DateTimeField *field = openField(picker);
            ASSERT_NE(field, nullptr);
            const QString characters = QStringLiteral("0123456789012345678901234567890123") + separator(picker)
                                       + (picker == Picker::ClockDate ? QStringLiteral("MaiJun") : QString());
            QStringList done;
            for (int round = 0; round < kRounds; ++round) {
                clickSection(field, random.bounded(3));
                for (int action = 0; action < kActions; ++action) {
                    const int pick = random.bounded(20);
                    if (pick < 10) {
                        const QChar c = characters.at(random.bounded(characters.size()));
                        done.append(QString(c));
                        testsupport::typeKeys(QString(c), keyboardLayout);
                    } else if (pick < 16) {
                        const QString named = namedKeys.at(random.bounded(namedKeys.size()));
                        done.append(named);
                        testsupport::pressKey(named, keyboardLayout);
                    } else if (pick < 18) {
                        const bool up = pick == 16;
                        done.append(up ? QStringLiteral("Up") : QStringLiteral("Down"));
                        QTest::keyClick(QApplication::focusWidget(), up ? Qt::Key_Up : Qt::Key_Down);
                    } else if (pick == 18) {
                        done.append(QStringLiteral("Ctrl+A"));
                        keyWithModifier(Qt::Key_A, Qt::ControlModifier);
                    } else {
                        const int section = random.bounded(3);
                        done.append(QStringLiteral("click %1").arg(section));
                        clickSection(field, section);
                    }
                    // Tab past either end leaves the field; the user clicks back.
                    if (!field->hasFocus()) {
                        done.append(QStringLiteral("click 0"));
                        clickSection(field, 0);
                    }
                }
                // What the user sees before the commit is what the commit reads.
                const QString before = sentBy(picker);
                const QString seen = textOf(field)->text();
                const std::optional<QString> meant = readingOf(picker, seen, german);
                window->SetStatusBarText(QString());
                done.append(QStringLiteral("Return"));
                testsupport::pressKey(QStringLiteral("Return"), keyboardLayout);
                const QString keys = done.join(QLatin1Char(' '));
                const QString text = textOf(field)->text();
                const bool sent = statusText().contains(mrv::GetText(kTextSent));
                EXPECT_EQ(field->holdsRefusedEntry(), !meant) << seen.toStdString() << " after " << keys.toStdString();
                if (field->holdsRefusedEntry()) {
                    EXPECT_EQ(sentBy(picker), before) << "refused " << text.toStdString() << " after " << keys.toStdString();
                    EXPECT_FALSE(sent) << keys.toStdString();
                    EXPECT_TRUE(sameSections(text, seen)) << "the refused " << seen.toStdString() << " became "
                                                          << text.toStdString();
                    continue;
                }
                if (meant) {
                    EXPECT_EQ(text, *meant) << seen.toStdString() << " after " << keys.toStdString();
                }
                EXPECT_EQ(text, shownOf(picker, sentBy(picker))) << "after " << keys.toStdString();
                if (sentBy(picker) != before) {
                    EXPECT_TRUE(sent) << keys.toStdString();
                }
            }
        }
    }
}

} // namespace
