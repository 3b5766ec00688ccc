#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWindow>

#include "platform/operationgate.h"
#include "platform/ui/straykeys.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// The application object of the program's windows: each click and each key
// is handled whole, in the order the user made them.
//
// Qt hands a window the window system's input one event at a time, and a
// handler that lets pending events run (the change mark, the status bar and
// the busy lock do) takes the next queued event in the middle of its own: a
// button's release before its press is done, keys before the click that
// moves the focus. Here, input that arrives for a window while another
// input is being handled at the same event-loop level is held back, and is
// handled in its order as soon as that one is done.
//
// Input goes on at once, as it always did, where holding it back would be
// wrong: input that comes for a disabled window (it reaches no control, and
// must not reach one once the window is enabled), input in an event loop
// that a handler runs (a modal dialog or a menu gets its input), and
// whatever Qt and the program send themselves (the deliveries to the
// widgets of a window among them).
//
// While one of the program's operations runs (platform/operationgate.h),
// the presses, keys, wheel turns and close requests the window system hands
// to the windows that were open when it began never act inside it. During
// an operation the user started they are dropped: they reach no control,
// the tree and the menus included, then or afterwards; a close request is
// refused. A click on a button whose click waits (a drive button) is the
// exception: the last one made waits and acts right after the operation,
// replacing one that waited before it (a double click is two clicks; Qt's
// two reports of its second press, a press and the double click, are one
// press and wait together). During an operation a timer started
// everything waits (of those clicks, the last), the close request too, and
// is handled in its order once it is over, as if made then; the operation
// that such input starts is the user's like any other. What waits is
// dropped when a modal window of the program's shows (a question, a notice,
// a file dialog, the About box, any dialog) or another page does; a window
// that a seam announces (platform::WindowOpening) drops it already then.
//
// Whose keys: a window the click or key in hand opens (a question, a file
// dialog, the About box; not a notice, which tells a failure, a refusal or
// a result of its own) gets every key made after that input until it
// closes: those that waited, those read during the input's own operation
// before the window was announced (they would reach nothing; if it opens
// no window they are dropped with its end), and those read after the
// announcement; the mouse input read meanwhile is dropped (keysFor,
// openedByInput). A key the window system addresses to a window that
// cannot take it (one the modal window blocks, typed before the window
// manager gave the new window the keyboard, or a menu's window, which Qt
// destroys as the menu closes) goes to the window the user's input opened
// while it is the modal window; with no modal window up, to the window
// with the keyboard; never to a notice or question the program opened of
// its own, where it is dropped (windowForStrayKeys, platform/ui/
// straykeys.h). A menu that opens drops the mouse input that waits. A
// release goes on where its press went on, so a button held before the
// operation is let go during it; a press that was dropped and whose
// release never came is forgotten once no operation runs and its button
// or key is up, or when it is pressed again.
//
// An access key clicks its button at once, as a click does, once the
// button's filters have let the key through, and is handled whole as a
// click is.
//
// A handler must therefore not wait for further input by letting events
// run at its own level; it runs an event loop of its own for that, as
// dialogs do. There is one exception, by design: before a question or a
// file dialog shows, the seams (platform/ui/qtseams.cpp) let events run
// once to read what the window system has handed the program already.
// Those keys were typed for the window, but they come addressed to the
// window beneath, which the window blocks once it shows; read first, they
// go to the window (above). No other code lets events run to read input.
class OrderedInputApplication final : public QApplication
{
public:
    OrderedInputApplication(int &argc, char **argv);
    ~OrderedInputApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // How a stray key kept for a window is sent to the program again once
    // the window has the keyboard: through the X window system, unless
    // another way is given (an empty function restores that one).
    void sendStrayKeysThrough(std::function<void(const QByteArray &)> send);

    // A mouse button or a key the user holds.
    struct Held
    {
        bool mouse = false;
        int button = 0; // the mouse button or the key
        bool operator==(const Held &) const = default;
    };
    // Where a mouse event was made, in its window and on the screen.
    struct MousePlaces
    {
        QPointF position;
        QPointF scenePosition;
        QPointF globalPosition;
    };

private:
    // Input that waits for its turn, at the event-loop level it came at: in
    // the order the user made it, one list with one reader.
    struct Waiting
    {
        int loopLevel = 0;
        QPointer<QObject> receiver; // the window
        std::unique_ptr<QEvent> event;
        // A press or release of a button whose click waits for an operation.
        bool waitingClick = false;
        // Where a mouse event was made.
        std::optional<MousePlaces> places;
    };

