/*
 * Keeps the run's one connection state as a function-local static, which reset overwrites.
 */
#include "connectionstate.h"

namespace mrv {

ConnectionState &connectionState()
{
    static ConnectionState state;
    return state;
}

void resetConnectionState()
{
    connectionState() = ConnectionState{};
}

} // namespace mrv
