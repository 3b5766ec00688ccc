#include "plugincontext.h"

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
    RegisterComponentApps(session);
}

void resetPlugInContext()
{
    plugInContext() = PlugInContext{};
    gAliasNames().clear();
}

} // namespace mrv
