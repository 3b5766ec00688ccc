#include "datapoints/datetimetext.h"

#include "codecenvironment.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <vector>

using mrv::DateTimeText;

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

// How a picker is set up: its format, the locale that shows it and the
// further language its month names are taken in.
struct Setup
{
    const char *format;
    QLocale locale;
    std::optional<QLocale> monthLanguage;
};

const Setup kTime{"HH:mm:ss", QLocale::c(), std::nullopt};
const Setup kGermanDate{"dd.MM.yyyy", kGerman, kGerman};
const Setup kEnglishDate{"d MMM yyyy", QLocale::c(), std::nullopt};
const Setup kGermanProgramOnC{"d MMM yyyy", QLocale::c(), kGerman};

// One user's action: a character typed, or a key or selection named in
// angle brackets: <Tab> <Shift+Tab> <Left> <Right> <Home> <End> <Up>
// <Down> <Backspace> <Delete>, <all> (the whole text selected), <click N>
// (the cursor put at position N), <select N L> (L characters selected from
// position N), <text T> (the text replaced by T, as a cut or a paste does).
struct Case
{
    const char *name;
    const Setup *setup;
    QDateTime start;
    std::vector<const char *> actions;
    QString shown;                 // the text after the actions
    std::optional<QDateTime> read; // the value it reads as; none when refused
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

QDateTime clock(int hour, int minute, int second)
{
    return at(2000, 1, 1, hour, minute, second);
}

void act(DateTimeText &text, const QString &action)
{
    if (action == QLatin1String("<Tab>"))
        text.moveBy(1);
    else if (action == QLatin1String("<Shift+Tab>") || action == QLatin1String("<Left>"))
        text.moveBy(-1);
    else if (action == QLatin1String("<Right>"))
        text.moveBy(1);
    else if (action == QLatin1String("<Home>"))
        text.toFirst();
    else if (action == QLatin1String("<End>"))
        text.toLast();
    else if (action == QLatin1String("<Up>"))
        text.step(1);
    else if (action == QLatin1String("<Down>"))
        text.step(-1);
    else if (action == QLatin1String("<Backspace>"))
        text.erase(false);
    else if (action == QLatin1String("<Delete>"))
        text.erase(true);
    else if (action == QLatin1String("<all>"))
        text.place(0, int(text.text().size()));
    else if (action.startsWith(QLatin1String("<click ")))
        text.place(action.mid(7).chopped(1).toInt(), 0);
    else if (action.startsWith(QLatin1String("<select "))) {
        const QStringList numbers = action.mid(8).chopped(1).split(QLatin1Char(' '));
        text.place(numbers.at(0).toInt(), numbers.at(1).toInt());
    } else if (action.startsWith(QLatin1String("<text ")))
        text.adopt(action.mid(6).chopped(1));
    else
        for (const QChar c : action)
            text.type(c);
}

class DateTimeTextCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(DateTimeTextCases, ShowsWhatWasTypedAndReadsTheWholeText)
{
    const Case &c = GetParam();
    DateTimeText text;
    QList<QLocale> languages;
    if (c.setup->monthLanguage)
        languages.append(*c.setup->monthLanguage);
    text.setFormat(QString::fromLatin1(c.setup->format), c.setup->locale, languages);
    text.setRange(QDate(1997, 1, 1), QDate(2099, 12, 31));
    text.show(c.start);
    for (const char *action : c.actions)
        act(text, QString::fromUtf8(action));
    text.finishSection();
    EXPECT_EQ(text.text(), c.shown);
    EXPECT_EQ(text.read(), c.read);
}

const std::vector<Case> kCases = {
    // A selection over several sections starts over at the first of them.
    {"whole time selected, then a whole time", &kTime, clock(9, 8, 7), {"<all>", "11:22:33"}, "11:22:33",
     clock(11, 22, 33)},
    {"End, the whole text selected back from there, a whole time", &kTime, clock(18, 6, 30),
     {"<End>", "<all>", "21:10:05"}, "21:10:05", clock(21, 10, 5)},
    {"whole date selected, then a whole date", &kGermanDate, at(2020, 12, 1), {"<all>", "07.04.2031"},
     "07.04.2031", at(2031, 4, 7)},
    {"a time typed short in every section", &kTime, clock(10, 20, 30), {"<click 0>", "1:2:3"}, "01:02:03",
     clock(1, 2, 3)},
    {"the day's edges of the time", &kTime, clock(10, 20, 30), {"<all>", "23:59:59"}, "23:59:59",
     clock(23, 59, 59)},
    {"a further digit into the last section typed full starts it over", &kTime, clock(10, 20, 30),
     {"<click 6>", "567"}, "10:20:07", clock(10, 20, 7)},
    {"hours beyond the day are shown and refused", &kTime, clock(10, 20, 30), {"<click 0>", "25"},
     "25:20:30", std::nullopt},
    {"a section emptied is refused", &kTime, clock(10, 20, 30), {"<click 3>", "<Delete>"}, "10::30",
     std::nullopt},
    {"Backspace takes back the digit typed last", &kTime, clock(10, 20, 30), {"<click 3>", "4", "<Backspace>", "5"},
     "10:05:30", clock(10, 5, 30)},
    {"Backspace right after a section closed by itself takes back its last digit", &kTime, clock(10, 20, 30),
     {"<click 3>", "45", "<Backspace>", "6"}, "10:46:30", clock(10, 46, 30)},
    {"Backspace right after a month name closed its section", &kEnglishDate, at(2020, 12, 1),
     {"<click 2>", "Oct", "<Backspace>"}, "1 Oct 2020", at(2020, 10, 1)},
    {"Backspace over a selection empties the sections it touches and no more", &kTime, clock(12, 34, 56),
     {"<select 0 4>", "<Backspace>"}, "::56", std::nullopt},

    // Typing after the text was cut or replaced starts over at the first
    // section.
    {"a whole time typed after a cut", &kTime, clock(10, 20, 30), {"<text >", "12:34:56"}, "12:34:56",
     clock(12, 34, 56)},
    {"a whole time typed over a pasted word", &kTime, clock(10, 20, 30), {"<text hello>", "12:34:56"}, "12:34:56",
     clock(12, 34, 56)},
    {"a whole date typed after a cut", &kGermanDate, at(2020, 12, 1), {"<text >", "07.04.2031"}, "07.04.2031",
     at(2031, 4, 7)},
    {"a month name typed after a cut", &kEnglishDate, at(2020, 12, 1), {"<text >", "5 Mar 2030"}, "5 Mar 2030",
     at(2030, 3, 5)},

    // Years: four digits, or two for 1997 to 2096.
    {"a year of two digits in the years 2000 to 2096", &kGermanDate, at(2030, 1, 1), {"<all>", "15.06.31"},
     "15.06.31", at(2031, 6, 15)},
    {"97 is 1997", &kGermanDate, at(2030, 1, 1), {"<all>", "01.01.97"}, "01.01.97", at(1997, 1, 1)},
    {"96 is 2096", &kGermanDate, at(2030, 1, 1), {"<all>", "31.12.96"}, "31.12.96", at(2096, 12, 31)},
    {"the last day of the range", &kGermanDate, at(2030, 1, 1), {"<all>", "31.12.2099"}, "31.12.2099",
     at(2099, 12, 31)},
    {"the first day of the range", &kGermanDate, at(2030, 1, 1), {"<all>", "01.01.1997"}, "01.01.1997",
     at(1997, 1, 1)},
    {"a year before the range", &kGermanDate, at(2030, 1, 1), {"<all>", "31.12.1996"}, "31.12.1996",
     std::nullopt},
    {"a year after the range", &kGermanDate, at(2030, 1, 1), {"<all>", "01.01.2100"}, "01.01.2100",
     std::nullopt},
    {"a year of three digits", &kGermanDate, at(2030, 1, 1), {"<all>", "01.01.203"}, "01.01.203", std::nullopt},
    {"a year of one digit", &kGermanDate, at(2030, 1, 1), {"<all>", "01.01.3"}, "01.01.3", std::nullopt},
    {"a year being typed shows its digits", &kGermanDate, at(2030, 1, 1), {"<click 6>", "20"}, "01.01.20",
     at(2020, 1, 1)},

    // Days the month lacks become its last day; leap years count.
    {"29 February of a leap year", &kGermanDate, at(2031, 2, 28), {"<all>", "29.02.2032"}, "29.02.2032",
     at(2032, 2, 29)},
    {"31 June is 30 June", &kGermanDate, at(2031, 4, 30), {"<all>", "31.06.2031"}, "31.06.2031",
     at(2031, 6, 30)},
    {"day zero", &kGermanDate, at(2031, 4, 30), {"<click 0>", "00"}, "00.04.2031", std::nullopt},

    // Two digits that make no value of their section stay as typed and are
    // refused; a first digit no second could follow closes its section.
    {"month 13", &kGermanDate, at(2031, 4, 7), {"<all>", "31.13.2031"}, "31.13.2031", std::nullopt},
    {"month zero typed as two digits", &kGermanDate, at(2031, 6, 15), {"<click 3>", "00"}, "15.00.2031",
     std::nullopt},
    {"month 19 in a month shown by name", &kEnglishDate, at(2020, 12, 1), {"<click 2>", "19"}, "1 19 2020",
     std::nullopt},
    {"a six in the minutes closes them", &kTime, clock(10, 20, 30), {"<all>", "12:60:00"}, "12:06:00",
     clock(12, 6, 0)},

    // Month names: while the letters begin a name of the languages taken,
    // the box shows that month; once they begin none, the letters.
    {"a month name", &kEnglishDate, at(2020, 12, 1), {"<all>", "5 Mar 2030"}, "5 Mar 2030", at(2030, 3, 5)},
    {"a German name in an English program", &kEnglishDate, at(2020, 12, 1), {"<all>", "1 Mai 2031"}, "1 Mai 2031",
     std::nullopt},
    {"no name in either language", &kGermanProgramOnC, at(2020, 12, 1), {"<all>", "1 Mrz 2031"}, "1 Mrz 2031",
     std::nullopt},
    {"a German name in a German program", &kGermanProgramOnC, at(2020, 12, 1), {"<all>", "1 Mai 2031"},
     "1 May 2031", at(2031, 5, 1)},
    {"the month's digits in a month shown by name", &kEnglishDate, at(2020, 12, 1), {"<click 2>", "04"},
     "1 Apr 2020", at(2020, 4, 1)},
    {"a month of zero", &kEnglishDate, at(2020, 12, 1), {"<click 2>", "0", "<Tab>"}, "1 0 2020", std::nullopt},

    // Up and Down step the section within its range.
    {"Up stops at the last minute", &kTime, clock(10, 59, 30), {"<click 3>", "<Up>"}, "10:59:30",
     clock(10, 59, 30)},
    {"Down on the hours", &kTime, clock(10, 59, 30), {"<click 0>", "<Down>"}, "09:59:30", clock(9, 59, 30)},
    {"Up stops at the month's last day", &kGermanDate, at(2031, 2, 28), {"<click 0>", "<Up>"}, "28.02.2031",
     at(2031, 2, 28)},
    {"Up on a month shown by name", &kEnglishDate, at(2020, 11, 1), {"<click 2>", "<Up>"}, "1 Dec 2020",
     at(2020, 12, 1)},
    {"Up on a year typed with two digits", &kGermanDate, at(2020, 1, 1), {"<click 6>", "31", "<Up>"},
     "01.01.2032", at(2032, 1, 1)},

    // Section moves.
    {"Right after a section typed full stays in the next", &kTime, clock(10, 20, 30),
     {"<click 0>", "7", "<Right>", "5"}, "07:05:30", clock(7, 5, 30)},
    {"Home goes back to the first section", &kTime, clock(10, 20, 30), {"<click 6>", "<Home>", "8"}, "08:20:30",
     clock(8, 20, 30)},
};

INSTANTIATE_TEST_SUITE_P(Cases, DateTimeTextCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A text that lost the format's separators (a paste) is edited as plain
// text and read whole all the same.
TEST(DateTimeText, ATextWithoutTheFormatsSeparatorsIsReadWhole)
{
    DateTimeText text;
    text.setFormat(QStringLiteral("HH:mm:ss"), QLocale::c());
    text.show(clock(10, 20, 30));
    text.adopt(QStringLiteral("7-8-9"));
    EXPECT_TRUE(text.isFree());
    EXPECT_EQ(text.text(), "7-8-9");
    EXPECT_EQ(text.read(), clock(7, 8, 9));
    text.adopt(QStringLiteral("7 8"));
    EXPECT_EQ(text.read(), std::nullopt);
    text.adopt(QStringLiteral("07:08:09"));
    EXPECT_FALSE(text.isFree());
    EXPECT_EQ(text.read(), clock(7, 8, 9));
}

// A refused text given back to the user for correction chooses the first
// section that makes it no value, wherever the cursor was: one holding no
// value of its kind, else the year of a date out of the range; a text that
// reads chooses its first section.
TEST(DateTimeText, TheFirstWrongSectionIsChosenForCorrection)
{
    struct Row
    {
        const char *name;
        const ::Setup *setup;
        std::vector<const char *> actions;
        int chosenStart;
    };
    const std::vector<Row> rows = {
        {"hours beyond the day, cursor in the seconds", &kTime, {"<click 0>", "25", "<click 6>"}, 0},
        {"month 13, cursor in the day", &kGermanDate, {"<click 3>", "13", "<click 0>"}, 3},
        {"day 00, cursor in the year", &kGermanDate, {"<click 0>", "00", "<click 8>"}, 0},
        {"a year before the range, cursor in the day", &kGermanDate, {"<click 6>", "1990", "<click 0>"}, 6},
        {"month 13 and a year before the range", &kGermanDate, {"<click 3>", "13", "1990", "<click 0>"}, 3},
        {"a time that reads, cursor in the seconds", &kTime, {"<click 6>"}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        DateTimeText text;
        QList<QLocale> languages;
        if (row.setup->monthLanguage)
            languages.append(*row.setup->monthLanguage);
        text.setFormat(QString::fromLatin1(row.setup->format), row.setup->locale, languages);
        text.setRange(QDate(1997, 1, 1), QDate(2099, 12, 31));
        text.show(at(2020, 6, 15, 10, 20, 30));
        for (const char *action : row.actions)
            act(text, QString::fromUtf8(action));
        text.chooseFirstWrongSection();
        EXPECT_EQ(text.selection().start, row.chosenStart) << text.text().toStdString();
        EXPECT_GT(text.selection().length, 0) << "a whole section is chosen";
    }
}

} // namespace
