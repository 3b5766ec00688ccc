/*
 * Keeps the run-wide data-point state in one function-local static, which resetDatapointGlobals
 * overwrites with defaults while ending all platform operations, and gives bounds-checked access
 * to the per-NV poll records.
 */
#include "datapointstate.h"

#include "platform/operationgate.h"

namespace mrv {

DatapointGlobals &datapointGlobals()
{
    static DatapointGlobals globals;
    return globals;
}

void resetDatapointGlobals()
{
    datapointGlobals() = DatapointGlobals{};
    platform::endAllOperations();
}

NvPollState *nvPollState(int nvIndex)
{
    if (nvIndex < 0 || nvIndex >= kNvPollTableSize)
        return nullptr;
    return &datapointGlobals().gNvPollTable[static_cast<std::size_t>(nvIndex)];
}

} // namespace mrv
