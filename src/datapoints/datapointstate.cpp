#include "datapointstate.h"

namespace mrv {

DatapointGlobals &datapointGlobals()
{
    static DatapointGlobals globals;
    return globals;
}

void resetDatapointGlobals()
{
    datapointGlobals() = DatapointGlobals{};
}

NvPollState *nvPollState(int nvIndex)
{
    if (nvIndex < 0 || nvIndex >= kNvPollTableSize)
        return nullptr;
    return &datapointGlobals().gNvPollTable[static_cast<std::size_t>(nvIndex)];
}

} // namespace mrv
