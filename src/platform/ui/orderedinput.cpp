#include "orderedinput.h"

#include "platform/operationgate.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QThread>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <optional>

namespace platform {

namespace {

bool isKey(const QEvent *event)
{
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
           || event->type() == QEvent::ShortcutOverride;
}

// The user's input as the window system hands it to a window. Qt delivers
// it again to the widget under the mouse or with the focus, and the
// program and Qt send events of these types themselves: none of those
// comes from the window system, and they pass as they are.
bool isWindowInput(const QObject *receiver, const QEvent *event)
{
    if (!receiver->isWindowType() || !event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

// Before the window gets a key press, Qt asks it whether it keeps the key
// for itself; if not, a key that is an access key or a shortcut goes to
// its button, menu entry or shortcut instead.
bool isWindowShortcutQuery(const QObject *receiver, const QEvent *event)
{
    return receiver->isWindowType() && event->spontaneous() && event->type() == QEvent::ShortcutOverride;
}

QWidget *topLevelWidgetOf(const QWindow *window)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

// Input for a disabled window goes on at once: it reaches no control, and
// must not reach one once the window is enabled again.
bool reachesNoControl(const QWindow *window)
{
    const QWidget *top = topLevelWidgetOf(window);
    return top && !top->isEnabled();
}

// The user's press of a mouse button or a key, as the window system hands
// it to a window; a key press is asked about as a shortcut first.
bool isPress(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

bool isRelease(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease;
}

// What a release lets go of: a mouse button, or a key.
std::optional<OrderedInputApplication::Held> heldBy(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return OrderedInputApplication::Held{true, int(static_cast<const QMouseEvent *>(event)->button())};
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return OrderedInputApplication::Held{false, static_cast<const QKeyEvent *>(event)->key()};
    default:
        return std::nullopt;
    }
}

QList<int> timersOf(QObject *object)
{
    QList<int> ids;
    for (const QAbstractEventDispatcher::TimerInfo &timer : QAbstractEventDispatcher::instance()->registeredTimers(object))
        ids.append(timer.timerId);
    return ids;
}

// An access key acts as a click on its button does, at once. Qt's button
// shows itself down and clicks from a timer of its own a while later,
// outside any handled input; that timer runs out here, before the next
// input comes. What the key does otherwise (the focus it gives, the
// signals, what the program's filters refuse) stays Qt's.
bool deliverAccessKey(QObject *receiver, QEvent *event, const std::function<bool()> &deliver)
{
    auto *button = qobject_cast<QAbstractButton *>(receiver);
    if (event->type() != QEvent::Shortcut || !button)
        return deliver();
    const QPointer<QAbstractButton> guard(button);
    const QList<int> before = timersOf(button);
    const bool handled = deliver();
    if (!guard)
        return handled;
    for (const int timer : timersOf(button)) {
        if (before.contains(timer) || !guard)
            continue;
        QTimerEvent runOut(timer);
        QCoreApplication::sendEvent(button, &runOut);
    }
    return handled;
}

} // namespace

OrderedInputApplication::OrderedInputApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setOperationWatcher([this](bool running) { operationRuns(running); });
    setInputInHandProbe([this] {
        return !m_handling.empty() && m_handling.back().loopLevel == QThread::currentThread()->loopLevel();
    });
}

OrderedInputApplication::~OrderedInputApplication()
{
    setOperationWatcher({});
    setInputInHandProbe({});
}

// The windows open when an operation begins are the ones whose input it
// keeps out; the windows it opens itself take theirs.
void OrderedInputApplication::operationRuns(bool running)
{
    m_lockedWindows.clear();
    if (!running)
        return;
    for (QWindow *window : QGuiApplication::allWindows())
        m_lockedWindows.append(window);
}

bool OrderedInputApplication::lockedWindow(const QObject *window) const
{
    if (!window)
        return false;
    return std::any_of(m_lockedWindows.begin(), m_lockedWindows.end(),
                       [window](const QPointer<QWindow> &locked) { return locked && locked.data() == window; });
}

// While an operation runs, the user's presses, keys, wheel turns and close
// requests for the windows it locks are dropped: nothing holds them for
// afterwards. A release goes on where its press did (a drive button held
// before the operation is let go during it), and is dropped with its press.
bool OrderedInputApplication::dropped(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::Shortcut)
        return operationRunning() && lockedWindow(QGuiApplication::focusWindow());
    if (!receiver->isWindowType() || !event->spontaneous())
        return false;
    const std::optional<Held> held = heldBy(event);
    if (isRelease(event)) {
        const auto press = std::find(m_droppedPresses.begin(), m_droppedPresses.end(), *held);
        if (press == m_droppedPresses.end())
            return false;
        m_droppedPresses.erase(press);
        return true;
    }
    if (!operationRunning() || !lockedWindow(receiver))
        return false;
    if (event->type() == QEvent::Close) {
        event->ignore(); // the user closes again once the operation is done
        return true;
    }
    if (!isPress(event))
        return false;
    if (held && std::find(m_droppedPresses.begin(), m_droppedPresses.end(), *held) == m_droppedPresses.end())
        m_droppedPresses.push_back(*held);
    // A key kept by the window as its own is asked about as a shortcut no
    // further.
    event->accept();
    return true;
}

bool OrderedInputApplication::notify(QObject *receiver, QEvent *event)
{
    if (!receiver || !event)
        return QApplication::notify(receiver, event);
    if (dropped(receiver, event))
        return true;
    const bool shortcutQuery = isWindowShortcutQuery(receiver, event);
    // An access key or shortcut handled as a key of its own: what it does
    // is handled whole, as a click is. Sent again by the program or by Qt
    // within that handling, it goes on as sent.
    const bool accessKey = event->type() == QEvent::Shortcut;
    if (!shortcutQuery && !accessKey && !isWindowInput(receiver, event))
        return QApplication::notify(receiver, event);
    const int loopLevel = QThread::currentThread()->loopLevel();
    const bool meanwhile = !m_handling.empty() && m_handling.back().loopLevel == loopLevel;
    if (!meanwhile)
        return shortcutQuery ? QApplication::notify(receiver, event) : handleInOrder(receiver, event, loopLevel);
    if (accessKey)
        return handle(receiver, event);
    if (reachesNoControl(static_cast<QWindow *>(receiver)))
        return QApplication::notify(receiver, event);
    event->accept();
    // The window keeps the key for now, so that no access key acts before
    // its turn; whether it is one is asked again when its press is handled.
    if (shortcutQuery)
        return true;
    m_handling.back().held.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

// Handles the input, then what arrived for the windows meanwhile, in its
// order; what arrives while those are handled waits its turn the same way.
bool OrderedInputApplication::handleInOrder(QObject *receiver, QEvent *event, int loopLevel)
{
    m_handling.push_back({loopLevel, {}});
    const std::size_t level = m_handling.size() - 1;
    const auto done = qScopeGuard([this, level] { m_handling.resize(level); });
    const bool handled = handle(receiver, event);
    while (!m_handling[level].held.empty()) {
        std::vector<HeldInput> &held = m_handling[level].held;
        const HeldInput next = std::move(held.front());
        held.erase(held.begin());
        if (!next.receiver)
            continue;
        // A key goes as a sent one, for which Qt looks for an access key or
        // shortcut first, as it does for a key it takes from the window
        // system. The mouse goes straight to the delivery, spontaneous as
        // the window system's own events are.
        if (isKey(next.event.get()))
            QCoreApplication::sendEvent(next.receiver, next.event.get());
        else
            QApplication::notify(next.receiver, next.event.get());
    }
    return handled;
}

bool OrderedInputApplication::handle(QObject *receiver, QEvent *event)
{
    return deliverAccessKey(receiver, event, [&] { return QApplication::notify(receiver, event); });
}

} // namespace platform
