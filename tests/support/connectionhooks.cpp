/*
 * Plants faults and actions on the SQLite connection behind an lns object's Qt SQL connection.
 * connectionOf reaches the raw sqlite3 handle through the object's context and its Qt connection
 * name. Each hook then installs an authorizer, trace callback, progress handler, busy handler or
 * temp trigger, with a State object whose raw pointer SQLite hands back to the callbacks.
 * Destructors remove what they installed only while stillOpen still finds the handle among Qt's
 * connections. Callbacks that run caller code catch every exception.
 */
#include "connectionhooks.h"

#include "lns/context.h"
#include "testsupport.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    // Null unless the connection is open and its driver handle is typed "sqlite3*", as the QSQLITE
    // driver gives it. In that case the QVariant's data is read as that pointer.
    const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Whether the connection is one the program still has open: a connection it
// closed took its hooks along.
bool stillOpen(sqlite3 *connection)
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        // Passing false looks the connection up without opening it.
        if (handleOf(QSqlDatabase::database(name, false)) == connection)
            return true;
    }
    return false;
}

// One authorizer per connection: each hook below installs its own and takes
// it out again while the connection is still open.
class PlantedAuthorizer
{
public:
    using Callback = int (*)(void *, int, const char *, const char *, const char *, const char *);
    PlantedAuthorizer(const lns::detail::Node &object, Callback callback, void *state)
        : m_connection(connectionOf(object))
    {
        // SQLite keeps one authorizer per connection, so a second planted authorizer on the same
        // connection replaces this one.
        sqlite3_set_authorizer(m_connection, callback, state);
    }
    ~PlantedAuthorizer()
    {
        // Handles are compared by pointer; a connection that is no longer listed is not called.
        if (stillOpen(m_connection))
            sqlite3_set_authorizer(m_connection, nullptr, nullptr);
    }
    // A copy would remove the same authorizer a second time.
    PlantedAuthorizer(const PlantedAuthorizer &) = delete;
    PlantedAuthorizer &operator=(const PlantedAuthorizer &) = delete;

private:
    sqlite3 *m_connection;
};

bool isTransaction(int action, const char *verb, const char *wanted)
{
    // The verb is checked for null because SQLite may pass null for the authorizer's text
    // arguments.
    return action == SQLITE_TRANSACTION && verb && std::strcmp(verb, wanted) == 0;
}

void refuseWrite(sqlite3_context *context, int, sqlite3_value **)
{
    // Used as an SQL function: any statement that calls it fails with SQLITE_FULL and this
    // message.
    sqlite3_result_error(context, "database or disk is full (test)", -1);
    sqlite3_result_error_code(context, SQLITE_FULL);
}

// A fixed name, so the destructor can drop the trigger the constructor made.
const char kDiskFullTrigger[] = "test_disk_full_at_update";

} // namespace

sqlite3 *connectionOf(const lns::detail::Node &object)
{
    const lns::detail::Ref &ref = refOf(object);
    sqlite3 *connection =
        ref.ctx && ref.ctx->isOpen() ? handleOf(QSqlDatabase::database(ref.ctx->connectionName, false)) : nullptr;
    // Throws instead of returning null, so a hook on an object without an open database fails
    // where it is made.
    if (!connection)
        throw std::runtime_error("the server has no open connection to the network database");
    return connection;
}

struct RefusedRollback::State
{
    // Only one ROLLBACK is refused; after that, every ROLLBACK passes.
    int refusalsLeft = 1;
    bool refused = false;
    // Declared last, so it is destroyed first and the authorizer is gone before the rest of the
    // state is.
    std::unique_ptr<PlantedAuthorizer> planted;
};

