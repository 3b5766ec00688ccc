#pragma once

class QLockFile;

namespace platform {

// How long a change of a shared file (the registry, the settings) waits for
// another program that holds the file's lock. A change takes milliseconds; a
// holder that keeps the lock longer has hung, and the change fails rather
// than the program.
inline constexpr int kFileLockWaitMs = 10000;

enum class LockTaken { Taken, HeldByAnotherProgram, CannotBeMade };

// Takes the lock, waiting for it through the sleeper seam for at most
// waitMs. A lock left by a process that died is taken over at once.
LockTaken takeLock(QLockFile &lock, int waitMs = kFileLockWaitMs);

} // namespace platform
