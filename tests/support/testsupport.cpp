/*
 * Implements the test fixtures and doubles declared beside it. Most are objects that set something
 * up in the constructor and undo it in the destructor: the data-directory variable, the installed
 * platform seams, the soft file size limit, a failing SQLite trigger, a connection holding a
 * database transaction, and a held settings lock. The scripted prompts and dialogs record each
 * request, run an optional hook while "open", then pop the next scripted answer. HeldTimers
 * swallows QTimer timer events at the application, and runOutTimer lets one through by marking its
 * timer in a file-scoped pointer while it sends the event.
 */
#include "testsupport.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QTimerEvent>

#include "platform/datadir.h"
#include "platform/filelock.h"
#include "platform/settings.h"

#include <numeric>
#include <stdexcept>
#include <utility>

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

// Both the old value and whether it was set at all are kept, since qgetenv gives an empty array
// either way.
TempDataDir::TempDataDir()
    : m_previous(qgetenv("MRV_DATA_DIR"))
    , m_hadPrevious(qEnvironmentVariableIsSet("MRV_DATA_DIR"))
{
    // m_dir, built before this body runs, becomes the data directory for any code that reads
    // MRV_DATA_DIR.
    qputenv("MRV_DATA_DIR", m_dir.path().toLocal8Bit());
}

TempDataDir::~TempDataDir()
{
    // Restores the state found: a variable that was unset is removed again rather than left set to
    // empty.
    if (m_hadPrevious)
        qputenv("MRV_DATA_DIR", m_previous);
    else
        qunsetenv("MRV_DATA_DIR");
}

