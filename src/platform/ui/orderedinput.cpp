#include "orderedinput.h"

#include "platform/operationgate.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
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

// An event the event loop hands out in its turn, after which the program
// is back at the loop: not one sent while a window is made or destroyed.
bool takesTurns(const QEvent *event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::Timer || type == QEvent::MetaCall || type >= QEvent::User || isPress(event)
           || isRelease(event) || type == QEvent::MouseMove;
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr;
}

Qt::KeyboardModifier modifierOf(int key)
{
    switch (key) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    case Qt::Key_Meta: return Qt::MetaModifier;
    default: return Qt::GroupSwitchModifier;
    }
}

// Whether the button or key of a dropped press is up by now, as far as the
// program can tell: a release the window system gave another window (a
// notice the operation opened) never comes here.
bool letGo(const OrderedInputApplication::Held &held)
{
    if (held.mouse)
        return !(QGuiApplication::mouseButtons() & Qt::MouseButton(held.button));
    return isModifierKey(held.button) && !(QGuiApplication::queryKeyboardModifiers() & modifierOf(held.button));
}

int currentLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

} // namespace

OrderedInputApplication::OrderedInputApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setOperationWatcher({[this](OperationKind) { operationBegins(); },
                         [this](OperationKind kind) { operationEnds(kind); },
                         [this] { m_duringTimedOperation.clear(); }});
}

OrderedInputApplication::~OrderedInputApplication()
{
    setOperationWatcher({});
}

// The windows open when an operation begins are the ones whose input it
// keeps out; the windows it opens itself take theirs.
void OrderedInputApplication::operationBegins()
{
    m_lockedWindows.clear();
    for (QWindow *window : QGuiApplication::allWindows())
        m_lockedWindows.append(window);
}

// What waited for a timer's operation is handled now, in its order: behind
// the click or key whose handling the timer's tick came in, or as soon as
// the tick's own delivery is done. That click or key now acts later than
// it was made, as what waited does.
void OrderedInputApplication::operationEnds(OperationKind kind)
{
    m_lockedWindows.clear();
    forgetPressesLetGo();
    if (kind != OperationKind::ByTimer)
        return;
    const int loopLevel = currentLoopLevel();
    const bool inHand = inHandAt(loopLevel);
    if (inHand)
        m_actsLate = true;
    if (m_duringTimedOperation.empty())
        return;
    std::vector<HeldInput> &after = inHand ? m_handling.back().held : m_afterOperation;
    if (!inHand)
        m_afterOperationLevel = loopLevel;
    for (HeldInput &input : m_duringTimedOperation) {
        input.actsLate = true;
        after.push_back(std::move(input));
    }
    m_duringTimedOperation.clear();
}

bool OrderedInputApplication::lockedWindow(const QObject *window) const
{
    if (!window)
        return false;
    return std::any_of(m_lockedWindows.begin(), m_lockedWindows.end(),
                       [window](const QPointer<QWindow> &locked) { return locked && locked.data() == window; });
}

bool OrderedInputApplication::inHandAt(int loopLevel) const
{
    return !m_handling.empty() && m_handling.back().loopLevel == loopLevel;
}

bool OrderedInputApplication::notify(QObject *receiver, QEvent *event)
{
    if (!receiver || !event)
        return QApplication::notify(receiver, event);
    const int loopLevel = currentLoopLevel();
    m_delivering.push_back(loopLevel);
    bool handled = false;
    {
        const auto delivered = qScopeGuard([this] { m_delivering.pop_back(); });
        if (dropped(receiver, event) || heldBack(receiver, event, loopLevel))
            handled = true;
        else if (event->type() == QEvent::Shortcut)
            handled = inHandAt(loopLevel) ? useAccessKey(receiver, event) : handleInOrder(receiver, event, loopLevel);
        else if (isWindowInput(receiver, event) && !inHandAt(loopLevel))
            handled = handleInOrder(receiver, event, loopLevel);
        else
            handled = QApplication::notify(receiver, event);
    }
    // The delivery that a timer's operation came in is done (a timer's tick,
    // a queued call, the window system's input), and nothing of the
    // program's is under way at this level any more.
    const bool outermost = m_delivering.empty() || m_delivering.back() != loopLevel;
    if (outermost && !m_afterOperation.empty() && m_afterOperationLevel == loopLevel && !operationRunning()
        && takesTurns(event))
        handleWhatWaitedForTheOperation(loopLevel);
    return handled;
}

// Step 1. During an operation the user started, the user's presses, keys,
// wheel turns and access keys for the windows it locks are dropped: nothing
// holds them for afterwards. Not so during one that acts later than the
// user made it, because a timer's operation ran first (input handed over
// from it, or a click or key whose handling it delayed): what the user
// does meanwhile waits for it as it would have waited for the timer's. A
// close request is refused during any operation; the user closes again
// once it is done. A release goes on where its press did (a drive button
// held before the operation is let go during it), and is dropped with its
// press.
bool OrderedInputApplication::dropped(QObject *receiver, QEvent *event)
{
    const bool userOperation = operationRunning() && !timedOperationRunning() && !m_actsLate;
    if (event->type() == QEvent::Shortcut)
        return userOperation && lockedWindow(QGuiApplication::focusWindow());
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
    const bool locked = operationRunning() && lockedWindow(receiver);
    if (event->type() == QEvent::Close) {
        if (!locked)
            return false;
        event->ignore();
        return true;
    }
    if (!isPress(event))
        return false;
    if (!locked || !userOperation) {
        forgetDroppedPress(event);
        return false;
    }
    if (held && std::find(m_droppedPresses.begin(), m_droppedPresses.end(), *held) == m_droppedPresses.end())
        m_droppedPresses.push_back(*held);
    // A key kept by the window as its own is asked about as a shortcut no
    // further.
    event->accept();
    return true;
}

