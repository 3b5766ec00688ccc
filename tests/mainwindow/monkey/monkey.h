#pragma once

#include "lns/lns.h"
#include "programwindow.h"
#include "writelog.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <optional>
#include <utility>

class QAbstractButton;
class QTimer;
class QWindow;

namespace monkey {

class MonkeyTest;

// Answers every box with one of its own buttons, chosen at random, and
// keeps what it showed; also the boxes that open while input the user made
// still waits to arrive.
class RandomPrompts final : public platform::Prompts
{
public:
    explicit RandomPrompts(QRandomGenerator &random) : m_random(random) {}
    platform::MsgResult messageBox(platform::MsgIcon icon, const QString &title, const QString &text,
                                   platform::MsgButtons buttons) override;
    QList<testsupport::RecordedBox> boxes;
    int whileInputWaits = 0;

private:
    QRandomGenerator &m_random;
};

// Cancels a file dialog, or answers one of a few paths in a folder of its
// own with the dialog's first file type.
class RandomFileDialogs final : public platform::FileDialogs
{
public:
    explicit RandomFileDialogs(QRandomGenerator &random) : m_random(random) {}
    std::optional<QString> openFileName(const QString &title, const QString &filter, const QString &folder) override;
    std::optional<QString> saveFileName(const QString &title, const QString &filter, const QString &folder) override;
    int asked = 0;

private:
    std::optional<QString> pick(const QString &filter);
    QRandomGenerator &m_random;
    QTemporaryDir m_folder;
};

// The program's event pump: what the program posted to itself, queued
// input included, arrives whenever the program lets events run, and now
// and then one of its timers runs out right then.
class MonkeyPump final : public platform::EventPump
{
public:
    explicit MonkeyPump(MonkeyTest &monkey) : m_monkey(monkey) {}
    void DoEvents() override;

private:
    MonkeyTest &m_monkey;
};

// What a seed did, for the summary.
struct Tally
{
    QMap<QString, int> inputs;
    QSet<QString> pages;
    int bursts = 0;
    int timers = 0;
    int inputsDuringTimers = 0;
    int restarts = 0;
    int boxes = 0;
    int fileDialogs = 0;
    int modalWindows = 0;
    int boxesWhileInputWaits = 0;
    int writesChecked = 0;
    int drivePressesChecked = 0;
    int drivesDuringCommands = 0;
    int lastDriveClicksChecked = 0;
    QString summary() const;
};

// One input of a burst: queued as the window system queues it, or (a click
// held while the program runs) pressed and released in two steps.
struct Input
{
    Input(QString what, std::function<void()> run, QWidget *control = nullptr)
        : what(std::move(what)), run(std::move(run)), control(control)
    {
    }
    QString what;
    // Queues the input, or presses, lets the program run and releases.
    std::function<void()> run;
    QPointer<QWidget> control;
    bool menu = false;
    // Two for a double click.
    int clicks = 1;
};

// Closes every modal window the program opens by itself (the About box) as
// soon as it is shown, as a user would, and plays the window manager's part
// in giving the keyboard back.
class ModalCloser final : public QObject
{
public:
    ModalCloser();
    ~ModalCloser() override;
    // Gives the keyboard back to the window when no window has it, as the
    // window manager does once a box or a menu has gone.
    void giveFocusBack(QWidget *window);
    int closed = 0;
    // Windows of the program shown, modal or not, menus and other popups
    // included (a menu that opens drops the clicks that wait).
    int windowsShown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// A seeded monkey over the program's main window: bursts of random input
// (clicks on any visible control, tree rows and target rows, quick or held
// while the program runs, keys, access keys, menus, close requests) with
// the program's timers run out at random moments, in the middle of the
// program's own operations too. After every burst the device must hold
// what the program sent, sent whole to every ticked object.
class MonkeyTest : public programwindow::ProgramWindowTest
{
public:
    // Runs `events` inputs from `seed`; false once a check failed.
    bool runSeed(quint32 seed, int events);
    const Tally &tally() const { return m_tally; }

    // For the pump: runs a timer out now and then, and while one runs out,
    // now and then makes an input that arrives at that event run.
    void maybeRunTimer();
    void maybeFireInput();
    // For the pump: while a drive command runs, now and then clicks one of
    // the drive buttons of its page, as a user who changes his mind does.
    void maybeClickDrive();

private:
    friend class MonkeyPump;

    void startSeed(quint32 seed);
    void restart();
    void installSeams();
    void burst();
    void settle();

