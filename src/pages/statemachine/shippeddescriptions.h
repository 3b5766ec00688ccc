#pragma once

#include <QString>

namespace lns {
class ObjectServer;
}

namespace mrv {

// The controller descriptions that ship beside the device's interface file:
// one for the blind controllers, one for the light controllers.
inline const QString kShippedBlindDescription = QStringLiteral("BlindController.ini");
inline const QString kShippedLightDescription = QStringLiteral("LightController.ini");

// Loads the shipped descriptions, through the description loader, into the
// demo device's controllers that run no description yet, so that a newcomer
// finds the state machine rows in the tree; a controller that runs one keeps
// it. Gives the number of controllers loaded. The server, network and system
// are left open or closed as they were found. Throws lns::Error when the demo
// device is missing or a file cannot be loaded.
int loadShippedDescriptions(lns::ObjectServer &server, const QString &folder);

} // namespace mrv