// A new press of a button or key whose dropped press never saw its
// release: that one was let go where the program did not see it.
void OrderedInputApplication::forgetDroppedPress(const QEvent *event)
{
    const std::optional<Held> held = heldBy(event);
    if (!held || (event->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(event)->isAutoRepeat()))
        return;
    m_droppedPresses.erase(std::remove(m_droppedPresses.begin(), m_droppedPresses.end(), *held),
                           m_droppedPresses.end());
}

// Once no operation runs, a dropped press whose button or key is up has no
// release to come: none of it outlives the operation.
void OrderedInputApplication::forgetPressesLetGo()
{
    m_droppedPresses.erase(std::remove_if(m_droppedPresses.begin(), m_droppedPresses.end(), letGo),
                           m_droppedPresses.end());
}

// Step 2. Input that arrives for a window while a timer's operation runs,
// while what waited for one is still to be handled, or while other input is
// handled at the same event-loop level, is held back and handled in its
// order afterwards. A key is kept by the window meanwhile, so that no
// access key acts before its turn; whether it is one is asked again when
// its press is handled.
bool OrderedInputApplication::heldBack(QObject *receiver, QEvent *event, int loopLevel)
{
    const bool shortcutQuery = isWindowShortcutQuery(receiver, event);
    if (!shortcutQuery && !isWindowInput(receiver, event))
        return false;
    std::vector<HeldInput> *waiting = waitingListFor(receiver, loopLevel);
    if (!waiting)
        return false;
    event->accept();
    if (!shortcutQuery)
        waiting->push_back({receiver, std::unique_ptr<QEvent>(event->clone()), m_actsLate});
    return true;
}

// Input for a disabled window outside a timer's operation and outside
// input that acts late goes on at once: it reaches no control, and must
// not reach one once the window is enabled again.
std::vector<OrderedInputApplication::HeldInput> *OrderedInputApplication::waitingListFor(const QObject *window,
                                                                                        int loopLevel)
{
    if (timedOperationRunning() && lockedWindow(window))
        return &m_duringTimedOperation;
    // Input that acts late is an operation's a timer started, in effect:
    // what comes while it runs waits for it too, even for windows it
    // disabled (their filters, the tree's among them, would take it now).
    if (m_actsLate && inHandAt(loopLevel) && operationRunning() && lockedWindow(window))
        return &m_handling.back().held;
    if (!m_afterOperation.empty() && m_afterOperationLevel == loopLevel)
        return &m_afterOperation;
    if (inHandAt(loopLevel) && !reachesNoControl(static_cast<const QWindow *>(window)))
        return &m_handling.back().held;
    return nullptr;
}

// Step 3. An access key acts as a click on its button does, at once. The
// button's filters hear of the key first (a page holds keys back while an
// entry of its own is refused); the id 0, which Qt gives no key, keeps Qt's
// own click, which comes from a timer a while later, out of it. A key that
// several controls share goes on as Qt handles it, and so does a key the
// program sends on while it handles one.
bool OrderedInputApplication::useAccessKey(QObject *receiver, QEvent *event)
{
    auto *button = qobject_cast<QAbstractButton *>(receiver);
    const auto *key = static_cast<const QShortcutEvent *>(event);
    const bool sentOn = m_usingAccessKey;
    const QScopedValueRollback using_(m_usingAccessKey, true);
    if (!button || key->isAmbiguous() || sentOn)
        return QApplication::notify(receiver, event);
    QShortcutEvent filtered(key->key(), 0, false);
    if (QApplication::notify(button, &filtered))
        return true;
    if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
        button->setFocus();
    button->click();
    return true;
}

// Handles the input, then what arrived for the windows meanwhile, in its
// order; what arrives while those are handled waits its turn the same way.
bool OrderedInputApplication::handleInOrder(QObject *receiver, QEvent *event, int loopLevel)
{
    m_handling.push_back({loopLevel, {}});
    const std::size_t level = m_handling.size() - 1;
    const auto done = qScopeGuard([this, level] { m_handling.resize(level); });
    const QScopedValueRollback fresh(m_actsLate, false);
    bool handled = false;
    {
        const UserInput input;
        handled = handle(receiver, event);
    }
    handleHeld(level);
    return handled;
}

void OrderedInputApplication::handleHeld(std::size_t level)
{
    while (!m_handling[level].held.empty()) {
        std::vector<HeldInput> &held = m_handling[level].held;
        const HeldInput next = std::move(held.front());
        held.erase(held.begin());
        if (!next.receiver)
            continue;
        const QScopedValueRollback late(m_actsLate, next.actsLate);
        const UserInput input;
        // A key goes as a sent one, for which Qt looks for an access key or
        // shortcut first, as it does for a key it takes from the window
        // system. The mouse goes straight to the delivery, spontaneous as
        // the window system's own events are.
        if (isKey(next.event.get()))
            QCoreApplication::sendEvent(next.receiver, next.event.get());
        else
            QApplication::notify(next.receiver, next.event.get());
    }
}

// What the user did while a timer's operation ran, handled as if made now.
void OrderedInputApplication::handleWhatWaitedForTheOperation(int loopLevel)
{
    m_handling.push_back({loopLevel, std::exchange(m_afterOperation, {})});
    const std::size_t level = m_handling.size() - 1;
    const auto done = qScopeGuard([this, level] { m_handling.resize(level); });
    handleHeld(level);
}

bool OrderedInputApplication::handle(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::Shortcut)
        return useAccessKey(receiver, event);
    return QApplication::notify(receiver, event);
}

} // namespace platform
