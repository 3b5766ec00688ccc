/*
 * Builds alias suffixes for devices and LonMark objects from names the host reports, and reads
 * named extension records. The alias lookups turn any lns::Error into an empty suffix.
 */
#include "lnsnaming.h"

#include "datapoints/aliasnames.h"
#include "datapoints/lnsobjects.h"
#include "naming/connectionstate.h"

namespace mrv {

namespace {

QString subsystemPathOf(const lns::AppDevice &device)
{
    // Takes the path of the device's first subsystem; the collections here count from 1.
    return device.Subsystems().Item(1).Path();
}

} // namespace

QString SafeGetAliasSuffix(const lns::AppDevice &device)
{
    try {
        const AliasObjectNames names{device.ClassId(), device.Name(), QString(), subsystemPathOf(device)};
        return GetAliasSuffixForObject(connectionState().gNetworkName, names);
    } catch (const lns::Error &) {
        return {};
    }
}

QString SafeGetAliasSuffix(const lns::LonMarkObject &object)
{
    try {
        const lns::AppDevice device = deviceOf(object);
        // The owning device's name goes in beside the object's own class id and name, so a read
        // failure of the device also gives "".
        const AliasObjectNames names{object.ClassId(), object.Name(), device.Name(), subsystemPathOf(device)};
        return GetAliasSuffixForObject(connectionState().gNetworkName, names);
    } catch (const lns::Error &) {
        return {};
    }
}

namespace detail {

QString firstValue1(const lns::Extensions &extensions, const QString &name)
{
    const int count = extensions.Count();
    // Items run from 1 to Count, and the first exact name match wins; later records of the same
    // name are never read.
    for (int i = 1; i <= count; ++i) {
        const lns::ExtensionRecord record = extensions.Item(i);
        if (record.Name() == name)
            return record.Value1();
    }
    return {};
}

} // namespace detail

} // namespace mrv
