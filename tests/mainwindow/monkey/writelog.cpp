/*
 * Records the device writes a program makes through its SQLite connections and resolves them
 * against the same database. attach installs a statement trace on each open SQLite connection, and
 * traced passes every UPDATE, with its bound values expanded, to record. record keeps only three
 * fixed statement shapes as DeviceWrite entries, and take hands the collected list over and clears
 * it. memberOf, valueNow, placesOf and variablesOf read from a separate read-only connection that
 * ensureLookup opens on first use, and the destructor removes the traces and that connection.
 */
#include "writelog.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>
#include <utility>

namespace monkey {

namespace {

// Name of the lookup connection; attach skips it, so the lookup's own queries are never traced.
const QString kLookupConnection = QStringLiteral("monkey-write-log");

// Yields the raw sqlite3 pointer only for an open connection whose driver handle is typed
// "sqlite3*"; closed connections and other drivers give nullptr.
sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The QVariant stores the pointer itself, so constData points at that pointer and is
    // dereferenced once.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Trace callback: log is the WriteLog given to sqlite3_trace_v2 as context, and statement is the
// prepared statement for SQLITE_TRACE_STMT events; it returns 0 in every case.
int traced(unsigned type, void *log, void *statement, void *)
{
    if (type != SQLITE_TRACE_STMT)
        return 0;
    auto *stmt = static_cast<sqlite3_stmt *>(statement);
    const char *sql = sqlite3_sql(stmt);
    // The unexpanded text is checked for the "UPDATE " prefix first, so SELECTs and INSERTs never
    // pay for the expansion below.
    if (!sql || std::strncmp(sql, "UPDATE ", 7) != 0)
        return 0;
    // sqlite3_expanded_sql substitutes the bound parameters as literals, so record sees the actual
    // values; the string is allocated by SQLite and must be released with sqlite3_free, and a null
    // result records nothing.
    char *expanded = sqlite3_expanded_sql(stmt);
    if (expanded) {
        static_cast<WriteLog *>(log)->record(expanded);
        sqlite3_free(expanded);
    }
    return 0;
}

// Binds values positionally and executes without checking for errors; a failed prepare or exec
// simply leaves next() returning false for the caller.
QSqlQuery run(const QString &connection, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.exec();
    return query;
}

} // namespace

WriteLog::WriteLog() = default;

// Only handles seen by the last attach are untraced; passing mask 0 with a null callback removes
// the trace.
WriteLog::~WriteLog()
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        if (sqlite3 *connection = handleOf(QSqlDatabase::database(name, false)); m_traced.contains(connection))
            sqlite3_trace_v2(connection, 0, nullptr, nullptr);
    }
    // The temporary QSqlDatabase is closed and destroyed before removeDatabase, so no handle to
    // the connection is still alive when it is removed.
    if (!m_lookup.isEmpty()) {
        QSqlDatabase::database(m_lookup, false).close();
        QSqlDatabase::removeDatabase(m_lookup);
    }
}

// Each call replaces m_traced with the connections open now, and m_databaseName keeps the file of
// the last SQLite connection seen, which ensureLookup uses once the program has closed its own.
void WriteLog::attach()
{
    QSet<sqlite3 *> open;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        if (name == kLookupConnection)
            continue;
        const QSqlDatabase program = QSqlDatabase::database(name, false);
        if (sqlite3 *connection = handleOf(program)) {
            sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, traced, this);
            open.insert(connection);
            m_databaseName = program.databaseName();
        }
    }
    m_traced = open;
}

QList<DeviceWrite> WriteLog::take()
{
    // Each write is handed out once; the member is left empty for the next batch.
    return std::exchange(m_writes, {});
}

