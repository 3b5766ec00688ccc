#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWindow>

#include "platform/operationgate.h"

#include <memory>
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
// the tree and the menus included, then or afterwards. During one a timer
// started they wait, and are handled in their order once it is over, as if
// made then (what waited when it opens a notice is dropped); so does what
// the user does during an operation that acts late because a timer's
// operation came first (one that waiting input starts, or one whose click
// or key was still handled when the timer's ran), since the user could not
// know it was still to come. A close request is refused during any
// operation. The windows an operation opens take their input. A release
// goes on where its press went on, so a button held before the operation
// is let go during it; a press that was dropped and whose release never
// came is forgotten once no operation runs and its button or key is up, or
// when it is pressed again.
//
// An access key clicks its button at once, as a click does, once the
// button's filters have let the key through, and is handled whole as a
// click is.
//
// A handler must therefore not wait for further input by letting events
// run at its own level; it runs an event loop of its own for that, as
// dialogs do.
class OrderedInputApplication final : public QApplication
{
public:
    OrderedInputApplication(int &argc, char **argv);
    ~OrderedInputApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // A mouse button or a key the user holds.
    struct Held
    {
        bool mouse = false;
        int button = 0; // the mouse button or the key
        bool operator==(const Held &) const = default;
    };

private:
    struct HeldInput
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
        // Made while a timer's operation ran, or while input that acts late
        // was handled.
        bool actsLate = false;
    };
    // The input being handled first at an event-loop level, and what
    // arrived meanwhile.
    struct Handling
    {
        int loopLevel = 0;
        std::vector<HeldInput> held;
    };

    void operationBegins();
    void operationEnds(platform::OperationKind kind);
    bool lockedWindow(const QObject *window) const;
    bool inHandAt(int loopLevel) const;

    // The three steps of the user's input: dropped during an operation the
    // user started; held back while other input is handled or a timer's
    // operation runs; an access key clicking its button.
    bool dropped(QObject *receiver, QEvent *event);
    bool heldBack(QObject *receiver, QEvent *event, int loopLevel);
    bool useAccessKey(QObject *receiver, QEvent *event);

    void forgetDroppedPress(const QEvent *event);
    void forgetPressesLetGo();
    std::vector<HeldInput> *waitingListFor(const QObject *window, int loopLevel);
    bool handleInOrder(QObject *receiver, QEvent *event, int loopLevel);
    void handleHeld(std::size_t level);
    void handleWhatWaitedForTheOperation(int loopLevel);
    bool handle(QObject *receiver, QEvent *event);

    std::vector<Handling> m_handling;
    // The event-loop levels of the deliveries under way, innermost last.
    std::vector<int> m_delivering;
    // The windows the running operation locks, and the presses dropped whose
    // releases are still to come.
    QList<QPointer<QWindow>> m_lockedWindows;
    std::vector<Held> m_droppedPresses;
    // What the user did while a timer's operation runs, and what waits for
    // its turn once it is over, at the event-loop level it ended at.
    std::vector<HeldInput> m_duringTimedOperation;
    std::vector<HeldInput> m_afterOperation;
    int m_afterOperationLevel = 0;
    // The input being handled acts later than the user made it: it waited
    // for a timer's operation, or one ran while it was handled.
    bool m_actsLate = false;
    bool m_usingAccessKey = false;
};

} // namespace platform
