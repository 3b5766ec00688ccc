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
//   nothing, then or afterwards.
// - One a timer starts (TimedOperation): from the tick, before its first
//   step, to its last. What the user does meanwhile in those windows waits,
//   and is handled in its order once the operation is over, as if made
//   then; what waited when the operation opens a notice is dropped. An
//   operation that such waiting input starts, or one whose click or key
//   the timer's operation delayed, holds what comes meanwhile in the same
//   way, for it acts later than the user made it.
// - A busy lock taken outside both is an operation of its own, from the
//   lock to its release (a lock taken within it counts in it).
//
// The windows an operation opens itself (a question, a notice, a file
// dialog) take their input. A timer's tick that would start an operation
// while one runs starts nothing.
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

// The operation opens the communication-failure notice.
void noticeOpens();

// Told when an operation begins and when it ends, and when it opens a
// notice. One watcher; empty functions remove it.
struct OperationWatcher
{
    std::function<void(OperationKind)> begins;
    std::function<void(OperationKind)> ends;
    std::function<void()> noticeOpens;
};
void setOperationWatcher(OperationWatcher watcher);

// Whether a click or key of the user's is still being handled at the
// current event-loop level, letting pending events run meanwhile: what it
// does is not done yet.
bool inputInHand();

} // namespace platform
