#pragma once

#include "lns/node.h"

namespace lns {

// The number of the lns::Error of a call that found the network database
// held by another process for longer than the server waits for it. Nothing
// of the call was written.
inline constexpr qint32 kDatabaseBusy = 3;

// How long a call waits for a network database that another process holds
// before it fails with kDatabaseBusy: 10 s unless set. Once a call found it
// held, the later calls of the same action of the user fail at once; the
// user's next action waits again, once (ObjectServer::beginUserAction). The
// first applies to every server opened after it, the second at once to the
// database of the object's server. Throws lns::Error, also for a null object.
void setDefaultBusyTimeout(int milliseconds);
void setBusyTimeout(const detail::Node &object, int milliseconds);

} // namespace lns
