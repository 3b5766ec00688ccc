/*
 * Holds the system level of the network database. A System is opened and closed in the shared
 * context, and while open it hands out collections scoped to it (subsystems, subnets, connections,
 * templates, extensions, component apps) plus two single objects created on first use. Every
 * object is a Node or Collection over a Ref and reads and writes rows through the context's
 * queries. Plain objects of many kinds share one plain_objects table and are told apart by owner
 * kind, owner id and kind. Subsystems form a tree through parent_id, with 0 marking the top level,
 * and the collections add and remove rows inside context transactions.
 */
#include "system.h"

#include "componentapps.h"
#include "context.h"
#include "device.h"
#include "error.h"
#include "extensions.h"
#include "nvaccess.h"
#include "templates.h"

namespace lns {

namespace {

// Calls the context's callback only when one is set, so Open and Close also work with no listener
// attached.
void notifyOpenStateChanged(detail::Context &ctx)
{
    if (ctx.openStateChanged)
        ctx.openStateChanged();
}

} // namespace

// Builds the filter used by a PlainObjects collection's Add, Remove and lookups: plain_objects
// rows matching owner kind, owner id and kind, ordered by position then id. The noun and plural
// appear in error texts.
detail::CollectionRows detail::plainObjectRows(const QString &ownerKind, qint64 ownerId, const QString &kind,
                                               const QString &noun, const QString &plural)
{
    return {QStringLiteral("plain_objects"), QStringLiteral("owner_kind = ? AND owner_id = ? AND kind = ?"),
            {ownerKind, ownerId, kind}, QStringLiteral("position, id"), noun, plural};
}

PlainObject::PlainObject(detail::Ref ref)
    : Node(std::move(ref))
{
}

QString PlainObject::Name() const
{
    return field("plain_objects", "name").toString();
}

int PlainObject::ClassId() const
{
    return field("plain_objects", "class_id").toInt();
}

PlainObjects::PlainObjects(detail::Ref ref, detail::CollectionRows rows, QString ownerKind, QString kind, int classId,
                           int collectionClassId)
    : Collection(std::move(ref), std::move(rows))
    , m_ownerKind(std::move(ownerKind))
    , m_kind(std::move(kind))
    , m_classId(classId)
    , m_collectionClassId(collectionClassId)
{
}

// Rejects blank or duplicate names before writing anything. It then inserts a row owned by this
// collection's owner (m_ref.id) in this system, with the collection's kind and element class id,
// placed after the existing rows by nextPosition, and returns a PlainObject for the new id.
PlainObject PlainObjects::Add(const QString &name)
{
    detail::Context &ctx = context();
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("A %1 needs a name.").arg(rowFilter().noun));
    if (contains(name))
        throw Error(QStringLiteral("There is already a %1 named \"%2\".").arg(rowFilter().noun, name));
    qint64 id = 0;
    // nextPosition is evaluated inside the transaction, together with the insert that uses it.
    ctx.transaction([&] {
        id = ctx.run(QStringLiteral("INSERT INTO plain_objects (system_id, owner_kind, owner_id, kind, class_id, "
                                    "position, name) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {m_ref.systemId, m_ownerKind, m_ref.id, m_kind, m_classId, detail::nextPosition(ctx, rowFilter()), name})
                 .lastInsertId()
                 .toLongLong();
    });
    return PlainObject(refTo(id));
}

void PlainObjects::Remove(const QString &name)
{
    detail::Context &ctx = context();
    // The item is found by name through the same filter the collection lists with, and only that
    // one row is deleted.
    const qint64 id = detail::itemIdNamed(ctx, rowFilter(), name);
    ctx.transaction([&] { ctx.run(QStringLiteral("DELETE FROM plain_objects WHERE id = ?"), {id}); });
}

System::System(detail::Ref ref)
    : Node(std::move(ref))
{
}

QString System::Name() const
{
    return field("systems", "name").toString();
}

void System::Open()
{
    detail::Context &ctx = context();
    field("systems", "id"); // the system must still exist
    // Opening twice does nothing more: the early return keeps saved polling from being loaded
    // again and the open-state callback from firing a second time.
    if (ctx.openSystems.contains(m_ref.id))
        return;
    ctx.openSystems.insert(m_ref.id);
    // Saved polling for this system is loaded only on the first Open, and before listeners are
    // told.
    detail::loadSavedPolling(ctx, m_ref.id);
    notifyOpenStateChanged(ctx);
}

bool System::IsOpen() const
{
    // Reads m_ref.ctx directly instead of calling context(), and returns false when it is null or
    // not open, so a detached System answers false. Otherwise it is true only while this id is in
    // openSystems.
    return m_ref.ctx && m_ref.ctx->isOpen() && m_ref.ctx->openSystems.contains(m_ref.id);
}

void System::Close()
{
    detail::Context &ctx = context();
    // Close does not check that the system was open: it removes the id, drops the stored options
    // for it and notifies even when nothing changed.
    ctx.openSystems.remove(m_ref.id);
    detail::forgetSystemOptions(ctx, m_ref.id);
    notifyOpenStateChanged(ctx);
}

void System::PostOpenSetting(int value)
{
    // PostOpenSetting and BulkChange live on the shared context, not in the systems row, so every
    // System handle on that context sees the same value. Each accessor first requires this system
    // to be open.
    context().requireSystemOpen(m_ref.id);
    m_ref.ctx->postOpenSetting = value;
}

bool System::BulkChange() const
{
    context().requireSystemOpen(m_ref.id);
    return m_ref.ctx->bulkChange;
}

void System::setBulkChange(bool bulk)
{
    context().requireSystemOpen(m_ref.id);
    m_ref.ctx->bulkChange = bulk;
}

int System::InternetSetting() const
{
    context().requireSystemOpen(m_ref.id);
    // The internet setting and the interface file path, by contrast, are columns of the systems
    // row.
    return field("systems", "internet_setting").toInt();
}

void System::setInternetSetting(int setting)
{
    context().requireSystemOpen(m_ref.id);
    setField("systems", "internet_setting", setting);
}

QString System::InterfaceFilePath() const
{
    context().requireSystemOpen(m_ref.id);
    return field("systems", "interface_file_path").toString();
}

void System::setInterfaceFilePath(const QString &path)
{
    context().requireSystemOpen(m_ref.id);
    setField("systems", "interface_file_path", path);
}

// Requires the system to be open, then returns a copy of the ref whose systemId is the system's
// own id, so collections built from it insert and filter rows with that system_id. It dereferences
// ref.ctx without a null check, which is why the callers run context() first.
static detail::Ref systemScope(const detail::Ref &ref)
{
    ref.ctx->requireSystemOpen(ref.id);
    detail::Ref scoped = ref;
    scoped.systemId = ref.id;
    return scoped;
}

Subsystems System::Subsystems() const
{
    context();
    const detail::Ref ref = systemScope(m_ref);
    // Top-level subsystems are those with parent_id 0; the collection gets parentId 0 and may add
    // and remove.
    return lns::Subsystems(ref,
                           {QStringLiteral("subsystems"), QStringLiteral("system_id = ? AND parent_id = 0"),
                            {m_ref.id}, QStringLiteral("position, id"), QStringLiteral("subsystem"),
                            QStringLiteral("subsystems of the system \"%1\"").arg(Name())},
                           0, true);
}

PlainObjects System::Subnets() const
{
    context();
    // Owner kind 'system' and owner id m_ref.id tie the subnets to this system; 16 is passed as
    // the element class id and 17 as the collection's ClassId.
    return PlainObjects(systemScope(m_ref),
                        detail::plainObjectRows(QStringLiteral("system"), m_ref.id, QStringLiteral("Subnet"), QStringLiteral("subnet"),
                                  QStringLiteral("subnets of the system")),
                        QStringLiteral("system"), QStringLiteral("Subnet"), 16, 17);
}

PlainObjects System::Connections() const
{
    context();
    // Connections report 18 both for the element and for the collection.
    return PlainObjects(systemScope(m_ref),
                        detail::plainObjectRows(QStringLiteral("system"), m_ref.id, QStringLiteral("Connection"),
                                  QStringLiteral("connection"), QStringLiteral("connections of the system")),
                        QStringLiteral("system"), QStringLiteral("Connection"), 18, 18);
}

TemplateLibrary System::TemplateLibrary() const
{
    context();
    return lns::TemplateLibrary(systemScope(m_ref));
}

// Fetches the one plain object of this kind that the system owns, creating it on first use. When
// no row exists the scalar result converts to 0, which leads to an insert at position 1 with the
// given class id and name; later calls find that row and return it.
PlainObject System::singleObject(const QString &kind, int classId, const QString &name) const
{
    detail::Context &ctx = context();
    const detail::Ref ref = systemScope(m_ref);
    qint64 id = ctx.scalar(QStringLiteral("SELECT id FROM plain_objects WHERE owner_kind = 'system' AND owner_id = ? "
                                          "AND kind = ?"),
                           {m_ref.id, kind})
                    .toLongLong();
    if (id == 0) {
        ctx.transaction([&] {
            id = ctx.run(QStringLiteral("INSERT INTO plain_objects (system_id, owner_kind, owner_id, kind, class_id, "
                                        "position, name) VALUES (?, 'system', ?, ?, ?, 1, ?)"),
                         {m_ref.id, m_ref.id, kind, classId, name})
                     .lastInsertId()
                     .toLongLong();
        });
    }
    // The returned ref is the system-scoped one with only its id replaced.
    detail::Ref item = ref;
    item.id = id;
    return PlainObject(item);
}

PlainObject System::ErrorObject() const
{
    return singleObject(QStringLiteral("Error"), 44, QStringLiteral("Error"));
}

PlainObject System::RecoveryStatus() const
{
    return singleObject(QStringLiteral("RecoveryStatus"), 52, QStringLiteral("Recovery Status"));
}

Extensions System::Extensions() const
{
    context();
    return lns::Extensions(systemScope(m_ref), QStringLiteral("system"));
}

ComponentApps System::componentApps() const
{
    context();
    return ComponentApps(systemScope(m_ref), QStringLiteral("system"));
}

Subsystem::Subsystem(detail::Ref ref)
    : Node(std::move(ref))
{
}

QString Subsystem::Name() const
{
    return field("subsystems", "name").toString();
}

void Subsystem::setName(const QString &name)
{
    detail::Context &ctx = context();
    // A name must be non-blank and unique only among siblings under the same parent. The id <> ?
    // term excludes this subsystem, so setting its current name again passes.
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("A subsystem needs a name."));
    const qint64 parentId = field("subsystems", "parent_id").toLongLong();
    const QVariant other = ctx.scalar(QStringLiteral("SELECT id FROM subsystems WHERE system_id = ? AND parent_id = ? "
                                                     "AND name = ? AND id <> ?"),
                                      {m_ref.systemId, parentId, name, m_ref.id});
    if (other.isValid())
        throw Error(QStringLiteral("There is already a subsystem named \"%1\" beside this one.").arg(name));
    setField("subsystems", "name", name);
}

// Walks the parent_id links upward, prepending each name until parent 0, so a subsystem 'B' under
// top-level 'A' gives 'A/B'. The 1000-name cap ends the walk if the links form a loop, and a
// missing row on the way throws.
QString Subsystem::Path() const
{
    const detail::Context &ctx = context();
    QStringList names;
    qint64 id = m_ref.id;
    while (id != 0 && names.size() < 1000) {
        QSqlQuery row = ctx.run(QStringLiteral("SELECT name, parent_id FROM subsystems WHERE id = ?"), {id});
        if (!row.next())
            throw Error(QStringLiteral("The subsystem no longer exists in the network database."));
        names.prepend(row.value(0).toString());
        id = row.value(1).toLongLong();
    }
    return names.join(QLatin1Char('/'));
}

AppDevices Subsystem::AppDevices() const
{
    context();
    return lns::AppDevices(m_ref);
}

PlainObjects Subsystem::RouterDevices() const
{
    context();
    // Routers are plain objects owned by this subsystem (owner kind 'subsystem'), which is why
    // Subsystems::Remove deletes them along with the subsystem.
    return PlainObjects(m_ref,
                        detail::plainObjectRows(QStringLiteral("subsystem"), m_ref.id, QStringLiteral("Router"), QStringLiteral("router"),
                                  QStringLiteral("routers of the subsystem \"%1\"").arg(Name())),
                        QStringLiteral("subsystem"), QStringLiteral("Router"), 9, 10);
}

Subsystems Subsystem::Subsystems() const
{
    context();
    // Children are rows of the same system whose parent_id is this subsystem's id, and Add gives
    // new rows that parent.
    return lns::Subsystems(m_ref,
                           {QStringLiteral("subsystems"), QStringLiteral("system_id = ? AND parent_id = ?"),
                            {m_ref.systemId, m_ref.id}, QStringLiteral("position, id"), QStringLiteral("subsystem"),
                            QStringLiteral("subsystems of \"%1\"").arg(Path())},
                           m_ref.id, true);
}

Subsystems::Subsystems(detail::Ref ref, detail::CollectionRows rows, qint64 parentId, bool canAdd)
    : Collection(std::move(ref), std::move(rows))
    , m_parentId(parentId)
    , m_canAdd(canAdd)
{
}

// Checks in order that the collection allows adding, that the name is non-blank and that it is
// unused in this collection. Only then does it insert under m_parentId at the next position.
Subsystem Subsystems::Add(const QString &name)
{
    detail::Context &ctx = context();
    if (!m_canAdd)
        throw Error(QStringLiteral("Subsystems cannot be added to the subsystems of a device."));
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("A subsystem needs a name."));
    if (contains(name))
        throw Error(QStringLiteral("There is already a subsystem named \"%1\" in the %2.").arg(name, rowFilter().plural));
    qint64 id = 0;
    ctx.transaction([&] {
        id = ctx.run(QStringLiteral("INSERT INTO subsystems (system_id, parent_id, name, position) VALUES (?, ?, ?, ?)"),
                     {m_ref.systemId, m_parentId, name, detail::nextPosition(ctx, rowFilter())})
                 .lastInsertId()
                 .toLongLong();
    });
    return Subsystem(refTo(id));
}

