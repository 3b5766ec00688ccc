#include "orderedinput.h"

#include "platform/operationgate.h"
#include "platform/ui/straykeys.h"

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

bool isWindowMouse(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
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

bool isCloseRequest(const QObject *receiver, const QEvent *event)
{
    return receiver->isWindowType() && event->spontaneous() && event->type() == QEvent::Close;
}

// A window of the program's own that takes the keys meant for it: a modal
// box or dialog.
bool isOpenedWindow(const QObject *receiver, const QEvent *event)
{
    if (event->type() != QEvent::Show || !receiver->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(receiver);
    return widget->isWindow() && widget->isModal();
}

// A mouse event kept to be handled later. Qt's mouse events share their
// point, where they were made, with other mouse events, which move it on
// as they are handled: a kept one keeps its places apart, and is made anew
// from them when its turn comes.
using MousePlaces = OrderedInputApplication::MousePlaces;

std::optional<MousePlaces> placesOf(const QEvent *event)
{
    if (!isWindowMouse(event))
        return std::nullopt;
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    return MousePlaces{mouse->position(), mouse->scenePosition(), mouse->globalPosition()};
}

// Qt reports a press made within the double-click time of the click before
// it twice: as a press marked as the start of a double click, which picks
// the widget that takes the button's release but reaches no widget itself,
// and right after it as the double click, which the widget takes as its
// press. The two are one press of the user's.
bool startsDoubleClick(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonPress
           && static_cast<const QMouseEvent *>(event)->flags().testFlag(Qt::MouseEventCreatedDoubleClick);
}

// A kept mouse event made anew where it was made, with Qt's mark of the
// press that starts a double click: without it that press would reach the
// widget as a press of its own, before the double click.
class RemadeMouseEvent final : public QMouseEvent
{
public:
    RemadeMouseEvent(const QMouseEvent &kept, const MousePlaces &places)
        : QMouseEvent(kept.type(), places.position, places.scenePosition, places.globalPosition, kept.button(),
                      kept.buttons(), kept.modifiers(), kept.pointingDevice())
    {
        setTimestamp(kept.timestamp());
        m_doubleClick = startsDoubleClick(&kept);
    }
};

} // namespace

// The one rule for a key the window system addresses to a window that
// cannot take it (a window a modal window blocks, or one that is gone): it
// goes to the window the user's input opened, while that is the modal
// window; with no modal window up, to the window with the keyboard (or,
// while none of ours has it, to the first window shown); never to a notice
// or question the program opened of its own: there it is dropped.
QWindow *OrderedInputApplication::windowForStrayKeys() const
{
    if (QWindow *modal = QGuiApplication::modalWindow())
        return modal == m_shownByInput ? modal : nullptr;
    if (QWindow *focus = QGuiApplication::focusWindow(); focus && focus->handle() && focus->isVisible())
        return focus;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    const auto shown = std::find_if(windows.begin(), windows.end(), [](const QWindow *window) {
        return window->handle() && window->isVisible() && window->type() != Qt::Popup && window->type() != Qt::ToolTip;
    });
    return shown == windows.end() ? nullptr : *shown;
}

void OrderedInputApplication::sendStrayKeysThrough(std::function<void(const QByteArray &)> send)
{
    m_strayKeys->setSendAgain(send ? std::move(send) : &StrayKeys::sendThroughWindowSystem);
}

// Whether a window the program opens now is the user's input's: one opened
// while the user's click or key is handled at this level, but for a notice,
// which tells what the program has to say of its own.
bool OrderedInputApplication::openedByInput(std::optional<OpenedWindow> kind, int loopLevel) const
{
    return kind != OpenedWindow::Notice && inHandAt(loopLevel);
}

OrderedInputApplication::OrderedInputApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_strayKeys(std::make_unique<StrayKeys>([this] { return windowForStrayKeys(); },
                                              &StrayKeys::sendThroughWindowSystem))
{
    installNativeEventFilter(m_strayKeys.get());
    setOperationWatcher({[this](OperationKind kind) { operationBegins(kind); }, [this](OperationKind) { operationEnds(); },
                         [this](OpenedWindow kind) { windowOpens(kind); }, [this] { windowCloses(); },
                         [this] { dropAllWaiting(); }});
}

OrderedInputApplication::~OrderedInputApplication()
{
    setOperationWatcher({});
}

// The windows open when an operation begins are the ones whose input it
// keeps out; the windows it opens itself take theirs. A button or box held
// down as a timer's operation begins is noted, to be held again at its end:
// by the mouse, or by the key that clicks it (Space, Select) while it has
// the keyboard.
void OrderedInputApplication::operationBegins(OperationKind kind)
{
    m_lockedWindows.clear();
    for (QWindow *window : QGuiApplication::allWindows())
        m_lockedWindows.append(window);
    m_heldButtons.clear();
    if (kind != OperationKind::ByTimer)
        return;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (QAbstractButton *button : top->findChildren<QAbstractButton *>()) {
            if (button->isDown())
                m_heldButtons.push_back({button, button->hasFocus() && clickingKeyDown().has_value()});
        }
    }
}

