#pragma once

#include "programwindow.h"

#include "datapoints/datetimefield.h"
#include "keyboard.h"
#include "queuedinput.h"
#include "pages/statemachine/formcontrollerinstate.h"
#include "pages/switch/formtime.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <cstring>
#include <optional>
#include <tuple>
#include <vector>

// The date and time fields of the pages, opened from their tree rows in the
// program's window, and what the device holds of the values they write.
namespace datetimetest {

using programwindow::ProgramWindowTest;

constexpr int kClockNvIndex = 1;
constexpr int kCentralObject = 18;
constexpr int kBlindController0 = 19;
constexpr int kInputStates = 24;
// The clock as the device holds it before each case unless the case says
// otherwise: 1 Dec 2020, 10:20:30.
constexpr const char *kClockOnDevice = "07E40C010A141E";
// The summer-time rule before each case: the factory presets, which begin
// at 02:00:00.
constexpr const char *kRuleOnDevice = "00000E10020200003A00020000AA00";

// The host's clock, stopped: the device's clock runs by it, so a slow run
// reads the seconds the device was given.
const QDateTime kHostNow(QDate(2026, 12, 14), QTime(8, 0), Qt::UTC);

// The date and time fields of the pages.
enum class Picker { ClockTime, ClockDate, TimeOfDay, TimeOfDayEnd, TimeValue3, SummerBegin, SummerEnd, TimeOfDayThird };

// A field as a user meets it: the program's language (0 English, 1 German)
// and the machine's locale, with the keyboard that goes with the locale.
struct Field
{
    const char *name;
    Picker picker;
    int language;
    QLocale locale;

    testsupport::KeyboardLayout keyboard() const
    {
        return locale.language() == QLocale::German ? testsupport::KeyboardLayout::German
                                                    : testsupport::KeyboardLayout::Us;
    }
};

// One key or click, and the text the field shows after it. A key is one
// character typed (with Shift where the keyboard needs it), or "Tab",
// "Shift+Tab", "Right", "Left", "Home", "Backspace", "Shift+Right",
// "Ctrl+Right", "Ctrl+Left", "Ctrl+A", "Ctrl+X", "Ctrl+V", "Alt+" and a
// letter, or a key that types nothing pressed alone: "Shift", "AltGr",
// "Ctrl", "dead acute"; "click N" clicks into section N (0 is the first),
// "wheel N" and "wheel N down" turn the mouse wheel a notch over it,
// "paste T" puts T on the clipboard and presses Ctrl+V.
struct Press
{
    const char *key;
    const char *shown;
};

struct Case
{
    const Field *field;
    const char *name;
    std::vector<Press> presses;
    const char *written; // what the field shows after Write
    const char *sent;    // what the device holds after Write, of the value the field writes
    const char *clock = kClockOnDevice; // the device's clock before the case
};

// The time at that byte of an input state element: seconds of the day as a
// single-precision number.
inline QString valueAt(const QString &element, int byte)
{
    return element.mid(2 * byte, 8);
}

// A time of day as the input states hold it: seconds, single precision.
inline QString secondsAsFloat(const QTime &time)
{
    const float seconds = float(time.msecsSinceStartOfDay() / 1000);
    quint32 bits = 0;
    std::memcpy(&bits, &seconds, sizeof bits);
    return QStringLiteral("%1").arg(bits, 8, 16, QLatin1Char('0')).toUpper();
}

class DateTimeFieldWindow : public ProgramWindowTest
{
protected:
    void startStopped(int language)
    {
        startProgram(language);
        window->LcaOS().setClock([] { return kHostNow; });
    }

    // Opens the field's page and returns the field. The time of day's begin,
    // end and third time are values 1 to 3 of input 5; input 6 has only the
    // third time, value 3.
    mrv::DateTimeField *openField(Picker picker)
    {
        switch (picker) {
        case Picker::ClockTime: return clockPage() ? clockPage()->dtpTime() : nullptr;
        case Picker::ClockDate: return clockPage() ? clockPage()->dtpDate() : nullptr;
        case Picker::TimeOfDay: return openInput(5, 0);
        case Picker::TimeOfDayEnd: return openInput(5, 1);
        case Picker::TimeOfDayThird: return openInput(5, 2);
        case Picker::TimeValue3: return openInput(6, 2);
        case Picker::SummerBegin: return summerChange(false);
        case Picker::SummerEnd: return summerChange(true);
        }
        return nullptr;
    }
    // The value the field writes as the device holds it: the whole clock,
    // the time in the input state element, the rule's begin time.
    QString sentBy(Picker picker) const
    {
        switch (picker) {
        case Picker::ClockTime:
        case Picker::ClockDate: return variableOnDevice(kClockNvIndex);
        case Picker::TimeOfDay: return valueAt(inputState(5), 2);
        case Picker::TimeOfDayEnd: return valueAt(inputState(5), 6);
        case Picker::TimeOfDayThird: return valueAt(inputState(5), 10);
        case Picker::TimeValue3: return valueAt(inputState(6), 10);
        case Picker::SummerBegin: return propertyOnDevice(kCentralObject, "SummerTime").mid(10, 6);
        case Picker::SummerEnd: return propertyOnDevice(kCentralObject, "SummerTime").mid(20, 6);
        }
        return {};
    }
    QString inputState(int input) const { return propertyOnDevice(kBlindController0, "InputState").mid(38 * input, 38); }

