/*
 * Maps component applications onto rows of the component_apps table. Each ComponentApp accessor
 * reads or writes one column of its row through Node's field and setField. ComponentApps selects
 * the rows of one owner, identified by owner kind and owner id, ordered by position and then by
 * id. Add checks the name and then inserts the row at the next position inside a transaction. Both
 * Remove overloads first find the row's id and then delete by that id.
 */
#include "componentapps.h"

#include "context.h"
#include "error.h"

namespace lns {

ComponentApp::ComponentApp(detail::Ref ref)
    : Node(std::move(ref))
{
}

QString ComponentApp::Name() const
{
    return field("component_apps", "name").toString();
}

QString ComponentApp::ProgId() const
{
    return field("component_apps", "prog_id").toString();
}

int ComponentApp::ObjectClassId() const
{
    return field("component_apps", "object_class_id").toInt();
}

QString ComponentApp::Description() const
{
    return field("component_apps", "description").toString();
}

void ComponentApp::setDescription(const QString &description)
{
    setField("component_apps", "description", description);
}

int ComponentApp::CommandId() const
{
    return field("component_apps", "command_id").toInt();
}

void ComponentApp::setCommandId(int commandId)
{
    setField("component_apps", "command_id", commandId);
}

bool ComponentApp::StandardCommand() const
{
    return field("component_apps", "standard_command").toBool();
}

void ComponentApp::setStandardCommand(bool standard)
{
    // Stored as the integer 1 or 0.
    setField("component_apps", "standard_command", standard ? 1 : 0);
}

QString ComponentApp::Version() const
{
    return field("component_apps", "version").toString();
}

void ComponentApp::setVersion(const QString &version)
{
    setField("component_apps", "version", version);
}

QString ComponentApp::ManufacturerID() const
{
    return field("component_apps", "manufacturer_id").toString();
}

void ComponentApp::setManufacturerID(const QString &manufacturerId)
{
    setField("component_apps", "manufacturer_id", manufacturerId);
}

// The two filter values bind to the two placeholders in order, kind then id, so the same id under
// another kind is a different collection. For example, an ownerKind of "system" gives the
// description "component applications of the system".
ComponentApps::ComponentApps(detail::Ref ownerRef, QString ownerKind)
    : Collection(ownerRef, {QStringLiteral("component_apps"), QStringLiteral("owner_kind = ? AND owner_id = ?"),
                            {ownerKind, ownerRef.id}, QStringLiteral("position, id"),
                            QStringLiteral("component application"),
                            QStringLiteral("component applications of the %1").arg(ownerKind)})
    , m_ownerKind(std::move(ownerKind))
{
}

ComponentApp ComponentApps::Add(const QString &name, const QString &progId, int objectClassId)
{
    detail::Context &ctx = context();
    // Both checks run before the transaction, so a blank name (including one of only spaces) or a
    // name already in the collection writes nothing.
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("A component application needs a name."));
    if (contains(name))
        throw Error(QStringLiteral("There is already a component application named \"%1\".").arg(name));
    qint64 id = 0;
    // The transaction begins with BEGIN IMMEDIATE, so the next position is read and the row
    // inserted while holding the write lock, and another process cannot take the same position in
    // between.
    ctx.transaction([&] {
        // The owner columns get the filter's own values, so the new row is found by this
        // collection; lastInsertId supplies the id for the returned handle.
        id = ctx.run(QStringLiteral("INSERT INTO component_apps (system_id, owner_kind, owner_id, position, name, "
                                    "prog_id, object_class_id) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {m_ref.systemId, m_ownerKind, m_ref.id, detail::nextPosition(ctx, rowFilter()), name, progId,
                      objectClassId})
                 .lastInsertId()
                 .toLongLong();
    });
    return ComponentApp(refTo(id));
}

void ComponentApps::Remove(int position)
{
    detail::Context &ctx = context();
    // The id is found before the transaction starts. If another process deletes that row in
    // between, the DELETE matches nothing and reports no error.
    const qint64 id = detail::itemIdAt(ctx, rowFilter(), position);
    ctx.transaction([&] { ctx.run(QStringLiteral("DELETE FROM component_apps WHERE id = ?"), {id}); });
}

void ComponentApps::Remove(const QString &name)
{
    detail::Context &ctx = context();
    // Same as removal by position: the lookup happens outside the transaction, and the delete is
    // by id only.
    const qint64 id = detail::itemIdNamed(ctx, rowFilter(), name);
    ctx.transaction([&] { ctx.run(QStringLiteral("DELETE FROM component_apps WHERE id = ?"), {id}); });
}

} // namespace lns