// What waits is handled once the delivery the operation ended in is done
// (notify), or once the click or key that started it is handled.
void OrderedInputApplication::operationEnds()
{
    m_lockedWindows.clear();
    forgetPressesLetGo();
    holdButtonsAgain();
}

// A click is a press and a release, whenever a timer's operation begins
// between them: the button or box the user held as it began, which its
// lock let go, is down again for the release still to come, and that
// release clicks it. One held by its key has the keyboard again, which the
// lock took, so that the key's release reaches it.
void OrderedInputApplication::holdButtonsAgain()
{
    for (const HeldButton &held : std::exchange(m_heldButtons, {})) {
        QAbstractButton *button = held.button;
        if (!button || !button->isEnabled() || !button->isVisible() || button->isDown() || !releaseToCome(held.byKey))
            continue;
        if (held.byKey)
            button->setFocus(Qt::OtherFocusReason);
        button->setDown(true);
    }
}

// Whether the left button, or the key that clicks a button, is still held,
// or its release waits.
bool OrderedInputApplication::releaseToCome(bool byKey) const
{
    if (byKey ? clickingKeyDown().has_value() : bool(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return true;
    return std::any_of(m_waiting.begin(), m_waiting.end(), [byKey](const Waiting &w) {
        const std::optional<Held> held = isRelease(w.event.get()) ? heldBy(w.event.get()) : std::nullopt;
        if (!held)
            return false;
        return byKey ? *held == Held{false, Qt::Key_Space} || *held == Held{false, Qt::Key_Select}
                     : *held == Held{true, Qt::LeftButton};
    });
}

// The key that clicks a button (Space, Select) the user holds, as the
// window system's presses and releases tell it.
std::optional<int> OrderedInputApplication::clickingKeyDown() const
{
    for (const int key : {int(Qt::Key_Space), int(Qt::Key_Select)}) {
        if (std::find(m_keysDown.begin(), m_keysDown.end(), key) != m_keysDown.end())
            return key;
    }
    return std::nullopt;
}

// Follows the keys the user holds, from the window system's own presses
// and releases (a repeated press is no new one).
void OrderedInputApplication::followKeysDown(const QObject *receiver, const QEvent *event)
{
    if (!isWindowInput(receiver, event) || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->isAutoRepeat())
        return;
    m_keysDown.erase(std::remove(m_keysDown.begin(), m_keysDown.end(), key->key()), m_keysDown.end());
    if (event->type() == QEvent::KeyPress)
        m_keysDown.push_back(key->key());
}

// What waits must not act behind the window: it is dropped, but for the
// keys that belong to the window (keysFor), which go to it once it shows.
// So do the keys read from now on, until it has shown
// (takenForOpenedWindow).
void OrderedInputApplication::windowOpens(OpenedWindow kind)
{
    for (Opening &opening : m_openings)
        drop(std::exchange(opening.forOpenedWindow, {}));
    const int loopLevel = currentLoopLevel();
    Opening opening{loopLevel, openedByInput(kind, loopLevel), {}, {}};
    opening.forOpenedWindow = keysFor(opening);
    m_openings.push_back(std::move(opening));
}

// Keys that did not reach the window act behind it no more.
void OrderedInputApplication::windowCloses()
{
    if (m_openings.empty())
        return;
    drop(std::move(m_openings.back().forOpenedWindow));
    m_openings.pop_back();
}

// A modal window of the program's shows: a question, a notice or a file
// dialog a seam announced, or one shown straight (the About box, a box of
// Qt's own). What waits would act behind it, or once it is closed where
// the user no longer means it, and is dropped; the keys that belong to the
// window go to it: for an announced window, those it was given since its
// announcement too.
void OrderedInputApplication::windowShows(const QObject *receiver, const QEvent *event)
{
    if (!isOpenedWindow(receiver, event))
        return;
    QWindow *shown = static_cast<const QWidget *>(receiver)->windowHandle();
    if (!shown)
        return;
    const int loopLevel = currentLoopLevel();
    Opening straight{loopLevel, openedByInput(std::nullopt, loopLevel), {}, {}};
    const bool announced = !m_openings.empty() && !m_openings.back().window;
    Opening &opening = announced ? m_openings.back() : straight;
    opening.window = shown;
    m_shownByInput = opening.byInput ? shown : nullptr;
    std::vector<Waiting> keys = std::exchange(opening.forOpenedWindow, {});
    for (Waiting &key : keysFor(opening))
        keys.push_back(std::move(key));
    giveKeysToOpenedWindow(shown, std::move(keys));
}

// The keys that belong to a window the program opens are those the user
// made after the click or key that opens it, at that input's event-loop
// level: typed for the window, they would otherwise act behind it or be
// lost. A notice, which the program opens of its own, has none. This
// takes them from what waits and from what was typed ahead during the
// input's operation, in their order, and drops the rest of what waits.
std::vector<OrderedInputApplication::Waiting> OrderedInputApplication::keysFor(const Opening &opening)
{
    std::vector<Waiting> keys;
    dropWaiting([&](Waiting &input) {
        if (!belongsTo(opening, input.loopLevel, input.event.get()))
            return false;
        keys.push_back(std::move(input));
        return true;
    });
    std::vector<Waiting> others;
    for (Waiting &key : std::exchange(m_typedAhead, {})) {
        if (belongsTo(opening, key.loopLevel, key.event.get()))
            keys.push_back(std::move(key));
        else
            others.push_back(std::move(key));
    }
    m_typedAhead = std::move(others);
    return keys;
}

bool OrderedInputApplication::belongsTo(const Opening &opening, int loopLevel, const QEvent *event)
{
    return opening.byInput && loopLevel == opening.loopLevel && isKey(event);
}

// Input read at the level of the click or key in hand, before a window it
// opens has the keyboard (the window beneath, which the window blocks or
// the input's operation locks, would lose the keys). While the input's own
// operation runs, the keys are kept for a window it may open (keysFor), and
// dropped with the input's end if it opens none; the mouse goes on to be
// dropped. From a window's announcement until it shows, the keys are the
// window's and the mouse acts nowhere. A release goes on as its press did.
bool OrderedInputApplication::takenForOpenedWindow(QObject *receiver, QEvent *event, int loopLevel)
{
    if (!receiver->isWindowType() || !event->spontaneous())
        return false;
    const bool announced = !m_openings.empty() && !m_openings.back().window;
    Opening ahead{loopLevel,
                  openedByInput(std::nullopt, loopLevel) && operationRunning() && !timedOperationRunning()
                          && lockedWindow(receiver),
                  {},
                  {}};
    Opening &opening = announced ? m_openings.back() : ahead;
    if (!opening.byInput || opening.loopLevel != loopLevel)
        return false;
    if (isWindowShortcutQuery(receiver, event)) {
        event->accept(); // the window keeps the key: no access key beneath acts
        return true;
    }
    if (!isWindowInput(receiver, event))
        return false;
    std::vector<Waiting> &kept = announced ? opening.forOpenedWindow : m_typedAhead;
    Waiting input{loopLevel, receiver, std::unique_ptr<QEvent>(event->clone()), false, placesOf(event)};
    if (belongsTo(opening, loopLevel, event)) {
        if (!announced && isRelease(event) && !pressKept(kept, *heldBy(event)))
            return false;
        kept.push_back(std::move(input));
    } else if (announced && !isRelease(event)) {
        std::vector<Waiting> dropped;
        dropped.push_back(std::move(input));
        drop(std::move(dropped));
    } else {
        return false;
    }
    event->accept();
    return true;
}

// Whether the last press of that button or key among the inputs still
// waits for its release.
bool OrderedInputApplication::pressKept(const std::vector<Waiting> &inputs, const Held &held)
{
    for (auto input = inputs.rbegin(); input != inputs.rend(); ++input) {
        if (heldBy(input->event.get()) == held)
            return !isRelease(input->event.get());
    }
    return false;
}

// The click or key at the level is handled: the keys typed ahead during
// its operation belong to no window, and reach nothing, as if dropped as
// they came (a key of theirs that is up by now has no release to come).
void OrderedInputApplication::inputHandled(int loopLevel)
{
    std::vector<Waiting> kept;
    std::vector<Waiting> dropped;
    for (Waiting &key : std::exchange(m_typedAhead, {}))
        (key.loopLevel == loopLevel ? dropped : kept).push_back(std::move(key));
    m_typedAhead = std::move(kept);
    drop(std::move(dropped));
    if (!operationRunning())
        forgetPressesLetGo();
}

// A menu that opens takes the mouse until it closes: a click that waited
// would only close it, and act nowhere the user meant. The keys made for
// it go to it.
void OrderedInputApplication::menuOpens(const QObject *receiver, const QEvent *event)
{
    if (event->type() != QEvent::Show || !receiver->isWidgetType() || m_waiting.empty())
        return;
    const auto *widget = static_cast<const QWidget *>(receiver);
    if (widget->isWindow() && widget->windowType() == Qt::Popup)
        dropWaiting([](Waiting &) { return false; }, true);
}

void OrderedInputApplication::dropAllWaiting()
{
    dropWaiting([](Waiting &) { return false; });
    drop(std::exchange(m_typedAhead, {}));
    for (Opening &opening : m_openings)
        drop(std::exchange(opening.forOpenedWindow, {}));
}

// Drops what waits but for what `takeAside` takes, the keys if they are to
// be kept, and the releases of presses that went on: a release goes where
// its press went.
void OrderedInputApplication::dropWaiting(const std::function<bool(Waiting &)> &takeAside, bool keepKeys)
{
    std::vector<Waiting> kept;
    std::vector<Waiting> dropped;
    for (Waiting &input : std::exchange(m_waiting, {})) {
        if (takeAside(input))
            continue;
        const QEvent *event = input.event.get();
        const bool pressDropped = isRelease(event) && std::any_of(dropped.begin(), dropped.end(), [event](const Waiting &d) {
            return isPress(d.event.get()) && heldBy(d.event.get()) == heldBy(event);
        });
        if ((keepKeys && isKey(event)) || (isRelease(event) && !pressDropped))
            kept.push_back(std::move(input));
        else
            dropped.push_back(std::move(input));
    }
    m_waiting = std::move(kept);
    drop(std::move(dropped));
}

// A press dropped unhandled leaves its release, still to come, to be
// dropped too.
void OrderedInputApplication::drop(std::vector<Waiting> inputs)
{
    for (auto input = inputs.begin(); input != inputs.end(); ++input) {
        const QEvent *event = input->event.get();
        if (!isPress(event) || !heldBy(event))
            continue;
        const Held held = *heldBy(event);
        const bool released = std::any_of(std::next(input), inputs.end(), [&held](const Waiting &w) {
            return isRelease(w.event.get()) && heldBy(w.event.get()) == held;
        });
        if (!released && std::find(m_droppedPresses.begin(), m_droppedPresses.end(), held) == m_droppedPresses.end())
            m_droppedPresses.push_back(held);
    }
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
    return !m_inHand.empty() && m_inHand.back() == loopLevel;
}

bool OrderedInputApplication::waitingAt(int loopLevel) const
{
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [loopLevel](const Waiting &w) { return w.loopLevel == loopLevel; });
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
        followKeysDown(receiver, event);
        windowShows(receiver, event);
        menuOpens(receiver, event);
        if (takenForOpenedWindow(receiver, event, loopLevel) || dropped(receiver, event)
            || heldBack(receiver, event, loopLevel))
            handled = true;
        else if (event->type() == QEvent::Shortcut)
            handled = inHandAt(loopLevel) ? useAccessKey(receiver, event) : handleInOrder(receiver, event, loopLevel);
        else if (isWindowInput(receiver, event) && !inHandAt(loopLevel))
            handled = handleInOrder(receiver, event, loopLevel);
        else
            handled = QApplication::notify(receiver, event);
    }
    // The delivery that an operation ended in is done (a timer's tick, a
    // queued call, the window system's input), and nothing of the program's
    // is under way at this level any more: what waited has its turn.
    const bool outermost = m_delivering.empty() || m_delivering.back() != loopLevel;
    if (outermost && !inHandAt(loopLevel) && !operationRunning() && waitingAt(loopLevel) && takesTurns(event))
        handleWaiting(loopLevel);
    return handled;
}

