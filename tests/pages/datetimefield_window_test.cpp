/*
 * Drives the date and time fields of the program's pages through the window as a user would, and
 * checks both the text each field shows and the bytes that reach the device. The first test is a
 * table of cases: each one names a field, its program language and its default locale, the keys
 * pressed with the text expected after each, the text after Write and the bytes sent. The other
 * tests cover Return, ending the program, the calendar, a clock year the date box cannot show, and
 * refused entries that are hidden or disabled. Every test starts the window with startStopped
 * before it opens a field with openField.
 */
#include "datetimefieldfixture.h"
#include "windowedprompts.h"

#include "datapoints/refusedcolour.h"
#include "mainwindow/globals.h"
#include "texts/textservice.h"

#include <QCalendarWidget>
#include <QScopeGuard>
#include <QToolButton>

namespace {

using namespace datetimetest;
using programwindow::WindowedPrompts;

// Number of the text that the status bar shows once a Write has gone out; the last test looks for
// it in the status text.
constexpr int kTextSent = 933;

// Each field, in each format and locale, takes the keys of each sequence as
// a user means them: after every key the field shows what was typed so far,
// and Write sends the value typed.
TEST_F(DateTimeFieldWindow, TypedDatesAndTimesAreShownAndWrittenAsTyped)
{
    // German locale with its own date format (dd.MM.yyyy), unlike the C locale's "d MMM yyyy", as
    // the field names below show.
    const QLocale german(QLocale::German, QLocale::Germany);
    // Each Field gives a description, the picker that opens the field, the program language (0
    // English, 1 German, as the trace in the refusal test spells out) and the default locale. A
    // case gets its keyboard layout from the Field through keyboard().
    const Field clockTime{"clock time, English, C locale", Picker::ClockTime, 0, QLocale::c()};
    const Field clockDateC{"clock date, English, C locale (d MMM yyyy)", Picker::ClockDate, 0, QLocale::c()};
    const Field clockDateDe{"clock date, German, German locale (dd.MM.yyyy)", Picker::ClockDate, 1, german};
    const Field clockDateDeOnC{"clock date, German, C locale (d MMM yyyy)", Picker::ClockDate, 1, QLocale::c()};
    const Field timeOfDay{"input state, time of day, German locale", Picker::TimeOfDay, 1, german};
    const Field timeValue3{"input state, time value 3, C locale", Picker::TimeValue3, 0, QLocale::c()};
    const Field summerBegin{"summer-time begin time, C locale", Picker::SummerBegin, 0, QLocale::c()};
    const Field clockTimeDe{"clock time, German, German locale", Picker::ClockTime, 1, german};
    const Field clockDateEnDe{"clock date, English, German locale (dd.MM.yyyy)", Picker::ClockDate, 0, german};
    const Field timeOfDayC{"input state, time of day, English, C locale", Picker::TimeOfDay, 0, QLocale::c()};
    const Field summerBeginDe{"summer-time begin time, German, German locale", Picker::SummerBegin, 1, german};
    const Field summerEnd{"summer-time end time, C locale", Picker::SummerEnd, 0, QLocale::c()};
    const Field summerEndDe{"summer-time end time, German, German locale", Picker::SummerEnd, 1, german};
    // Clocks a case starts from: 7 Apr 2031 and 28 Feb 2031, 10:20:30.
    const char *const april7 = "07EF04070A141E";
    const char *const february28 = "07EF021C0A141E";

    // Each Case gives its Field, a name, the presses as pairs of a key and the text expected after
    // it, the text after Write, the bytes sent, and optionally a starting clock. Sent clock bytes
    // are a four-digit hex year followed by month, day, hour, minute and second in two hex digits
    // each, so "12:34:56" on 1 Dec 2020 goes out as 07E4 0C 01 0C 22 38. Input-state times go out
    // as the bits of a float of seconds, 18:45:00 being 67500 seconds (4783D600). Summer times go
    // out as hour, minute and second bytes, 03:30:00 being 031E00. A refused case expects its
    // starting clock as the bytes sent, because the device keeps it.
    const std::vector<Case> cases = {
        // The clock: 1 Dec 2020, 10:20:30.
        {&clockTime, "12:34:56",
         {{"click 0", "10:20:30"}, {"1", "1:20:30"}, {"2", "12:20:30"}, {":", "12:20:30"}, {"3", "12:3:30"},
          {"4", "12:34:30"}, {":", "12:34:30"}, {"5", "12:34:5"}, {"6", "12:34:56"}},
         "12:34:56", "07E40C010C2238"},
        {&clockTime, "08 Tab 15 Tab 30",
         {{"click 0", "10:20:30"}, {"0", "0:20:30"}, {"8", "08:20:30"}, {"Tab", "08:20:30"}, {"1", "08:1:30"},
          {"5", "08:15:30"}, {"Tab", "08:15:30"}, {"3", "08:15:3"}, {"0", "08:15:30"}},
         "08:15:30", "07E40C01080F1E"},
        {&clockTime, "separators after short sections: 9:5:7",
         {{"click 0", "10:20:30"}, {"9", "09:20:30"}, {":", "09:20:30"}, {"5", "09:5:30"}, {":", "09:05:30"},
          {"7", "09:05:07"}},
         "09:05:07", "07E40C01090507"},
        {&clockTime, "Tab after short sections: 1 Tab 2 Tab 3",
         {{"click 0", "10:20:30"}, {"1", "1:20:30"}, {"Tab", "01:20:30"}, {"2", "01:2:30"}, {"Tab", "01:02:30"},
          {"3", "01:02:3"}},
         "01:02:03", "07E40C01010203"},
        {&clockTime, "click into the minutes, 07",
         {{"click 1", "10:20:30"}, {"0", "10:0:30"}, {"7", "10:07:30"}}, "10:07:30", "07E40C010A071E"},
        {&clockTime, "7 Right 5",
         {{"click 0", "10:20:30"}, {"7", "07:20:30"}, {"Right", "07:20:30"}, {"5", "07:5:30"}}, "07:05:30",
         "07E40C0107051E"},
        {&clockTime, "7:8:9",
         {{"click 0", "10:20:30"}, {"7", "07:20:30"}, {":", "07:20:30"}, {"8", "07:08:30"}, {":", "07:08:30"},
          {"9", "07:08:09"}},
         "07:08:09", "07E40C01070809"},
        {&clockTime, "keys that type nothing change nothing",
         {{"click 0", "10:20:30"}, {"1", "1:20:30"}, {"Shift", "1:20:30"}, {"2", "12:20:30"}, {"AltGr", "12:20:30"},
          {":", "12:20:30"}, {"Ctrl", "12:20:30"}, {"3", "12:3:30"}, {"dead acute", "12:3:30"}, {"4", "12:34:30"},
          {"Shift", "12:34:30"}, {":", "12:34:30"}, {"5", "12:34:5"}, {"6", "12:34:56"}},
         "12:34:56", "07E40C010C2238"},
        {&clockTimeDe, "12:34:56",
         {{"click 0", "10:20:30"}, {"1", "1:20:30"}, {"2", "12:20:30"}, {":", "12:20:30"}, {"3", "12:3:30"},
          {"4", "12:34:30"}, {":", "12:34:30"}, {"5", "12:34:5"}, {"6", "12:34:56"}},
         "12:34:56", "07E40C010C2238"},
        {&clockTimeDe, "7:8:9",
         {{"click 0", "10:20:30"}, {"7", "07:20:30"}, {":", "07:20:30"}, {"8", "07:08:30"}, {":", "07:08:30"},
          {"9", "07:08:09"}},
         "07:08:09", "07E40C01070809"},
        {&clockTime, "12 Shift+Tab 08",
         {{"click 0", "10:20:30"}, {"1", "1:20:30"}, {"2", "12:20:30"}, {"Shift+Tab", "12:20:30"}, {"0", "0:20:30"},
          {"8", "08:20:30"}},
         "08:20:30", "07E40C0108141E"},

        {&clockDateC, "5 Mar 2030, with blanks",
         {{"click 0", "1 Dec 2020"}, {"5", "5 Dec 2020"}, {" ", "5 Dec 2020"}, {"M", "5 Mar 2020"}, {"a", "5 Mar 2020"},
          {"r", "5 Mar 2020"}, {" ", "5 Mar 2020"}, {"2", "5 Mar 2"}, {"0", "5 Mar 20"}, {"3", "5 Mar 203"},
          {"0", "5 Mar 2030"}},
         "5 Mar 2030", "07EE03050A141E"},
        {&clockDateC, "the month as digits: 7 Tab 3 Tab 2031",
         {{"click 0", "1 Dec 2020"}, {"7", "7 Dec 2020"}, {"Tab", "7 Dec 2020"}, {"3", "7 Mar 2020"},
          {"Tab", "7 Mar 2020"}, {"2", "7 Mar 2"}, {"0", "7 Mar 20"}, {"3", "7 Mar 203"}, {"1", "7 Mar 2031"}},
         "7 Mar 2031", "07EF03070A141E"},
        {&clockDateC, "the month as two digits: click into the month, 11",
         {{"click 1", "1 Dec 2020"}, {"1", "1 Jan 2020"}, {"1", "1 Nov 2020"}}, "1 Nov 2020", "07E40B010A141E"},
        {&clockDateC, "the month as digits with a zero: click into the month, 04",
         {{"click 1", "1 Dec 2020"}, {"0", "1 0 2020"}, {"4", "1 Apr 2020"}}, "1 Apr 2020", "07E404010A141E"},
        {&clockDateC, "a day the new month lacks stays until Write: 31 Tab 2",
         {{"click 0", "1 Dec 2020"}, {"3", "3 Dec 2020"}, {"1", "31 Dec 2020"}, {"Tab", "31 Dec 2020"},
          {"2", "31 Feb 2020"}},
         "29 Feb 2020", "07E4021D0A141E"},
        {&clockDateC, "click into the year, 2030 Left J u n",
         {{"click 2", "1 Dec 2020"}, {"2", "1 Dec 2"}, {"0", "1 Dec 20"}, {"3", "1 Dec 203"}, {"0", "1 Dec 2030"},
          {"Left", "1 Dec 2030"}, {"J", "1 Jan 2030"}, {"u", "1 Jun 2030"}, {"n", "1 Jun 2030"}},
         "1 Jun 2030", "07EE06010A141E"},

        {&clockDateC, "a day typed before its month: 31 Tab 3 Tab 2031 over 28 Feb",
         {{"click 0", "28 Feb 2031"}, {"3", "3 Feb 2031"}, {"1", "31 Feb 2031"}, {"Tab", "31 Feb 2031"},
          {"3", "31 Mar 2031"}, {"Tab", "31 Mar 2031"}, {"2", "31 Mar 2"}, {"0", "31 Mar 20"}, {"3", "31 Mar 203"},
          {"1", "31 Mar 2031"}},
         "31 Mar 2031", "07EF031F0A141E", february28},

        {&clockDateEnDe, "a day typed before its month: 31.05.2031 over 07.04.2031",
         {{"click 0", "07.04.2031"}, {"3", "3.04.2031"}, {"1", "31.04.2031"}, {".", "31.04.2031"},
          {"0", "31.0.2031"}, {"5", "31.05.2031"}, {".", "31.05.2031"}, {"2", "31.05.2"}, {"0", "31.05.20"},
          {"3", "31.05.203"}, {"1", "31.05.2031"}},
         "31.05.2031", "07EF051F0A141E", april7},
        {&clockDateEnDe, "a day typed before its month, then a click into the month: 31, click, 05",
         {{"click 0", "07.04.2031"}, {"3", "3.04.2031"}, {"1", "31.04.2031"}, {"click 1", "31.04.2031"},
          {"0", "31.0.2031"}, {"5", "31.05.2031"}},
         "31.05.2031", "07EF051F0A141E", april7},
        {&clockDateEnDe, "a day typed before its month: 31.03.2031 over 28.02.2031",
         {{"click 0", "28.02.2031"}, {"3", "3.02.2031"}, {"1", "31.02.2031"}, {".", "31.02.2031"},
          {"0", "31.0.2031"}, {"3", "31.03.2031"}, {".", "31.03.2031"}, {"2", "31.03.2"}, {"0", "31.03.20"},
          {"3", "31.03.203"}, {"1", "31.03.2031"}},
         "31.03.2031", "07EF031F0A141E", february28},
        {&clockDateEnDe, "a day the year typed last makes possible: 29.02.2032 over 28.02.2031",
         {{"click 0", "28.02.2031"}, {"2", "2.02.2031"}, {"9", "29.02.2031"}, {".", "29.02.2031"},
          {"0", "29.0.2031"}, {"2", "29.02.2031"}, {".", "29.02.2031"}, {"2", "29.02.2"}, {"0", "29.02.20"},
          {"3", "29.02.203"}, {"2", "29.02.2032"}},
         "29.02.2032", "07F0021D0A141E", february28},

        {&clockDateDe, "a day typed before its month: 31.03.2031 over 28.02.2031",
         {{"click 0", "28.02.2031"}, {"3", "3.02.2031"}, {"1", "31.02.2031"}, {".", "31.02.2031"},
          {"0", "31.0.2031"}, {"3", "31.03.2031"}, {".", "31.03.2031"}, {"2", "31.03.2"}, {"0", "31.03.20"},
          {"3", "31.03.203"}, {"1", "31.03.2031"}},
         "31.03.2031", "07EF031F0A141E", february28},
        {&clockDateDe, "a date that does not exist is the month's last day once written: 31.04.2031",
         {{"click 0", "07.04.2031"}, {"3", "3.04.2031"}, {"1", "31.04.2031"}, {".", "31.04.2031"},
          {"0", "31.0.2031"}, {"4", "31.04.2031"}, {".", "31.04.2031"}, {"2", "31.04.2"}, {"0", "31.04.20"},
          {"3", "31.04.203"}, {"1", "31.04.2031"}},
         "30.04.2031", "07EF041E0A141E", april7},
        {&clockDateDe, "7.4.2031",
         {{"click 0", "01.12.2020"}, {"7", "07.12.2020"}, {".", "07.12.2020"}, {"4", "07.04.2020"},
          {".", "07.04.2020"}, {"2", "07.04.2"}, {"0", "07.04.20"}, {"3", "07.04.203"}, {"1", "07.04.2031"}},
         "07.04.2031", "07EF04070A141E"},
        {&clockDateDe, "08.05.2032",
         {{"click 0", "01.12.2020"}, {"0", "0.12.2020"}, {"8", "08.12.2020"}, {".", "08.12.2020"},
          {"0", "08.0.2020"}, {"5", "08.05.2020"}, {".", "08.05.2020"}, {"2", "08.05.2"}, {"0", "08.05.20"},
          {"3", "08.05.203"}, {"2", "08.05.2032"}},
         "08.05.2032", "07F005080A141E"},
        {&clockDateDe, "08 Tab 05 Tab 2032 Tab: the time keeps its value",
         {{"click 0", "01.12.2020"}, {"0", "0.12.2020"}, {"8", "08.12.2020"}, {"Tab", "08.12.2020"},
          {"0", "08.0.2020"}, {"5", "08.05.2020"}, {"Tab", "08.05.2020"}, {"2", "08.05.2"}, {"0", "08.05.20"},
          {"3", "08.05.203"}, {"2", "08.05.2032"}, {"Tab", "08.05.2032"}},
         "08.05.2032", "07F005080A141E"},
        {&clockDateDe, "a month name in the program's language: click into the month, Mai",
         {{"click 1", "01.12.2020"}, {"M", "01.03.2020"}, {"a", "01.05.2020"}, {"i", "01.05.2020"}}, "01.05.2020",
         "07E405010A141E"},
        {&clockDateDe, "click into the year, Shift+Tab, 07",
         {{"click 2", "01.12.2020"}, {"Shift+Tab", "01.12.2020"}, {"0", "01.0.2020"}, {"7", "01.07.2020"}},
         "01.07.2020", "07E407010A141E"},

        {&clockDateDeOnC, "14 Tab Mär Tab 2031",
         {{"click 0", "1 Dec 2020"}, {"1", "1 Dec 2020"}, {"4", "14 Dec 2020"}, {"Tab", "14 Dec 2020"},
          {"M", "14 Mar 2020"}, {"ä", "14 Mar 2020"}, {"r", "14 Mar 2020"}, {"Tab", "14 Mar 2020"},
          {"2", "14 Mar 2"}, {"0", "14 Mar 20"}, {"3", "14 Mar 203"}, {"1", "14 Mar 2031"}},
         "14 Mar 2031", "07EF030E0A141E"},
        {&clockDateDeOnC, "a day typed before its month: 31 Tab 3 Tab 2031 over 28 Feb",
         {{"click 0", "28 Feb 2031"}, {"3", "3 Feb 2031"}, {"1", "31 Feb 2031"}, {"Tab", "31 Feb 2031"},
          {"3", "31 Mar 2031"}, {"Tab", "31 Mar 2031"}, {"2", "31 Mar 2"}, {"0", "31 Mar 20"}, {"3", "31 Mar 203"},
          {"1", "31 Mar 2031"}},
         "31 Mar 2031", "07EF031F0A141E", february28},
        {&clockDateDeOnC, "the month as digits: click into the month, 5",
         {{"click 1", "1 Dec 2020"}, {"5", "1 May 2020"}}, "1 May 2020", "07E405010A141E"},
        {&clockDateDeOnC, "a German month name: click into the month, Okt",
         {{"click 1", "1 Dec 2020"}, {"O", "1 Oct 2020"}, {"k", "1 Oct 2020"}, {"t", "1 Oct 2020"}}, "1 Oct 2020",
         "07E40A010A141E"},

        // The demo's input 5 begins at 07:00:00; its input 6 holds 22:00:00.
        {&timeOfDay, "18:45",
         {{"click 0", "07:00:00"}, {"1", "1:00:00"}, {"8", "18:00:00"}, {":", "18:00:00"}, {"4", "18:4:00"},
          {"5", "18:45:00"}},
         "18:45:00", "4783D600"},
        {&timeOfDay, "08 Tab 15 Tab 30",
         {{"click 0", "07:00:00"}, {"0", "0:00:00"}, {"8", "08:00:00"}, {"Tab", "08:00:00"}, {"1", "08:1:00"},
          {"5", "08:15:00"}, {"Tab", "08:15:00"}, {"3", "08:15:3"}, {"0", "08:15:30"}},
         "08:15:30", "46E84400"},
        {&timeOfDayC, "18:45",
         {{"click 0", "07:00:00"}, {"1", "1:00:00"}, {"8", "18:00:00"}, {":", "18:00:00"}, {"4", "18:4:00"},
          {"5", "18:45:00"}},
         "18:45:00", "4783D600"},
        {&timeOfDayC, "08:15:30",
         {{"click 0", "07:00:00"}, {"0", "0:00:00"}, {"8", "08:00:00"}, {":", "08:00:00"}, {"1", "08:1:00"},
          {"5", "08:15:00"}, {":", "08:15:00"}, {"3", "08:15:3"}, {"0", "08:15:30"}},
         "08:15:30", "46E84400"},
        {&timeOfDay, "08:15:30",
         {{"click 0", "07:00:00"}, {"0", "0:00:00"}, {"8", "08:00:00"}, {":", "08:00:00"}, {"1", "08:1:00"},
          {"5", "08:15:00"}, {":", "08:15:00"}, {"3", "08:15:3"}, {"0", "08:15:30"}},
         "08:15:30", "46E84400"},
        {&timeValue3, "12:34:56",
         {{"click 0", "22:00:00"}, {"1", "1:00:00"}, {"2", "12:00:00"}, {":", "12:00:00"}, {"3", "12:3:00"},
          {"4", "12:34:00"}, {":", "12:34:00"}, {"5", "12:34:5"}, {"6", "12:34:56"}},
         "12:34:56", "4730F000"},

        // The presets begin at 02:00:00.
        {&summerBegin, "3:30",
         {{"click 0", "02:00:00"}, {"3", "03:00:00"}, {":", "03:00:00"}, {"3", "03:3:00"}, {"0", "03:30:00"}},
         "03:30:00", "031E00"},
        {&summerBegin, "03:30",
         {{"click 0", "02:00:00"}, {"0", "0:00:00"}, {"3", "03:00:00"}, {":", "03:00:00"}, {"3", "03:3:00"},
          {"0", "03:30:00"}},
         "03:30:00", "031E00"},
        {&summerBegin, "01:30:00",
         {{"click 0", "02:00:00"}, {"0", "0:00:00"}, {"1", "01:00:00"}, {":", "01:00:00"}, {"3", "01:3:00"},
          {"0", "01:30:00"}, {":", "01:30:00"}, {"0", "01:30:0"}, {"0", "01:30:00"}},
         "01:30:00", "011E00"},
        {&summerBeginDe, "03:30",
         {{"click 0", "02:00:00"}, {"0", "0:00:00"}, {"3", "03:00:00"}, {":", "03:00:00"}, {"3", "03:3:00"},
          {"0", "03:30:00"}},
         "03:30:00", "031E00"},
        {&summerEnd, "01:30:00",
         {{"click 0", "02:00:00"}, {"0", "0:00:00"}, {"1", "01:00:00"}, {":", "01:00:00"}, {"3", "01:3:00"},
          {"0", "01:30:00"}, {":", "01:30:00"}, {"0", "01:30:0"}, {"0", "01:30:00"}},
         "01:30:00", "011E00"},
        {&summerEndDe, "03:30",
         {{"click 0", "02:00:00"}, {"0", "0:00:00"}, {"3", "03:00:00"}, {":", "03:00:00"}, {"3", "03:3:00"},
          {"0", "03:30:00"}},
         "03:30:00", "031E00"},
        {&summerBegin, "02 Tab 15 Tab 30",
         {{"click 0", "02:00:00"}, {"0", "0:00:00"}, {"2", "02:00:00"}, {"Tab", "02:00:00"}, {"1", "02:1:00"},
          {"5", "02:15:00"}, {"Tab", "02:15:00"}, {"3", "02:15:3"}, {"0", "02:15:30"}},
         "02:15:30", "020F1E"},

        // Two digits that make no month stay as typed and are refused; a
        // first digit no second could follow closes its section.
        {&clockDateDe, "month 13: 31.13.2031",
         {{"click 0", "07.04.2031"}, {"3", "3.04.2031"}, {"1", "31.04.2031"}, {".", "31.04.2031"},
          {"1", "31.01.2031"}, {"3", "31.13.2031"}, {".", "31.13.2031"}, {"2", "31.13.2"}, {"0", "31.13.20"},
          {"3", "31.13.203"}, {"1", "31.13.2031"}},
         "31.13.2031", april7, april7},
        {&clockDateC, "month 13 in a month shown by name",
         {{"click 1", "1 Dec 2020"}, {"1", "1 Jan 2020"}, {"3", "1 13 2020"}}, "1 13 2020", kClockOnDevice},
        {&clockDateEnDe, "month zero typed as two digits: 15.00",
         {{"click 0", "07.04.2031"}, {"1", "1.04.2031"}, {"5", "15.04.2031"}, {".", "15.04.2031"},
          {"0", "15.0.2031"}, {"0", "15.00.2031"}},
         "15.00.2031", april7, april7},
        {&clockTime, "a six in the minutes closes them: 12:60:00",
         {{"click 0", "10:20:30"}, {"1", "1:20:30"}, {"2", "12:20:30"}, {":", "12:20:30"}, {"6", "12:06:30"},
          {"0", "12:06:0"}, {":", "12:06:00"}, {"0", "12:06:0"}, {"0", "12:06:00"}},
         "12:06:00", "07E40C010C0600"},

        // Typing after the text was cut or replaced starts at the first
        // section.
        {&clockTime, "a whole time typed after a cut",
         {{"click 0", "10:20:30"}, {"Ctrl+A", "10:20:30"}, {"Ctrl+X", ""}, {"1", "1::"}, {"2", "12::"},
          {":", "12::"}, {"3", "12:3:"}, {"4", "12:34:"}, {":", "12:34:"}, {"5", "12:34:5"}, {"6", "12:34:56"}},
         "12:34:56", "07E40C010C2238"},
        {&clockTimeDe, "a whole time typed over a pasted word",
         {{"click 1", "10:20:30"}, {"Ctrl+A", "10:20:30"}, {"paste hello", "hello"}, {"1", "1::"}, {"2", "12::"},
          {":", "12::"}, {"3", "12:3:"}, {"4", "12:34:"}, {":", "12:34:"}, {"5", "12:34:5"}, {"6", "12:34:56"}},
         "12:34:56", "07E40C010C2238"},
        {&clockDateDe, "a whole date typed after a cut",
         {{"click 2", "01.12.2020"}, {"Ctrl+A", "01.12.2020"}, {"Ctrl+X", ""}, {"0", "0.."}, {"7", "07.."},
          {".", "07.."}, {"0", "07.0."}, {"4", "07.04."}, {".", "07.04."}, {"2", "07.04.2"}, {"0", "07.04.20"},
          {"3", "07.04.203"}, {"1", "07.04.2031"}},
         "07.04.2031", "07EF04070A141E"},

        // The section a key changes is the one the box shows chosen.
        {&clockTime, "Ctrl+Right twice from the hours, 5",
         {{"click 0", "10:20:30"}, {"Ctrl+Right", "10:20:30"}, {"Ctrl+Right", "10:20:30"}, {"5", "10:5:30"}},
         "10:05:30", "07E40C010A051E"},
        {&clockTime, "Ctrl+Left from the end of the seconds to their start, 5",
         {{"click 2", "10:20:30"}, {"Ctrl+Left", "10:20:30"}, {"5", "10:20:5"}}, "10:20:05", "07E40C010A1405"},
        {&clockTime, "the wheel over the sections of a box without the keyboard",
         {{"wheel 1", "10:21:30"}, {"wheel 2", "10:21:31"}}, "10:21:31", "07E40C010A151F"},
        {&clockTimeDe, "the wheel steps the section chosen, wherever the pointer is",
         {{"click 2", "10:20:30"}, {"wheel 0", "10:20:31"}, {"wheel 1 down", "10:20:30"}, {"wheel 1 down", "10:20:29"}},
         "10:20:29", "07E40C010A141D"},
        {&clockTime, "Backspace right after 45 closed the minutes",
         {{"click 1", "10:20:30"}, {"4", "10:4:30"}, {"5", "10:45:30"}, {"Backspace", "10:4:30"}, {"6", "10:46:30"}},
         "10:46:30", "07E40C010A2E1E"},
        {&clockTime, "Home, Shift+Right four times, Backspace",
         {{"click 0", "10:20:30"}, {"Home", "10:20:30"}, {"Shift+Right", "10:20:30"}, {"Shift+Right", "10:20:30"},
          {"Shift+Right", "10:20:30"}, {"Shift+Right", "10:20:30"}, {"Backspace", "::30"}, {"7", "07::30"},
          {":", "07::30"}, {"8", "07:08:30"}},
         "07:08:30", "07E40C0107081E"},
        {&clockTime, "Alt+W while Write is disabled types nothing",
         {{"click 0", "10:20:30"}, {"Alt+W", "10:20:30"}, {"1", "1:20:30"}, {"2", "12:20:30"}}, "12:20:30",
         "07E40C010C141E"},
        {&clockDateDe, "Alt+S while Write is disabled types nothing",
         {{"click 1", "01.12.2020"}, {"Alt+S", "01.12.2020"}, {"0", "01.0.2020"}, {"4", "01.04.2020"}},
         "01.04.2020", "07E404010A141E"},
    };

    // The default locale in force before the loop; the guard puts it back when the test ends,
    // including an early return from a failed ASSERT.
    const QLocale saved;
    const auto restoreLocale = qScopeGuard([saved] { QLocale::setDefault(saved); });
    // The cases share one window object, so each case restarts it and sets its locale before
    // opening its field.
    for (const Case &c : cases) {
        // Every failure is tagged with the field and the case, since all cases report from this
        // one loop.
        SCOPED_TRACE(std::string(c.field->name) + ": " + c.name);
        // Set before the window starts, so the fields build their text in this case's date format
        // and separators.
        QLocale::setDefault(c.field->locale);
        startStopped(c.field->language);
        // The clock for the case, set after the restart and before openField.
        m_clock = c.clock;
        mrv::DateTimeField *field = openField(c.field->picker);
        ASSERT_NE(field, nullptr);
        auto *page = dynamic_cast<mrv::PageWindow *>(visiblePage());
        ASSERT_NE(page, nullptr);
        // Presses each key of the case in turn with the Field's keyboard layout, and compares the
        // field's text after each press with the text the case expects.
        run(field, c.presses, c.field->keyboard());
        // Any case that types or steps something leaves a change for Write to send. A disabled
        // Write means the keys were lost, so the case is recorded as failed and skipped instead of
        // clicking a button that does nothing.
        EXPECT_TRUE(page->btnWrite()->isEnabled()) << "the keys changed nothing";
        if (!page->btnWrite()->isEnabled())
            continue;
        clickWrite();
        // The text can change at Write: "31 Feb 2020" becomes "29 Feb 2020", the last day of
        // February in that leap year.
        EXPECT_EQ(field->findChild<QLineEdit *>()->text(), QString::fromUtf8(c.written)) << "after Write";
        // For the refused month 13 and month 00 cases, this is the clock the case started from,
        // showing that nothing new was sent.
        EXPECT_EQ(sentBy(c.field->picker), c.sent);
    }
}

// Return commits a date that does not exist as Write does: the box shows
// the last day of its month before anything goes out.
TEST_F(DateTimeFieldWindow, ReturnShowsAMissingDayAsTheMonthsLastBeforeSendingIt)
{
    // The user's locale, saved here and restored by the guard once the test ends.
    const QLocale saved;
    const auto restoreLocale = qScopeGuard([saved] { QLocale::setDefault(saved); });
    // German format, so the date reads dd.MM.yyyy, as in "07.04.2031".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    startStopped(0);
    // 7 Apr 2031, 10:20:30: 0x07EF is 2031, then month 04, day 07 and 0A 14 1E for the time.
    m_clock = "07EF04070A141E";
    mrv::DateTimeField *field = openField(Picker::ClockDate);
    ASSERT_NE(field, nullptr);
    // Leaves "31.04.2031" in the box, a day April does not have.
    run(field, {{"click 0", "07.04.2031"}, {"3", "3.04.2031"}, {"1", "31.04.2031"}},
        testsupport::KeyboardLayout::German);
    // Typing alone writes nothing, so the device still holds the starting clock.
    EXPECT_EQ(sentBy(Picker::ClockDate), "07EF04070A141E") << "sent while typing";
    testsupport::pressKey(QStringLiteral("Return"));
    // April has 30 days, so Return shows the 31st as the 30th.
    EXPECT_EQ(field->findChild<QLineEdit *>()->text(), "30.04.2031");
    // Day 0x1E is 30; the time bytes are those of the starting clock.
    EXPECT_EQ(sentBy(Picker::ClockDate), "07EF041E0A141E");
}

// A short section waits for a further digit; Return, and Yes to the
// question that Ctrl+F4 asks, write what the field shows all the same.
TEST_F(DateTimeFieldWindow, ReturnAndEndingWriteATimeTypedShort)
{
    // Runs the same short entry twice, committed once by Return and once by Ctrl+F4 answered with
    // Yes.
    for (const bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "Ctrl+F4, Yes" : "Return");
        startStopped(0);
        mrv::DateTimeField *field = openField(Picker::ClockTime);
        ASSERT_NE(field, nullptr);
        // After "7", Right and "5", the minutes show as the single digit "5", still waiting for a
        // second digit.
        run(field, {{"click 0", "10:20:30"}, {"7", "07:20:30"}, {"Right", "07:20:30"}, {"5", "07:5:30"}});
        int ended = 0;
        // Counts calls instead of ending the process, so the test goes on after Ctrl+F4.
        mrv::globals().endProgram = [&ended] { ++ended; };
        // Queues Yes as the answer to the next question, which only the Ctrl+F4 route asks.
        answer({platform::MsgResult::Yes});
        if (ending)
            key(field, Qt::Key_F4, Qt::ControlModifier);
        else
            key(field, Qt::Key_Return);
        EXPECT_EQ(ended, ending ? 1 : 0);
        // One question box appears when ending, and none on Return.
        EXPECT_EQ(boxTexts().size(), ending ? 1 : 0);
        if (ending) {
            // The device as the program left it, through the network opened again.
            window->LcaOS().Open();
            demo.emplace(window->LcaOS());
        }
        // 07:05:30 goes out as 07 05 1E: the short "5" is written as five minutes.
        EXPECT_EQ(sentBy(Picker::ClockTime), "07E40C0107051E");
    }
}