RefusedRollback::RefusedRollback(const lns::detail::Node &object)
    : m_state(std::make_shared<State>())
{
    const auto callback = [](void *data, int action, const char *verb, const char *, const char *, const char *) {
        auto *state = static_cast<State *>(data);
        // SQLITE_DENY makes preparing the ROLLBACK fail with an authorization error, so the
        // rollback never runs.
        if (!isTransaction(action, verb, "ROLLBACK") || state->refusalsLeft == 0)
            return SQLITE_OK;
        --state->refusalsLeft;
        state->refused = true;
        return SQLITE_DENY;
    };
    // The State lives in a shared_ptr, so the address handed to SQLite stays fixed when the hook
    // object moves.
    m_state->planted = std::make_unique<PlantedAuthorizer>(object, callback, m_state.get());
}

RefusedRollback::~RefusedRollback() = default;

bool RefusedRollback::refused() const
{
    return m_state->refused;
}

struct AtNextBegin::State
{
    std::function<void()> action;
    bool pending = true;
    bool ran = false;
    std::unique_ptr<PlantedAuthorizer> planted;
};

AtNextBegin::AtNextBegin(const lns::detail::Node &object, std::function<void()> action)
    : m_state(std::make_shared<State>())
{
    m_state->action = std::move(action);
    const auto callback = [](void *data, int action, const char *verb, const char *, const char *, const char *) {
        auto *state = static_cast<State *>(data);
        // The authorizer runs while BEGIN is prepared, before it executes.
        if (!isTransaction(action, verb, "BEGIN") || !state->pending)
            return SQLITE_OK;
        // Cleared before the action runs, so a BEGIN the action itself issues does not run it
        // again.
        state->pending = false;
        try {
            state->action();
            state->ran = true;
        } catch (...) {
            // Nothing may cross SQLite; ran() stays false.
        }
        // Always allows the BEGIN, whether the action ran or threw.
        return SQLITE_OK;
    };
    m_state->planted = std::make_unique<PlantedAuthorizer>(object, callback, m_state.get());
}

AtNextBegin::~AtNextBegin() = default;

bool AtNextBegin::ran() const
{
    return m_state->ran;
}

DiskFullAtUpdate::DiskFullAtUpdate(const lns::detail::Node &object, const QString &table, const QString &column,
                                   const QString &condition)
    : m_connection(connectionOf(object))
{
    // Registered on this connection only, with zero arguments; the result is not checked.
    sqlite3_create_function_v2(m_connection, "test_disk_full", 0, SQLITE_UTF8, nullptr, refuseWrite, nullptr, nullptr,
                               nullptr);
    // For example, table "t", column "c" and condition "new.c > 0" give: CREATE TEMP TRIGGER
    // test_disk_full_at_update BEFORE UPDATE OF c ON t WHEN new.c > 0 BEGIN SELECT
    // test_disk_full(); END. The condition may use NEW and OLD. A temp trigger exists only on this
    // connection.
    const QByteArray sql = QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN %4 "
                                          "BEGIN SELECT test_disk_full(); END")
                               .arg(QLatin1String(kDiskFullTrigger), column, table, condition)
                               .toUtf8();
    char *error = nullptr;
    if (sqlite3_exec(m_connection, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is owned by SQLite, so it is copied and freed before throwing.
        const std::string reason = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("the fault cannot be planted: " + reason);
    }
}

DiskFullAtUpdate::~DiskFullAtUpdate()
{
    if (stillOpen(m_connection)) {
        // Naming the temp schema leaves any main-schema trigger of the same name alone.
        const QByteArray sql = QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(kDiskFullTrigger)).toUtf8();
        sqlite3_exec(m_connection, sql.constData(), nullptr, nullptr, nullptr);
    }
}

struct FailedStatement::State
{
    QByteArray sql;
    bool pending = true; // the statement has not run yet
    bool armed = false;  // it runs now and is to fail
    bool failed = false;
};