void Subsystems::Remove(const QString &name)
{
    detail::Context &ctx = context();
    // The same flag that blocks adding also blocks removing.
    if (!m_canAdd)
        throw Error(QStringLiteral("A device's subsystems cannot be removed from it."));
    const qint64 id = detail::itemIdNamed(ctx, rowFilter(), name);
    // A single row, from either the devices placed in the subsystem or its child subsystems, is
    // enough to refuse removal; isValid is true when the query returned a row.
    const bool hasContent =
        ctx.scalar(QStringLiteral("SELECT 1 FROM devices WHERE subsystem_id = ? UNION ALL "
                                  "SELECT 1 FROM subsystems WHERE parent_id = ? LIMIT 1"),
                   {id, id})
            .isValid();
    if (hasContent)
        throw Error(QStringLiteral("The subsystem \"%1\" still holds devices or subsystems.").arg(name));
    // Plain objects owned by the subsystem go first, in the same transaction as the subsystem row,
    // so none is left pointing at a deleted owner.
    ctx.transaction([&] {
        ctx.run(QStringLiteral("DELETE FROM plain_objects WHERE owner_kind = 'subsystem' AND owner_id = ?"), {id});
        ctx.run(QStringLiteral("DELETE FROM subsystems WHERE id = ?"), {id});
    });
}

} // namespace lns
