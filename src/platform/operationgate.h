#pragma once

#include <functional>

namespace platform {

// The program's operations: a read, a send, a drive command, a reset, a
// description load, an import, an export, a state request, a poll. The gate
// is the one place where an operation begins and ends; the busy lock joins
// the operation it is taken in.
//
// Where an operation begins and ends:
// - One the user starts: the click or key being handled (UserInput, which
//   the application opens for each) begins it with its first busy lock, and
//   it ends once that click or key is handled, after the re-enabling of its
//   last lock. The event runs between two of its locks belong to it. What
//   the user does meanwhile in the windows open when it began reaches
//   nothing, then or afterwards, but for a click on a button whose click
//   waits (a drive button): the last such click waits and acts right after
//   the operation.
// - One a timer starts (TimedOperation): from the tick, before its first
//   step, to its last. What the user does meanwhile in those windows waits,
//   and is handled in its order once the operation is over, as if made
//   then; of the clicks on buttons whose click waits, only the last.
// - A busy lock taken outside both is an operation of its own, from the
//   lock to its release (a lock taken within it counts in it).
//
// What waits never acts behind a window or on another page: when the
// program opens a window of its own (a question, a notice, a file dialog,
// any dialog), or shows another page, what still waits is dropped; only the
// keys made after the click or key that opened the window go to it.
//
// The windows an operation opens itself take their input. A timer's tick
// that would start an operation while one runs starts nothing.
enum class OperationKind { ByUser, ByTimer };

// Whether an operation runs, and whether it is one a timer started.
bool operationRunning();
bool timedOperationRunning();

// The handling of one click or key of the user's: an operation begins with
// the first busy lock taken within it.
class UserInput
{
public:
    UserInput();
    ~UserInput();
    UserInput(const UserInput &) = delete;
    UserInput &operator=(const UserInput &) = delete;

private:
    int m_span;
};

// The operation a timer's tick starts, for as long as the object lives. It
// does not begin while another operation runs; began() says whether it did.
class TimedOperation
{
public:
    TimedOperation();
    ~TimedOperation();
    TimedOperation(const TimedOperation &) = delete;
    TimedOperation &operator=(const TimedOperation &) = delete;
    bool began() const { return m_span != 0; }

private:
    int m_span;
};

// A busy lock joins the operation of the click, key or tick being handled
// (beginning it, if it is the first lock of a click or key), or begins one
// of its own. Returns what the lock has to leave at its release (0: nothing).
int joinOperation();
void leaveOperation(int span);
// Ends every operation at once, as a fresh start of the program does.
void endAllOperations();

// The windows the program opens of its own.
enum class OpenedWindow { Question, Notice, FileDialog };

// The program opens a window of its own, for as long as the object lives:
// what waits for its turn loses it (see above).
class WindowOpening
{
public:
    explicit WindowOpening(OpenedWindow kind);
    ~WindowOpening();
    WindowOpening(const WindowOpening &) = delete;
    WindowOpening &operator=(const WindowOpening &) = delete;
};

// Another page is shown, or the shown one goes: what waits for its turn
// was made on the page that goes, and is dropped.
void pageChanges();

// The property of a button whose click made during an operation waits for
// its end instead of being dropped (bool, true).
inline constexpr char kClickWaitsProperty[] = "clickWaitsForOperation";

// Told when an operation begins and when it ends, when the program opens a
// window of its own and when it is closed again, and when the page changes.
// One watcher; empty functions remove it.
struct OperationWatcher
{
    std::function<void(OperationKind)> begins;
    std::function<void(OperationKind)> ends;
    std::function<void(OpenedWindow)> windowOpens;
    std::function<void()> windowCloses;
    std::function<void()> pageChanges;
};
void setOperationWatcher(OperationWatcher watcher);

// Whether a click or key of the user's is still being handled at the
// current event-loop level, letting pending events run meanwhile: what it
// does is not done yet.
bool inputInHand();

} // namespace platform
