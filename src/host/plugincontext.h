#pragma once

#include "datapoints/aliasnames.h"
#include "host/objectpath.h"
#include "mainwindow/globals.h"
#include "naming/connectionstate.h"

#include <QList>
#include <QString>

#include <functional>

namespace mrv {

class PlugInWindow;
class fProgress;

// The host's "Register" command: registers the plug-in's commands in the
// network the host opened, writing the progress into the progress window.
// Throws AutomationError when not one of them could be registered.
void RegisterInOpenNetwork(fProgress &progress);

// One command of the host: the LNS command id, the object's class and its path.
struct QueuedCommand
{
    qint32 commandId = 0;
    qint16 objectClassId = 0;
    QString objectName;

    bool operator==(const QueuedCommand &) const = default;
};

// What every LNSPlugInAPI object of the run shares. The connection state
// (gObjectServer, gServerOpen, gNetwork, gSystem, gNetworkName,
// gNetworkOpen), gFeatures and gRegistering are the program's globals, which
// the main window reads as well; the rest belongs to the host interface.
struct PlugInContext
{
    qint16 gInstanceCount = 0;
    qint32 gBatchMode = 0;
    QList<QueuedCommand> gCommands; // record 0 stays for the whole run
    ObjectPath gPath;               // gPathParts and gPathCount of the record being resolved
    ConnectionState *connection = &connectionState();
    Globals *shared = &globals();
    QList<AliasEntry> *gAliasNames = &mrv::gAliasNames();

    // Loads the main window, hidden, and gives it; called by the run's first object.
    std::function<PlugInWindow *()> loadMainWindow;
    PlugInWindow *window = nullptr;
    // Builds gFeatures (the program's BuildFeatureCatalogue unless a test replaces it).
    std::function<void()> buildFeatureCatalogue = [] { BuildFeatureCatalogue(); };
    // The host's "Register" command (RegisterInOpenNetwork unless a test
    // replaces it).
    std::function<void(fProgress &)> RegisterComponentApps = RegisterInOpenNetwork;
};

// The program's one context.
PlugInContext &plugInContext();
// A fresh context, as at the start of a run; the alias table is emptied too.
void resetPlugInContext();

} // namespace mrv
