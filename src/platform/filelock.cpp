#include "filelock.h"

#include "seams.h"

#include <QLockFile>

namespace platform {

LockTaken takeLock(QLockFile &lock, int waitMs)
{
    // Short steps: the lock is taken soon after the other program lets go.
    constexpr int kStepMs = 50;
    for (int waited = 0;; waited += kStepMs) {
        if (lock.tryLock(0))
            return LockTaken::Taken;
        if (lock.error() != QLockFile::LockFailedError)
            return LockTaken::CannotBeMade;
        if (waited >= waitMs)
            return LockTaken::HeldByAnotherProgram;
        sleeper().sleep(kStepMs);
    }
}

} // namespace platform
