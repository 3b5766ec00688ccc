#include "programwindow.h"

#include "datapoints/datetimefield.h"
#include "mainwindow/globals.h"
#include "pages/statemachine/formcontrollerinstate.h"
#include "pages/switch/formtime.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <variant>
#include <vector>

using programwindow::ProgramWindowTest;

namespace {

constexpr int kClockNvIndex = 1;
constexpr int kBlindController0 = 19;
constexpr int kInputStates = 24;
// The clock as the device holds it before each case: 1 Dec 2020, 10:20:30.
constexpr const char *kClockOnDevice = "07E40C010A141E";

// One thing a user does in a date or time field.
struct Type
{
    QString text;
};
struct Right
{
};
struct Left
{
};
struct ClickInto
{
    int section; // 0 is the first
};
using Step = std::variant<Type, Right, Left, ClickInto>;

// The date and time fields of the pages.
enum class Picker { ClockTime, ClockDate, TimeOfDay, TimeValue3 };

struct Field
{
    const char *name;
    Picker picker;
    QLocale locale;
};

struct Case
{
    const Field *field;
    const char *keys;
    std::vector<Step> steps;
    const char *shown;
    const char *sent;
};

// The time at that byte of an input state element: seconds of the day as a
// single-precision number.
QString valueAt(const QString &element, int byte)
{
    return element.mid(2 * byte, 8);
}

class DateTimeFieldWindow : public ProgramWindowTest
{
protected:
    // Opens the field's page and returns the field. The time of day's begin
    // is value 1 of input 5; input 6 has only the third time, value 3.
    mrv::DateTimeField *openField(Picker picker)
    {
        switch (picker) {
        case Picker::ClockTime: return openClock(false);
        case Picker::ClockDate: return openClock(true);
        case Picker::TimeOfDay: return openInput(5, 0);
        case Picker::TimeValue3: return openInput(6, 2);
        }
        return nullptr;
    }
    // The part of the device's value that the field writes.
    QString sentBy(Picker picker) const
    {
        switch (picker) {
        case Picker::ClockTime: return variableOnDevice(kClockNvIndex).mid(8);
        case Picker::ClockDate: return variableOnDevice(kClockNvIndex).left(8);
        case Picker::TimeOfDay: return valueAt(inputState(5), 2);
        case Picker::TimeValue3: return valueAt(inputState(6), 10);
        }
        return {};
    }
    QString inputState(int input) const { return propertyOnDevice(kBlindController0, "InputState").mid(38 * input, 38); }

