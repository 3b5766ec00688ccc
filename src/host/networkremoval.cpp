/*
 * Removes the plug-in's component applications from LNS networks. RemovePlugInFromAllNetworks
 * walks the Object Server's networks by name. For each one, RemovePlugInFromNetwork opens the
 * network and its first system, then clears the system's own collection and, through
 * RemoveDeviceTemplateApps and RemoveTemplateApps, the collections of each matching device
 * template and of its LonMark objects. The inner helpers let lns::Error pass up; it is caught at
 * the network level, after which whatever was opened is closed again.
 */
#include "networkremoval.h"

#include "texts/plugininfo.h"

namespace mrv {

bool IsPlugInApp(const QString &applicationName)
{
    // A substring match that ignores letter case, so any name merely containing the component name
    // counts as the plug-in's.
    return applicationName.contains(kComponentName, Qt::CaseInsensitive);
}

void RemoveComponentApps(lns::ComponentApps apps)
{
    // Backwards, so that the positions still to be visited stay valid.
    for (int position = apps.Count(); position >= 1; --position) {
        // Example: with 3 items where item 2 matches, removing position 2 moves item 3 down to 2,
        // but position 3 was already visited, so nothing is skipped.
        if (IsPlugInApp(apps.IndexedItem(position).Name()))
            apps.Remove(position);
    }
}

void RemoveTemplateApps(const lns::DeviceTemplate &deviceTemplate)
{
    RemoveComponentApps(deviceTemplate.componentApps());
    const lns::LonMarkObjects objects = deviceTemplate.Interface().lonmarkObjects();
    const int count = objects.Count();
    for (int position = 1; position <= count; ++position)
        RemoveComponentApps(objects.IndexedItem(position).componentApps());
}

void RemoveDeviceTemplateApps(const lns::System &system)
{
    const lns::DeviceTemplates templates = system.TemplateLibrary().deviceTemplates();
    const int count = templates.Count();
    for (int position = 1; position <= count; ++position) {
        const lns::DeviceTemplate deviceTemplate = templates.Item(position);
        // Only templates whose program ID equals the device's are touched; other templates keep
        // their applications.
        if (deviceTemplate.ProgramId() == kDeviceProgramId)
            RemoveTemplateApps(deviceTemplate);
    }
}

bool RemovePlugInFromNetwork(lns::ObjectServer &server, const QString &networkName)
{
    // Declared outside the try, so the closing steps below can reach whatever was opened before a
    // throw.
    lns::Network network;
    lns::System system;
    bool removed = false;
    try {
        network = server.Networks().Item(networkName);
        network.Open();
        // Only the system at position 1 is opened and searched.
        system = network.Systems().Item(1);
        system.Open();
        RemoveComponentApps(system.componentApps());
        RemoveDeviceTemplateApps(system);
        removed = true;
    } catch (const lns::Error &) {
        // the network keeps what could not be removed
    }
    // Each close has its own try, so a throwing system close still lets the network be closed;
    // close failures do not change the result.
    try {
        if (!system.isNull() && system.IsOpen())
            system.Close();
    } catch (const lns::Error &) {
    }
    try {
        if (!network.isNull() && network.IsOpen())
            network.Close();
    } catch (const lns::Error &) {
    }
    return removed;
}

bool RemovePlugInFromAllNetworks(lns::ObjectServer &server)
{
    bool removedEverywhere = true;
    try {
        const lns::Networks networks = server.Networks();
        const int count = networks.Count();
        for (int position = 1; position <= count; ++position)
            removedEverywhere = RemovePlugInFromNetwork(server, networks.Item(position).Name()) && removedEverywhere;
    } catch (const lns::Error &) {
        // the networks after the one that could not be read are not visited
        return false;
    }
    return removedEverywhere;
}

} // namespace mrv
