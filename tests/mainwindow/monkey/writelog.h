#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

struct sqlite3;

namespace monkey {

// One value the simulated device took, in the order taken: a network
// variable's or a configuration property's device copy, or every variable
// of a device back to its default (a reset).
struct DeviceWrite
{
    enum class Kind { Variable, Property, Reset };
    Kind kind = Kind::Variable;
    qint64 row = 0;
    QString value;
    // Which ticks of the target list stood when the device took it.
    int ticking = 0;
};

// Where a written value lives: the LonMark object that owns it (empty when
// it belongs to none, as the device's own variables), its place in that
// object (the same for every object of one kind) and its name.
struct Member
{
    QString object;
    QString place;
    QString name;
    // An output, or the clock: the device changes it by itself.
    bool changesByItself = false;
};

// Every value the program's connections to the network database give the
// simulated device, in order, read from the statements the connections run.
// Connections the program opens later are taken in by attach().
class WriteLog
{
public:
    WriteLog();
    ~WriteLog();
    WriteLog(const WriteLog &) = delete;
    WriteLog &operator=(const WriteLog &) = delete;

    // Traces every connection of the program that is not traced yet.
    void attach();
    // The writes since the last take().
    QList<DeviceWrite> take();

    Member memberOf(const DeviceWrite &write);
    // The value the device holds now where the write went.
    QString valueNow(const DeviceWrite &write);
    // The places of the object's variables and properties.
    QSet<QString> placesOf(const QString &objectName);
    // The values the device holds now in the object's variables, by name.
    QHash<QString, QString> variablesOf(const QString &objectName);

    // Tells each write the ticks that stand as the device takes it; it
    // runs inside the program's statement and must not touch the database.
    std::function<int()> tickingNow;

    // Called from the trace of a connection.
    void record(const char *expandedSql);

private:
    bool ensureLookup();
    QList<DeviceWrite> m_writes;
    QSet<sqlite3 *> m_traced;
    QString m_lookup;
    // The program's database, as its connections named it.
    QString m_databaseName;
    QHash<QString, QSet<QString>> m_places;
};

} // namespace monkey
