#pragma once

#include "lns/lns.h"

#include <QString>

namespace mrv {

// Lookups the tree, the target list and the pages share. None of them
// throws: a failing Object Server call gives an empty text.

// The alias the host gave the device or object, as " (alias)"; "" when it
// gave none or the object cannot be read.
QString SafeGetAliasSuffix(const lns::AppDevice &device);
QString SafeGetAliasSuffix(const lns::LonMarkObject &object);

// The subsystem path of a device: the Path of the subsystem that holds it.
// Throws lns::Error.
QString subsystemPathOf(const lns::AppDevice &device);

namespace detail {
// Value1 of the first record of that exact name, "" when there is none;
// throws lns::Error when a record cannot be read.
QString firstValue1(const lns::Extensions &extensions, const QString &name);
} // namespace detail

// Value1 of the object's extension record of that exact name (letter case
// counts); "" when there is none or anything fails.
template <class ObjectWithExtensions>
QString GetExtensionValueByName(const ObjectWithExtensions &object, const QString &name)
{
    try {
        return detail::firstValue1(object.Extensions(), name);
    } catch (const lns::Error &) {
        return {};
    }
}

// The controller type key that a controller's record "TARVIN_Matrix" holds.
template <class ObjectWithExtensions>
QString GetMatrixExtensionValue(const ObjectWithExtensions &object)
{
    return GetExtensionValueByName(object, QStringLiteral("TARVIN_Matrix"));
}

} // namespace mrv
