#include "datapointstate.h"

#include "platform/inputlock.h"

namespace mrv {

DatapointGlobals &datapointGlobals()
{
    static DatapointGlobals globals;
    return globals;
}

void resetDatapointGlobals()
{
    datapointGlobals() = DatapointGlobals{};
    platform::setInputLocked(false);
}

NvPollState *nvPollState(int nvIndex)
{
    if (nvIndex < 0 || nvIndex >= kNvPollTableSize)
        return nullptr;
    return &datapointGlobals().gNvPollTable[static_cast<std::size_t>(nvIndex)];
}

} // namespace mrv