// Step 1. During an operation the user started, the user's presses, keys,
// wheel turns and access keys for the windows it locks are dropped: nothing
// holds them for afterwards, but for a click on a button whose click waits.
// A close request is refused; during a timer's operation it waits. A
// release goes on where its press did (a drive button held before the
// operation is let go during it), and is dropped with its press.
bool OrderedInputApplication::dropped(QObject *receiver, QEvent *event)
{
    const bool userOperation = operationRunning() && !timedOperationRunning();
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
        if (!locked || !userOperation)
            return false;
        event->ignore();
        return true;
    }
    if (!isPress(event))
        return false;
    if (!locked || !userOperation || clickWaits(receiver, event)) {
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
// while other input waits, or while other input is handled at the same
// event-loop level, is held back and handled in its order afterwards; so is
// a click on a button whose click waits, made during an operation. A key
// is kept by the window meanwhile, so that no access key acts before its
// turn; whether it is one is asked again when its press is handled.
bool OrderedInputApplication::heldBack(QObject *receiver, QEvent *event, int loopLevel)
{
    const bool shortcutQuery = isWindowShortcutQuery(receiver, event);
    const bool closeRequest = isCloseRequest(receiver, event);
    if (!shortcutQuery && !closeRequest && !isWindowInput(receiver, event))
        return false;
    if (!waits(receiver, event, loopLevel))
        return false;
    if (closeRequest)
        event->ignore(); // the window stays until its turn
    else
        event->accept();
    if (!shortcutQuery)
        wait(receiver, event, loopLevel);
    return true;
}

bool OrderedInputApplication::waits(const QObject *window, const QEvent *event, int loopLevel) const
{
    if (isRelease(event) && pressWaiting(*heldBy(event)))
        return true;
    if (operationRunning() && lockedWindow(window) && (timedOperationRunning() || clickWaits(window, event)))
        return true;
    if (event->type() == QEvent::Close)
        return false; // the window itself refuses it while a click or key is handled
    if (waitingAt(loopLevel))
        return true;
    // Input for a disabled window goes on at once: it reaches no control,
    // and must not reach one once the window is enabled again.
    return inHandAt(loopLevel) && !reachesNoControl(static_cast<const QWindow *>(window));
}

// A press of the left button on a button whose click waits for an
// operation (even one the operation disabled).
bool OrderedInputApplication::clickWaits(const QObject *window, const QEvent *event) const
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    const QWidget *top = topLevelWidgetOf(static_cast<const QWindow *>(window));
    if (mouse->button() != Qt::LeftButton || !top)
        return false;
    for (const QWidget *under = top->childAt(mouse->position().toPoint()); under; under = under->parentWidget()) {
        if (under->property(kClickWaitsProperty).toBool())
            return true;
        if (under->isWindow())
            break;
    }
    return false;
}

