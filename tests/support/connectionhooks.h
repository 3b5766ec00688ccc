#pragma once

#include "lns/node.h"

#include <QString>

#include <functional>
#include <memory>

struct sqlite3;

namespace testsupport {

// SQLite's own handle of the connection that the object's server uses now.
// Throws std::runtime_error when the server has no open connection.
sqlite3 *connectionOf(const lns::detail::Node &object);

// Hooks planted in one connection of the program to the network database, to
// bring a fault or another program in at exactly the statement a test names,
// where a limit on the file or a second process would hit it only by chance.
// They stay with that connection: a connection the program opens in its
// place has none of them.

// While it lives, the connection cannot prepare the next ROLLBACK: the
// statement fails, and the transaction it was to end stays open on that
// connection. Later ones go through again.
class RefusedRollback
{
public:
    explicit RefusedRollback(const lns::detail::Node &object);
    ~RefusedRollback();
    RefusedRollback(const RefusedRollback &) = delete;
    RefusedRollback &operator=(const RefusedRollback &) = delete;
    // Whether a ROLLBACK was refused.
    bool refused() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// Runs `action` once, while the connection prepares its next BEGIN: before
// the transaction takes any lock, so that `action` may use the database
// through connections of its own as another program would at that moment.
class AtNextBegin
{
public:
    AtNextBegin(const lns::detail::Node &object, std::function<void()> action);
    ~AtNextBegin();
    AtNextBegin(const AtNextBegin &) = delete;
    AtNextBegin &operator=(const AtNextBegin &) = delete;
    bool ran() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// While it lives, every update of `column` of `table` on the connection whose
// row matches `condition` (an SQL expression over NEW) fails as a write that
// finds the disk full does; other writes go through.
class DiskFullAtUpdate
{
public:
    DiskFullAtUpdate(const lns::detail::Node &object, const QString &table, const QString &column,
                     const QString &condition);
    ~DiskFullAtUpdate();
    DiskFullAtUpdate(const DiskFullAtUpdate &) = delete;
    DiskFullAtUpdate &operator=(const DiskFullAtUpdate &) = delete;

private:
    sqlite3 *m_connection;
};

// While it lives, the next run of a statement whose SQL text begins with
// `sql` (up to its first placeholder: the driver renames those) on the
// connection fails as an interrupted statement does: a failure of that one
// call which is neither a held nor a full database. Later runs go through
// again.
class FailedStatement
{
public:
    FailedStatement(const lns::detail::Node &object, const QString &sql);
    ~FailedStatement();
    FailedStatement(const FailedStatement &) = delete;
    FailedStatement &operator=(const FailedStatement &) = delete;
    // Whether the statement ran and failed.
    bool failed() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    sqlite3 *m_connection;
};

// While it lives, another program takes the network database (as "BEGIN
// EXCLUSIVE" takes it, keeping readers out) just as the connection starts
// the run of a statement whose SQL text begins with `sql` (as
// FailedStatement matches it), after passing over `skip` such runs; it lets
// go as the connection starts its next statement. So the database is held
// for exactly that statement and free right after it.
class HeldDuringStatement
{
public:
    HeldDuringStatement(const lns::detail::Node &object, const QString &sql, int skip = 0);
    ~HeldDuringStatement();
    HeldDuringStatement(const HeldDuringStatement &) = delete;
    HeldDuringStatement &operator=(const HeldDuringStatement &) = delete;
    // Whether the other program held the database during the statement.
    bool held() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    sqlite3 *m_connection;
};

// While it lives, runs `action` once, just as the connection starts the
// first statement for which `at` holds. `at` sees every statement the
// connection starts, in order, as SQLite would log it: with its values in
// place of the placeholders. So a test meets a step of the program's by
// what the program does there (`action` may take the database as another
// program would), never by counting.
class AtStatement
{
public:
    AtStatement(const lns::detail::Node &object, std::function<bool(const QString &sql)> at,
                std::function<void()> action);
    ~AtStatement();
    AtStatement(const AtStatement &) = delete;
    AtStatement &operator=(const AtStatement &) = delete;
    bool ran() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    sqlite3 *m_connection;
};

// While it lives, the connection waits for a database another program holds
// without the clock: where the program has it wait (a busy timeout above 0),
// it runs `duringWait` once, as what happens while it waits, and tries again;
// a database still held then is given up at once, as at the end of the wait.
// Where the program has it wait not at all (a timeout of 0), it does not.
class WaitForHeldDatabase
{
public:
    WaitForHeldDatabase(const lns::detail::Node &object, std::function<void()> duringWait);
    ~WaitForHeldDatabase();
    WaitForHeldDatabase(const WaitForHeldDatabase &) = delete;
    WaitForHeldDatabase &operator=(const WaitForHeldDatabase &) = delete;
    // How many waits began.
    int waits() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    sqlite3 *m_connection;
};

} // namespace testsupport
