#pragma once

#include "lns/error.h"

#include <QString>

#include <exception>
#include <optional>

namespace mrv {

// A failure of the network database itself: it cannot be written (read-only,
// the disk full) or another program holds it. Nothing of the call reached a
// device, so the user hears the database's reason, not a device's.
bool IsDatabaseFault(const lns::Error &error);
bool IsDatabaseFault(const std::exception &error);
// The failure when it is the database's own, else none.
std::optional<lns::Error> DatabaseFaultOf(std::exception_ptr failure);

// The database's reason in words the user can act on (texts 1381 and 1387);
// the error's own message for any other failure.
QString DatabaseFaultText(const lns::Error &error);

// Tells the user, through the data-point user interface, that the last read
// or send stopped at a fault of the network database, with its reason;
// whatever the setting of the communication-failure notice.
void ShowDatabaseFaultMsg(const lns::Error &error);
// How many times ShowDatabaseFaultMsg told the user so far: an action that
// meets the fault in several of its parts tells it once.
int DatabaseFaultMsgsShown();

} // namespace mrv