// Whether the last press of that button or key waits, its release still to
// come.
bool OrderedInputApplication::pressWaiting(const Held &held) const
{
    return pressKept(m_waiting, held);
}

// A click on a button whose click waits, made during an operation,
// replaces the one that waited for it before at that level, press and
// release: the last one counts. The double click that Qt sends right after
// the press that starts it is that press again: it replaces nothing, and
// both wait. A click held back only while other input is handled is
// handled in its order, as every click is: a double click there stays two.
void OrderedInputApplication::wait(QObject *window, const QEvent *event, int loopLevel)
{
    bool waitingClick = false;
    if (isRelease(event)) {
        const Held held = *heldBy(event);
        const auto press = std::find_if(m_waiting.rbegin(), m_waiting.rend(),
                                        [&held](const Waiting &w) { return heldBy(w.event.get()) == held; });
        waitingClick = press != m_waiting.rend() && press->waitingClick;
    } else if (operationRunning() && lockedWindow(window) && clickWaits(window, event)) {
        waitingClick = true;
        const bool pressAgain = event->type() == QEvent::MouseButtonDblClick && !m_waiting.empty()
                                && m_waiting.back().loopLevel == loopLevel
                                && startsDoubleClick(m_waiting.back().event.get());
        if (!pressAgain) {
            m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                           [loopLevel](const Waiting &w) {
                                               return w.waitingClick && w.loopLevel == loopLevel;
                                           }),
                            m_waiting.end());
        }
    }
    m_waiting.push_back({loopLevel, window, std::unique_ptr<QEvent>(event->clone()), waitingClick, placesOf(event)});
}

