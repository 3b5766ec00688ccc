/*
 * Keeps one process-wide flag that setInputLocked stores and inputLocked returns.
 */
#include "inputlock.h"

namespace platform {

namespace {

bool gInputLocked = false;

} // namespace

bool inputLocked()
{
    return gInputLocked;
}

void setInputLocked(bool locked)
{
    gInputLocked = locked;
}

} // namespace platform