    void operationBegins(platform::OperationKind kind);
    void operationEnds();
    void holdButtonsAgain();
    bool releaseToCome(bool byKey) const;
    std::optional<int> clickingKeyDown() const;
    void followKeysDown(const QObject *receiver, const QEvent *event);
    void windowOpens(platform::OpenedWindow kind);
    void windowCloses();
    void windowShows(const QObject *receiver, const QEvent *event);
    bool takenForOpenedWindow(QObject *receiver, QEvent *event, int loopLevel);
    void inputHandled(int loopLevel);
    void dropAllWaiting();
    void dropWaiting(const std::function<bool(Waiting &)> &takeAside, bool keepKeys = false);
    void menuOpens(const QObject *receiver, const QEvent *event);
    bool lockedWindow(const QObject *window) const;
    bool inHandAt(int loopLevel) const;
    bool waitingAt(int loopLevel) const;

    // The three steps of the user's input: dropped during an operation the
    // user started; held back while other input is handled or waits, or a
    // timer's operation runs; an access key clicking its button.
    bool dropped(QObject *receiver, QEvent *event);
    bool heldBack(QObject *receiver, QEvent *event, int loopLevel);
    bool useAccessKey(QObject *receiver, QEvent *event);

    bool waits(const QObject *window, const QEvent *event, int loopLevel) const;
    bool clickWaits(const QObject *window, const QEvent *event) const;
    bool pressWaiting(const Held &held) const;
    static bool pressKept(const std::vector<Waiting> &inputs, const Held &held);
    void wait(QObject *window, const QEvent *event, int loopLevel);
    void drop(std::vector<Waiting> inputs);
    void forgetDroppedPress(const QEvent *event);
    void forgetPressesLetGo();
    void giveKeysToOpenedWindow(QWindow *opened, std::vector<Waiting> keys);
    bool handleInOrder(QObject *receiver, QEvent *event, int loopLevel);
    void handleWaiting(int loopLevel);
    void handleWaitingInput(Waiting &input);
    bool handle(QObject *receiver, QEvent *event);

    // The event-loop levels whose click or key is being handled, and those
    // of the deliveries under way, innermost last.
    std::vector<int> m_inHand;
    std::vector<int> m_delivering;
    // The windows the running operation locks, and the presses dropped whose
    // releases are still to come.
    QList<QPointer<QWindow>> m_lockedWindows;
    std::vector<Held> m_droppedPresses;
    // The buttons and boxes the user held down as a timer's operation
    // began: its lock disables them, and Qt lets them go. The release the
    // user makes meanwhile waits for the operation's end, and clicks them
    // only if they are down again by then.
    struct HeldButton
    {
        QPointer<QAbstractButton> button;
        bool byKey = false; // held by the key that clicks it, not the mouse
    };
    std::vector<HeldButton> m_heldButtons;
    // The keys the user holds, as the window system tells.
    std::vector<int> m_keysDown;
    std::vector<Waiting> m_waiting;
    // A window a seam announced, from its announcement until it closes,
    // innermost last. One that the click or key in hand opened (a question,
    // a file dialog) takes the keys made after that input: they wait here
    // until it shows, and go to it from then on.
    struct Opening
    {
        int loopLevel = 0;
        bool byInput = false;
        QPointer<QWindow> window; // once it shows
        std::vector<Waiting> forOpenedWindow;
    };
    std::vector<Opening> m_openings;
    // The keys read during the operation of the click or key in hand,
    // before it opened a window: they belong to the window it opens.
    std::vector<Waiting> m_typedAhead;
    bool m_usingAccessKey = false;

    std::vector<Waiting> keysFor(const Opening &opening);
    static bool belongsTo(const Opening &opening, int loopLevel, const QEvent *event);

    // The last window shown that the user's input opened; the keys the
    // window system addresses to a window that cannot take them are its own
    // while it is the modal window.
    QPointer<QWindow> m_shownByInput;
    std::unique_ptr<StrayKeys> m_strayKeys;
    QWindow *windowForStrayKeys() const;
    bool openedByInput(std::optional<platform::OpenedWindow> kind, int loopLevel) const;
};

} // namespace platform
