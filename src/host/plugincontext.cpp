/*
 * Holds the program's single PlugInContext and the host's Register command, which passes the open
 * connection to RegisterComponentApps and shows progress in the given window.
 */
#include "plugincontext.h"

#include "texts/automationerror.h"
#include "host/fprogress.h"
#include "host/networkregistration.h"

namespace mrv {

PlugInContext &plugInContext()
{
    // A function-local static, created on first call and shared by every caller.
    static PlugInContext context;
    return context;
}

void RegisterInOpenNetwork(fProgress &progress)
{
    // Dereferences connection, which by default points at the program's connection state;
    // resetPlugInContext points it there again.
    const ConnectionState &connection = *plugInContext().connection;
    RegistrationSession session;
    session.objectServer = connection.gObjectServer;
    session.system = connection.gSystem;
    session.showStatus = [&progress](const QString &text) { progress.setStatus(text); };
    // Only a run with no registered entry throws; a partly successful run passes silently.
    if (RegisterComponentApps(session) == 0)
        throw AutomationError(kErrorWindowOrNetwork,
                              QStringLiteral("Cannot register the plug-in in the network ") + connection.gNetworkName);
}

void resetPlugInContext()
{
    // The fresh context re-points connection, shared and the alias pointer at the globals and
    // drops the window and the queued commands.
    plugInContext() = PlugInContext{};
    gAliasNames().clear();
}

} // namespace mrv
