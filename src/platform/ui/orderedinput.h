#pragma once

#include <QApplication>
#include <QPointer>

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
// wrong: input that the busy lock keeps from its control or that comes for
// a disabled window (it reaches no control, and must not reach one once the
// lock is gone), input in an event loop that a handler runs (a modal dialog
// or a menu gets its input), and whatever Qt and the program send
// themselves (the deliveries to the widgets of a window among them). Input
// for a control that the lock leaves enabled, the tree among them, keeps
// its order.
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

    bool handleInOrder(QObject *receiver, QEvent *event, int loopLevel);

    std::vector<Handling> m_handling;
};

} // namespace platform