// The arrow beside the clock's date opens a month's calendar; the day
// chosen there is the date Write sends.
TEST_F(DateTimeFieldWindow, TheCalendarsDayIsTheDateWritten)
{
    // English program language, with the clock starting at 1 Dec 2020 as checked below.
    startStopped(0);
    mrv::DateTimeField *field = openField(Picker::ClockDate);
    ASSERT_NE(field, nullptr);
    // The arrow is looked up by its object name; a null result fails the test before the click.
    auto *arrow = field->findChild<QToolButton *>(QStringLiteral("calendarButton"));
    ASSERT_NE(arrow, nullptr);
    click(arrow);
    auto *calendar = field->findChild<QCalendarWidget *>();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->isVisible());
    // The calendar opens on the date the box shows.
    EXPECT_EQ(calendar->selectedDate(), QDate(2020, 12, 1));
    // Right moves the calendar's choice one day later, and Return takes that day and closes the
    // calendar.
    testsupport::pressKey(QStringLiteral("Right"));
    testsupport::pressKey(QStringLiteral("Return"));
    EXPECT_FALSE(calendar->isVisible());
    // The chosen day shown in the box's format, "d MMM yyyy".
    EXPECT_EQ(field->findChild<QLineEdit *>()->text(), "2 Dec 2020");
    clickWrite();
    // Day byte 02; year, month and time stay 07E4 0C and 0A 14 1E.
    EXPECT_EQ(sentBy(Picker::ClockDate), "07E40C020A141E");
}

