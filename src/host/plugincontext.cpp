#include "plugincontext.h"

#include "host/automationerror.h"
#include "host/fprogress.h"
#include "host/networkregistration.h"

namespace mrv {

PlugInContext &plugInContext()
{
    static PlugInContext context;
    return context;
}

void RegisterInOpenNetwork(fProgress &progress)
{
    const Globals &shared = *plugInContext().shared;
    RegistrationSession session;
    session.objectServer = shared.gObjectServer;
    session.system = shared.gSystem;
    session.showStatus = [&progress](const QString &text) { progress.setStatus(text); };
    if (RegisterComponentApps(session) == 0)
        throw AutomationError(kErrorWindowOrNetwork,
                              QStringLiteral("Cannot register the plug-in in the network ") + shared.gNetworkName);
}

void resetPlugInContext()
{
    plugInContext() = PlugInContext{};
    gAliasNames().clear();
}

} // namespace mrv
