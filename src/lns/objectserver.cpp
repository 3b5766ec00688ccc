/*
 * ObjectServer owns one Context, shared by every handle it gives out, and is the entry point for
 * opening the database and reaching networks, network interfaces and component applications.
 * Connection settings can change only while the server is closed. A 100 ms QTimer drives pollTick,
 * which asks takeDuePolls for the due variables, reads each one, and emits NvMonitorUpdate or
 * NvMonitorError. The context's openStateChanged callback and Close keep the timer running only
 * while the server is open with a system open. The free functions give transaction and
 * busy-timeout access through any handle's context.
 */
#include "objectserver.h"
#include "busydatabase.h"

#include "componentapps.h"
#include "context.h"
#include "error.h"
#include "network.h"
#include "nvaccess.h"
#include "system.h"

#include <QCoreApplication>

namespace lns {

namespace {

detail::CollectionRows networkInterfacesRows()
{
    // Network interfaces are plain_objects rows owned by the server rather than by a network.
    return {QStringLiteral("plain_objects"),
            QStringLiteral("owner_kind = 'server' AND kind = 'NetworkInterface'"),
            {},
            QStringLiteral("position, id"),
            QStringLiteral("network interface"),
            QStringLiteral("network interfaces of the Object Server")};
}

} // namespace

ObjectServer::ObjectServer(QObject *parent)
    : QObject(parent)
    , m_ctx(std::make_shared<detail::Context>())
{
    qRegisterMetaType<lns::MonitorInfo>();
    m_pollTimer.setParent(this);
    m_pollTimer.setObjectName(QStringLiteral("pollTimer"));
    m_pollTimer.setInterval(100);
    connect(&m_pollTimer, &QTimer::timeout, this, &ObjectServer::pollTick);
    // The context calls this back, so the timer follows changes in open state.
    m_ctx->openStateChanged = [this] { updatePollTimer(); };
}

ObjectServer::~ObjectServer()
{
    // Cleared before closing so that closeDatabase cannot call updatePollTimer on an object that
    // is being destroyed.
    m_ctx->openStateChanged = nullptr;
    m_ctx->closeDatabase();
}

bool ObjectServer::IsOpen() const
{
    return m_ctx->isOpen();
}

void ObjectServer::Open()
{
    m_ctx->openDatabase();
}

void ObjectServer::Close()
{
    m_ctx->closeDatabase();
    updatePollTimer();
}

bool ObjectServer::Remote() const
{
    return m_ctx->remote;
}

void ObjectServer::setRemote(bool remote)
{
    if (m_ctx->isOpen())
        throw Error(QStringLiteral("Remote cannot change while the Object Server is open."));
    m_ctx->remote = remote;
}

bool ObjectServer::OpenOption() const
{
    return m_ctx->openOption;
}

void ObjectServer::setOpenOption(bool option)
{
    if (m_ctx->isOpen())
        throw Error(QStringLiteral("OpenOption cannot change while the Object Server is open."));
    m_ctx->openOption = option;
}

int ObjectServer::ConnectionFlags() const
{
    return m_ctx->connectionFlags;
}

void ObjectServer::setConnectionFlags(int flags)
{
    if (m_ctx->isOpen())
        throw Error(QStringLiteral("ConnectionFlags cannot change while the Object Server is open."));
    m_ctx->connectionFlags = flags;
}

PlainObject ObjectServer::ConnectionInterface() const
{
    m_ctx->requireServerOpen();
    if (m_ctx->connectionInterfaceId == 0)
        throw Error(QStringLiteral("No network interface has been chosen for the connection."));
    // Zero network and system ids mean only the server must be open to use the interface.
    return PlainObject(detail::Ref{m_ctx, m_ctx->connectionInterfaceId, 0, 0});
}

void ObjectServer::setConnectionInterface(const PlainObject &networkInterface)
{
    m_ctx->requireServerOpen();
    // 14 is the class id that NetworkInterfaces gives its items.
    if (networkInterface.ClassId() != 14)
        throw Error(QStringLiteral("\"%1\" is not a network interface.").arg(networkInterface.Name()));
    const QString name = networkInterface.Name();
    // The lookup below runs only after Item has confirmed the name, and stores the id that the
    // query returns.
    NetworkInterfaces().Item(name); // throws when this server has no such interface
    m_ctx->connectionInterfaceId =
        m_ctx->scalar(QStringLiteral("SELECT id FROM plain_objects WHERE owner_kind = 'server' AND "
                                     "kind = 'NetworkInterface' AND name = ?"),
                      {name})
            .toLongLong();
}

PlainObjects ObjectServer::NetworkInterfaces() const
{
    m_ctx->requireServerOpen();
    return PlainObjects(detail::Ref{m_ctx, 0, 0, 0}, networkInterfacesRows(), QStringLiteral("server"),
                        QStringLiteral("NetworkInterface"), 14, 15);
}

Networks ObjectServer::Networks() const
{
    m_ctx->requireServerOpen();
    return lns::Networks(detail::Ref{m_ctx, 0, 0, 0});
}

ComponentApps ObjectServer::componentApps() const
{
    m_ctx->requireServerOpen();
    return ComponentApps(detail::Ref{m_ctx, 0, 0, 0}, QStringLiteral("server"));
}

void ObjectServer::setPollTickInterval(int milliseconds)
{
    // qMax keeps the interval at least 1 ms, so a zero or negative value becomes 1.
    m_pollTimer.setInterval(qMax(1, milliseconds));
}

int ObjectServer::pollTickInterval() const
{
    return m_pollTimer.interval();
}

void ObjectServer::setClock(std::function<QDateTime()> clock)
{
    m_ctx->clock = std::move(clock);
}

void ObjectServer::inOneTransaction(const std::function<void()> &work)
{
    m_ctx->requireServerOpen();
    // The open check comes first, so work never runs without an open database.
    m_ctx->transaction(work);
}

void ObjectServer::setBusyTimeout(int milliseconds)
{
    m_ctx->setBusyTimeout(milliseconds);
}

void ObjectServer::beginUserAction()
{
    m_ctx->waitAgainForHeld();
}

void inOneTransaction(const detail::Node &object, const std::function<void()> &work)
{
    const detail::Ref &ref = refOf(object);
    if (!ref.ctx)
        throw Error(QStringLiteral("No object: the LNS object was never set."));
    ref.ctx->requireServerOpen();
    ref.ctx->transaction(work);
}

void setDefaultBusyTimeout(int milliseconds)
{
    // Sets the static default on Context, not the timeout of any one context.
    detail::Context::defaultBusyTimeoutMs = milliseconds;
}

void setBusyTimeout(const detail::Node &object, int milliseconds)
{
    const detail::Ref &ref = refOf(object);
    if (!ref.ctx)
        throw Error(QStringLiteral("No object: the LNS object was never set."));
    ref.ctx->setBusyTimeout(milliseconds);
}

void ObjectServer::updatePollTimer()
{
    // Without an event loop there is nobody to run the timer; pollTick()
    // still works when called directly.
    const bool wanted = m_ctx->isOpen() && !m_ctx->openSystems.isEmpty() && QCoreApplication::instance();
    // Starting and stopping only on a change avoids calling start on an active timer, which would
    // restart it and push back its next timeout.
    if (wanted && !m_pollTimer.isActive())
        m_pollTimer.start();
    else if (!wanted && m_pollTimer.isActive())
        m_pollTimer.stop();
}

void ObjectServer::pollTick()
{
    // Ticks that arrive after close do nothing and leave every countdown untouched.
    if (!m_ctx->isOpen())
        return;
    const QList<qint64> due = detail::takeDuePolls(*m_ctx);
    for (const qint64 nvId : due) {
        // A receiver may have closed the server or switched polling off.
        if (!m_ctx->isOpen())
            return;
        // The entry is looked up again for each variable, because signals emitted earlier in this
        // loop may have changed or dropped it.
        const auto options = m_ctx->dsOptions.constFind(nvId);
        if (options == m_ctx->dsOptions.cend() || !options->polled() || !m_ctx->openSystems.contains(options->systemId))
            continue;
        const int tag = options->monitorTag;
        // deviceId is narrowed to int to fit MonitorInfo.
        const MonitorInfo info{options->nvIndex, int(options->deviceId)};
        QString value;
        // A failed read emits NvMonitorError with the variable's tag and moves on to the remaining
        // due variables.
        try {
            value = detail::readNvText(*m_ctx, nvId);
        } catch (const Error &error) {
            Q_EMIT NvMonitorError(tag, error.message());
            continue;
        }
        Q_EMIT NvMonitorUpdate(tag, value, info);
    }
}

} // namespace lns