// A clock the date box cannot show (the year 2150, beyond its range) keeps
// its date on the device when the user edits only the time; the time goes
// out as its box shows it.
TEST_F(DateTimeFieldWindow, AnUnshownDateStaysOnTheDeviceWhenOnlyTheTimeIsEdited)
{
    startStopped(0);
    // Year 0x0866 is 2150, 1 Dec, 10:20:30.
    m_clock = "08660C010A141E";
    mrv::DateTimeField *time = openField(Picker::ClockTime);
    ASSERT_NE(time, nullptr);
    // The date box cannot show 2150, so it shows 1 Jan 1997 instead of the device's date.
    EXPECT_EQ(clockPage()->dtpDate()->findChild<QLineEdit *>()->text(), "1 Jan 1997");
    // Read from the box instead of assumed, because the test goes by whatever time the box shows
    // for this clock.
    const QString shownTime = time->findChild<QLineEdit *>()->text();
    // Section 1 is the minutes, and "30" replaces them.
    clickInto(time, 1);
    testsupport::typeKeys(QStringLiteral("30"));
    quickClick(clockPage()->btnWrite());
    const QString sent = sentBy(Picker::ClockTime);
    // The first eight hex digits are year, month and day: the device's 2150-12-01, not the 1997
    // date the box shows.
    EXPECT_EQ(sent.left(8), "08660C01") << "the date the device gave";
    // In "HH:mm:ss", left(3) keeps "HH:" and mid(5) keeps ":ss", so only the minutes become "30".
    EXPECT_EQ(time->findChild<QLineEdit *>()->text(), shownTime.left(3) + QStringLiteral("30") + shownTime.mid(5));
    // The time bytes are built from the shown hours and seconds and the typed minutes, each as two
    // uppercase hex digits. For example, a shown 10:20:30 edited to minute 30 gives 0A1E1E.
    EXPECT_EQ(sent.mid(8), QStringLiteral("%1%2%3")
                               .arg(shownTime.left(2).toInt(), 2, 16, QLatin1Char('0'))
                               .arg(30, 2, 16, QLatin1Char('0'))
                               .arg(shownTime.mid(6, 2).toInt(), 2, 16, QLatin1Char('0'))
                               .toUpper());
}

