/*
 * Works out what a node key selected in the tree stands for: its LonMark object, the rights of the
 * page it opens and what the target list shows, all from a TreeContext of the running program.
 * listingOf picks a device-mode or object-mode listing, and rowsOf turns that Listing into shown
 * rows. Those rows tick either one fixed row or every row whose object and device names match the
 * current object. Malformed indexes and instances in keys surface as TreeError.
 */
#include "selection.h"

#include "conversions/mutils.h"
#include "datapoints/lnsobjects.h"
#include "datapoints/nvtable.h"
#include "mainwindow/globals.h"
#include "mainwindow/treebuilder.h"
#include "naming/lnsnaming.h"

namespace mrv {

namespace {

// The first class id of the call list that puts the context in device mode; any other id means
// object mode.
constexpr qint32 kDeviceClass = 7;
constexpr int kNodeObjectPosition = 1;

template <class T>
const T &entryAt(const QList<T> &list, int index, const char *what)
{
    if (index < 0 || index >= list.size())
        throw TreeError(std::string("no ") + what + " at index " + std::to_string(index));
    return list[index];
}

int indexOf(const NodeKey &key)
{
    const std::optional<int> index = key.index();
    if (!index)
        throw TreeError("no index in key " + key.text.toStdString());
    return *index;
}

// A ConversionError is rethrown as TreeError, so a malformed instance fails with the same type as
// a malformed index.
int instanceOf(const NodeKey &key)
{
    try {
        return GetKeyIndexDigits(key.text);
    } catch (const ConversionError &error) {
        throw TreeError(error.what());
    }
}

// Position 1 is also the first position of the "Nod" kind in the layout table.
lns::LonMarkObject nodeObjectOf(const lns::AppDevice &device)
{
    return device.Interface().lonmarkObjects().Item(kNodeObjectPosition);
}

// The device's objects of one kind in position order.
QList<lns::LonMarkObject> objectsOfKind(const lns::AppDevice &device, const ObjectKind *kind)
{
    QList<lns::LonMarkObject> objects;
    if (!kind)
        return objects;
    const lns::LonMarkObjects all = device.Interface().lonmarkObjects();
    for (int k = 0; k < kind->count; ++k)
        objects.append(all.Item(kind->firstPosition + k));
    return objects;
}

Listing deviceListing(const NodeKey &key, const TreeContext &context)
{
    const QString kind = key.kind();
    const int d = indexOf(key);
    Listing listing;
    // A single call-list entry lists device d alone. "Dev" and "Nod" show its node object as the
    // one ticked row, labelled by device for "Dev". Other kinds list that device's objects of the
    // kind with the key's instance ticked, e.g. "BAc" instance 2 ticks row 2 of four.
    if (context.entries <= 1) {
        const lns::AppDevice &device = entryAt(context.devices, d, "device");
        if (kind == QLatin1String("Dev") || kind == QLatin1String("Nod")) {
            listing.objects = {nodeObjectOf(device)};
            listing.deviceRows = kind == QLatin1String("Dev");
            listing.refillAlways = true;
            listing.tickedRow = 0;
        } else {
            listing.objects = objectsOfKind(device, objectKindByCode(kind));
            listing.tickedRow = instanceOf(key);
        }
        return listing;
    }
    // Several entries: "Dev" lists one node object per device and ticks the row of device d.
    if (kind == QLatin1String("Dev")) {
        for (const lns::AppDevice &device : context.devices)
            listing.objects.append(nodeObjectOf(device));
        listing.deviceRows = true;
        listing.tickedRow = d;
        return listing;
    }
    // Any other kind, "Nod" included, lists every device's objects of that kind one after another
    // with a device column; no row is fixed, so rowsOf ticks by the current object's names.
    for (const lns::AppDevice &device : context.devices)
        listing.objects.append(objectsOfKind(device, objectKindByCode(kind)));
    listing.deviceColumn = true;
    listing.objectsFollowRows = false;
    return listing;
}

Listing objectListing(const NodeKey &key, const TreeContext &context)
{
    Listing listing;
    listing.deviceColumn = true;
    listing.objectsFollowRows = false;
    // Object mode with one entry shows the first host object alone, ticked, whatever the key's
    // kind.
    if (context.entries <= 1) {
        listing.objects = {entryAt(context.hostObjects, 0, "host object")};
        listing.tickedRow = 0;
        return listing;
    }
    const ObjectKind *kind = objectKindByCode(key.kind());
    if (!kind)
        return listing;
    for (const lns::LonMarkObject &object : context.hostObjects) {
        if (object.ProfileNumber() == kind->profile)
            listing.objects.append(object);
    }
    return listing;
}

} // namespace

TreeContext currentTreeContext()
{
    const CallListShape shape = currentCallList();
    return {shape.firstClassId == kDeviceClass, shape.count, globals().gDevices, globals().gLonMarkObjects};
}

std::optional<lns::LonMarkObject> objectOfNode(const NodeKey &key, const TreeContext &context)
{
    // In object mode the key's index picks the host object directly and its kind is ignored; in
    // device mode it picks the device.
    const int d = indexOf(key);
    if (!context.deviceMode)
        return entryAt(context.hostObjects, d, "host object");
    const QString kind = key.kind();
    if (kind == QLatin1String("Dev") || kind == QLatin1String("Nod"))
        return nodeObjectOf(entryAt(context.devices, d, "device"));
    const ObjectKind *layout = objectKindByCode(kind);
    if (!layout)
        return std::nullopt;
    const lns::AppDevice &device = entryAt(context.devices, d, "device");
    // Layout position plus instance, e.g. "BAc" with instance 2 reads position 10 + 2 = 12.
    return device.Interface().lonmarkObjects().Item(layout->firstPosition + instanceOf(key));
}

Rights rightsOfNode(const CFeatures &features, const NodeKey &key)
{
    const QString stem = key.rowStem();
    for (const FeaturePtr &row : features) {
        // Catalogue keys have two more trailing characters than the node's row stem, so those are
        // cut before comparing; qMax keeps a shorter key from giving a negative length. The first
        // matching row decides.
        if (row->Schlüssel.left(qMax(0, row->Schlüssel.size() - 2)) != stem)
            continue;
        // Read-and-write grants both rights, read-only grants reading alone, any other permission
        // neither.
        return {row->Berechtigung == READ_AND_WRITE_PERMISSION,
                row->Berechtigung == READ_AND_WRITE_PERMISSION || row->Berechtigung == READ_ONLY_PERMISSION};
    }
    return {};
}

Listing listingOf(const NodeKey &key, const TreeContext &context)
{
    return context.deviceMode ? deviceListing(key, context) : objectListing(key, context);
}

QList<ListRow> rowsOf(const Listing &listing, const lns::LonMarkObject &current)
{
    QString currentName;
    QString currentDevice;
    // The current object's names are needed only for ticking by name, so deviceOf, which can
    // throw, is not called when a row is fixed.
    if (!listing.tickedRow) {
        currentName = current.Name();
        currentDevice = deviceOf(current).Name();
    }
    QList<ListRow> rows;
    for (qsizetype i = 0; i < listing.objects.size(); ++i) {
        const lns::LonMarkObject &object = listing.objects[i];
        ListRow row;
        if (listing.deviceRows) {
            const lns::AppDevice device = deviceOf(object);
            row.text = device.Name() + SafeGetAliasSuffix(device);
        } else {
            row.text = object.Name() + SafeGetAliasSuffix(object);
        }
        // The device name is also filled when ticking by name, because the comparison below needs
        // it even without a device column.
        if (listing.deviceColumn || !listing.tickedRow)
            row.deviceName = deviceOf(object).Name();
        row.ticked = listing.tickedRow ? *listing.tickedRow == i
                                       : object.Name() == currentName && row.deviceName == currentDevice;
        rows.append(row);
    }
    return rows;
}

} // namespace mrv
