#pragma once

#include "lns/lns.h"

#include <QString>

namespace mrv {

// The connection to the network database that the whole run shares: opened
// through LNSPlugInAPI.networkName, closed by EndPlugIn; the lookups of this
// folder and the main window read it. Tests reset it.
struct ConnectionState
{
    lns::ObjectServer *gObjectServer = nullptr;
    bool gServerOpen = false;
    lns::Network gNetwork;
    lns::System gSystem;
    QString gNetworkName;
    bool gNetworkOpen = false;
};

// The program's one connection state.
ConnectionState &connectionState();
// A fresh connection state, as at the start of a run.
void resetConnectionState();

} // namespace mrv
