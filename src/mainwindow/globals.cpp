/*
 * Keeps the run's shared Globals in one instance built on first use, and refills the controller
 * types and the feature catalogue from the Object Server. Server, network and system are each
 * opened only when they were closed, and closed again afterwards. Every lns::Error is swallowed,
 * so a failing database leaves just the default type entry.
 */
#include "globals.h"

#include "datapoints/lnsrecords.h"

#include <QCoreApplication>

namespace mrv {

namespace {

void quitApplication()
{
    QCoreApplication::exit(0);
}

// The types of one network's first system; the network is opened and
// closed again unless it was open already.
void addTypesOfNetwork(lns::Network network, bool wasOpen, QList<ControllerTypeEntry> &types, int &loaded)
{
    try {
        if (!wasOpen)
            network.Open();
        // Systems are numbered from 1, so only the first system is read.
        lns::System system = network.Systems().Item(1);
        const bool systemWasOpen = system.IsOpen();
        if (!systemWasOpen)
            system.Open();
        // Only the record read is caught here, so the system is still closed when reading its
        // records fails.
        try {
            AddControllerTypes(systemRecords(system), types, loaded);
        } catch (const lns::Error &) {
        }
        if (!systemWasOpen)
            system.Close();
    } catch (const lns::Error &) {
        // a network that cannot be read adds no type
    }
    if (!wasOpen) {
        try {
            network.Close();
        } catch (const lns::Error &) {
        }
    }
}

std::optional<lns::Network> firstOpenNetwork(const lns::Networks &networks)
{
    for (int m = 1; m <= networks.Count(); ++m) {
        lns::Network network = networks.Item(m);
        if (network.IsOpen())
            return network;
    }
    return std::nullopt;
}

} // namespace

Globals &globals()
{
    static Globals state = [] {
        Globals g;
        g.endProgram = quitApplication;
        return g;
    }();
    return state;
}

void resetGlobals()
{
    resetConnectionState();
    // Globals{} leaves endProgram empty, so it is set again after the reset.
    globals() = Globals{};
    globals().endProgram = quitApplication;
}

CallListShape currentCallList()
{
    const Globals &g = globals();
    // Devices win: once any device is held, the object list is not consulted.
    if (!g.gDevices.isEmpty())
        return {static_cast<int>(g.gDevices.size()), 7};
    if (!g.gLonMarkObjects.isEmpty())
        return {static_cast<int>(g.gLonMarkObjects.size()), 28};
    return {};
}

void LoadControllerTypes()
{
    QList<ControllerTypeEntry> types{ControllerTypeEntry{}};
    int loaded = 0;
    lns::ObjectServer *server = connectionState().gObjectServer;
    if (server) {
        const bool serverWasOpen = server->IsOpen();
        try {
            if (!serverWasOpen)
                server->Open();
            const lns::Networks networks = server->Networks();
            // An open network is read alone and left open; otherwise every network is opened, read
            // and closed in turn.
            if (const auto open = firstOpenNetwork(networks)) {
                addTypesOfNetwork(*open, true, types, loaded);
            } else {
                for (int m = 1; m <= networks.Count(); ++m)
                    addTypesOfNetwork(networks.Item(m), false, types, loaded);
            }
        } catch (const lns::Error &) {
        }
        if (!serverWasOpen) {
            try {
                server->Close();
            } catch (const lns::Error &) {
            }
        }
    }
    globals().gControllerTypes = types;
}

void BuildFeatureCatalogue()
{
    LoadControllerTypes();
    Globals &g = globals();
    // A dropped catalogue, or the empty one a read of the host put in its
    // place, holds no rights: those of the catalogue the host last had count.
    const bool replacingRows = g.gFeatures && g.gFeatures->Count() > 0;
    // Example: a caller that set gFeatures to null, or to an empty catalogue, makes
    // rightsCatalogue the source of the kept rights.
    const FeaturesPtr previous = replacingRows ? g.gFeatures : g.rightsCatalogue;
    g.gFeatures = MakeFeatureCatalogue(g.gControllerTypes, previous.get());
    g.rightsCatalogue = g.gFeatures;
    // The next selection's key differs from this one, so its updateList refills the target list
    // under the new catalogue.
    g.gListedKey = QStringLiteral("-1");
}

} // namespace mrv
