#pragma once

#include "keyboard.h"

#include <QPoint>
#include <QString>

#include <functional>

#include <Qt>

class QWidget;

namespace testsupport {

// Input queued as the window system queues a mouse's and a keyboard's
// events: nothing reaches the program until events run, and then one event
// at a time, in the order queued, through Qt's entry for the window
// system's input, so each comes spontaneous to the window, as a person's
// does, and Qt's button and modifier state follows it. Whatever lets events
// run takes the next one: deliverQueuedInput(), or the program letting
// pending events run while it handles an earlier one, as on a desktop where
// xdotool, a remote desktop or a touch tap sends a press and its release
// together.

// Whether the press after a click comes within the double-click time of
// its release, so that Qt reports that press as a double click.
enum class NextPress { Apart, WithinDoubleClickTime };

// The press and the release of the left button at a point of the control
// (its centre by default), queued together.
void queueClick(QWidget *control, QPoint at, NextPress next = NextPress::Apart);
void queueClick(QWidget *control);
// Two clicks at the control's centre, queued together, the second press
// within the double-click time of the first click.
void queueDoubleClick(QWidget *control);

// A mouse button pressed at a point of the control and held: its release
// comes once queued on its own, at the same point.
void queuePress(QWidget *control, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void queueRelease(QWidget *control, QPoint at, Qt::MouseButton button = Qt::LeftButton);

// Keys for whichever window has the focus when each arrives, typed as
// typeKeys() types them: a character that needs Shift comes after a Shift
// press of its own.
void queueKeys(const QString &text, KeyboardLayout layout = KeyboardLayout::Us);

// One key with the modifiers held for it, as X sends them: each modifier's
// own press first, the key's press and release, the modifiers' releases.
// The text is what the key types, if anything.
void queueKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {});

// The window system's close request for the control's window, as the title
// bar's close button and Alt+F4 send it.
void queueCloseRequest(QWidget *control);

// Lets events run until everything queued has arrived. Fails the test when
// something queued never arrives.
void deliverQueuedInput();

// Runs the call as the next arrival, once everything queued before it has
// arrived: a step of the test between two inputs.
void queueCall(std::function<void()> call);

// While it lives, the window system keeps what is queued, as while the
// program lets events run without taking the user's input
// (platform::EventPump::DoEventsWithoutInput): nothing of it arrives. Once
// it ends, the input arrives in its order again, each key to the window
// that has the keyboard then.
class InputKeptByTheWindowSystem
{
public:
    InputKeptByTheWindowSystem();
    ~InputKeptByTheWindowSystem();
    InputKeptByTheWindowSystem(const InputKeptByTheWindowSystem &) = delete;
    InputKeptByTheWindowSystem &operator=(const InputKeptByTheWindowSystem &) = delete;
};

// How many events are queued and have not arrived yet.
int queuedInput();
// Forgets what is queued, so that none of it arrives in a later test.
void discardQueuedInput();

} // namespace testsupport
