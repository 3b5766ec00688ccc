#pragma once

#include <QString>

namespace lns {
struct InterfaceDefinition;
}

namespace lns::detail {

class Context;

// Database work on whole interfaces; callers run it inside a transaction.
qint64 createInterface(Context &ctx, qint64 systemId, const QString &ownerKind, qint64 ownerId);
// Replaces the interface's objects, variables and properties by the
// definition's, every value at its default. Records and applications of
// LonMark objects move to the new object of the same name.
void storeDefinition(Context &ctx, qint64 interfaceId, qint64 systemId, const InterfaceDefinition &definition);
// Fills an empty interface with a copy of another, every value at its default.
void copyInterface(Context &ctx, qint64 fromInterfaceId, qint64 toInterfaceId, qint64 systemId);
// Removes the interface with everything in it.
void deleteInterface(Context &ctx, qint64 interfaceId);

} // namespace lns::detail
