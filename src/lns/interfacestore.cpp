/*
 * Stores parsed interface definitions in the database and keeps records attached to LonMark
 * objects across a reload. storeDefinition first maps old object names to their row ids, then
 * deleteContent wipes objects, variables and properties, and the new objects are inserted.
 * Extensions and component apps of an old object are moved to the new object with the same name,
 * and those of vanished names are deleted. Variables are then written with their object
 * membership, and properties with a running position. copyInterface duplicates rows with INSERT
 * ... SELECT, and deleteInterface removes object-owned records before the objects. Each function
 * issues several statements and depends on the caller's transaction to make them one change.
 */
#include "interfacestore.h"

#include "context.h"
#include "interfacefile.h"

#include <QHash>

namespace lns::detail {

namespace {

// Upper-case hex text of the bytes, e.g. 0x0A 0xFF gives "0AFF"; empty bytes give an empty string.
QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// Leaves the extensions and component_apps rows owned by the interface's objects in place. Callers
// either move those first (storeDefinition) or delete them first (deleteInterface).
void deleteContent(Context &ctx, qint64 interfaceId)
{
    ctx.run(QStringLiteral("DELETE FROM lonmark_objects WHERE interface_id = ?"), {interfaceId});
    ctx.run(QStringLiteral("DELETE FROM network_variables WHERE interface_id = ?"), {interfaceId});
    ctx.run(QStringLiteral("DELETE FROM config_properties WHERE interface_id = ?"), {interfaceId});
}

// The subquery finds owners through lonmark_objects, so this must run while the object rows still
// exist, before deleteContent.
void deleteObjectRecords(Context &ctx, qint64 interfaceId)
{
    for (const char *table : {"extensions", "component_apps"}) {
        ctx.run(QStringLiteral("DELETE FROM %1 WHERE owner_kind = 'object' AND owner_id IN "
                               "(SELECT id FROM lonmark_objects WHERE interface_id = ?)")
                    .arg(QString::fromLatin1(table)),
                {interfaceId});
    }
}

} // namespace

qint64 createInterface(Context &ctx, qint64 systemId, const QString &ownerKind, qint64 ownerId)
{
    return ctx.run(QStringLiteral("INSERT INTO interfaces (system_id, owner_kind, owner_id) VALUES (?, ?, ?)"),
                   {systemId, ownerKind, ownerId})
        .lastInsertId()
        .toLongLong();
}

void storeDefinition(Context &ctx, qint64 interfaceId, qint64 systemId, const InterfaceDefinition &definition)
{
    QHash<QString, qint64> oldObjects;
    // Read before anything is deleted: these old ids are the only link from the surviving
    // extension and component-app rows to the object names. If two old objects share a name, the
    // one read later wins the hash entry.
    QSqlQuery old = ctx.run(QStringLiteral("SELECT name, id FROM lonmark_objects WHERE interface_id = ?"), {interfaceId});
    while (old.next())
        oldObjects.insert(old.value(0).toString(), old.value(1).toLongLong());

    // The ids in oldObjects now name deleted rows, but the extension and component-app rows that
    // point at them survive until they are moved or deleted below.
    deleteContent(ctx, interfaceId);

    // If one NV index is listed by several objects, the object that comes later in
    // definition.objects overwrites the earlier entry.
    QHash<int, QPair<int, int>> membership; // NV index -> (object Index, member index)
    QHash<int, int> memberPositions;        // NV index -> position in the object's collection
    for (const ObjectDefinition &object : definition.objects) {
        const qint64 id =
            ctx.run(QStringLiteral("INSERT INTO lonmark_objects (system_id, interface_id, idx, name, "
                                   "programmatic_name, profile) VALUES (?, ?, ?, ?, ?, ?)"),
                    {systemId, interfaceId, object.index, object.name, object.programmaticName, object.profile})
                .lastInsertId()
                .toLongLong();
        // take removes the name, so the cleanup loop below sees only old objects with no
        // successor. A second new object with the same name finds nothing and gets no records.
        if (oldObjects.contains(object.name)) {
            const qint64 oldId = oldObjects.take(object.name);
            for (const char *table : {"extensions", "component_apps"}) {
                ctx.run(QStringLiteral("UPDATE %1 SET owner_id = ? WHERE owner_kind = 'object' AND owner_id = ?")
                            .arg(QString::fromLatin1(table)),
                        {id, oldId});
            }
        }
        // Positions start at 1 in member order. For members NV 5 then NV 2, NV 5 gets 1 and NV 2
        // gets 2; LonMarkObject::NetworkVariables sorts on this column.
        for (int i = 0; i < object.members.size(); ++i) {
            membership.insert(object.members.at(i).nvIndex, {object.index, object.members.at(i).memberIndex});
            memberPositions.insert(object.members.at(i).nvIndex, i + 1);
        }
    }
    // Old objects whose names are missing from the definition lose their extensions and component
    // apps.
    for (const qint64 gone : std::as_const(oldObjects)) {
        for (const char *table : {"extensions", "component_apps"}) {
            ctx.run(QStringLiteral("DELETE FROM %1 WHERE owner_kind = 'object' AND owner_id = ?").arg(QString::fromLatin1(table)),
                    {gone});
        }
    }
    for (const NvDefinition &nv : definition.networkVariables) {
        // A variable outside every object gets object_index -1, member_index 0 and, below,
        // member_position 0.
        const QPair<int, int> member = membership.value(nv.index, {-1, 0});
        // Both the default and the current value start from the definition's default bytes,
        // written as hex text.
        ctx.run(QStringLiteral("INSERT INTO network_variables (system_id, interface_id, idx, name, programmatic_name, "
                               "direction, byte_length, type_name, default_value, value, object_index, member_index, "
                               "member_position) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {systemId, interfaceId, nv.index, nv.name, nv.programmaticName,
                 nv.input ? QStringLiteral("IN") : QStringLiteral("OUT"), nv.byteLength, nv.typeName,
                 hexOf(nv.defaultValue), hexOf(nv.defaultValue), member.first, member.second,
                 memberPositions.value(nv.index, 0)});
    }
    // Property positions run 1, 2, 3... in file order. The pre-increment makes the first property
    // 1.
    int position = 0;
    for (const CpDefinition &cp : definition.configProperties) {
        ctx.run(QStringLiteral("INSERT INTO config_properties (system_id, interface_id, holder_class, holder_index, "
                               "position, name, type_index, dimension, byte_length, flags, default_value, db_value, "
                               "device_value) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {systemId, interfaceId, cp.holderClass, cp.holderIndex, ++position, cp.name, cp.typeIndex,
                 cp.dimension, cp.byteLength, cp.flags, hexOf(cp.defaultValue), hexOf(cp.defaultValue),
                 hexOf(cp.defaultValue)});
    }
}

// The target gets fresh object ids, and no extensions or component apps are copied. Current
// values, and the database and device values of properties, are reset from default_value rather
// than copied. Properties keep their position and are inserted in their source id order.
void copyInterface(Context &ctx, qint64 fromInterfaceId, qint64 toInterfaceId, qint64 systemId)
{
    ctx.run(QStringLiteral("INSERT INTO lonmark_objects (system_id, interface_id, idx, name, programmatic_name, profile) "
                           "SELECT ?, ?, idx, name, programmatic_name, profile FROM lonmark_objects "
                           "WHERE interface_id = ? ORDER BY idx"),
            {systemId, toInterfaceId, fromInterfaceId});
    ctx.run(QStringLiteral("INSERT INTO network_variables (system_id, interface_id, idx, name, programmatic_name, "
                           "direction, byte_length, type_name, default_value, value, object_index, member_index, "
                           "member_position) SELECT ?, ?, idx, name, programmatic_name, direction, byte_length, "
                           "type_name, default_value, default_value, object_index, member_index, member_position "
                           "FROM network_variables WHERE interface_id = ? ORDER BY idx"),
            {systemId, toInterfaceId, fromInterfaceId});
    ctx.run(QStringLiteral("INSERT INTO config_properties (system_id, interface_id, holder_class, holder_index, "
                           "position, name, type_index, dimension, byte_length, flags, default_value, db_value, "
                           "device_value) SELECT ?, ?, holder_class, holder_index, position, name, type_index, "
                           "dimension, byte_length, flags, default_value, default_value, default_value "
                           "FROM config_properties WHERE interface_id = ? ORDER BY id"),
            {systemId, toInterfaceId, fromInterfaceId});
}

// Object-owned records go first, because deleteObjectRecords finds them through the object rows
// that deleteContent removes.
void deleteInterface(Context &ctx, qint64 interfaceId)
{
    deleteObjectRecords(ctx, interfaceId);
    deleteContent(ctx, interfaceId);
    ctx.run(QStringLiteral("DELETE FROM interfaces WHERE id = ?"), {interfaceId});
}

} // namespace lns::detail
