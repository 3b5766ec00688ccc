#include "queuedinput.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <qtestspontaneevent.h>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <utility>

namespace testsupport {

namespace {

// The window system's turn to hand the program the next event of its queue:
// the program takes it when it lets events run, in the order queued.
class Turn final : public QEvent
{
public:
    Turn()
        : QEvent(type())
    {
    }
    static QEvent::Type type()
    {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }
};

// The window system's queue. While it keeps its events (the program lets
// events run without taking input), a turn hands over nothing; the turns
// missed come again once it lets them go.
class Queue final : public QObject
{
public:
    void add(std::function<void()> deliver)
    {
        m_waiting.push_back(std::move(deliver));
        QCoreApplication::postEvent(this, new Turn);
    }
    int queued() const { return int(m_waiting.size()); }
    void discard()
    {
        QCoreApplication::removePostedEvents(this, Turn::type());
        m_waiting.clear();
        m_missedTurns = 0;
    }
    void keep() { ++m_keeping; }
    void letGo()
    {
        if (--m_keeping > 0)
            return;
        for (; m_missedTurns > 0; --m_missedTurns)
            QCoreApplication::postEvent(this, new Turn);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != Turn::type())
            return QObject::event(event);
        if (m_keeping > 0) {
            ++m_missedTurns;
            return true;
        }
        if (m_waiting.empty())
            return true;
        const std::function<void()> next = std::move(m_waiting.front());
        m_waiting.pop_front();
        next();
        return true;
    }

private:
    std::deque<std::function<void()>> m_waiting;
    int m_keeping = 0;
    int m_missedTurns = 0;
};

Queue &queue()
{
    static Queue instance;
    return instance;
}

// A mouse button as a mouse reports it, with the time stamps and button
// state QTest keeps for its own window events. A release leaves the
// double-click time between it and the next press, so that no two clicks
// make a double click, unless the next press is to come within it.
void sendButton(const QPointer<QWindow> &window, QPoint at, Qt::MouseButton button, bool press,
                NextPress next = NextPress::Apart)
{
    if (!window) {
        ADD_FAILURE() << "the window of a queued click went before the click arrived";
        return;
    }
    QTest::lastMouseTimestamp += 1;
    QTestPrivate::qtestMouseButtons.setFlag(button, press);
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), QTestPrivate::qtestMouseButtons, button,
                        press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, Qt::NoModifier,
                        QTest::lastMouseTimestamp);
    if (!press && next == NextPress::Apart)
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

// Where a mouse event at a point of the control is made: in its window.
struct Place
{
    QPointer<QWindow> window;
    QPoint at;
};

Place placeOf(QWidget *control, QPoint at)
{
    QWidget *top = control->window();
    return {top->windowHandle(), control->mapTo(top, at)};
}

// The window each key held down went to: its release goes there too, as a
// keyboard's does, even when the press moved the focus or closed the window
// (Escape on a window of its own).
std::map<Qt::Key, QPointer<QWindow>> &pressedIn()
{
    static std::map<Qt::Key, QPointer<QWindow>> windows;
    return windows;
}

void sendKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QWindow *window = QGuiApplication::focusWindow();
    if (type == QEvent::KeyRelease) {
        const auto pressed = pressedIn().find(key);
        if (pressed != pressedIn().end()) {
            if (pressed->second)
                window = pressed->second;
            pressedIn().erase(pressed);
        }
        if (!window)
            return; // its window went, and no other has the keyboard
    } else if (!window) {
        ADD_FAILURE() << "no window has the focus when a queued key arrives";
        return;
    } else {
        pressedIn()[key] = window;
    }
    qt_handleKeyEvent(window, type, key, modifiers, text);
}

void queueKeyEvent(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text = {})
{
    queue().add([=] { sendKey(type, key, modifiers, text); });
}

} // namespace