    mrv::DateTimeField *openClock(bool date)
    {
        device().drive(kClockNvIndex, QByteArray::fromHex(kClockOnDevice));
        auto *page = open<mrv::formTime>(QStringLiteral("NodUhrzeit00000"));
        if (!page)
            return nullptr;
        return date ? page->dtpDate() : page->dtpTime();
    }
    mrv::DateTimeField *openInput(int input, int picker)
    {
        if (m_inputStates.isEmpty())
            m_inputStates = QByteArray::fromHex(propertyOnDevice(kBlindController0, "InputState").toLatin1());
        else
            object(kBlindController0).ConfigProperties().Item(QStringLiteral("InputState")).WriteRawValues(
                0, kInputStates, m_inputStates);
        QString row;
        for (QTreeWidgetItemIterator it(tree->trvObjects()); *it; ++it) {
            const QString key = mrv::ftree::keyOf(*it);
            if (key.startsWith(QLatin1String("BCoTypeInput")) && key.size() == 23 && key.mid(15, 3).toInt() == input
                && key.endsWith(QLatin1String("00000")))
                row = key;
        }
        auto *page = open<mrv::formControllerInState>(row);
        if (!page)
            return nullptr;
        for (int target = 1; target <= targetRows(); ++target)
            tickTarget(target, target == 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return page->dtpTime(picker);
    }

    // A click into a section of the field's text, just past its first character.
    void clickInto(mrv::DateTimeField *field, int section)
    {
        QLineEdit *text = field->findChild<QLineEdit *>();
        const QString shown = text->text();
        int at = 0;
        for (int s = 0; s <= section; ++s) {
            while (at < shown.size() && !shown.at(at).isLetterOrNumber())
                ++at;
            if (s < section) {
                while (at < shown.size() && shown.at(at).isLetterOrNumber())
                    ++at;
            }
        }
        ASSERT_LT(at, shown.size()) << "no section " << section << " in " << shown.toStdString();
        const int y = text->height() / 2;
        for (int x = 0; x < text->width(); ++x) {
            if (text->cursorPositionAt(QPoint(x, y)) > at) {
                clickAt(text, QPoint(x, y));
                return;
            }
        }
        FAIL() << "section " << section << " lies outside the box";
    }
    // The input states as the device held them first: each case starts
    // from them.
    QByteArray m_inputStates;

    void run(mrv::DateTimeField *field, const std::vector<Step> &steps)
    {
        for (const Step &step : steps) {
            if (const auto *type = std::get_if<Type>(&step))
                QTest::keyClicks(field, type->text);
            else if (std::holds_alternative<Right>(step))
                key(field, Qt::Key_Right);
            else if (std::holds_alternative<Left>(step))
                key(field, Qt::Key_Left);
            else
                clickInto(field, std::get<ClickInto>(step).section);
        }
    }
};

// Each field, in each format, takes the keys of each sequence as a user
// means them: the field shows the value typed and Write sends it.
TEST_F(DateTimeFieldWindow, TypedDatesAndTimesAreShownAndWrittenAsTyped)
{
    const Field clockTime{"clock time, C locale", Picker::ClockTime, QLocale::c()};
    const Field clockDateC{"clock date, English (d MMM yyyy)", Picker::ClockDate, QLocale::c()};
    const Field clockDateDe{"clock date, German (dd.MM.yyyy)", Picker::ClockDate, QLocale(QLocale::German, QLocale::Germany)};
    const Field timeOfDay{"input state, time of day", Picker::TimeOfDay, QLocale::c()};
    const Field timeValue3{"input state, time value 3", Picker::TimeValue3, QLocale::c()};

    const std::vector<Case> cases = {
        {&clockTime, "12 Right 34 Right 56", {ClickInto{0}, Type{"12"}, Right{}, Type{"34"}, Right{}, Type{"56"}},
         "12:34:56", "0C2238"},
        {&clockTime, "123456", {ClickInto{0}, Type{"123456"}}, "12:34:56", "0C2238"},
        {&clockTime, "click into the minutes, 07", {ClickInto{1}, Type{"07"}}, "10:07:30", "0A071E"},
        {&clockTime, "7 Right 5", {ClickInto{0}, Type{"7"}, Right{}, Type{"5"}}, "07:05:30", "07051E"},
        {&clockTime, "12 Left 08", {ClickInto{0}, Type{"12"}, Left{}, Type{"08"}}, "08:20:30", "08141E"},

        {&clockDateC, "05 Right Mar Right 2030", {ClickInto{0}, Type{"05"}, Right{}, Type{"Mar"}, Right{}, Type{"2030"}},
         "5 Mar 2030", "07EE0305"},
        {&clockDateC, "05Mar2030", {ClickInto{0}, Type{"05Mar2030"}}, "5 Mar 2030", "07EE0305"},
        {&clockDateC, "click into the year, 2031", {ClickInto{2}, Type{"2031"}}, "1 Dec 2031", "07EF0C01"},
        {&clockDateC, "7 Right Jun", {ClickInto{0}, Type{"7"}, Right{}, Type{"Jun"}}, "7 Jun 2020", "07E40607"},
        {&clockDateC, "click into the year, 2030 Left Mar", {ClickInto{2}, Type{"2030"}, Left{}, Type{"Mar"}},
         "1 Mar 2030", "07EE0301"},

        {&clockDateDe, "05 Right 03 Right 2030", {ClickInto{0}, Type{"05"}, Right{}, Type{"03"}, Right{}, Type{"2030"}},
         "05.03.2030", "07EE0305"},
        {&clockDateDe, "05032030", {ClickInto{0}, Type{"05032030"}}, "05.03.2030", "07EE0305"},
        {&clockDateDe, "click into the month, 07", {ClickInto{1}, Type{"07"}}, "01.07.2020", "07E40701"},
        {&clockDateDe, "5 Right 3", {ClickInto{0}, Type{"5"}, Right{}, Type{"3"}}, "05.03.2020", "07E40305"},
        {&clockDateDe, "05 Left 07", {ClickInto{0}, Type{"05"}, Left{}, Type{"07"}}, "07.12.2020", "07E40C07"},

        {&timeOfDay, "12 Right 34 Right 56", {ClickInto{0}, Type{"12"}, Right{}, Type{"34"}, Right{}, Type{"56"}},
         "12:34:56", "4730F000"},
        {&timeOfDay, "123456", {ClickInto{0}, Type{"123456"}}, "12:34:56", "4730F000"},
        {&timeOfDay, "click into the hour, 08", {ClickInto{0}, Type{"08"}}, "08:00:00", "46E10000"},
        {&timeOfDay, "7 Right 5", {ClickInto{0}, Type{"7"}, Right{}, Type{"5"}}, "07:05:00", "46C73800"},
        {&timeOfDay, "12 Left 08", {ClickInto{0}, Type{"12"}, Left{}, Type{"08"}}, "08:00:00", "46E10000"},

        {&timeValue3, "12 Right 34 Right 56", {ClickInto{0}, Type{"12"}, Right{}, Type{"34"}, Right{}, Type{"56"}},
         "12:34:56", "4730F000"},
        {&timeValue3, "123456", {ClickInto{0}, Type{"123456"}}, "12:34:56", "4730F000"},
        {&timeValue3, "click into the hour, 08", {ClickInto{0}, Type{"08"}}, "08:00:00", "46E10000"},
        {&timeValue3, "7 Right 5", {ClickInto{0}, Type{"7"}, Right{}, Type{"5"}}, "07:05:00", "46C73800"},
        {&timeValue3, "12 Left 08", {ClickInto{0}, Type{"12"}, Left{}, Type{"08"}}, "08:00:00", "46E10000"},
    };

    const QLocale saved;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field->name) + ": " + c.keys);
        QLocale::setDefault(c.field->locale);
        startProgram(0);
        mrv::DateTimeField *field = openField(c.field->picker);
        QLocale::setDefault(saved);
        ASSERT_NE(field, nullptr);
        auto *page = dynamic_cast<mrv::PageWindow *>(visiblePage());
        ASSERT_NE(page, nullptr);
        run(field, c.steps);
        ASSERT_TRUE(page->btnWrite()->isEnabled());
        clickWrite();
        EXPECT_EQ(field->findChild<QLineEdit *>()->text(), c.shown);
        EXPECT_EQ(sentBy(c.field->picker), c.sent);
    }
}

// A short section waits for a further digit; Return, and Yes to the
// question that Ctrl+F4 asks, write what the field shows all the same.
TEST_F(DateTimeFieldWindow, ReturnAndEndingWriteATimeTypedShort)
{
    for (const bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "Ctrl+F4, Yes" : "Return");
        startProgram(0);
        mrv::DateTimeField *field = openField(Picker::ClockTime);
        ASSERT_NE(field, nullptr);
        run(field, {ClickInto{0}, Type{"7"}, Right{}, Type{"5"}});
        int ended = 0;
        mrv::globals().endProgram = [&ended] { ++ended; };
        answer({platform::MsgResult::Yes});
        if (ending)
            key(field, Qt::Key_F4, Qt::ControlModifier);
        else
            key(field, Qt::Key_Return);
        EXPECT_EQ(ended, ending ? 1 : 0);
        EXPECT_EQ(boxTexts().size(), ending ? 1 : 0);
        if (ending) {
            // The device as the program left it, through the network opened again.
            window->LcaOS().Open();
            demo.emplace(window->LcaOS());
        }
        EXPECT_EQ(sentBy(Picker::ClockTime), "07051E");
    }
}

} // namespace