// Patterns must match the whole statement; for example "UPDATE network_variables SET value =
// '12.5' WHERE id = 7" becomes a Variable write for row 7 with value "12.5". A reset captures the
// interface id rather than a row id, and statements of any other shape are dropped.
void WriteLog::record(const char *expandedSql)
{
    static const QRegularExpression variable(
        QStringLiteral("^UPDATE network_variables SET value = '([^']*)' WHERE id = (\\d+)$"));
    static const QRegularExpression property(
        QStringLiteral("^UPDATE config_properties SET device_value = '([^']*)' WHERE id = (\\d+)$"));
    static const QRegularExpression reset(
        QStringLiteral("^UPDATE network_variables SET value = default_value WHERE interface_id = (\\d+)$"));
    const QString sql = QString::fromUtf8(expandedSql);
    // Without a tickingNow function every write is stamped 0.
    const int ticking = tickingNow ? tickingNow() : 0;
    if (const QRegularExpressionMatch m = variable.match(sql); m.hasMatch())
        m_writes.append({DeviceWrite::Kind::Variable, m.captured(2).toLongLong(), m.captured(1), ticking});
    else if (const QRegularExpressionMatch m = property.match(sql); m.hasMatch())
        m_writes.append({DeviceWrite::Kind::Property, m.captured(2).toLongLong(), m.captured(1), ticking});
    else if (const QRegularExpressionMatch m = reset.match(sql); m.hasMatch())
        m_writes.append({DeviceWrite::Kind::Reset, m.captured(1).toLongLong(), {}, ticking});
}

// A connection of its own to the program's database, so that looking up
// never runs a statement on the program's connections. The program may have
// closed its own by then (the window closed after its last write).
bool WriteLog::ensureLookup()
{
    // Reuses the lookup while it is still open; otherwise it is set up again below.
    if (!m_lookup.isEmpty() && QSqlDatabase::database(m_lookup, false).isOpen())
        return true;
    QString databaseName = m_databaseName;
    // An open SQLite connection of the program takes precedence over the file name remembered by
    // attach.
    for (const QString &name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase program = QSqlDatabase::database(name, false);
        if (name != kLookupConnection && program.isOpen() && program.driverName() == QLatin1String("QSQLITE")) {
            databaseName = program.databaseName();
            break;
        }
    }
    if (databaseName.isEmpty())
        return false;
    // The connection name may remain registered after a failed or closed open, so it is reused
    // rather than added twice.
    QSqlDatabase lookup = QSqlDatabase::contains(kLookupConnection)
                              ? QSqlDatabase::database(kLookupConnection, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kLookupConnection);
    lookup.setDatabaseName(databaseName);
    // Read-only, so lookups cannot change the data being observed.
    lookup.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!lookup.open())
        return false;
    m_lookup = kLookupConnection;
    return true;
}

// Reset writes, a failed lookup or a missing row all give a default Member.
Member WriteLog::memberOf(const DeviceWrite &write)
{
    Member member;
    if (write.kind == DeviceWrite::Kind::Reset || !ensureLookup())
        return member;
    if (write.kind == DeviceWrite::Kind::Variable) {
        QSqlQuery q = run(m_lookup,
                          QStringLiteral("SELECT nv.programmatic_name, nv.member_index, lo.name FROM network_variables nv"
                                         " LEFT JOIN lonmark_objects lo ON lo.interface_id = nv.interface_id"
                                         " AND lo.idx = nv.object_index WHERE nv.id = ?"),
                          {write.row});
        if (!q.next())
            return member;
        member.name = q.value(0).toString();
        // Place strings use the forms "nv:<member_index>", "cp28:<name>" and
        // "cp22:<member_index>:<name>", shared with placesOf so they can be compared; member_index
        // 3 gives "nv:3".
        member.place = QStringLiteral("nv:%1").arg(q.value(1).toInt());
        member.object = q.value(2).toString();
        // Names starting with "nvo", and nviTimeSet, are flagged as changing by themselves.
        member.changesByItself =
            member.name.startsWith(QLatin1String("nvo")) || member.name == QLatin1String("nviTimeSet");
        return member;
    }
    // holder_class 28 joins the property to an object directly; 22 joins it to a variable and then
    // to that variable's object.
    QSqlQuery q = run(m_lookup,
                      QStringLiteral("SELECT cp.name, cp.holder_class, lo.name, nv.member_index, nvo.name"
                                     " FROM config_properties cp"
                                     " LEFT JOIN lonmark_objects lo ON cp.holder_class = 28"
                                     " AND lo.interface_id = cp.interface_id AND lo.idx = cp.holder_index"
                                     " LEFT JOIN network_variables nv ON cp.holder_class = 22"
                                     " AND nv.interface_id = cp.interface_id AND nv.idx = cp.holder_index"
                                     " LEFT JOIN lonmark_objects nvo ON nvo.interface_id = nv.interface_id"
                                     " AND nvo.idx = nv.object_index WHERE cp.id = ?"),
                      {write.row});
    if (!q.next())
        return member;
    member.name = q.value(0).toString();
    const int holder = q.value(1).toInt();
    // Holder 22 with member_index 4 and name "cpX" gives place "cp22:4:cpX"; any other holder
    // class leaves object and place empty.
    if (holder == 28) {
        member.object = q.value(2).toString();
        member.place = QStringLiteral("cp28:%1").arg(member.name);
    } else if (holder == 22) {
        member.object = q.value(4).toString();
        member.place = QStringLiteral("cp22:%1:%2").arg(q.value(3).toInt()).arg(member.name);
    }
    return member;
}

