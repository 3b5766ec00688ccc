#pragma once

#include "platform/seams.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QLockFile;

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace testsupport {

// Points MRV_DATA_DIR at a fresh temporary folder for the fixture's lifetime.
class TempDataDir
{
public:
    TempDataDir();
    ~TempDataDir();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

struct RecordedBox
{
    platform::MsgIcon icon;
    QString title;
    QString text;
    platform::MsgButtons buttons;
};

// Records every box and answers from its script; with the script used up it
// presses the box's first button.
class ScriptedPrompts final : public platform::Prompts
{
public:
    platform::MsgResult messageBox(platform::MsgIcon icon, const QString &title, const QString &text,
                                   platform::MsgButtons buttons) override;
    std::deque<platform::MsgResult> answers;
    QList<RecordedBox> boxes;
    QStringList texts() const;
    // Runs while a box is up, before it is answered.
    std::function<void()> whileOpen;
};

// Answers open and save dialogs from one script; nullopt stands for Cancel.
class ScriptedFileDialogs final : public platform::FileDialogs
{
public:
    std::optional<QString> openFileName(const QString &title, const QString &filter, const QString &folder) override;
    std::optional<QString> saveFileName(const QString &title, const QString &filter, const QString &folder) override;
    std::deque<std::optional<QString>> answers;
    QStringList titles;
    QStringList filters;
    // Runs while the dialog is up, before it is answered.
    std::function<void()> whileOpen;
};

class CountingEventPump final : public platform::EventPump
{
public:
    void DoEvents() override { ++calls; }
    int calls = 0;
};

class RecordingSleeper final : public platform::Sleeper
{
public:
    void sleep(int milliseconds) override
    {
        pauses.append(milliseconds);
        if (afterPause)
            afterPause();
    }
    int total() const;
    QList<int> pauses;
    // Runs after each pause is recorded: what happens while the program waits.
    std::function<void()> afterPause;
};

// Another program holding the settings file's lock, as a second copy of the
// program holds it while it writes. The recording sleeper lets no time pass,
// so a wait without its bound would never end: the other program lets go as
// soon as the pauses recorded while it holds the lock add up to more than
// `waits` bounded waits, and a test that expected the bound to end each wait
// fails at once.
class OtherProgramHoldsSettings
{
public:
    explicit OtherProgramHoldsSettings(RecordingSleeper &sleeper, int waits = 1);
    ~OtherProgramHoldsSettings();
    OtherProgramHoldsSettings(const OtherProgramHoldsSettings &) = delete;
    OtherProgramHoldsSettings &operator=(const OtherProgramHoldsSettings &) = delete;
    bool held() const { return m_held; }
    void letGo();
    // Whether the program waited longer than the bound.
    bool waitedPastTheBound() const { return m_pastTheBound; }

private:
    RecordingSleeper &m_sleeper;
    std::unique_ptr<QLockFile> m_lock;
    int m_waitedMs = 0;
    bool m_held = false;
    bool m_pastTheBound = false;
};

class RecordingBusyCursor final : public platform::BusyCursor
{
public:
    void setBusy(bool busy) override { changes.append(busy); }
    QList<bool> changes;
};

// While it lives, no QTimer of the process fires by itself, however long a
// step of the test takes: the program's timers (the state request, polling,
// the status bar's) tick only when the test runs their handler or emits
// their timeout. Events the test lets run (a mouse event on a window runs
// them all) then never bring a tick that a quick machine would not have met.
class HeldTimers final : public QObject
{
public:
    HeldTimers();
    ~HeldTimers() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The timer runs out now, as the event loop runs a timer out: its timer
// event goes through the application, past HeldTimers (and any other
// filter that asks timerRunningOut()), and what the application does once
// a delivery is done follows it. False when the timer is not running.
bool runOutTimer(QTimer *timer);
// The timer runOutTimer() is running out, if any.
const QObject *timerRunningOut();
// Every timer the object runs (its own startTimer(), as a button's animated
// click after a key in a message box) runs out now. The object may go
// with one of them.
void runOutTimersOf(QObject *object);

// Installs a full set of doubles for the fixture's lifetime.
class ScriptedSeams
{
public:
    ScriptedSeams();
    ~ScriptedSeams();
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    CountingEventPump pump;
    RecordingSleeper sleeper;
    RecordingBusyCursor cursor;
    HeldTimers timers;
};

// While it lives, no file of this process can grow beyond the given size:
// the way to make a save fail even for a user whom permissions do not stop.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();

private:
    unsigned long long m_previous = 0;
};

// While it lives, the network database of the data directory refuses one kind
// of write, as a full disk or a kill at that point would cut the program off:
// the update of `column` of `table`, or with no column every insert into it.
// The program's own connections see the refusal as a failing statement.
class DatabaseWriteFault
{
public:
    explicit DatabaseWriteFault(const QString &table, const QString &column = {});
    ~DatabaseWriteFault();

private:
    void run(const QString &sql);
};

// While it lives, another program holds the network database of the data
// directory: "BEGIN IMMEDIATE" keeps writers out, "BEGIN EXCLUSIVE" readers
// too. held says whether it got the lock.
class OtherProgramHoldsDatabase
{
public:
    explicit OtherProgramHoldsDatabase(const QString &begin);
    ~OtherProgramHoldsDatabase();
    OtherProgramHoldsDatabase(const OtherProgramHoldsDatabase &) = delete;
    OtherProgramHoldsDatabase &operator=(const OtherProgramHoldsDatabase &) = delete;
    bool held = false;
};

// Limits the size of every file this process writes, with SIGXFSZ at its
// default as a program started from a shell has it: unless the program
// itself ignores the signal, a write past the limit ends it. For a child
// process, where the program's own start-up is under test.
void limitFileSizeWithTheSignalAtItsDefault(qint64 bytes);

// Writes bytes to a file, creating its folder; for fixtures made inside a test.
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace testsupport
