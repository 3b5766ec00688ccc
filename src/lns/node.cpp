/*
 * Implements the row access shared by all LNS handles. context() checks that a handle is set and
 * its scope is open, and field and setField read or update one column of the handle's own row by
 * id. The free functions run COUNT and SELECT id queries built from a CollectionRows filter, so
 * Collection can map 1-based positions and names to row ids. Table and column names are pasted
 * into the SQL text, while values go as bound arguments. A missing row becomes an lns::Error that
 * names the kind of object.
 */
#include "node.h"

#include "context.h"
#include "error.h"

namespace lns::detail {

namespace {

// Maps a table name to the word used in "no longer exists" messages. Any table not in the map
// reads as "object".
QString nounOfTable(const char *table)
{
    static const QHash<QString, QString> nouns = {
        {QStringLiteral("networks"), QStringLiteral("network")},
        {QStringLiteral("systems"), QStringLiteral("system")},
        {QStringLiteral("subsystems"), QStringLiteral("subsystem")},
        {QStringLiteral("devices"), QStringLiteral("device")},
        {QStringLiteral("device_templates"), QStringLiteral("device template")},
        {QStringLiteral("interfaces"), QStringLiteral("interface")},
        {QStringLiteral("lonmark_objects"), QStringLiteral("LonMark object")},
        {QStringLiteral("network_variables"), QStringLiteral("network variable")},
        {QStringLiteral("config_properties"), QStringLiteral("configuration property")},
        {QStringLiteral("extensions"), QStringLiteral("extension record")},
        {QStringLiteral("component_apps"), QStringLiteral("component application")},
        {QStringLiteral("plain_objects"), QStringLiteral("object")},
    };
    return nouns.value(QString::fromLatin1(table), QStringLiteral("object"));
}

// extra is appended after the parenthesized filter, so an added condition applies to the whole
// where clause, e.g. "WHERE (a = ? OR b = ?) AND name = ?".
QString selectIds(const CollectionRows &rows, const QString &extra = {})
{
    return QStringLiteral("SELECT id FROM %1 WHERE (%2)%3 ORDER BY %4")
        .arg(rows.table, rows.where, extra, rows.order);
}

} // namespace

Context &Node::context() const
{
    if (!m_ref.ctx)
        throw Error(QStringLiteral("No object: the LNS object was never set."));
    Context &ctx = *m_ref.ctx;
    // The narrowest scope is checked: a system id checks that system, otherwise a network id
    // checks that network, otherwise only the server must be open.
    if (m_ref.systemId != 0)
        ctx.requireSystemOpen(m_ref.systemId);
    else if (m_ref.networkId != 0)
        ctx.requireNetworkOpen(m_ref.networkId);
    else
        ctx.requireServerOpen();
    return ctx;
}

Ref Node::refTo(qint64 id) const
{
    // Copies ctx and the network and system ids, so the new handle needs the same scope open as
    // this one.
    Ref ref = m_ref;
    ref.id = id;
    return ref;
}

QVariant Node::field(const char *table, const char *column) const
{
    const Context &ctx = context();
    const std::optional<QVariant> value = ctx.firstValue(
        QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(QString::fromLatin1(column), QString::fromLatin1(table)),
        {m_ref.id});
    // No value here means no row with this id exists any more.
    if (!value)
        throw Error(QStringLiteral("The %1 no longer exists in the network database.").arg(nounOfTable(table)));
    return *value;
}

void Node::setField(const char *table, const char *column, const QVariant &value) const
{
    Context &ctx = context();
    ctx.transaction([&] {
        QSqlQuery query = ctx.run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?")
                                      .arg(QString::fromLatin1(table), QString::fromLatin1(column)),
                                  {value, m_ref.id});
        // No affected row means the id no longer matches a row; this is reported with the same
        // message field gives.
        if (query.numRowsAffected() < 1)
            throw Error(QStringLiteral("The %1 no longer exists in the network database.").arg(nounOfTable(table)));
    });
}

bool Node::sameRow(const Node &other) const
{
    // Equal only when both handles share the same Context object and row id. Each ObjectServer
    // makes its own Context, so handles from different servers never compare equal.
    return m_ref.ctx == other.m_ref.ctx && m_ref.id == other.m_ref.id;
}

int countItems(const Context &ctx, const CollectionRows &rows)
{
    return ctx.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(rows.table, rows.where), rows.args)
        .toInt();
}

qint64 itemIdAt(const Context &ctx, const CollectionRows &rows, int position)
{
    const int count = countItems(ctx, rows);
    // Positions are 1-based. Counting first lets the message give the size, e.g. position 4 in a
    // collection of 3 reports "hold 3 item(s)".
    if (position < 1 || position > count) {
        throw Error(QStringLiteral("There is no %1 at position %2: the %3 hold %4 item(s).")
                        .arg(rows.noun)
                        .arg(position)
                        .arg(rows.plural)
                        .arg(count));
    }
    QVariantList args = rows.args;
    // The 1-based position becomes a 0-based OFFSET, appended after the filter's own arguments to
    // match the placeholder order; position 1 reads OFFSET 0.
    args << position - 1;
    return ctx.scalar(selectIds(rows) + QStringLiteral(" LIMIT 1 OFFSET ?"), args).toLongLong();
}

qint64 itemIdNamed(const Context &ctx, const CollectionRows &rows, const QString &name)
{
    QVariantList args = rows.args;
    args << name;
    // With repeated names, LIMIT 1 takes the first match in collection order. An invalid QVariant
    // from scalar means there is no match.
    const QVariant id = ctx.scalar(selectIds(rows, QStringLiteral(" AND name = ?")) + QStringLiteral(" LIMIT 1"), args);
    if (!id.isValid())
        throw Error(QStringLiteral("There is no %1 named \"%2\" in the %3.").arg(rows.noun, name, rows.plural));
    return id.toLongLong();
}

bool hasItemNamed(const Context &ctx, const CollectionRows &rows, const QString &name)
{
    QVariantList args = rows.args;
    args << name;
    // The same query as itemIdNamed, but a missing name gives false instead of throwing.
    return ctx.scalar(selectIds(rows, QStringLiteral(" AND name = ?")) + QStringLiteral(" LIMIT 1"), args).isValid();
}

int nextPosition(const Context &ctx, const CollectionRows &rows)
{
    // COALESCE makes an empty collection give 1, so the first item gets position 1. Otherwise the
    // result is the highest position plus one, e.g. positions 1, 2 and 5 give 6.
    return ctx.scalar(QStringLiteral("SELECT COALESCE(MAX(position), 0) + 1 FROM %1 WHERE %2").arg(rows.table, rows.where),
                      rows.args)
        .toInt();
}

} // namespace lns::detail