    mrv::formTime *clockPage()
    {
        if (auto *shown = dynamic_cast<mrv::formTime *>(visiblePage()))
            return shown;
        device().drive(kClockNvIndex, QByteArray::fromHex(m_clock));
        object(kCentralObject).ConfigProperties().Item(QStringLiteral("SummerTime")).WriteRawValues(
            0, 1, QByteArray::fromHex(kRuleOnDevice));
        return open<mrv::formTime>(QStringLiteral("NodUhrzeit00000"));
    }
    mrv::DateTimeField *summerChange(bool end)
    {
        mrv::formTime *page = clockPage();
        if (!page)
            return nullptr;
        if (page->summerSection()->isHidden())
            click(page->cmdSummerWinter());
        return end ? page->dtpEnd() : page->dtpBegin();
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

    // A point of the field's text just past the first character of a
    // section, or where an empty section lies between its separators;
    // nothing when the text has no such section.
    static std::optional<QPoint> sectionPoint(mrv::DateTimeField *field, int section)
    {
        QLineEdit *text = field->findChild<QLineEdit *>();
        const QString shown = text->text();
        int at = 0;
        for (int s = 0; s < section; ++s) {
            while (at < shown.size() && shown.at(at).isLetterOrNumber())
                ++at;
            if (at >= shown.size())
                return std::nullopt;
            ++at; // the separator
        }
        const bool empty = at >= shown.size() || !shown.at(at).isLetterOrNumber();
        const int target = empty ? at : at + 1;
        const int y = text->height() / 2;
        for (int x = 0; x < text->width(); ++x) {
            if (text->cursorPositionAt(QPoint(x, y)) == target)
                return QPoint(x, y);
        }
        return std::nullopt;
    }
    // A click into a section of the field's text, just past its first
    // character, its press and release queued together as a mouse's arrive.
    void clickInto(mrv::DateTimeField *field, int section)
    {
        QLineEdit *text = field->findChild<QLineEdit *>();
        const std::optional<QPoint> point = sectionPoint(field, section);
        ASSERT_TRUE(point) << "no section " << section << " in " << text->text().toStdString();
        ASSERT_TRUE(reachable(text));
        testsupport::queueClick(text, *point);
        testsupport::deliverQueuedInput();
    }
    // A click on an option's round button: a click beside its text misses it.
    void chooseOption(QRadioButton *option)
    {
        clickAt(option, QPoint(option->height() / 2, option->height() / 2));
    }
    // The input states as the device held them first: each case starts
    // from them.
    QByteArray m_inputStates;
    // The device's clock when the clock page opens.
    QByteArray m_clock = kClockOnDevice;

    // The wheel turned a notch over a section of the field's text, as the
    // window system delivers it to the field.
    static void turnWheel(mrv::DateTimeField *field, int section, int notches)
    {
        QLineEdit *text = field->findChild<QLineEdit *>();
        const std::optional<QPoint> point = sectionPoint(field, section);
        ASSERT_TRUE(point) << "no section " << section << " in " << text->text().toStdString();
        const QPoint at = text->mapTo(field, *point);
        QWheelEvent wheel(QPointF(at), QPointF(field->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::sendEvent(field, &wheel);
    }

    // The key goes where the keyboard's focus is, as the keyboard sends it.
    static void pressKey(const QString &key, testsupport::KeyboardLayout keyboard)
    {
        static const std::tuple<const char *, Qt::Key, Qt::KeyboardModifiers> combined[] = {
            {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier}, {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier},
            {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier},  {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
            {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier}};
        for (const auto &[name, code, modifiers] : combined) {
            if (key == QLatin1String(name)) {
                testsupport::queueKey(code, modifiers);
                testsupport::deliverQueuedInput();
                return;
            }
        }
        if (key.startsWith(QLatin1String("Alt+")) && key.size() == 5) {
            const QChar letter = key.back().toLower();
            testsupport::queueKey(Qt::Key(letter.toUpper().unicode()), Qt::AltModifier, QString(letter));
            testsupport::deliverQueuedInput();
            return;
        }
        if (key.startsWith(QLatin1String("paste "))) {
            QGuiApplication::clipboard()->setText(key.mid(6));
            pressKey(QStringLiteral("Ctrl+V"), keyboard);
            return;
        }
        static const std::pair<const char *, Qt::Key> alone[] = {
            {"Shift", Qt::Key_Shift}, {"AltGr", Qt::Key_AltGr}, {"Ctrl", Qt::Key_Control},
            {"dead acute", Qt::Key_Dead_Acute}};
        for (const auto &[name, code] : alone) {
            if (key == QLatin1String(name)) {
                testsupport::pressAlone(code);
                return;
            }
        }
        testsupport::pressKey(key, keyboard);
    }

    void run(mrv::DateTimeField *field, const std::vector<Press> &presses,
             testsupport::KeyboardLayout keyboard = testsupport::KeyboardLayout::Us)
    {
        const QLineEdit *text = field->findChild<QLineEdit *>();
        for (const Press &press : presses) {
            const QString key = QString::fromUtf8(press.key);
            if (key.startsWith(QLatin1String("click ")))
                clickInto(field, key.mid(6).toInt());
            else if (key.startsWith(QLatin1String("wheel ")))
                turnWheel(field, key.mid(6, 1).toInt(), key.endsWith(QLatin1String("down")) ? -1 : 1);
            else
                pressKey(key, keyboard);
            EXPECT_EQ(text->text(), QString::fromUtf8(press.shown)) << "after " << press.key;
        }
    }
};

} // namespace datetimetest
