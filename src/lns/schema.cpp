#include "schema.h"

#include "context.h"
#include "error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace lns::detail {

namespace {

// Every object below a system carries its system_id, so that a closed system
// can be recognised and a network removed in a few statements. Objects that
// belong to no system (the server's component applications and network
// interfaces) carry 0. Positions give the order of a collection; they need
// not be dense.
const char *const kStatements[] = {
    "CREATE TABLE IF NOT EXISTS schema_info (version INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS networks ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, position INTEGER NOT NULL,"
    " fails_to_open INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS systems ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, network_id INTEGER NOT NULL, name TEXT NOT NULL,"
    " position INTEGER NOT NULL, interface_file_path TEXT NOT NULL DEFAULT '',"
    " internet_setting INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS subsystems ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, system_id INTEGER NOT NULL,"
    " parent_id INTEGER NOT NULL DEFAULT 0, name TEXT NOT NULL, position INTEGER NOT NULL)",
    // The id of a device is its handle: unique in the database and never reused.
    "CREATE TABLE IF NOT EXISTS devices ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, system_id INTEGER NOT NULL,"
    " subsystem_id INTEGER NOT NULL, name TEXT NOT NULL, position INTEGER NOT NULL,"
    " template_id INTEGER NOT NULL, interface_id INTEGER NOT NULL,"
    " unreachable INTEGER NOT NULL DEFAULT 0, clock_offset_ms INTEGER NOT NULL DEFAULT 0,"
    " status_object INTEGER NOT NULL DEFAULT 0, status_invalid_request INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS device_templates ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, system_id INTEGER NOT NULL, name TEXT NOT NULL,"
    " program_id TEXT NOT NULL DEFAULT '', position INTEGER NOT NULL,"
    " interface_id INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS interfaces ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, system_id INTEGER NOT NULL,"
    " owner_kind TEXT NOT NULL, owner_id INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS lonmark_objects ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, system_id INTEGER NOT NULL,"
    " interface_id INTEGER NOT NULL, idx INTEGER NOT NULL, name TEXT NOT NULL,"
    " programmatic_name TEXT NOT NULL, profile INTEGER NOT NULL,"
    " enabled INTEGER NOT NULL DEFAULT 1)",
    // value is the device's current value (upper-case hex); saved_* hold what
    // DsSaveOptions stored, NULL until it ran once.
    "CREATE TABLE IF NOT EXISTS network_variables ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, system_id INTEGER NOT NULL,"
    " interface_id INTEGER NOT NULL, idx INTEGER NOT NULL, name TEXT NOT NULL,"
    " programmatic_name TEXT NOT NULL, direction TEXT NOT NULL, byte_length INTEGER NOT NULL,"
    " type_name TEXT NOT NULL, default_value TEXT NOT NULL, value TEXT NOT NULL,"
    " object_index INTEGER NOT NULL DEFAULT -1, member_index INTEGER NOT NULL DEFAULT 0,"
    " member_position INTEGER NOT NULL DEFAULT 0,"
    " saved_format_type TEXT, saved_format_option INTEGER, saved_poll_interval INTEGER,"
    " saved_monitor_tag INTEGER)",
    // holder_class is 7 (device), 22 (network variable) or 28 (LonMark
    // object); holder_index is the device NV index or the object's Index.
    "CREATE TABLE IF NOT EXISTS config_properties ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, system_id INTEGER NOT NULL,"
    " interface_id INTEGER NOT NULL, holder_class INTEGER NOT NULL,"
    " holder_index INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL,"
    " type_index INTEGER NOT NULL, dimension INTEGER NOT NULL, byte_length INTEGER NOT NULL,"
    " flags INTEGER NOT NULL, default_value TEXT NOT NULL, db_value TEXT NOT NULL,"
    " device_value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS extensions ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, system_id INTEGER NOT NULL,"
    " owner_kind TEXT NOT NULL, owner_id INTEGER NOT NULL, position INTEGER NOT NULL,"
    " name TEXT NOT NULL, value1 TEXT NOT NULL DEFAULT '', value2 TEXT NOT NULL DEFAULT '',"
    " value3 TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS component_apps ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, system_id INTEGER NOT NULL,"
    " owner_kind TEXT NOT NULL, owner_id INTEGER NOT NULL, position INTEGER NOT NULL,"
    " name TEXT NOT NULL, prog_id TEXT NOT NULL, object_class_id INTEGER NOT NULL,"
    " description TEXT NOT NULL DEFAULT '', command_id INTEGER NOT NULL DEFAULT 0,"
    " standard_command INTEGER NOT NULL DEFAULT 0, version TEXT NOT NULL DEFAULT '',"
    " manufacturer_id TEXT NOT NULL DEFAULT '')",
    // Objects the program only names and counts: channels, subnets, routers,
    // the other template kinds, network interfaces.
    "CREATE TABLE IF NOT EXISTS plain_objects ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, system_id INTEGER NOT NULL,"
    " owner_kind TEXT NOT NULL, owner_id INTEGER NOT NULL, kind TEXT NOT NULL,"
    " class_id INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL)",
    // The live state of the simulated device's controllers.
    "CREATE TABLE IF NOT EXISTS controllers ("
    " device_id INTEGER NOT NULL, controller INTEGER NOT NULL,"
    " output_state INTEGER NOT NULL DEFAULT 0, auto_timer INTEGER NOT NULL DEFAULT 0,"
    " input_states TEXT NOT NULL DEFAULT '000000000000', PRIMARY KEY (device_id, controller))",
    "CREATE INDEX IF NOT EXISTS lonmark_objects_by_interface ON lonmark_objects (interface_id, idx)",
    "CREATE INDEX IF NOT EXISTS network_variables_by_interface ON network_variables (interface_id, idx)",
    "CREATE INDEX IF NOT EXISTS config_properties_by_holder ON config_properties (interface_id, holder_class, holder_index)",
    "CREATE INDEX IF NOT EXISTS extensions_by_owner ON extensions (owner_kind, owner_id)",
    "CREATE INDEX IF NOT EXISTS component_apps_by_owner ON component_apps (owner_kind, owner_id)",
    "CREATE INDEX IF NOT EXISTS plain_objects_by_owner ON plain_objects (owner_kind, owner_id, kind)",
};

constexpr int kSchemaVersion = 1;

void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    // A full disk or a read-only file keeps its own number: the user hears
    // that the database cannot be written, not SQLite's words for it.
    if (!query.exec(sql))
        throw Error(QStringLiteral("The network database cannot be prepared: %1").arg(query.lastError().text()),
                    statementError(query.lastError()).number());
}

