#pragma once

#include <QtGlobal>

#include <array>

namespace mrv {

// What the program keeps per device network variable while pages monitor it.
struct NvPollState
{
    // The variable's DsPollInterval as it was before this program switched
    // polling on; switching it off puts it back.
    qint32 SavedPollInterval = 0;
    // Monitor updates of the variable do not reach the page while set.
    bool Suppressed = false;
    // This program switched polling of the variable on and has not switched
    // it off since. Kept here rather than read from the monitor tag, which is
    // 0 for device NV index 0 although polling is on.
    bool PollingOn = false;
};

// The device has NV indexes 0 to 61; the table has room for one more.
inline constexpr int kNvPollTableSize = 63;

// The state of the data-point layer that the whole run shares. Tests reset it.
struct DatapointGlobals
{
    std::array<NvPollState, kNvPollTableSize> gNvPollTable{};
    // True while the busy lock disables or re-enables controls; option
    // buttons whose clicks the toggling would fire ignore them meanwhile.
    bool gTogglingControls = false;
};

DatapointGlobals &datapointGlobals();
// A fresh state, as at the start of a run.
void resetDatapointGlobals();

// The poll record of a device NV index, or nullptr for an index outside the
// table (no device variable has one).
NvPollState *nvPollState(int nvIndex);

} // namespace mrv
