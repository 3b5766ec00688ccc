#pragma once

#include <functional>

namespace platform {

// Whether one of the program's operations runs: a read, a send, a drive
// command, a reset, a description load, an import, an export or a state
// request. Each takes the busy lock, which enters the gate at its very start
// and leaves it at its release. The gate is counted: a lock taken inside an
// operation, and its release, leave the operation running; it ends with the
// release of the outermost lock.
//
// While an operation runs, no user input and no timer starts another or
// changes what the operation works on: the user's clicks and keys for the
// windows that were open when it began reach nothing, then or afterwards
// (the windows the operation opens itself, a question or a file dialog,
// take their input), and a timer's tick that would start an operation does
// nothing.
bool operationRunning();
void enterOperation();
void leaveOperation();
// Ends every operation at once, as a fresh start of the program does.
void endAllOperations();

// Told when the first operation begins (true) and when the last ends
// (false). One watcher; an empty function removes it.
void setOperationWatcher(std::function<void(bool running)> watcher);

// Whether a click or key of the user's is still being handled at the
// current event-loop level, letting pending events run meanwhile: what it
// does is not done yet. False where the application does not tell.
bool inputInHand();
// The application tells through this probe; an empty function removes it.
void setInputInHandProbe(std::function<bool()> probe);

} // namespace platform
