#pragma once

namespace platform {

// Whether the busy lock keeps the user out just now: from the start of its
// disabling pass until its re-enabling pass has enabled the controls again.
// Input made meanwhile for a control the lock disabled goes on at once,
// where it reaches nothing; it is never kept for afterwards.
bool inputLocked();
void setInputLocked(bool locked);

} // namespace platform
