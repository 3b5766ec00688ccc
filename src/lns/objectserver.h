#pragma once

#include "lns/node.h"

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace lns {

class ComponentApps;
class Networks;
class PlainObject;
class PlainObjects;

namespace detail {
class Monitor;
}

// What accompanies a monitor update: SourceIndex is the device NV index of
// the variable that delivered the value.
struct MonitorInfo
{
    int SourceIndex = -1;
    int DeviceHandle = 0;
};

// The Object Server: the entry to the network database. Settings (Remote,
// OpenOption, ConnectionFlags) apply to the next Open and cannot change while
// it is open; ConnectionInterface can. Property puts are named set<Property>.
//
// Monitoring: a network variable whose DsMonitorTag is not 0 and whose
// DsPollInterval is above 0 (and DsPause false) is polled; the interval counts
// poll ticks of 100 ms, so 10 polls about once a second. Every poll raises
// NvMonitorUpdate(tag, value in the variable's DsFormatType, info) or, when
// the device does not answer, NvMonitorError(tag, description). A timer in
// the server's thread drives the ticks while a system is open; pollTick() is
// the same tick for tests and can be called at any time. The timer is the
// server's child "pollTimer".
class ObjectServer : public QObject
{
    Q_OBJECT

public:
    explicit ObjectServer(QObject *parent = nullptr);
    ~ObjectServer() override;

    bool IsOpen() const;
    void Open();
    // Closes every open system and network, then the database.
    void Close();

    bool Remote() const;
    void setRemote(bool remote);
    bool OpenOption() const;
    void setOpenOption(bool option);
    int ConnectionFlags() const;
    void setConnectionFlags(int flags);
    lns::PlainObject ConnectionInterface() const;
    void setConnectionInterface(const lns::PlainObject &networkInterface);
    lns::PlainObjects NetworkInterfaces() const;

    lns::Networks Networks() const;
    lns::ComponentApps componentApps() const;

    // One poll tick: every polled variable whose interval has run out is
    // read and reported.
    void pollTick();
    void setPollTickInterval(int milliseconds);
    int pollTickInterval() const;
    // The time source of the simulated devices' clocks.
    void setClock(std::function<QDateTime()> clock);
    // Runs work as one database transaction, which nested writes join: what
    // it writes lands together, or not at all when it throws. Many small
    // writes are much quicker so. The server must be open. Throws lns::Error.
    void inOneTransaction(const std::function<void()> &work);
    // How long a call waits for a network database another process holds
    // before it fails with kDatabaseBusy (busydatabase.h); applies at once
    // and to every later open. Once a call found the database held, the next
    // ones fail without waiting until one finds it free again, or until the
    // next action of the user begins (beginUserAction).
    void setBusyTimeout(int milliseconds);
    // A new action of the user begins (a click, a key): a database found held
    // during an earlier one is waited for again, once, before this one is
    // told that it is in use. Never throws.
    void beginUserAction();

Q_SIGNALS:
    void NvMonitorUpdate(int tag, const QString &value, const lns::MonitorInfo &info);
    void NvMonitorError(int tag, const QString &description);

private:
    void updatePollTimer();

    std::shared_ptr<detail::Context> m_ctx;
    QTimer m_pollTimer;
};

// Runs work as one transaction of the network database the object belongs
// to, as ObjectServer::inOneTransaction does, for code that holds an object
// rather than the server. Throws lns::Error, also for a null object.
void inOneTransaction(const detail::Node &object, const std::function<void()> &work);

} // namespace lns

Q_DECLARE_METATYPE(lns::MonitorInfo)
