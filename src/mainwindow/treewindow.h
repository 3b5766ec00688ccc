#pragma once

#include "lns/lns.h"

#include <QList>

class QTreeWidget;
class QWidget;

namespace mrv {

// What the main window and the pages need of the tree window beside the pages.
class TreeWindow
{
public:
    virtual ~TreeWindow() = default;
    virtual QWidget *widget() = 0;
    virtual void ClearTree() = 0;
    virtual void UpdateTree() = 0;
    // Whether the last UpdateTree ended early because the network database
    // failed (another program held it, or it could not be written): the tree
    // lacks nodes until it is built again.
    virtual bool stoppedByDatabase() const { return false; }
    virtual void SaveColumnWidths() = 0;
    // A press on the tree at (x, y), twips of the tree, as the user's would
    // be: button 1 left, 2 right; shift as the key state bits 1 shift, 2
    // control, 4 alt. It asks the shown page whether it may be left, selects
    // the node under the point and opens its page. Pressing (500, 100) with
    // the left button selects the top node.
    virtual void trvObjects_MouseDown(int button, int shift, int x, int y) = 0;
    // The target list; a page may add columns of its own, which the
    // dispatcher removes before the next page opens. nullptr when there is none.
    virtual QTreeWidget *lstDest() = 0;
    // One entry per row of the target list: the row's object where it is
    // ticked, an empty one where not. False when there is no row, or when a
    // ticked row has no object.
    virtual bool GetSelectedObjects(QList<lns::LonMarkObject> &objects) = 0;
    // The same for devices: only rows that stand for devices give one.
    // Throws lns::Error when the network database fails (another program
    // holds it): that the devices are unknown is then no answer.
    virtual bool GetSelectedDevices(QList<lns::AppDevice> &devices) = 0;
};

} // namespace mrv
