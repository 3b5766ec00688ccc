#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWindow>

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
// While one of the program's operations runs (platform::operationRunning),
// the presses, keys, wheel turns and close requests the window system hands
// to the windows that were open when it began are dropped, not held: they
// reach no control, the tree and the menus included, then or afterwards,
// and a timer-started operation is covered as one started by a click. The
// windows the operation opens take their input. A release goes on where its
// press went on, so a button held before the operation is let go during it.
//
// An access key clicks its button at once, as a click does, and is handled
// whole as a click is.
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
    };
    // The input being handled first at an event-loop level, and what
    // arrived meanwhile.
    struct Handling
    {
        int loopLevel = 0;
        std::vector<HeldInput> held;
    };

    void operationRuns(bool running);
    bool lockedWindow(const QObject *window) const;
    bool dropped(QObject *receiver, QEvent *event);
    bool handleInOrder(QObject *receiver, QEvent *event, int loopLevel);
    bool handle(QObject *receiver, QEvent *event);

    std::vector<Handling> m_handling;
    // The windows the running operation locks, and the presses dropped whose
    // releases are still to come.
    QList<QPointer<QWindow>> m_lockedWindows;
    std::vector<Held> m_droppedPresses;
};

} // namespace platform
