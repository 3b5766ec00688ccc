/*
 * Stores extension records as rows of one extensions table shared by every owner. owner_kind and
 * owner_id pick out the records of one system, device or LonMark object. Each record reads and
 * writes its own columns directly, and the collection adds and removes rows inside a transaction.
 */
#include "extensions.h"

#include "context.h"
#include "error.h"

namespace lns {

ExtensionRecord::ExtensionRecord(detail::Ref ref)
    : Node(std::move(ref))
{
}

QString ExtensionRecord::Name() const
{
    return field("extensions", "name").toString();
}

QString ExtensionRecord::Value1() const
{
    return field("extensions", "value1").toString();
}

QString ExtensionRecord::Value2() const
{
    return field("extensions", "value2").toString();
}

QString ExtensionRecord::Value3() const
{
    return field("extensions", "value3").toString();
}

void ExtensionRecord::setValue1(const QString &value)
{
    setField("extensions", "value1", value);
}

void ExtensionRecord::setValue2(const QString &value)
{
    setField("extensions", "value2", value);
}

void ExtensionRecord::setValue3(const QString &value)
{
    setField("extensions", "value3", value);
}

// The owner kind goes into both the row filter and the collection's description, e.g. "extension
// records of the device".
Extensions::Extensions(detail::Ref ownerRef, QString ownerKind)
    : Collection(ownerRef, {QStringLiteral("extensions"), QStringLiteral("owner_kind = ? AND owner_id = ?"),
                            {ownerKind, ownerRef.id}, QStringLiteral("position, id"),
                            QStringLiteral("extension record"), QStringLiteral("extension records of the %1").arg(ownerKind)})
    , m_ownerKind(std::move(ownerKind))
{
}

ExtensionRecord Extensions::Add(const QString &name)
{
    detail::Context &ctx = context();
    // Unlike device names, only an empty name is refused; a name made of spaces is accepted.
    if (name.isEmpty())
        throw Error(QStringLiteral("An extension record needs a name."));
    if (contains(name))
        throw Error(QStringLiteral("There is already an extension record named \"%1\".").arg(name));
    qint64 id = 0;
    ctx.transaction([&] {
        // The position comes from nextPosition over the same owner filter, which keeps records in
        // the order they were added.
        id = ctx.run(QStringLiteral("INSERT INTO extensions (system_id, owner_kind, owner_id, position, name) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {m_ref.systemId, m_ownerKind, m_ref.id, detail::nextPosition(ctx, rowFilter()), name})
                 .lastInsertId()
                 .toLongLong();
    });
    return ExtensionRecord(refTo(id));
}

void Extensions::Remove(const QString &name)
{
    detail::Context &ctx = context();
    // Removal by name and removal by position both resolve the row id first, then delete only that
    // row.
    const qint64 id = detail::itemIdNamed(ctx, rowFilter(), name);
    ctx.transaction([&] { ctx.run(QStringLiteral("DELETE FROM extensions WHERE id = ?"), {id}); });
}

void Extensions::Remove(int position)
{
    detail::Context &ctx = context();
    const qint64 id = detail::itemIdAt(ctx, rowFilter(), position);
    ctx.transaction([&] { ctx.run(QStringLiteral("DELETE FROM extensions WHERE id = ?"), {id}); });
}

} // namespace lns