// The statement is recognised as it starts; the progress handler, which
// SQLite calls before the statement returns, makes it fail.
FailedStatement::FailedStatement(const lns::detail::Node &object, const QString &sql)
    : m_state(std::make_shared<State>())
    , m_connection(connectionOf(object))
{
    m_state->sql = sql.toUtf8();
    // With SQLITE_TRACE_STMT, the last argument is the statement's SQL text as written. Matching
    // by prefix lets sql be just the start of the statement, and only the first match arms the
    // fault.
    const auto started = [](unsigned type, void *data, void *, void *text) {
        auto *state = static_cast<State *>(data);
        if (type == SQLITE_TRACE_STMT && state->pending && text
            && QByteArray(static_cast<const char *>(text)).startsWith(state->sql)) {
            state->pending = false;
            state->armed = true;
        }
        return 0;
    };
    // Called about once per virtual machine step while any statement runs. Returning nonzero
    // interrupts the armed statement; disarming first lets later statements run.
    const auto progress = [](void *data) {
        auto *state = static_cast<State *>(data);
        if (!state->armed)
            return 0;
        state->armed = false;
        state->failed = true;
        return 1;
    };
    // SQLite keeps one trace callback per connection, so this replaces any earlier one, including
    // one planted by another hook here.
    sqlite3_trace_v2(m_connection, SQLITE_TRACE_STMT, started, m_state.get());
    sqlite3_progress_handler(m_connection, 1, progress, m_state.get());
}

FailedStatement::~FailedStatement()
{
    if (stillOpen(m_connection)) {
        sqlite3_trace_v2(m_connection, 0, nullptr, nullptr);
        sqlite3_progress_handler(m_connection, 0, nullptr, nullptr);
    }
}

bool FailedStatement::failed() const
{
    return m_state->failed;
}

struct HeldDuringStatement::State
{
    QByteArray sql;
    int skip = 0;
    bool pending = true;
    bool held = false;
    std::unique_ptr<OtherProgramHoldsDatabase> other;
};

HeldDuringStatement::HeldDuringStatement(const lns::detail::Node &object, const QString &sql, int skip)
    : m_state(std::make_shared<State>())
    , m_connection(connectionOf(object))
{
    m_state->sql = sql.toUtf8();
    m_state->skip = skip;
    const auto started = [](unsigned type, void *data, void *, void *text) {
        auto *state = static_cast<State *>(data);
        if (type != SQLITE_TRACE_STMT)
            return 0;
        // Any statement that starts after the hold was taken releases it, so the hold lasts from
        // the matched statement's start until the next statement starts.
        if (state->other) {
            state->other.reset();
            return 0;
        }
        if (!state->pending || !text || !QByteArray(static_cast<const char *>(text)).startsWith(state->sql))
            return 0;
        // skip counts matching starts to let pass: with skip 2, the first two matches pass (2 → 1
        // → 0) and the third takes the hold.
        if (state->skip-- > 0)
            return 0;
        state->pending = false;
        try {
            state->other = std::make_unique<OtherProgramHoldsDatabase>(QStringLiteral("BEGIN EXCLUSIVE"));
            // held reports whether the other connection actually got its hold.
            state->held = state->other->held;
        } catch (...) {
            // Nothing may cross SQLite; held() stays false.
        }
        return 0;
    };
    sqlite3_trace_v2(m_connection, SQLITE_TRACE_STMT, started, m_state.get());
}

HeldDuringStatement::~HeldDuringStatement()
{
    if (stillOpen(m_connection))
        sqlite3_trace_v2(m_connection, 0, nullptr, nullptr);
    // Released whether or not the connection is still open, after tracing has been taken out.
    m_state->other.reset();
}

bool HeldDuringStatement::held() const
{
    return m_state->held;
}

struct AtStatement::State
{
    std::function<bool(const QString &)> at;
    std::function<void()> action;
    bool ran = false;
};

