#include "context.h"

#include "busydatabase.h"
#include "error.h"
#include "schema.h"

#include "platform/datadir.h"

#include <QSqlError>

#include <atomic>
#include <utility>

namespace lns::detail {

namespace {

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("lns-object-server-%1").arg(++counter);
}

} // namespace

Error statementError(const QSqlError &error)
{
    constexpr int kBusy = 5;
    constexpr int kLocked = 6;
    constexpr int kReadOnly = 8; // with every extended code of it in the low byte
    constexpr int kFull = 13;
    constexpr int kWriteFailed = 778; // SQLITE_IOERR_WRITE: a size limit, a failing disk
    constexpr int kSyncFailed = 1034; // SQLITE_IOERR_FSYNC
    const int code = error.nativeErrorCode().toInt();
    const int primary = code & 0xFF;
    const bool notWritable = primary == kReadOnly || primary == kFull || code == kWriteFailed || code == kSyncFailed;
    const bool busy = primary == kBusy || primary == kLocked;
    return Error(QStringLiteral("Network database error: %1").arg(error.text()),
                 notWritable ? Error::kNotWritable : busy ? kDatabaseBusy : Error::kFailure);
}

Context::Context()
    : connectionName(nextConnectionName())
    , clock([] { return QDateTime::currentDateTime(); })
{
}

Context::~Context()
{
    closeDatabase();
}

void Context::openDatabase()
{
    if (m_open)
        return;
    openConnection(true);
    m_open = true;
}

void Context::openConnection(bool withSchema)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(platform::dataPath(QStringLiteral("lns/network-database.sqlite")));
    // Another process may be writing; wait for it instead of failing.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
    if (!db.open()) {
        const QString reason = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw Error(QStringLiteral("The network database cannot be opened: %1").arg(reason));
    }
    try {
        QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        if (withSchema)
            ensureSchema(db);
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
}

void Context::dropConnection()
{
    m_prepared.clear(); // statements go before their connection
    m_held = false;     // a new connection waits as set
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

void Context::closeDatabase()
{
    if (!m_open)
        return;
    m_open = false;
    forgetSession();
    dropConnection();
}

void Context::forgetSession()
{
    openNetworks.clear();
    openSystems.clear();
    dsOptions.clear();
    cpFormatTypes.clear();
}

void Context::setBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    if (m_open && !m_held)
        applyBusyTimeout(milliseconds);
}

void Context::applyBusyTimeout(int milliseconds) const
{
    QSqlQuery(database()).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds));
}

void Context::heldFound() const
{
    if (m_held)
        return;
    m_held = true;
    applyBusyTimeout(0);
}

void Context::answered() const
{
    if (!m_held)
        return;
    m_held = false;
    applyBusyTimeout(m_busyTimeoutMs);
}

// The statements of one action fail at once after the first found the
// database held; the next action is another matter: the other program may
// be about to let go, and the user expects the wait that action has.
void Context::waitAgainForHeld() const
{
    if (!m_held || !m_open)
        return;
    m_held = false;
    applyBusyTimeout(m_busyTimeoutMs);
}

// A write that failed half-way through its commit (a full disk, a size
// limit) can leave a journal that this connection no longer rolls back: every
// later statement would fail. A new connection rolls it back on its first
// read, or, while it cannot either, has each statement report why; the
// session (open networks and systems, settings) goes on as it was. Only a
// database that cannot be opened at all closes the server.
void Context::reopenAfterFailedRollback()
{
    dropConnection();
    try {
        openConnection(false);
    } catch (const Error &) {
        m_open = false;
        forgetSession();
    }
}

void Context::rollback()
{
    try {
        run(QStringLiteral("ROLLBACK"));
    } catch (const Error &) {
        reopenAfterFailedRollback();
    }
}

QSqlDatabase Context::database() const
{
    requireServerOpen();
    return QSqlDatabase::database(connectionName, false);
}

QSqlQuery Context::run(const QString &sql, const QVariantList &args) const
{
    // After a refused write SQLite may have ended the transaction itself;
    // nothing more of it may land on its own.
    if (m_transactionDepth > 0 && m_refusedWrite)
        throw *m_refusedWrite;
    QSqlQuery query(database());
    if (!query.prepare(sql))
        throw noted(statementError(query.lastError()));
    for (const QVariant &arg : args)
        query.addBindValue(arg);
    if (!query.exec())
        throw noted(statementError(query.lastError()));
    answered();
    return query;
}

Error Context::noted(const Error &error) const
{
    if (error.number() == kDatabaseBusy)
        heldFound();
    if (m_transactionDepth > 0 && error.number() == Error::kNotWritable && !m_refusedWrite)
        m_refusedWrite = error;
    return error;
}

QVariant Context::scalar(const QString &sql, const QVariantList &args) const
{
    return firstValue(sql, args).value_or(QVariant());
}

QSqlQuery &Context::preparedStatement(const QString &sql) const
{
    const auto found = m_prepared.find(sql);
    if (found != m_prepared.end())
        return *found;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw noted(statementError(query.lastError()));
    return *m_prepared.insert(sql, query);
}

std::optional<QVariant> Context::firstValue(const QString &sql, const QVariantList &args) const
{
    requireServerOpen();
    QSqlQuery &query = preparedStatement(sql);
    for (int i = 0; i < args.size(); ++i)
        query.bindValue(i, args[i]);
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        throw noted(statementError(error));
    }
    answered();
    std::optional<QVariant> value;
    if (query.next())
        value = query.value(0);
    // Done with it, so that it holds no lock on the database until its next use.
    query.finish();
    return value;
}

void Context::transaction(const std::function<void()> &work)
{
    // BEGIN IMMEDIATE takes the write lock at once (waiting for another
    // process if need be), so a transaction that reads before it writes
    // cannot deadlock with a second writer.
    if (m_transactionDepth == 0) {
        m_refusedWrite.reset();
        run(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ++m_transactionDepth;
    try {
        work();
    } catch (...) {
        // The first error is the one worth reporting.
        if (--m_transactionDepth == 0)
            rollback();
        throw;
    }
    if (--m_transactionDepth == 0) {
        // A write refused on the way, even one the work passed over, fails
        // the whole transaction: committing the rest would keep half of it.
        if (m_refusedWrite) {
            const Error refused = *std::exchange(m_refusedWrite, std::nullopt);
            rollback();
            throw refused;
        }
        try {
            run(QStringLiteral("COMMIT"));
        } catch (const Error &) {
            rollback();
            throw;
        }
    }
}

void Context::requireServerOpen() const
{
    if (!m_open)
        throw Error(QStringLiteral("The Object Server is not open."));
}

void Context::requireNetworkOpen(qint64 networkId) const
{
    requireServerOpen();
    if (!openNetworks.contains(networkId)) {
        const QString name = scalar(QStringLiteral("SELECT name FROM networks WHERE id = ?"), {networkId}).toString();
        throw Error(QStringLiteral("The network \"%1\" is not open.").arg(name));
    }
}

void Context::requireSystemOpen(qint64 systemId) const
{
    requireServerOpen();
    if (!openSystems.contains(systemId)) {
        const QString name = scalar(QStringLiteral("SELECT name FROM systems WHERE id = ?"), {systemId}).toString();
        throw Error(QStringLiteral("The system \"%1\" is not open.").arg(name));
    }
}

} // namespace lns::detail
