#pragma once

#include "lns/lns.h"
#include "mainwindow/features.h"
#include "mainwindow/treelayout.h"

#include <QList>
#include <QString>

#include <optional>

namespace mrv {

// What the host handed over, as the tree and its selection see it: devices
// (the first command was on devices) or LonMark objects, and how many
// entries the call list holds.
struct TreeContext
{
    bool deviceMode = true;
    int entries = 0;
    QList<lns::AppDevice> devices;
    QList<lns::LonMarkObject> hostObjects;
};

// The context of the running program (call list, device list, host objects).
TreeContext currentTreeContext();

// The LonMark object a node stands for: in device mode the node object for
// "Dev" and "Nod" nodes and the object at its layout position for the other
// kinds of the layout, in object mode the host object. nullopt for a
// device-mode kind outside the layout (the current object stays). Throws
// lns::Error or TreeError when the index or instance is not there.
std::optional<lns::LonMarkObject> objectOfNode(const NodeKey &key, const TreeContext &context);

// The rights of the page a node opens, from the first catalogue row the node
// was built from; none without such a row.
struct Rights
{
    bool bWrite = false;
    bool bRead = false;
};
Rights rightsOfNode(const CFeatures &features, const NodeKey &key);

// What the target list shows for a selected node.
struct Listing
{
    QList<lns::LonMarkObject> objects; // one per row, in row order
    bool deviceRows = false;           // rows are devices: header "Device", device names
    bool deviceColumn = false;         // a second column with each row's device name
    bool refillAlways = false;         // refilled on every selection, not only for another object
    bool objectsFollowRows = true;     // the listed objects change only with the rows
    // The row to tick after a refill; nullopt ticks every row whose object
    // and device have the current object's names.
    std::optional<int> tickedRow;
};
// Throws lns::Error or TreeError.
Listing listingOf(const NodeKey &key, const TreeContext &context);

// One row of the target list as it is shown.
struct ListRow
{
    QString text;
    QString deviceName; // for the second column
    bool ticked = false;
};
// The rows of a listing, ticked for the current object. Throws lns::Error.
QList<ListRow> rowsOf(const Listing &listing, const lns::LonMarkObject &current);

// One entry per row: the row's entry where it is ticked, an empty one where
// not. False when there is no row (the result is then left as it was) or a
// ticked row has no entry (the result then holds the rows before it).
template <class T>
bool selectedEntries(const QList<bool> &ticked, const QList<T> &entries, QList<T> &result)
{
    if (ticked.isEmpty())
        return false;
    result = QList<T>(ticked.size());
    for (qsizetype row = 0; row < ticked.size(); ++row) {
        if (!ticked[row])
            continue;
        if (row >= entries.size())
            return false;
        result[row] = entries[row];
    }
    return true;
}

} // namespace mrv