void queueClick(QWidget *control, QPoint at, NextPress next)
{
    ASSERT_NE(control, nullptr);
    const Place place = placeOf(control, at);
    ASSERT_NE(place.window, nullptr) << "the control's window is not shown";
    queue().add([=] { sendButton(place.window, place.at, Qt::LeftButton, true); });
    queue().add([=] { sendButton(place.window, place.at, Qt::LeftButton, false, next); });
}

void queueDoubleClick(QWidget *control)
{
    ASSERT_NE(control, nullptr);
    queueClick(control, control->rect().center(), NextPress::WithinDoubleClickTime);
    queueClick(control, control->rect().center());
}

void queuePress(QWidget *control, QPoint at, Qt::MouseButton button)
{
    ASSERT_NE(control, nullptr);
    const Place place = placeOf(control, at);
    ASSERT_NE(place.window, nullptr) << "the control's window is not shown";
    queue().add([=] { sendButton(place.window, place.at, button, true); });
}

void queueRelease(QWidget *control, QPoint at, Qt::MouseButton button)
{
    ASSERT_NE(control, nullptr);
    const Place place = placeOf(control, at);
    ASSERT_NE(place.window, nullptr) << "the control's window is not shown";
    queue().add([=] { sendButton(place.window, place.at, button, false); });
}

void queueCloseRequest(QWidget *control)
{
    ASSERT_NE(control, nullptr);
    const QPointer<QWindow> window = control->window()->windowHandle();
    ASSERT_NE(window, nullptr) << "the control's window is not shown";
    queue().add([=] {
        if (!window) {
            ADD_FAILURE() << "the window of a queued close request went before the request arrived";
            return;
        }
        // As the window system's close request comes: spontaneous, to the window.
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        QCoreApplication::instance()->notify(window, &close);
    });
}

void queueClick(QWidget *control)
{
    ASSERT_NE(control, nullptr);
    queueClick(control, control->rect().center());
}

// X reports the modifiers held before a key: none on the press of Shift,
// Shift on its release.
void queueKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    struct Modifier
    {
        Qt::KeyboardModifier modifier;
        Qt::Key key;
    };
    static const Modifier kModifiers[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                                          {Qt::ControlModifier, Qt::Key_Control},
                                          {Qt::AltModifier, Qt::Key_Alt}};
    Qt::KeyboardModifiers held;
    for (const Modifier &m : kModifiers) {
        if (modifiers & m.modifier) {
            queueKeyEvent(QEvent::KeyPress, m.key, held);
            held |= m.modifier;
        }
    }
    queueKeyEvent(QEvent::KeyPress, key, held, text);
    queueKeyEvent(QEvent::KeyRelease, key, held, text);
    for (auto m = std::rbegin(kModifiers); m != std::rend(kModifiers); ++m) {
        if (modifiers & m->modifier) {
            queueKeyEvent(QEvent::KeyRelease, m->key, held);
            held &= ~m->modifier;
        }
    }
}

void queueKeys(const QString &text, KeyboardLayout layout)
{
    for (const QChar character : text) {
        const auto key = character.unicode() < 0x80 ? Qt::Key(QTest::asciiToKey(char(character.unicode())))
                                                    : Qt::Key(character.toUpper().unicode());
        queueKey(key, needsShift(character, layout) ? Qt::ShiftModifier : Qt::NoModifier, QString(character));
    }
}

void deliverQueuedInput()
{
    while (queue().queued() > 0) {
        const int before = queue().queued();
        QCoreApplication::sendPostedEvents(&queue(), Turn::type());
        ASSERT_LT(queue().queued(), before) << "queued input does not arrive";
    }
}

void queueCall(std::function<void()> call)
{
    queue().add(std::move(call));
}

InputKeptByTheWindowSystem::InputKeptByTheWindowSystem()
{
    queue().keep();
}

InputKeptByTheWindowSystem::~InputKeptByTheWindowSystem()
{
    queue().letGo();
}

int queuedInput()
{
    return queue().queued();
}

void discardQueuedInput()
{
    queue().discard();
    pressedIn().clear();
}

} // namespace testsupport
