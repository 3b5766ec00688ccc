#pragma once

#include "lns/lns.h"
#include "mainwindow/features.h"

#include <QString>

#include <stdexcept>

namespace mrv {

// One node of the device and object tree.
struct TreeNode
{
    QString key;
    QString parentKey; // empty for a root node
    QString caption;
    qint32 picture = 0;
    qint32 selectedPicture = 0;
};

// What the tree refuses: a key it already holds, a parent it does not hold,
// a key that cannot be worked out.
class TreeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Where the nodes go. addNode throws TreeError for a key the tree already
// holds and for a parent key it does not hold.
class TreeSink
{
public:
    virtual ~TreeSink() = default;
    virtual void addNode(const TreeNode &node) = 0;
};

// Device mode: the subtree of the device at `index` of the device list, built
// from the catalogue. Rows without permission give no node, and neither do
// the rows below them. Throws at the first failure (an Object Server call, a
// refused node, a controller type row of slot 6 or more); the nodes added
// until then stay.
void addDeviceNodes(TreeSink &tree, const CFeatures &features, const lns::AppDevice &device, int index,
                    const QString &networkName);

// Object mode: the instance-00 rows of one kind for the host object at
// `index`, the row of the object itself as a root. Throws at the first
// failure; the nodes added until then stay.
void AddTrvNode(TreeSink &tree, const CFeatures &features, const QString &kindCode,
                const lns::LonMarkObject &object, int index);

} // namespace mrv