// A refused time out of sight in the closed summer-time section refuses
// the Write by every route, as it does in sight: the status names it, the
// section opens and the keyboard goes into it with its wrong section (the
// hours) chosen, so the next digit corrects them; nothing is sent. At Yes to
// the question about unsent changes the page stays, also when the question
// comes in a window of its own and a window manager gives the keyboard back
// to the main window only once it has closed.
TEST_F(DateTimeFieldWindow, ARefusedTimeInTheClosedSectionRefusesEveryWrite)
{
    // The four ways this test tries to Write: the button, its access key, Yes to the question on
    // leaving, and the same Yes asked in a window of its own.
    enum class Route { Button, AccessKey, YesToLeave, YesToLeaveWithAWindowManager };
    // Wraps the fixture's prompts so that questions come up in their own window; the guard
    // reinstalls the fixture's prompts even if an ASSERT ends the test early.
    WindowedPrompts windowed(seams.prompts);
    const auto restorePrompts = qScopeGuard([this] { platform::installPrompts(&seams.prompts); });
    for (const int language : {0, 1}) {
        for (const Route route :
             {Route::Button, Route::AccessKey, Route::YesToLeave, Route::YesToLeaveWithAWindowManager}) {
            SCOPED_TRACE(std::string(language ? "German, " : "English, ")
                         + (route == Route::Button      ? "Write clicked"
                            : route == Route::AccessKey ? "Write by its access key"
                            : route == Route::YesToLeave
                                ? "Yes at the question on leaving"
                                : "Yes at the question on leaving, in a window of its own"));
            startStopped(language);
            mrv::DateTimeField *end = openField(Picker::SummerEnd);
            ASSERT_NE(end, nullptr);
            mrv::formTime *page = clockPage();
            mrv::DateTimeField *begin = page->dtpBegin();
            clickInto(end, 0);
            // A valid end time, so the begin time below is the only refused entry on the page.
            testsupport::typeKeys(QStringLiteral("02:15:00"));
            testsupport::pressKey(QStringLiteral("Tab"));
            // Typing "2" and then "5" into the hours of the begin time gives 25, which is no hour,
            // so the box holds a refused text.
            run(begin, {{"click 0", "02:00:00"}, {"2", "2:00:00"}, {"5", "25:00:00"}});
            // Closes the summer-time section, putting the refused box out of sight before the
            // Write.
            click(page->cmdSummerWinter());
            ASSERT_TRUE(page->summerSection()->isHidden());
            ASSERT_TRUE(begin->holdsRefusedEntry());
            // The summer-time rule on the device before any Write, compared below to show that
            // nothing was sent.
            const QString rule = propertyOnDevice(kCentralObject, "SummerTime");

            switch (route) {
            case Route::Button: clickWrite(); break;
            case Route::AccessKey: pressAccessKey(page->btnWrite()); break;
            // Installs the windowed prompts and then goes on as the plain Yes route.
            case Route::YesToLeaveWithAWindowManager: platform::installPrompts(&windowed); [[fallthrough]];
            case Route::YesToLeave:
                answer({platform::MsgResult::Yes});
                // Asking to open another page triggers the question on unsent changes; after Yes,
                // the page opened is still this one.
                EXPECT_EQ(openPage(QStringLiteral("BSeSndHrtbt00000")), page) << "the page stays";
                break;
            }
            // Lets queued events run, such as focus moving back once a question window has closed,
            // before focus and activation are checked.
            QApplication::processEvents();
            // The fixture's prompts are put back here because each round of the loop starts with
            // plain prompts.
            platform::installPrompts(&seams.prompts);
            EXPECT_TRUE(window->isActiveWindow());
            EXPECT_EQ(propertyOnDevice(kCentralObject, "SummerTime"), rule) << "nothing is sent";
            // The status bar names the refused box by its accessible name.
            EXPECT_TRUE(statusText().contains(begin->accessibleName())) << statusText().toStdString();
            EXPECT_FALSE(page->summerSection()->isHidden()) << "the section opens";
            EXPECT_TRUE(begin->hasFocus());
            // The refused text stays as typed, not replaced by the device's value.
            EXPECT_EQ(begin->findChild<QLineEdit *>()->text(), "25:00:00");
            EXPECT_TRUE(page->btnWrite()->isEnabled());
            testsupport::typeKeys(QStringLiteral("1"));
            // The hours are chosen, so the next digit replaces 25, leaving "1" and the untouched
            // minutes and seconds.
            EXPECT_EQ(begin->findChild<QLineEdit *>()->text(), "1:00:00") << "the digit goes into the hours";
        }
    }
}

