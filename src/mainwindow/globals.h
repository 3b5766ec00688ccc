#pragma once

#include "lns/lns.h"
#include "mainwindow/controllertypes.h"
#include "mainwindow/features.h"
#include "naming/connectionstate.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace mrv {

// The host's call list as the tree reads it: how many entries it holds and
// the object class of the first one (7 devices, 28 LonMark objects).
struct CallListShape
{
    int count = 0;
    qint32 firstClassId = 0;
};

// The state the whole run shares besides the connection (connectionState()):
// the devices and objects the host handed over, the catalogue and the
// controller types, and the flags that keep long operations apart. Tests reset it.
struct Globals
{
    // What the host's commands resolved to.
    QList<lns::AppDevice> gDevices;             // replaced by every device command
    QList<lns::LonMarkObject> gLonMarkObjects;  // only grows

    FeaturesPtr gFeatures;
    // The catalogue whose rights the host last had: the last one built or
    // handed over. It outlives a caller that drops gFeatures before a rebuild.
    FeaturesPtr rightsCatalogue;
    QList<ControllerTypeEntry> gControllerTypes{ControllerTypeEntry{}};

    bool gRegistering = false;    // a registration runs
    bool gMatrixViewOpen = false; // the transition matrix view is open
    qint32 gDestWindowHeight = 3510;
    QString gListedKey = QStringLiteral("-1"); // the object the target list was filled for

    // The node selection: the key of the selected tree node (none before the
    // first selection and after a press that hit no node), the LonMark object
    // it stands for, and the objects of the target list's rows in row order.
    std::optional<QString> gCurrentNode;
    lns::LonMarkObject gCurrentObject;
    QList<lns::LonMarkObject> gListedObjects;

    // Ends the program; tests replace it to watch the end instead.
    std::function<void()> endProgram;
};

Globals &globals();
// The call list's shape as the lists the main window holds mirror it, entry
// for entry: the device list (class 7) once a device command came, else the
// host objects (class 28).
CallListShape currentCallList();
// A fresh state, as at the start of a run; the connection state is reset too.
void resetGlobals();

// Refills gControllerTypes from the description records of the database's
// networks (only the first open network when one is open). Never fails.
void LoadControllerTypes();

// LoadControllerTypes, then a new gFeatures. The new catalogue keeps the
// permission of every row whose key the catalogue it replaces has, also when
// the caller dropped gFeatures first.
void BuildFeatureCatalogue();

} // namespace mrv
