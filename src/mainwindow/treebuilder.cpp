/*
 * Turns the feature catalogue into tree nodes for one device or one host object. Each catalogue
 * row is expanded once per instance and then filtered: rows without permission, controller type
 * rows that do not match, and every row beneath a filtered one are left out. Surviving rows become
 * TreeNodes whose keys carry the list index, so several devices or objects share one tree. Hiding
 * reaches only rows that come after their hidden parent in the catalogue.
 */
#include "treebuilder.h"

#include "datapoints/aliasnames.h"
#include "datapoints/lnsobjects.h"
#include "mainwindow/treelayout.h"
#include "naming/lnsnaming.h"
#include "naming/naming.h"
#include "texts/textservice.h"

#include <QSet>

#include <array>

namespace mrv {

namespace {

const QString kRoot = QStringLiteral("Root");
const QString kDeviceRow = QStringLiteral("Dev00");
// A caption that hides a controller type row even when its type matches.
const QString kHiddenCaption = QStringLiteral("255");
// The six controller objects start at position 19: four blind controllers, then two light
// controllers from position 23.
constexpr int kFirstControllerPosition = 19;
constexpr int kControllerSlots = 6;
constexpr int kLightControllerSlot = 4;

// One instance of a catalogue row, its placeholders expanded.
struct RowInstance
{
    QString parent;
    QString key;
    QString caption;
};

RowInstance expand(const CFeature &row, int instance)
{
    const auto n = static_cast<qint16>(instance);
    return {ExpandKeyIndex(row.relative, n), ExpandKeyIndex(row.Schlüssel, n), ExpandKeyIndex(row.FeatureText, n)};
}

// Rows left out of the tree, so that the rows below them are left out too
// instead of failing for want of their parent.
class HiddenRows
{
public:
    // A row under a hidden parent is hidden too and its key recorded, so that its own children are
    // hidden in turn.
    bool hidesParentOf(const RowInstance &row)
    {
        if (!m_keys.contains(row.parent))
            return false;
        m_keys.insert(row.key);
        return true;
    }
    void hide(const RowInstance &row) { m_keys.insert(row.key); }

private:
    QSet<QString> m_keys;
};

using ControllerSlots = std::array<QString, kControllerSlots>;

ControllerSlots controllerTypeKeys(const lns::LonMarkObjects &objects)
{
    ControllerSlots keys;
    for (int slot = 0; slot < kControllerSlots; ++slot)
        keys[slot] = GetMatrixExtensionValue(objects.Item(kFirstControllerPosition + slot));
    return keys;
}

// Blind controller k reads slot k, light controller k slot 4 + k.
int controllerSlotOf(const QString &key)
{
    const QString digits = key.right(2);
    bool ok = false;
    const int instance = digits.toInt(&ok);
    // The size and leading-character checks refuse two-character tails that toInt would still
    // take, such as one with a sign.
    if (!ok || digits.size() != 2 || digits[0] < u'0' || digits[1] < u'0')
        throw TreeError("no instance in key " + key.toStdString());
    // E.g. "BCo03" gives slot 3, "LCo01" gives 1 + 4 = 5, and "LCo02" gives 6, which throws.
    const int slot = instance + (key.startsWith(QLatin1String("LCo")) ? kLightControllerSlot : 0);
    if (slot >= kControllerSlots)
        throw TreeError("no controller slot for key " + key.toStdString());
    return slot;
}

// The path of the subsystem that holds the device.
QString subsystemPathOf(const lns::AppDevice &device)
{
    return device.Parent().Parent().Path();
}

QString deviceRootCaption(const lns::AppDevice &device)
{
    return device.Name() + SafeGetAliasSuffix(device);
}

QString objectNodeCaption(const lns::LonMarkObjects &objects, const lns::AppDevice &device,
                          const QString &keyHead, const QString &networkName)
{
    // The kind is not checked for null: the caller passes only heads isObjectNodeHead accepted,
    // which also keeps the instance below the kind's count.
    const ObjectKind *kind = objectKindByCode(keyHead.left(3));
    const lns::LonMarkObject object = objects.Item(kind->firstPosition + keyHead.right(2).toInt());
    const QString name = object.Name();
    // The alias is looked up by the full path of network, subsystem, device and object name.
    const QString path = networkName + QLatin1Char('/') + subsystemPathOf(device) + QLatin1Char('/') + device.Name()
        + QLatin1Char('/') + name;
    return name + GetAliasSuffixForPath(path);
}

QString objectRootCaption(const lns::LonMarkObject &object)
{
    const QString deviceName = deviceOf(object).Name();
    return object.Name() + SafeGetAliasSuffix(object) + QStringLiteral("   /") + deviceName;
}

bool isPermissionOnlyRow(const CFeature &row)
{
    // Rows whose text equals one of these four texts are skipped in the object tree, not hidden,
    // so the rows beneath them are still considered.
    for (int text = 1290; text <= 1293; ++text) {
        if (row.FeatureText == GetText(text))
            return true;
    }
    return false;
}

} // namespace

void addDeviceNodes(TreeSink &tree, const CFeatures &features, const lns::AppDevice &device, int index,
                    const QString &networkName)
{
    const lns::LonMarkObjects objects = device.Interface().lonmarkObjects();
    const ControllerSlots typeKeys = controllerTypeKeys(objects);
    HiddenRows hidden;
    for (const FeaturePtr &row : features) {
        for (int n = 0; n < row->Anzahl; ++n) {
            const RowInstance item = expand(*row, n);
            if (hidden.hidesParentOf(item))
                continue;
            // Checked before the root case, so a root row without permission takes every row
            // beneath it out as well.
            if (row->Berechtigung >= NO_PERMISSION) {
                hidden.hide(item);
                continue;
            }
            if (item.parent == kRoot) {
                tree.addNode({nodeKey(item.key, index), QString(), deviceRootCaption(device), row->Bild,
                              row->ausgewähltesBild});
                continue;
            }
            // Object rows directly under the device row are captioned with the object's own name
            // and alias instead of the catalogue text.
            const QString caption = item.parent == kDeviceRow && isObjectNodeHead(item.key.left(5))
                ? objectNodeCaption(objects, device, item.key.left(5), networkName)
                : item.caption;
            // A row with a profile name stays only when that name equals the type key of its
            // controller slot; controllerSlotOf throws for a row beyond slot 5.
            if (!row->ProfileName.isEmpty()
                && (row->ProfileName != typeKeys[controllerSlotOf(item.key)] || caption == kHiddenCaption)) {
                hidden.hide(item);
                continue;
            }
            tree.addNode({nodeKey(item.key, index), nodeKey(item.parent, index), caption, row->Bild,
                          row->ausgewähltesBild});
        }
    }
}

void AddTrvNode(TreeSink &tree, const CFeatures &features, const QString &kindCode, const lns::LonMarkObject &object,
                int index)
{
    // The host object's type key is compared with each row's profile name as in device mode, but
    // without controller slots.
    const QString typeKey = GetMatrixExtensionValue(object);
    HiddenRows hidden;
    for (const FeaturePtr &row : features) {
        if (isPermissionOnlyRow(*row))
            continue;
        for (int n = 0; n < row->Anzahl; ++n) {
            const RowInstance item = expand(*row, n);
            if (hidden.hidesParentOf(item))
                continue;
            const bool typeShown = row->ProfileName.isEmpty()
                || (row->ProfileName == typeKey && item.caption != kHiddenCaption);
            if (!typeShown || row->Berechtigung >= NO_PERMISSION) {
                hidden.hide(item);
                continue;
            }
            // Only instance-00 rows of the requested kind become nodes; other rows are skipped
            // without being hidden.
            if (!item.key.startsWith(kindCode) || !item.key.endsWith(QLatin1String("00")))
                continue;
            // The row under the device row becomes the root, captioned with the object's name,
            // alias and device name.
            if (item.parent == kDeviceRow) {
                tree.addNode({nodeKey(item.key, index), QString(), objectRootCaption(object), row->Bild,
                              row->ausgewähltesBild});
            } else {
                tree.addNode({nodeKey(item.key, index), nodeKey(item.parent, index), item.caption, row->Bild,
                              row->ausgewähltesBild});
            }
        }
    }
}

} // namespace mrv