// A time the page disables while it holds a refused text shows its value
// again, white, and that value is what the Write sends: the input state's
// "always" option disables its three times, and the third is still sent.
TEST_F(DateTimeFieldWindow, ARefusedTimeItsOptionDisablesShowsItsValueAndIsWritten)
{
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language ? "German" : "English");
        startStopped(language);
        mrv::DateTimeField *end = openField(Picker::TimeOfDayEnd);
        ASSERT_NE(end, nullptr);
        auto *page = dynamic_cast<mrv::formControllerInState *>(visiblePage());
        ASSERT_NE(page, nullptr);
        // The third of the input state's times, index 2, which the "always" option disables along
        // with the other two.
        mrv::DateTimeField *third = page->dtpTime(2);
        clickInto(third, 0);
        // A valid time typed into the third box, so it counts as changed and goes out at Write.
        testsupport::typeKeys(QStringLiteral("12:34:56"));
        // The end time's value before the refused entry is typed, expected back once the box is
        // disabled.
        const QString shownEnd = end->findChild<QLineEdit *>()->text();
        clickInto(end, 0);
        // Hours of 25 make the end time a refused entry.
        testsupport::typeKeys(QStringLiteral("25"));
        // Choosing the option disables the three times; the end box then drops its refused text.
        chooseOption(page->optTimer(2));
        EXPECT_FALSE(end->isEnabled());
        EXPECT_FALSE(end->holdsRefusedEntry());
        EXPECT_EQ(end->findChild<QLineEdit *>()->text(), shownEnd);
        // The box no longer has the refused background colour.
        EXPECT_NE(end->findChild<QLineEdit *>()->palette().color(QPalette::Base), mrv::kRefusedBackground);
        clickWrite();
        EXPECT_TRUE(statusText().contains(mrv::GetText(kTextSent))) << statusText().toStdString();
        // The third time goes out as the float of its seconds, 12:34:56 being 45296, at index 10
        // of input state 5.
        EXPECT_EQ(valueAt(inputState(5), 10), secondsAsFloat(QTime(12, 34, 56)));
        // After the send, nothing is left unsent, so Write is disabled again.
        EXPECT_FALSE(page->btnWrite()->isEnabled());
    }
}

} // namespace