AtStatement::AtStatement(const lns::detail::Node &object, std::function<bool(const QString &sql)> at,
                         std::function<void()> action)
    : m_state(std::make_shared<State>())
    , m_connection(connectionOf(object))
{
    m_state->at = std::move(at);
    m_state->action = std::move(action);
    const auto started = [](unsigned type, void *data, void *statement, void *) {
        auto *state = static_cast<State *>(data);
        if (type != SQLITE_TRACE_STMT || state->ran)
            return 0;
        // The expanded text has bound parameters filled in, so the predicate sees the actual
        // values. It can be null, which gives an empty string, and it must be freed with
        // sqlite3_free.
        char *expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
        const QString sql = expanded ? QString::fromUtf8(expanded) : QString();
        sqlite3_free(expanded);
        try {
            if (!state->at(sql))
                return 0;
            // Set before the action runs, so a statement the action itself runs does not trigger
            // it again.
            state->ran = true;
            state->action();
        } catch (...) {
            // Nothing may cross SQLite; ran() tells whether the action began.
        }
        return 0;
    };
    sqlite3_trace_v2(m_connection, SQLITE_TRACE_STMT, started, m_state.get());
}

AtStatement::~AtStatement()
{
    if (stillOpen(m_connection))
        sqlite3_trace_v2(m_connection, 0, nullptr, nullptr);
}

bool AtStatement::ran() const
{
    return m_state->ran;
}

struct WaitForHeldDatabase::State
{
    std::function<void()> duringWait;
    int timeoutMs = 0; // the wait the program set
    int waits = 0;
    std::unique_ptr<PlantedAuthorizer> planted;
};

// The program sets its wait with PRAGMA busy_timeout, which would put
// SQLite's sleeping wait back in place of the one here: the pragma is taken
// note of and then left undone.
WaitForHeldDatabase::WaitForHeldDatabase(const lns::detail::Node &object, std::function<void()> duringWait)
    : m_state(std::make_shared<State>())
    , m_connection(connectionOf(object))
{
    m_state->duringWait = std::move(duringWait);
    const auto readTimeout = [](void *data, int columns, char **values, char **) {
        if (columns > 0 && values[0])
            *static_cast<int *>(data) = std::atoi(values[0]);
        return 0;
    };
    sqlite3_exec(m_connection, "PRAGMA busy_timeout", readTimeout, &m_state->timeoutMs, nullptr);
    const auto wait = [](void *data, int tries) {
        auto *state = static_cast<State *>(data);
        // tries is the number of earlier calls for this lock. With a positive timeout, the first
        // call runs duringWait and asks SQLite to retry once; the second call gives up with
        // SQLITE_BUSY. With no timeout, it gives up at once.
        if (state->timeoutMs <= 0 || tries > 0)
            return 0;
        ++state->waits;
        try {
            state->duringWait();
        } catch (...) {
            // Nothing may cross SQLite; the wait runs out.
        }
        return 1;
    };
    // Setting a busy handler clears any busy_timeout, and a busy_timeout would clear this handler
    // again.
    sqlite3_busy_handler(m_connection, wait, m_state.get());
    const auto pragma = [](void *data, int action, const char *name, const char *value, const char *, const char *) {
        if (action != SQLITE_PRAGMA || !name || sqlite3_stricmp(name, "busy_timeout") != 0 || !value)
            return SQLITE_OK;
        static_cast<State *>(data)->timeoutMs = std::atoi(value);
        return SQLITE_IGNORE;
    };
    m_state->planted = std::make_unique<PlantedAuthorizer>(object, pragma, m_state.get());
}

WaitForHeldDatabase::~WaitForHeldDatabase()
{
    // The authorizer goes first. Then sqlite3_busy_timeout restores the program's wait, which
    // replaces the handler planted here.
    m_state->planted.reset();
    if (stillOpen(m_connection))
        sqlite3_busy_timeout(m_connection, m_state->timeoutMs);
}

int WaitForHeldDatabase::waits() const
{
    return m_state->waits;
}

} // namespace testsupport