// The keys made after the click or key that opened a window go to it, in
// their order.
void OrderedInputApplication::giveKeysToOpenedWindow(QWindow *opened, std::vector<Waiting> keys)
{
    for (Waiting &input : keys)
        QCoreApplication::postEvent(opened, input.event.release());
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

// Handles the input, then what waits at its level, in its order; what
// arrives while those are handled waits its turn the same way.
bool OrderedInputApplication::handleInOrder(QObject *receiver, QEvent *event, int loopLevel)
{
    m_inHand.push_back(loopLevel);
    const std::size_t depth = m_inHand.size() - 1;
    const auto done = qScopeGuard([this, depth] { m_inHand.resize(depth); });
    bool handled = false;
    {
        const UserInput input;
        handled = handle(receiver, event);
    }
    inputHandled(loopLevel);
    handleWaiting(loopLevel);
    return handled;
}

// What waits at the level, one input after another, each whole and each
// the user's own input, as if made now.
void OrderedInputApplication::handleWaiting(int loopLevel)
{
    m_inHand.push_back(loopLevel);
    const std::size_t depth = m_inHand.size() - 1;
    const auto done = qScopeGuard([this, depth] { m_inHand.resize(depth); });
    while (true) {
        const auto next = std::find_if(m_waiting.begin(), m_waiting.end(),
                                       [loopLevel](const Waiting &w) { return w.loopLevel == loopLevel; });
        if (next == m_waiting.end())
            return;
        Waiting input = std::move(*next);
        m_waiting.erase(next);
        handleWaitingInput(input);
    }
}

void OrderedInputApplication::handleWaitingInput(Waiting &input)
{
    if (!input.receiver)
        return;
    const auto handled = qScopeGuard([this, loopLevel = input.loopLevel] { inputHandled(loopLevel); });
    QEvent *event = input.event.get();
    if (event->type() == QEvent::Close) {
        // The window system's close request, now, with no click or key in
        // hand: the window asks about unsent changes as at any close.
        event->accept();
        QApplication::notify(input.receiver, event);
        return;
    }
    const UserInput handling;
    // A key goes as a sent one, for which Qt looks for an access key or
    // shortcut first, as it does for a key it takes from the window system.
    // The mouse goes straight to the delivery, which hands the widget under
    // it the event as the window system's own.
    if (isKey(event)) {
        QCoreApplication::sendEvent(input.receiver, event);
    } else if (input.places) {
        RemadeMouseEvent mouse(*static_cast<const QMouseEvent *>(event), *input.places);
        QApplication::notify(input.receiver, &mouse);
    } else {
        QApplication::notify(input.receiver, event);
    }
}

bool OrderedInputApplication::handle(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::Shortcut)
        return useAccessKey(receiver, event);
    return QApplication::notify(receiver, event);
}

} // namespace platform
