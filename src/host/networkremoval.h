#pragma once

#include "lns/lns.h"

#include <QString>

namespace mrv {

// Whether a component application belongs to the plug-in: its name holds
// "MRV - Controller VANTO418" in any letter case, numbered variants included.
bool IsPlugInApp(const QString &applicationName);

// Removes the plug-in's applications from one collection. Throws lns::Error
// when the collection cannot be walked.
void RemoveComponentApps(lns::ComponentApps apps);
// From the template's own applications and those of each of its LonMark
// objects. Throws lns::Error.
void RemoveTemplateApps(const lns::DeviceTemplate &deviceTemplate);
// From every device template of the system with the device's program ID.
// Throws lns::Error.
void RemoveDeviceTemplateApps(const lns::System &system);

// Opens the network and its first system, removes the plug-in's
// applications from the system and from the device's templates, and closes
// what it opened. Nothing of it is shown: a network that cannot be opened
// keeps the applications, and the result is false.
bool RemovePlugInFromNetwork(lns::ObjectServer &server, const QString &networkName);
// RemovePlugInFromNetwork for every network of the open Object Server; false
// when any of them keeps the applications or the networks cannot be read.
bool RemovePlugInFromAllNetworks(lns::ObjectServer &server);

} // namespace mrv
