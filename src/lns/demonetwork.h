#pragma once

#include <QString>

namespace lns {

class ObjectServer;

inline const QString kDemoNetworkName = QStringLiteral("Demo");
inline const QString kDemoSubsystemName = QStringLiteral("Subsystem 1");
inline const QString kDemoDeviceName = QStringLiteral("MRV 1");

// Where the device's interface file is installed: "interface" beside the
// executables.
QString shippedInterfaceFolder();

// Makes sure the demo network exists: network "Demo", whose system looks for
// interface files in a folder below the data directory that holds a copy of
// the shipped .XIF and .XFB; subsystem "Subsystem 1"; and device "MRV 1"
// made from the template that the import of the shipped file yields. What
// exists already is kept, so a second run changes nothing. The server,
// network and system are left open or closed as they were found. Returns
// whether the device was made by this call. Throws lns::Error.
bool ensureDemoNetwork(ObjectServer &server, const QString &interfaceFolder = shippedInterfaceFolder());

} // namespace lns
