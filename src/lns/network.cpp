/*
 * Manages the networks table, and the open state of each network, held in Context's openNetworks
 * set rather than in the database. Open refuses a network marked fails_to_open. Close also closes
 * every system of the network, forgets its options, and fires the optional openStateChanged
 * callback. Child collections demand an open network and carry its id in Ref::networkId.
 * Networks::Add creates the network together with a first system of the same name, and Remove
 * deletes each system's rows table by table inside one transaction.
 */
#include "network.h"

#include "context.h"
#include "error.h"
#include "nvaccess.h"
#include "objectserver.h"
#include "system.h"

namespace lns {

namespace {

detail::CollectionRows networksRows()
{
    // "1 = 1" selects every network, and the list is ordered by position with id breaking ties.
    return {QStringLiteral("networks"), QStringLiteral("1 = 1"), {}, QStringLiteral("position, id"),
            QStringLiteral("network"), QStringLiteral("networks of the Object Server")};
}

void notifyOpenStateChanged(detail::Context &ctx)
{
    // The callback is optional, and an unset one is skipped.
    if (ctx.openStateChanged)
        ctx.openStateChanged();
}

} // namespace

Network::Network(detail::Ref ref)
    : Node(std::move(ref))
{
}

QString Network::Name() const
{
    return field("networks", "name").toString();
}

void Network::Open()
{
    detail::Context &ctx = context();
    if (field("networks", "fails_to_open").toBool())
        throw Error(QStringLiteral("The network \"%1\" cannot be opened: it does not answer.").arg(Name()));
    // The set makes a repeated Open harmless, leaving one entry.
    ctx.openNetworks.insert(m_ref.id);
}

bool Network::IsOpen() const
{
    // Gives false rather than throwing for a node with no context or a closed context.
    return m_ref.ctx && m_ref.ctx->isOpen() && m_ref.ctx->openNetworks.contains(m_ref.id);
}

void Network::Close()
{
    detail::Context &ctx = context();
    // Systems of the network are closed and their options forgotten before the network itself
    // leaves the open set.
    QSqlQuery systems = ctx.run(QStringLiteral("SELECT id FROM systems WHERE network_id = ?"), {m_ref.id});
    while (systems.next()) {
        ctx.openSystems.remove(systems.value(0).toLongLong());
        detail::forgetSystemOptions(ctx, systems.value(0).toLongLong());
    }
    ctx.openNetworks.remove(m_ref.id);
    notifyOpenStateChanged(ctx);
}

Systems Network::Systems() const
{
    context().requireNetworkOpen(m_ref.id);
    // Systems filters on ref.networkId, so the copy must carry this network's id.
    detail::Ref ref = m_ref;
    ref.networkId = m_ref.id;
    return lns::Systems(ref);
}

PlainObjects Network::Channels() const
{
    context().requireNetworkOpen(m_ref.id);
    detail::Ref ref = m_ref;
    ref.networkId = m_ref.id;
    return PlainObjects(ref,
                        detail::plainObjectRows(QStringLiteral("network"), m_ref.id, QStringLiteral("Channel"),
                                                QStringLiteral("channel"), QStringLiteral("channels of the network")),
                        QStringLiteral("network"), QStringLiteral("Channel"), 12, 13);
}

PlainObjects Network::NetworkServiceDevices() const
{
    context().requireNetworkOpen(m_ref.id);
    detail::Ref ref = m_ref;
    ref.networkId = m_ref.id;
    return PlainObjects(ref,
                        detail::plainObjectRows(QStringLiteral("network"), m_ref.id,
                                                QStringLiteral("NetworkServiceDevice"),
                                                QStringLiteral("network service device"),
                                                QStringLiteral("network service devices of the network")),
                        QStringLiteral("network"), QStringLiteral("NetworkServiceDevice"), 40, 41);
}

void Network::setFailsToOpen(bool fails)
{
    setField("networks", "fails_to_open", fails ? 1 : 0);
}

bool Network::failsToOpen() const
{
    return field("networks", "fails_to_open").toBool();
}

Networks::Networks(detail::Ref ref)
    : Collection(std::move(ref), networksRows())
{
}

Network Networks::Add(const QString &name)
{
    // Names that are empty or only whitespace are refused before the duplicate check.
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("A network needs a name."));
    detail::Context &ctx = context();
    if (contains(name))
        throw Error(QStringLiteral("There is already a network named \"%1\".").arg(name));
    qint64 id = 0;
    ctx.transaction([&] {
        // The new network goes after the last one in position order.
        const int position = detail::nextPosition(ctx, rowFilter());
        id = ctx.run(QStringLiteral("INSERT INTO networks (name, position) VALUES (?, ?)"), {name, position})
                 .lastInsertId()
                 .toLongLong();
        // Every new network starts with one system of the same name at position 1.
        ctx.run(QStringLiteral("INSERT INTO systems (network_id, name, position) VALUES (?, ?, 1)"), {id, name});
    });
    return Network(refTo(id));
}

void Networks::Remove(const QString &name)
{
    detail::Context &ctx = context();
    const qint64 id = detail::itemIdNamed(ctx, rowFilter(), name);
    // An open network must be closed before it can be removed.
    if (ctx.openNetworks.contains(id))
        throw Error(QStringLiteral("The network \"%1\" is open and cannot be removed.").arg(name));
    ctx.transaction([&] {
        QSqlQuery systems = ctx.run(QStringLiteral("SELECT id FROM systems WHERE network_id = ?"), {id});
        while (systems.next()) {
            const QVariant systemId = systems.value(0);
            // Controllers are found through devices, so they are deleted before the devices rows
            // disappear.
            ctx.run(QStringLiteral("DELETE FROM controllers WHERE device_id IN (SELECT id FROM devices WHERE system_id = ?)"),
                    {systemId});
            for (const char *table : {"subsystems", "devices", "device_templates", "interfaces", "lonmark_objects",
                                      "network_variables", "config_properties", "extensions", "component_apps",
                                      "plain_objects"}) {
                // These tables are cleared by system_id. Plain objects owned by the network itself
                // are removed separately below.
                ctx.run(QStringLiteral("DELETE FROM %1 WHERE system_id = ?").arg(QString::fromLatin1(table)), {systemId});
            }
        }
        ctx.run(QStringLiteral("DELETE FROM systems WHERE network_id = ?"), {id});
        ctx.run(QStringLiteral("DELETE FROM plain_objects WHERE owner_kind = 'network' AND owner_id = ?"), {id});
        ctx.run(QStringLiteral("DELETE FROM networks WHERE id = ?"), {id});
    });
}

// ref.networkId, set by Network::Systems, picks the network whose systems are listed.
Systems::Systems(detail::Ref ref)
    : Collection(ref, {QStringLiteral("systems"), QStringLiteral("network_id = ?"), {ref.networkId},
                       QStringLiteral("position, id"), QStringLiteral("system"),
                       QStringLiteral("systems of the network")})
{
}

} // namespace lns
