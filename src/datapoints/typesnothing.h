#pragma once

class QKeyEvent;

namespace mrv {

// A key that types nothing by itself: a modifier (Shift, Ctrl, AltGr ...),
// a lock key, or a dead key that only changes the key after it.
bool typesNothing(const QKeyEvent &event);

} // namespace mrv
