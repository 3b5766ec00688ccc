#pragma once

#include "lns/lns.h"

#include <QString>

namespace mrv {

// The object's alias from the host in brackets (" (alias)"), or "" when the
// host gave none or the object cannot be read.
QString SafeGetAliasSuffix(const lns::AppDevice &device);
QString SafeGetAliasSuffix(const lns::LonMarkObject &object);

namespace detail {
// Value1 of the first record of that exact name; throws lns::Error when a
// record cannot be read.
QString firstValue1(const lns::Extensions &extensions, const QString &name);
} // namespace detail

// Value1 of the object's extension record of that exact name (letter case
// counts); "" when there is none or anything fails. For every object that
// has Extensions: a system, a device, a LonMark object.
template <class ObjectWithExtensions>
QString GetExtensionValueByName(const ObjectWithExtensions &object, const QString &name)
{
    try {
        return detail::firstValue1(object.Extensions(), name);
    } catch (const lns::Error &) {
        return {};
    }
}

// The controller type key that the record "TARVIN_Matrix" of a controller holds.
template <class ObjectWithExtensions>
QString GetMatrixExtensionValue(const ObjectWithExtensions &object)
{
    return GetExtensionValueByName(object, QStringLiteral("TARVIN_Matrix"));
}

} // namespace mrv
