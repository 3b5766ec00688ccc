#include "orderedinput.h"

#include "platform/inputlock.h"

#include <QAction>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QThread>
#include <QWidget>
#include <QWindow>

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

// Whether the window's input would reach an enabled control if it went on
// now: the control under the mouse, or the one with the keyboard focus.
bool reachesAControl(const QWindow *window, const QEvent *event)
{
    const QWidget *top = topLevelWidgetOf(window);
    if (!top)
        return true;
    if (!top->isEnabled())
        return false;
    if (isKey(event)) {
        const QWidget *focus = QWidget::keyboardGrabber() ? QWidget::keyboardGrabber() : top->focusWidget();
        return focus && focus->isEnabled();
    }
    if (const QWidget *grabber = QWidget::mouseGrabber())
        return grabber->isEnabled();
    const QWidget *under = top->childAt(static_cast<const QSinglePointEvent *>(event)->position().toPoint());
    return under && under->isEnabled();
}

// Input for a disabled window, and input that the busy lock keeps from its
// control, goes on at once: it reaches no control, and must not reach one
// once the lock is gone. What the lock leaves reachable keeps its order.
bool reachesNoControl(const QWindow *window, const QEvent *event)
{
    if (inputLocked())
        return !reachesAControl(window, event);
    const QWidget *top = topLevelWidgetOf(window);
    return top && !top->isEnabled();
}

} // namespace

OrderedInputApplication::OrderedInputApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

OrderedInputApplication::~OrderedInputApplication() = default;

bool OrderedInputApplication::notify(QObject *receiver, QEvent *event)
{
    if (!receiver || !event)
        return QApplication::notify(receiver, event);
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
    if (accessKey || reachesNoControl(static_cast<QWindow *>(receiver), event))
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
    const bool handled = QApplication::notify(receiver, event);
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

} // namespace platform
