#pragma once

#include "host/objectlookup.h"
#include "host/plugincontext.h"

#include <QList>
#include <QString>

namespace mrv {

// One processing run over the whole call list: the host's "Register", or
// the check against the command table, the removal of repeated objects and
// objects of another class, and the hand-over of the resolved objects to the
// main window. Throws AutomationError (20003, 20004, 20005) and whatever the
// main window's commands throw; the call list keeps its first record.
void ProcessCommands(PlugInContext &context, QList<QueuedCommand> &commands);

// Hands the objects to the main window as devices or LonMark objects, as the
// command-table record says. Throws AutomationError 20005 when the first
// object was not found.
void DispatchCommand(PlugInContext &context, int record, const QList<FoundObject> &objects);

// Called whenever a network has been opened; there is nothing to do yet.
void AfterNetworkOpen(const QString &networkName);

} // namespace mrv