platform::MsgResult ScriptedPrompts::messageBox(platform::MsgIcon icon, const QString &title, const QString &text,
                                                platform::MsgButtons buttons)
{
    // The box is recorded before the hook runs, so whileOpen already finds it in boxes.
    boxes.append(RecordedBox{icon, title, text, buttons});
    if (whileOpen)
        whileOpen();
    // Scripted answers are used first to last, one per box, and are returned even when they are
    // not among the box's buttons.
    if (!answers.empty()) {
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // With the script used up, the first button of the set is pressed: Abort, Yes, Retry, or Ok
    // for any other set.
    switch (buttons) {
    case platform::MsgButtons::AbortRetryIgnore: return platform::MsgResult::Abort;
    case platform::MsgButtons::YesNoCancel:
    case platform::MsgButtons::YesNo: return platform::MsgResult::Yes;
    case platform::MsgButtons::RetryCancel: return platform::MsgResult::Retry;
    default: return platform::MsgResult::Ok;
    }
}

QStringList ScriptedPrompts::texts() const
{
    QStringList all;
    for (const RecordedBox &box : boxes)
        all.append(box.text);
    return all;
}

std::optional<QString> ScriptedFileDialogs::openFileName(const QString &title, const QString &filter, const QString &)
{
    titles.append(title);
    filters.append(filter);
    if (whileOpen)
        whileOpen();
    // An empty script answers nullopt, the same as a scripted Cancel; the third argument, the
    // folder, is not used.
    std::optional<QString> answer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    return answer;
}

std::optional<QString> ScriptedFileDialogs::saveFileName(const QString &title, const QString &filter,
                                                         const QString &folder)
{
    // Save requests share the open dialog's script and records, so one queue answers both kinds in
    // the order they are asked.
    return openFileName(title, filter, folder);
}

HeldTimers::HeldTimers()
{
    // As an application event filter it sees events before their receivers; without an application
    // instance nothing is held.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

HeldTimers::~HeldTimers()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool HeldTimers::eventFilter(QObject *watched, QEvent *event)
{
    // Only timer events sent to a QTimer are swallowed, and never the one runOutTimer is
    // delivering; an object's own startTimer() events pass.
    if (event->type() == QEvent::Timer && qobject_cast<QTimer *>(watched) && watched != timerRunningOut())
        return true;
    return QObject::eventFilter(watched, event);
}

namespace {

// Set only while runOutTimer's sendEvent is running, null otherwise.
const QObject *gRunningOut = nullptr;

} // namespace

const QObject *timerRunningOut()
{
    return gRunningOut;
}

bool runOutTimer(QTimer *timer)
{
    // An inactive timer has no id to deliver, so nothing is sent and false is returned.
    if (!timer || !timer->isActive())
        return false;
    // The outer value is restored rather than cleared, so running out a timer from inside
    // another's timeout handler leaves the outer one marked.
    const QObject *outer = std::exchange(gRunningOut, timer);
    QTimerEvent tick(timer->timerId());
    QCoreApplication::sendEvent(timer, &tick);
    gRunningOut = outer;
    return true;
}

void runOutTimersOf(QObject *object)
{
    // The guard turns null if a tick's handler deletes the object, and the loop stops before
    // sending to it.
    const QPointer<QObject> guard(object);
    // The timer list is taken once before the loop, so a timer started during a tick gets no event
    // here.
    for (const QAbstractEventDispatcher::TimerInfo &timer :
         QAbstractEventDispatcher::instance()->registeredTimers(object)) {
        if (!guard)
            return;
        QTimerEvent tick(timer.timerId);
        QCoreApplication::sendEvent(object, &tick);
    }
}

ScriptedSeams::ScriptedSeams()
{
    // The seam members are built before this body, so each pointer handed out is valid until the
    // destructor.
    platform::installPrompts(&prompts);
    platform::installFileDialogs(&dialogs);
    platform::installEventPump(&pump);
    platform::installSleeper(&sleeper);
    platform::installBusyCursor(&cursor);
}

ScriptedSeams::~ScriptedSeams()
{
    // The destructor body runs before the members are destroyed, so no seam is left pointing at a
    // dead double.
    platform::installPrompts(nullptr);
    platform::installFileDialogs(nullptr);
    platform::installEventPump(nullptr);
    platform::installSleeper(nullptr);
    platform::installBusyCursor(nullptr);
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead of ending the process
    // Only the soft limit is changed, and its old value is kept for the destructor; SIGXFSZ stays
    // ignored after the limit is restored.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_previous = limit.rlim_cur;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_previous);
    setrlimit(RLIMIT_FSIZE, &limit);
}

void limitFileSizeWithTheSignalAtItsDefault(qint64 bytes)
{
    // Nothing is saved or restored: the limit and the default signal action stay for the rest of
    // the process and pass to the processes it starts.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

DatabaseWriteFault::DatabaseWriteFault(const QString &table, const QString &column)
{
    // Table T with column c gives "BEFORE UPDATE OF c ON T"; with no column, "BEFORE INSERT ON T".
    const QString event = column.isEmpty() ? QStringLiteral("INSERT") : QStringLiteral("UPDATE OF ") + column;
    // RAISE(ABORT) in a BEFORE trigger aborts the statement that fired it, on any connection. The
    // fixed trigger name allows one fault at a time; a second CREATE fails and throws.
    run(QStringLiteral("CREATE TRIGGER test_write_fault BEFORE %1 ON %2 "
                       "BEGIN SELECT RAISE(ABORT, 'disk I/O error (test)'); END")
            .arg(event, table));
}

DatabaseWriteFault::~DatabaseWriteFault()
{
    // A throw from a destructor would end the process, so run's runtime_error is caught here.
    try {
        run(QStringLiteral("DROP TRIGGER IF EXISTS test_write_fault"));
    } catch (const std::runtime_error &) {
        // the data directory is going away with the fixture
    }
}

void DatabaseWriteFault::run(const QString &sql)
{
    // A named connection of its own keeps this away from any connection the program uses.
    const QString connection = QStringLiteral("test-write-fault");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(platform::dataPath(QStringLiteral("lns/network-database.sqlite")));
        if (db.open()) {
            QSqlQuery query(db);
            if (!query.exec(sql))
                error = query.lastError().text();
        } else {
            error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    // The error is thrown only after the connection is removed, so a failure leaves no connection
    // behind.
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}

namespace {
const QString kOtherProgram = QStringLiteral("test-other-program");
}

OtherProgramHoldsDatabase::OtherProgramHoldsDatabase(const QString &begin)
{
    // Unlike DatabaseWriteFault, this connection stays open for the object's life; the file-scoped
    // name lets the destructor find it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kOtherProgram);
    db.setDatabaseName(platform::dataPath(QStringLiteral("lns/network-database.sqlite")));
    if (!db.open())
        return;
    // held is true only when the begin statement, the read and its first row all succeed; a locked
    // database makes one of them fail.
    QSqlQuery query(db);
    // A read makes the lock of a deferred transaction real.
    held = query.exec(begin) && query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next();
}

OtherProgramHoldsDatabase::~OtherProgramHoldsDatabase()
{
    {
        // Fetches the connection without opening it again; ROLLBACK ends the transaction and
        // releases its lock before the close.
        QSqlDatabase db = QSqlDatabase::database(kOtherProgram, false);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(kOtherProgram);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates every missing parent folder first; if the file cannot be opened, nothing is written
    // and nothing is reported.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

int RecordingSleeper::total() const
{
    // Sums every recorded pause in milliseconds, 0 with none: pauses 50, 50 and 100 give 200.
    return std::accumulate(pauses.cbegin(), pauses.cend(), 0);
}

OtherProgramHoldsSettings::OtherProgramHoldsSettings(RecordingSleeper &sleeper, int waits)
    : m_sleeper(sleeper)
    , m_lock(std::make_unique<QLockFile>(platform::settingsFilePath() + QStringLiteral(".lock")))
{
    // tryLock(0) tries once without waiting; if someone else already holds the lock, m_held is
    // false and the hook does nothing.
    m_held = m_lock->tryLock(0);
    // Replaces any earlier afterPause; the lambda captures this, which is why the destructor
    // clears it.
    m_sleeper.afterPause = [this, waits] {
        if (!m_held)
            return;
        // Only pauses made while the lock is held are counted; the last recorded pause is the one
        // just made.
        m_waitedMs += m_sleeper.pauses.last();
        // Strictly more than the bound: with waits 1 and a bound of B ms, pauses adding up to
        // exactly B keep the lock, and the next one releases it.
        if (m_waitedMs > waits * platform::kFileLockWaitMs) {
            m_pastTheBound = true;
            letGo();
        }
    };
}

OtherProgramHoldsSettings::~OtherProgramHoldsSettings()
{
    // A later sleep on the sleeper, which outlives this object, must not call into it.
    m_sleeper.afterPause = nullptr;
}

void OtherProgramHoldsSettings::letGo()
{
    // Destroying the QLockFile unlocks it; m_held false then stops the hook from counting.
    m_lock.reset();
    m_held = false;
}

} // namespace testsupport