QString WriteLog::valueNow(const DeviceWrite &write)
{
    if (write.kind == DeviceWrite::Kind::Reset || !ensureLookup())
        return {};
    // Reads the column that record's pattern for the same kind captures, so the result can be set
    // against the logged value.
    const QString sql = write.kind == DeviceWrite::Kind::Variable
                            ? QStringLiteral("SELECT value FROM network_variables WHERE id = ?")
                            : QStringLiteral("SELECT device_value FROM config_properties WHERE id = ?");
    QSqlQuery q = run(m_lookup, sql, {write.row});
    return q.next() ? q.value(0).toString() : QString();
}

// Results are cached per object name; the entry is created before the lookup, so if ensureLookup
// fails an empty set is cached and later calls return it without retrying.
QSet<QString> WriteLog::placesOf(const QString &objectName)
{
    if (const auto known = m_places.constFind(objectName); known != m_places.cend())
        return *known;
    QSet<QString> &places = m_places[objectName];
    if (!ensureLookup())
        return places;
    QSqlQuery nv = run(m_lookup,
                       QStringLiteral("SELECT nv.member_index FROM network_variables nv JOIN lonmark_objects lo"
                                      " ON lo.interface_id = nv.interface_id AND lo.idx = nv.object_index"
                                      " WHERE lo.name = ?"),
                       {objectName});
    while (nv.next())
        places.insert(QStringLiteral("nv:%1").arg(nv.value(0).toInt()));
    QSqlQuery own = run(m_lookup,
                        QStringLiteral("SELECT cp.name FROM config_properties cp JOIN lonmark_objects lo"
                                       " ON cp.holder_class = 28 AND lo.interface_id = cp.interface_id"
                                       " AND lo.idx = cp.holder_index WHERE lo.name = ?"),
                        {objectName});
    while (own.next())
        places.insert(QStringLiteral("cp28:%1").arg(own.value(0).toString()));
    QSqlQuery ofVariables = run(
        m_lookup,
        QStringLiteral("SELECT nv.member_index, cp.name FROM config_properties cp JOIN network_variables nv"
                       " ON cp.holder_class = 22 AND nv.interface_id = cp.interface_id AND nv.idx = cp.holder_index"
                       " JOIN lonmark_objects lo ON lo.interface_id = nv.interface_id AND lo.idx = nv.object_index"
                       " WHERE lo.name = ?"),
        {objectName});
    while (ofVariables.next())
        places.insert(QStringLiteral("cp22:%1:%2").arg(ofVariables.value(0).toInt()).arg(ofVariables.value(1).toString()));
    return places;
}

// Not cached, so each call reads current values; keyed by programmatic_name, where a repeated name
// keeps the last row returned.
QHash<QString, QString> WriteLog::variablesOf(const QString &objectName)
{
    QHash<QString, QString> values;
    if (!ensureLookup())
        return values;
    QSqlQuery q = run(m_lookup,
                      QStringLiteral("SELECT nv.programmatic_name, nv.value FROM network_variables nv JOIN lonmark_objects lo"
                                     " ON lo.interface_id = nv.interface_id AND lo.idx = nv.object_index"
                                     " WHERE lo.name = ?"),
                      {objectName});
    while (q.next())
        values.insert(q.value(0).toString(), q.value(1).toString());
    return values;
}

} // namespace monkey
