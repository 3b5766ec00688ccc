#pragma once

#include "lns/lns.h"

#include <QString>

#include <functional>

namespace mrv {

// What a registration in a network works with: the Object Server (for
// commands registered at its level), the open system, and the progress
// window's status line.
struct RegistrationSession
{
    lns::ObjectServer *objectServer = nullptr;
    lns::System system;
    std::function<void(const QString &)> showStatus;
};

// Makes the plug-in's commands known in the open network: for every entry of
// the command table a component application of the plug-in at the entry's
// level, with the entry's command, class, name and description. The device
// template is found by the device's program ID or created and filled from
// the device's interface file. Failing calls into the network database are
// not reported: an entry whose collection cannot be had shows text 862 and
// the next entry follows. The run is one transaction: a run cut off
// half-way (a kill, a failing commit) leaves the network as it was. An
// application of the plug-in that never got its command, left by an older
// run that was cut off, is completed rather than joined by a second. Gives
// the number of entries whose application the network now holds.
int RegisterComponentApps(const RegistrationSession &session);

// The first of base, "base (1)" ... "base (999)" that isTaken refuses, or
// "base (1000)" without asking.
QString FreeName(const QString &base, const std::function<bool(const QString &)> &isTaken);

// Asks the user to copy the interface files of table entry tableIndex into
// the system's interface folder until a matching .XIF file is found there,
// then imports it into the template (a failing import is not reported).
// False when the user cancels.
bool EnsureXifFiles(const lns::System &system, int tableIndex, lns::DeviceTemplate &deviceTemplate);

} // namespace mrv