bool hasSchema(QSqlDatabase &db)
{
    QSqlQuery version(db);
    return version.exec(QStringLiteral("SELECT version FROM schema_info")) && version.next();
}

} // namespace

void ensureSchema(QSqlDatabase &db)
{
    // A new database is made under the write lock from the start: two
    // programs that find it empty at once would otherwise both read it, then
    // each wait for the other to stop reading. One that holds the schema
    // takes no lock before it writes, so that it can be read when read-only.
    run(db, hasSchema(db) ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    try {
        for (const char *statement : kStatements)
            run(db, QString::fromLatin1(statement));
        QSqlQuery version(db);
        version.exec(QStringLiteral("SELECT version FROM schema_info"));
        if (!version.next()) {
            run(db, QStringLiteral("INSERT INTO schema_info (version) VALUES (%1)").arg(kSchemaVersion));
            // A network interface for local connections is always there.
            run(db, QStringLiteral("INSERT INTO plain_objects (system_id, owner_kind, owner_id, kind, class_id,"
                                   " position, name) VALUES (0, 'server', 0, 'NetworkInterface', 14, 1, 'LON1')"));
        } else if (version.value(0).toInt() > kSchemaVersion) {
            throw Error(QStringLiteral("The network database was written by a newer version of this program."));
        }
        version.finish();
        run(db, QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace lns::detail
