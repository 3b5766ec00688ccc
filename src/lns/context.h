#pragma once

#include "lns/error.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace lns::detail {

// Data-server options of one network variable as this Object Server holds
// them; loaded from what DsSaveOptions stored and written back only by it.
struct DsOptions
{
    qint64 systemId = 0;
    qint64 deviceId = 0; // 0 for a variable of a device template
    int nvIndex = 0;
    QString formatType;
    int formatOption = 0;
    int pollInterval = 0;
    int monitorTag = 0;
    bool pause = false;
    int ticksLeft = 1; // poll ticks until the next poll is due

    bool polled() const { return monitorTag != 0 && pollInterval > 0 && !pause && deviceId != 0; }
};

// The error a failed statement throws. A database that cannot take the
// write (its file read-only, the disk full, a failing write) has a number of
// its own, Error::kNotWritable, since the user must hear that rather than
// that a value was refused. A database another process holds locked beyond
// the wait has kDatabaseBusy.
Error statementError(const QSqlError &error);

// The state one ObjectServer shares with every object it handed out: the
// database connection, what is open, and the per-session settings that LNS
// keeps in memory. Objects hold it by shared pointer, so they stay safe to
// use (and fail cleanly) after the server has been closed or destroyed.
class Context
{
public:
    Context();
    ~Context();
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    void openDatabase();
    void closeDatabase();
    bool isOpen() const { return m_open; }
    // How long a statement waits for another process's lock before it fails
    // with kDatabaseBusy; applies at once and to every later connection.
    void setBusyTimeout(int milliseconds);
    // A database found held is waited for again at the next statement, as
    // one not yet found held is; for the start of a new action of the user.
    void waitAgainForHeld() const;
    // What a new Context waits.
    static inline int defaultBusyTimeoutMs = 10000;

    // Runs a statement with positional arguments; throws lns::Error when the
    // server is closed or the statement fails.
    QSqlQuery run(const QString &sql, const QVariantList &args = {}) const;
    // The first column of the first row, or an invalid variant.
    QVariant scalar(const QString &sql, const QVariantList &args = {}) const;
    // The first column of the first row, or nullopt when there is no row.
    // The statement is prepared once per connection and kept for the next
    // call, which makes the many small reads of the object model cheap.
    std::optional<QVariant> firstValue(const QString &sql, const QVariantList &args = {}) const;
    // Runs the work inside one transaction; nested calls join the outer one.
    void transaction(const std::function<void()> &work);

    void requireServerOpen() const;
    void requireNetworkOpen(qint64 networkId) const;
    void requireSystemOpen(qint64 systemId) const;

    QString connectionName;

    QSet<qint64> openNetworks;
    QSet<qint64> openSystems;

    bool remote = false;
    bool openOption = false;
    int connectionFlags = 0;
    qint64 connectionInterfaceId = 0;
    bool bulkChange = false;
    int postOpenSetting = 0;

    QHash<qint64, DsOptions> dsOptions;        // by network variable id
    QHash<qint64, QString> cpFormatTypes;      // by configuration property id
    QHash<qint64, QHash<int, int>> failPoints; // device id -> DeviceOperation -> failures left
    std::function<QDateTime()> clock;
    // Called after a network or system was opened or closed.
    std::function<void()> openStateChanged;

private:
    QSqlDatabase database() const;
    void openConnection(bool withSchema);
    void dropConnection();
    void reopenAfterFailedRollback();
    // The open networks and systems and the settings read for them.
    void forgetSession();
    void rollback();
    QSqlQuery &preparedStatement(const QString &sql) const;

    // Keeps the first refusal of a write inside the open transaction, and
    // notes a database found held.
    Error noted(const Error &error) const;
    // A database another process held beyond the wait is taken as held until
    // a statement finds it free: the statements between fail at once rather
    // than each waiting again while the user looks at a locked window.
    void heldFound() const;
    void answered() const;
    void applyBusyTimeout(int milliseconds) const;

    mutable QHash<QString, QSqlQuery> m_prepared; // by SQL text; only while the database is open
    bool m_open = false;
    int m_transactionDepth = 0;
    int m_busyTimeoutMs = defaultBusyTimeoutMs;
    mutable bool m_held = false; // the last statement found the database held
    mutable std::optional<Error> m_refusedWrite; // a write the database refused in the open transaction
};

} // namespace lns::detail
