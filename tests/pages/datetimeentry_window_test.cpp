#include "datetimeentryfixture.h"

#include "datapoints/refusedcolour.h"
#include "pages/pagewindow.h"
#include "pairwise.h"
#include "texts/textservice.h"

#include <QScopeGuard>

#include <array>
#include <optional>
#include <span>

namespace {

using namespace datetimetest;

// How the user gets into the field before typing a value.
enum class Way {
    ClickFirst, ClickMiddle, ClickLast, DoubleClick, TabIn, SelectAll, ShiftHomeFromEnd, AfterMissingDay, Cut,
    PastedWord
};
constexpr int kWays = 10;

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
    case Way::Cut: return "Ctrl+A, Ctrl+X";
    case Way::PastedWord: return "Ctrl+A, a word pasted";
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

// How the entry is committed and sent: the last two only where the page
// has the control, the summer-time section's button and the input state's
// "always" option, which disables its times.
enum class Commit { Return, Tab, Button, AccessKey, CollapseSection, DisableByOption };
constexpr int kDateCommits = 4;
constexpr int kTimeCommits = 6;

const char *commitName(Commit commit)
{
    switch (commit) {
    case Commit::Return: return "Return";
    case Commit::Tab: return "Tab, then Write";
    case Commit::Button: return "Write clicked";
    case Commit::AccessKey: return "Write by its access key";
    case Commit::CollapseSection: return "the section closed, then Write";
    case Commit::DisableByOption: return "the field disabled by its option, then Write";
    }
    return "";
}

// A value typed section by section, with the separators of the locale, and
// where a section reads otherwise than typed, what it reads: a first digit
// no second could follow closes its section, the next goes to the next.
struct Value
{
    const char *name;
    std::array<const char *, 3> sections;
    std::array<const char *, 3> reads{};
};

const Value kTimes[] = {
    {"midnight", {"00", "00", "00"}},
    {"the day's last second", {"23", "59", "59"}},
    {"a digit each", {"1", "2", "3"}},
    {"06:07:08", {"06", "07", "08"}},
    {"12:34:56", {"12", "34", "56"}},
    {"7:8:9", {"7", "8", "9"}},
    {"hours beyond the day", {"25", "00", "00"}},
    {"9:5:7", {"9", "5", "7"}},
    {"minutes of 60", {"12", "60", "00"}, {nullptr, "06", "00"}},
};
const Value kDates[] = {
    {"29 February of a leap year", {"29", "02", "2032"}},
    {"the range's last day", {"31", "12", "2099"}},
    {"the range's first day", {"01", "01", "1997"}},
    {"a year of two digits", {"15", "06", "31"}},
    {"a year of two digits before 2000", {"1", "1", "98"}},
    {"31 June", {"31", "06", "2031"}},
    {"a year before the range", {"01", "01", "1996"}},
    {"the month by its German name", {"1", "Mai", "2031"}},
    {"month 13", {"31", "13", "2031"}},
    {"month zero", {"15", "00", "2031"}},
};

const Picker kTimePickers[] = {Picker::ClockTime,    Picker::SummerBegin,    Picker::SummerEnd, Picker::TimeOfDay,
                               Picker::TimeOfDayEnd, Picker::TimeOfDayThird, Picker::TimeValue3};

bool inputStateTime(Picker picker)
{
    return picker == Picker::TimeOfDay || picker == Picker::TimeOfDayEnd || picker == Picker::TimeOfDayThird;
}

// Every choice of a row of the tables below.
struct Row
{
    Picker picker;
    Way way;
    const Value &value;
    Commit commit;
    int language;
    bool germanLocale;
    bool germanKeyboard;
};

class DateTimeTable : public DateTimeEntry
{
protected:
    void enterField(mrv::DateTimeField *field, Way way, QStringList &sections);
    void write(mrv::PageWindow *page, mrv::DateTimeField *field, Commit commit);
    void check(const Row &row);
};

void DateTimeTable::enterField(mrv::DateTimeField *field, Way way, QStringList &sections)
{
    switch (way) {
    case Way::ClickFirst:
    case Way::ClickMiddle:
    case Way::ClickLast: clickSection(field, int(way) - int(Way::ClickFirst)); break;
    case Way::DoubleClick: doubleClickSection(field, 1); break;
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
        if (field == clockPage()->dtpDate()) {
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
    case Way::Cut:
    case Way::PastedWord:
        clickSection(field, 1);
        pressKey(QStringLiteral("Ctrl+A"), keyboardLayout);
        pressKey(way == Way::Cut ? QStringLiteral("Ctrl+X") : QStringLiteral("paste hello"), keyboardLayout);
        EXPECT_EQ(textOf(field)->text(), way == Way::Cut ? QString() : QStringLiteral("hello"));
        break;
    }
}

void DateTimeTable::write(mrv::PageWindow *page, mrv::DateTimeField *field, Commit commit)
{
    switch (commit) {
    case Commit::Return: testsupport::pressKey(QStringLiteral("Return"), keyboardLayout); break;
    case Commit::Tab:
        testsupport::pressKey(QStringLiteral("Tab"), keyboardLayout);
        quickClick(page->btnWrite());
        break;
    case Commit::Button: quickClick(page->btnWrite()); break;
    case Commit::AccessKey: pressAccessKey(page->btnWrite()); break;
    case Commit::CollapseSection:
        click(clockPage()->cmdSummerWinter());
        EXPECT_FALSE(field->isVisible());
        quickClick(page->btnWrite());
        break;
    case Commit::DisableByOption: {
        auto *inputState = dynamic_cast<mrv::formControllerInState *>(page);
        ASSERT_NE(inputState, nullptr);
        chooseOption(inputState->optTimer(2));
        EXPECT_FALSE(field->isEnabled());
        quickClick(page->btnWrite());
        break;
    }
    }
    QApplication::processEvents();
}

// Into the field, the value typed, the commit: the box shows the value the
// device got, or keeps the refused text in red while the device keeps what
// it had. A field its option disabled shows its last good value, and that
// is what goes out.
void DateTimeTable::check(const Row &row)
{
    const Picker picker = row.picker;
    const Value &value = row.value;
    const bool date = picker == Picker::ClockDate;
    const QLocale locale = row.germanLocale ? kGerman : QLocale::c();
    keyboardLayout = row.germanKeyboard ? testsupport::KeyboardLayout::German : testsupport::KeyboardLayout::Us;
    SCOPED_TRACE(std::string(pickerName(picker)) + ", " + wayName(row.way) + ", " + value.name + ", "
                 + commitName(row.commit) + (row.language ? ", German program" : ", English program")
                 + (row.germanLocale ? ", German locale" : ", C locale")
                 + (row.germanKeyboard ? ", German keyboard" : ", US keyboard"));

    QLocale::setDefault(locale);
    startStopped(row.language);
    mrv::DateTimeField *field = openField(picker);
    ASSERT_NE(field, nullptr);
    auto *page = dynamic_cast<mrv::PageWindow *>(visiblePage());
    ASSERT_NE(page, nullptr);
    const QString sentBefore = sentBy(picker);
    const QString clockBefore = variableOnDevice(kClockNvIndex);
    const QString textBefore = textOf(field)->text();
    QStringList sections = tokensOf(textBefore);
    ASSERT_EQ(sections.size(), 3) << textBefore.toStdString();

    enterField(field, row.way, sections);
    ASSERT_TRUE(field->hasFocus());

    // The value, from the section reached on.
    const int from = firstTyped(row.way, picker);
    QStringList typed;
    for (int s = from; s < 3; ++s) {
        typed.append(QString::fromUtf8(value.sections[s]));
        sections[s] = QString::fromUtf8(value.reads[s] ? value.reads[s] : value.sections[s]);
    }
    testsupport::typeKeys(typed.join(separator(picker)), keyboardLayout);
    write(page, field, row.commit);

    // What the box shows and the device holds.
    const bool germanNames = row.language == 1 || locale.language() == QLocale::German;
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
            if (row.way == Way::AfterMissingDay)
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
    if (row.commit == Commit::DisableByOption) {
        // Under "always" the begin and the end go out as zero; the third
        // time as its box shows it.
        EXPECT_FALSE(field->holdsRefusedEntry()) << text.toStdString();
        EXPECT_EQ(text, shown.value_or(textBefore));
        EXPECT_NE(textOf(field)->palette().color(QPalette::Base), mrv::kRefusedBackground);
        const QString third = shown ? bytes : sentBefore;
        EXPECT_EQ(sentBy(picker), picker == Picker::TimeOfDayThird ? third : QStringLiteral("00000000"));
        EXPECT_TRUE(statusText().contains(mrv::GetText(kTextSent))) << statusText().toStdString();
        return;
    }
    EXPECT_EQ(field->holdsRefusedEntry(), !shown) << text.toStdString();
    if (!shown) {
        EXPECT_EQ(sentBy(picker), sentBefore) << "a refused entry was sent";
        EXPECT_TRUE(statusRefuses()) << statusText().toStdString();
        EXPECT_FALSE(statusText().contains(mrv::GetText(kTextSent)));
        EXPECT_TRUE(field->isVisible()) << "the refused box is in view";
        EXPECT_TRUE(row.commit == Commit::Return || field->hasFocus()) << "the refused box has the focus";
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
        return;
    }
    EXPECT_EQ(text, *shown);
    EXPECT_EQ(sentBy(picker), bytes);
    EXPECT_TRUE(statusText().contains(mrv::GetText(kTextSent))) << statusText().toStdString();
    EXPECT_FALSE(page->btnWrite()->isEnabled()) << "the send succeeded";
}

// The clock's date, reached every way a user gets into it, takes dates at
// the edges of its range and impossible ones, committed by every route, in
// both program languages, both locales and both keyboards; each two of
// these choices meet in some row.
TEST_F(DateTimeTable, EveryWayIntoTheDateSendsWhatWasTyped)
{
    const auto restoreLocale = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    const std::vector<int> sizes = {kWays, int(std::size(kDates)), kDateCommits, 2, 2, 2};
    for (const testsupport::Choices &choice : testsupport::allPairs(sizes)) {
        check({Picker::ClockDate, Way(choice[0]), kDates[choice[1]], Commit(choice[2]), choice[3], choice[4] == 1,
               choice[5] == 1});
    }
}

// Every time field likewise, with times at the edges of the day and beyond
// it; the summer-time section closed and the input state's "always" option
// commit too where the page has them.
TEST_F(DateTimeTable, EveryWayIntoEveryTimeSendsWhatWasTyped)
{
    const auto restoreLocale = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    const std::vector<int> sizes = {int(std::size(kTimePickers)), kWays, int(std::size(kTimes)), kTimeCommits, 2, 2, 2};
    const auto rows = testsupport::allPairs(sizes, [](const testsupport::Choices &row) {
        const Picker picker = kTimePickers[row[0]];
        const Commit commit = Commit(row[3]);
        // A click after a missing day is the clock's, which neither closes nor disables.
        if (Way(row[1]) == Way::AfterMissingDay)
            return picker == Picker::ClockTime && commit < Commit::CollapseSection;
        if (commit == Commit::CollapseSection)
            return picker == Picker::SummerBegin || picker == Picker::SummerEnd;
        if (commit == Commit::DisableByOption)
            return inputStateTime(picker);
        return true;
    });
    for (const testsupport::Choices &choice : rows) {
        check({kTimePickers[choice[0]], Way(choice[1]), kTimes[choice[2]], Commit(choice[3]), choice[4],
               choice[5] == 1, choice[6] == 1});
    }
}

} // namespace