    // Input picking (monkeyinput.cpp).
    // An input of a burst; only the last may leave the page or the window,
    // and only an input alone may be a held click or a menu.
    Input pickInput(bool alone, bool last);
    Input clickOnControl(bool mayHold);
    Input clickOnTreeRow(bool mayHold);
    Input clickOnTarget();
    Input typeKey();
    Input accessKey();
    Input closeRequest();
    Input chooseMenu();
    Input openByKeysAndType();
    Input runTimer();
    Input inputDuringTimer();
    // On a page with "Update automatically" ticked (ticked first where it is
    // not), a box emptied or mistyped, then the poll reports the device's
    // values: the box keeps what the user left in it.
    Input mistypeWhileMonitored();
    // A button or box pressed just before the program's timed work (the
    // state request, the matrix view's poll) begins and let go during it.
    Input pressAcrossTimedWork();
    Input clickAt(QWidget *control, QPoint at, const QString &what, bool mayHold);
    // A quick click, or now and then a double click: its second press within
    // the double-click time of the first click.
    bool clicksTwice();
    static void queueClicks(QWidget *control, QPoint at, bool twice);
    // Now and then, before a click on a drive button, one of its page's
    // boxes is emptied or mistyped: a refused entry holds no drive command
    // back. Gives what queues it (nothing when no box is spoiled) and names
    // it in what.
    std::function<void()> spoilBoxBeforeDrive(QWidget *drive, QString &what);
    // Queues a key's events, after the window manager's part of giving the
    // keyboard to the window beneath when the window that had it went.
    void queueKeyInput(const std::function<void()> &queueEvents);
    void keyboardToWindowBeneath();
    // Once the program has ended, nothing still queued reaches it.
    void inputElsewhereOnceEnded();
    QList<QWidget *> clickableControls() const;
    QStringList accessKeys() const;
    QList<QObject *> runningTimers() const;
    void runOut(QObject *timer);

    // Checks after a burst (monkeychecks.cpp).
    struct Before
    {
        QStringList ticked;
        int boxes = 0;
        // Boxes, notices, file dialogs and windows the program opened so far.
        int windows = 0;
        // A drive button clicked alone: its name, whether it took the
        // press, whether "SET_OFF if key released" was ticked, its page.
        QString drive;
        int driveClicks = 1;
        bool driveEnabled = false;
        bool setOffTicked = false;
        bool actuatorPage = false;
        // The page held an entry it refuses to send when the drive was pressed.
        bool entryRefused = false;
        bool menuUsed = false;
    };
    Before lookBefore(const QList<Input> &inputs) const;

    // The last drive click of a burst, as the program got it, and what
    // happened after it: whether any input or window came after it.
    struct DriveClick
    {
        QPointer<QWidget> button;
        QPointer<QWidget> page;
        QString node;
        int arrival = 0;
        int windows = 0;
    };
    // Every input of a burst as it reaches the program (the window system
    // hands it over): the control a click lands on, or none for a key.
    void noteArrival(QWidget *control, QPoint at);
    int windowsOpened() const;
    bool checkLastDriveClick();
    QString currentNode() const;

    // The ticked targets whenever the program writes, so that a write is
    // checked against the ticks as they stood when its command went out.
    int tickingNow();
    QStringList tickedNames(int ticking) const;
    bool checkAfter(const Before &before, const QList<DeviceWrite> &writes);
    bool checkHeld(const QList<DeviceWrite> &writes);
    bool checkWhole(const QList<DeviceWrite> &writes);
    bool checkDrive(const Before &before, const QList<DeviceWrite> &writes);
    QStringList tickedObjects() const;
    void fail(const QString &what);
    // Keeps the line among the recent inputs a failure names, and traces it.
    void remember(const QString &line, bool trace = true);

    QRandomGenerator m_random;
    // Which quick clicks are double clicks: drawn apart from the rest, so
    // that a seed picks the inputs it always picked.
    QRandomGenerator m_doubleClicks;
    // Which drive clicks come after a spoiled box, drawn apart likewise.
    QRandomGenerator m_spoiledBoxes;
    RandomPrompts m_prompts{m_random};
    RandomFileDialogs m_dialogs{m_random};
    MonkeyPump m_monkeyPump{*this};
    ModalCloser m_modalCloser;
    WriteLog m_log;
    Tally m_tally;
    quint32 m_seed = 0;
    int m_language = 0;
    int m_event = 0;
    int m_timerDepth = 0;
    // Inputs made while a timer ran out or a drive command ran, in the
    // current burst.
    int m_inputsWhileWorking = 0;
    bool m_failed = false;
    bool m_trace = false;
    bool m_mayOpenPopup = true;
    // Set while a check runs the program: no input and no timer of the
    // monkey's comes in between.
    bool m_checking = false;
    std::deque<QString> m_recent;
    QSet<QString> m_rowsVisited;

    // The device ends in the state of the user's last drive click: checked
    // after every burst whose last input is a drive click that no window
    // and no page change came after (MRV_MONKEY_CHECK_LAST_DRIVE_CLICK=0
    // leaves the check out).
    bool m_checkLastDriveClick = true;
    int m_arrivals = 0;
    std::optional<DriveClick> m_lastDrive;
    int m_drivesDuringCommand = 0;
    std::optional<bool> m_clicksDrivesDuringCommand;
    // A drive button pressed during a command and not let go yet.
    QPointer<QWindow> m_heldWindow;
    QPoint m_heldAt;
    void queueHeldRelease();
    QList<QList<lns::LonMarkObject>> m_tickings;
};

// Seeds and counts from the environment, for the script that runs more:
// MRV_MONKEY_SEEDS ("1,2,3" or "1-20") and MRV_MONKEY_EVENTS.
QList<quint32> seedsFromEnvironment(const QList<quint32> &fallback);
int eventsFromEnvironment(int fallback);

} // namespace monkey
