#include "connectionhooks.h"

#include "lns/context.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

sqlite3 *handleOf(const QSqlDatabase &db)
{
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
        sqlite3_set_authorizer(m_connection, callback, state);
    }
    ~PlantedAuthorizer()
    {
        if (stillOpen(m_connection))
            sqlite3_set_authorizer(m_connection, nullptr, nullptr);
    }
    PlantedAuthorizer(const PlantedAuthorizer &) = delete;
    PlantedAuthorizer &operator=(const PlantedAuthorizer &) = delete;

private:
    sqlite3 *m_connection;
};

bool isTransaction(int action, const char *verb, const char *wanted)
{
    return action == SQLITE_TRANSACTION && verb && std::strcmp(verb, wanted) == 0;
}

void refuseWrite(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3_result_error(context, "database or disk is full (test)", -1);
    sqlite3_result_error_code(context, SQLITE_FULL);
}

const char kDiskFullTrigger[] = "test_disk_full_at_update";

} // namespace

sqlite3 *connectionOf(const lns::detail::Node &object)
{
    const lns::detail::Ref &ref = refOf(object);
    sqlite3 *connection =
        ref.ctx && ref.ctx->isOpen() ? handleOf(QSqlDatabase::database(ref.ctx->connectionName, false)) : nullptr;
    if (!connection)
        throw std::runtime_error("the server has no open connection to the network database");
    return connection;
}

struct RefusedRollback::State
{
    int refusalsLeft = 1;
    bool refused = false;
    std::unique_ptr<PlantedAuthorizer> planted;
};

RefusedRollback::RefusedRollback(const lns::detail::Node &object)
    : m_state(std::make_shared<State>())
{
    const auto callback = [](void *data, int action, const char *verb, const char *, const char *, const char *) {
        auto *state = static_cast<State *>(data);
        if (!isTransaction(action, verb, "ROLLBACK") || state->refusalsLeft == 0)
            return SQLITE_OK;
        --state->refusalsLeft;
        state->refused = true;
        return SQLITE_DENY;
    };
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
        if (!isTransaction(action, verb, "BEGIN") || !state->pending)
            return SQLITE_OK;
        state->pending = false;
        try {
            state->action();
            state->ran = true;
        } catch (...) {
            // Nothing may cross SQLite; ran() stays false.
        }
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
    sqlite3_create_function_v2(m_connection, "test_disk_full", 0, SQLITE_UTF8, nullptr, refuseWrite, nullptr, nullptr,
                               nullptr);
    const QByteArray sql = QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN %4 "
                                          "BEGIN SELECT test_disk_full(); END")
                               .arg(QLatin1String(kDiskFullTrigger), column, table, condition)
                               .toUtf8();
    char *error = nullptr;
    if (sqlite3_exec(m_connection, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string reason = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("the fault cannot be planted: " + reason);
    }
}

DiskFullAtUpdate::~DiskFullAtUpdate()
{
    if (stillOpen(m_connection)) {
        const QByteArray sql = QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(kDiskFullTrigger)).toUtf8();
        sqlite3_exec(m_connection, sql.constData(), nullptr, nullptr, nullptr);
    }
}

} // namespace testsupport
