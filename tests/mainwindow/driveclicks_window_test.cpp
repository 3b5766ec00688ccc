// Drive clicks while the program works, in the whole program's window: the
// device ends where the user last clicked. A click on a drive button made
// while a drive command (or any operation) runs is not lost: the last one
// waits and acts right after it, with its release; earlier ones are
// replaced. What waits never acts behind a question, a notice or on another
// page, and a close request made during the program's timed work closes
// the window once that work is over.
#include "pairwise.h"
#include "programwindow.h"
#include "queuedinput.h"

#include "datapoints/spinedit.h"
#include "mainwindow/globals.h"
#include "pages/actuator/actrinout.h"
#include "pages/actuator/formactrinout.h"
#include "pages/controller/formcontrollerinout.h"
#include "pages/pageframe.h"
#include "pages/pagewindow.h"
#include "platform/operationgate.h"
#include "platform/seams.h"
#include "testsupport.h"
#include "texts/textservice.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using programwindow::ProgramWindowTest;

namespace {

const QString kBlindInOut = QStringLiteral("BCoInOut00000");
const QString kActuatorInOut = QStringLiteral("BAcInOut00000");
// The second blind controller's page: its ▲ lies where the first one's does.
const QString kSecondBlindInOut = QStringLiteral("BCoInOut01000");
// The command inputs of the four blind controllers (their manual switches)
// and of the four blind actuators.
constexpr int kManualSwitches[] = {44, 47, 50, 53};
constexpr int kActuatorCommands[] = {16, 17, 18, 19};
const QString kIdle = QStringLiteral("00000000");
const QString kSetUp = QStringLiteral("03FF7FFF");
const QString kSetDown = QStringLiteral("02FF7FFF");
const QString kSetStop = QStringLiteral("04FF7FFF");
const QString kSetOff = QStringLiteral("00FF7FFF");

enum class DrivePage { Controller, Actuator };
enum class When { FirstEvents, BetweenLocks, UnderTheLock, LastEvents };
// ▲ clicked quickly (press and release together), or held and let go at
// the moment the user clicks ■.
enum class ClickWay { Quick, Held };

const char *const kWhenNames[] = {"AtFirstEvents", "BetweenLocks", "UnderTheLock", "AtLastEvents"};

struct DriveRow
{
    DrivePage page;
    When when;
    bool polling;
    int ticked;
    bool setOff;
    int language;
    ClickWay way;
};

std::string nameOf(const DriveRow &row)
{
    return std::string(row.page == DrivePage::Controller ? "Controller" : "Actuator") + "_" + kWhenNames[int(row.when)]
           + (row.polling ? "_Polling" : "_NoPolling") + "_" + std::to_string(row.ticked) + "Ticked"
           + (row.setOff ? "_SetOff" : "_NoSetOff") + (row.language == 0 ? "_English" : "_German")
           + (row.way == ClickWay::Quick ? "_Quick" : "_Held");
}

void PrintTo(const DriveRow &row, std::ostream *os)
{
    *os << nameOf(row);
}

// Every page with every moment, polling, count of ticked objects, SET_OFF,
// language and way of clicking, pairwise. A command takes one busy lock,
// to one object or to all four; only a quick click with SET_OFF ticked
// sends twice while it is handled, its command and its release's SET_OFF,
// and has a moment between two locks.
std::vector<DriveRow> driveRows()
{
    const std::vector<int> sizes = {2, 4, 2, 2, 2, 2, 2};
    const auto allowed = [](const testsupport::Choices &c) {
        return c[1] != int(When::BetweenLocks) || (c[4] == 1 && c[6] == int(ClickWay::Quick));
    };
    std::vector<DriveRow> table;
    for (const testsupport::Choices &c : testsupport::allPairs(sizes, allowed))
        table.push_back({DrivePage(c[0]), When(c[1]), c[2] == 1, c[3] == 0 ? 1 : 4, c[4] == 1, c[5], ClickWay(c[6])});
    return table;
}

// The program's event pump for a test: each time the program lets events
// run it notes whether the busy lock holds (the menu bar's entries are
// off), runs the test's step at the chosen run, and delivers what the
// program posted to itself, queued input included.
class DrivePump final : public platform::EventPump
{
public:
    void DoEvents() override
    {
        runs.push_back(locked && locked());
        if (eachRun)
            eachRun();
        if (int(runs.size()) == stepAt && step)
            step();
        QCoreApplication::sendPostedEvents();
    }
    void DoEventsWithoutInput() override
    {
        const testsupport::InputKeptByTheWindowSystem kept;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    std::function<bool()> locked;
    std::function<void()> eachRun;
    std::function<void()> step;
    int stepAt = 0;
    std::vector<bool> runs;
};

// The run of the chosen kind (numbered from 1): the first, the first one
// between two locks, the middle one of the first stretch a lock holds, the
// last; 0 when there is none.
int runOf(When when, const std::vector<bool> &runs)
{
    const int count = int(runs.size());
    int firstLocked = 0;
    int lastLocked = 0;
    for (int run = 1; run <= count; ++run) {
        if (runs[run - 1]) {
            lastLocked = run;
            firstLocked = firstLocked == 0 ? run : firstLocked;
        }
    }
    switch (when) {
    case When::FirstEvents: return count > 0 ? 1 : 0;
    case When::LastEvents: return count;
    case When::BetweenLocks:
        for (int run = firstLocked + 1; run < lastLocked; ++run) {
            if (!runs[run - 1])
                return run;
        }
        return 0;
    case When::UnderTheLock: {
        if (firstLocked == 0)
            return 0;
        int end = firstLocked;
        while (end < count && runs[end])
            ++end;
        return (firstLocked + end) / 2;
    }
    }
    return 0;
}

class DriveWindow : public ProgramWindowTest
{
protected:
    void TearDown() override
    {
        platform::installEventPump(&pump);
        ProgramWindowTest::TearDown();
    }

    QPushButton *upButton(DrivePage page) const { return drive(page, 0); }
    QPushButton *stopButton(DrivePage page) const { return drive(page, 1); }
    QPushButton *downButton(DrivePage page) const { return drive(page, 2); }
    QPushButton *drive(DrivePage page, int which) const
    {
        if (page == DrivePage::Controller) {
            auto *b = dynamic_cast<mrv::formControllerInOut *>(visiblePage());
            return !b ? nullptr : which == 0 ? b->cmdUp() : which == 1 ? b->cmdStop() : b->cmdDown();
        }
        auto *a = dynamic_cast<mrv::formActrInOut *>(visiblePage());
        return !a ? nullptr : which == 0 ? a->cmdUp() : which == 1 ? a->cmdStop() : a->cmdDown();
    }
    static const int *commandInputs(DrivePage page)
    {
        return page == DrivePage::Controller ? kManualSwitches : kActuatorCommands;
    }
    QStringList commands(DrivePage page) const
    {
        QStringList values;
        for (int object = 0; object < 4; ++object)
            values.append(variableOnDevice(commandInputs(page)[object]));
        return values;
    }
    // The first object's command, each value once, in the order they came.
    void noteFirstCommand(DrivePage page, QStringList &values) const
    {
        const QString value = variableOnDevice(commandInputs(page)[0]);
        if (values.isEmpty() || values.back() != value)
            values.append(value);
    }

    void tickFirstTargets(int count)
    {
        for (int target = 1; target <= targetRows(); ++target)
            tickTarget(target, target <= count);
    }
    void setTicked(QCheckBox *box, bool ticked)
    {
        scrollIntoSight(box);
        if (box->isChecked() != ticked)
            click(box);
    }

    // The page with its ticked objects, SET_OFF and polling as the row has
    // them; every command input idle.
    void prepare(DrivePage page, int language, int ticked, bool setOff, bool polling)
    {
        startProgram(language);
        for (int object = 0; object < 4; ++object)
            device().drive(commandInputs(page)[object], QByteArray::fromHex("00000000"));
        ASSERT_NE(openPage(page == DrivePage::Controller ? kBlindInOut : kActuatorInOut), nullptr);
        tickFirstTargets(ticked);
        if (page == DrivePage::Controller) {
            auto *b = dynamic_cast<mrv::formControllerInOut *>(visiblePage());
            setTicked(b->chkEnableSetOff(), setOff);
            setTicked(b->chkPollState(), polling);
        } else {
            auto *a = dynamic_cast<mrv::formActrInOut *>(visiblePage());
            setTicked(a->chkEnableSetOff(), setOff);
            auto *monitor = visiblePage()->findChild<QCheckBox *>(QStringLiteral("chkAllAutoPoll"));
            ASSERT_NE(monitor, nullptr);
            setTicked(monitor, polling);
        }
        scrollIntoSight(upButton(page));
    }

    // The state request's tick, where the page has one.
    void tickStateTimer() const
    {
        if (auto *b = dynamic_cast<mrv::formControllerInOut *>(visiblePage()))
            testsupport::runOutTimer(b->tmrGetState());
    }

    void installPump(DrivePump &drivePump)
    {
        QAction *entry = window->menuBar()->actions().value(0);
        drivePump.locked = [entry = QPointer<QAction>(entry)] { return entry && !entry->isEnabled(); };
        platform::installEventPump(&drivePump);
    }

    // ▲ as the row clicks it: queued with its release, or pressed at once
    // (its command runs inside the press) and let go by the test's step.
    void clickUp(DrivePage page, ClickWay way)
    {
        QPushButton *up = upButton(page);
        ASSERT_TRUE(reachable(up));
        if (way == ClickWay::Quick) {
            testsupport::queueClick(up);
        } else {
            QWidget *top = up->window();
            QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, up->mapTo(top, up->rect().center()));
        }
        testsupport::deliverQueuedInput();
    }
    void letGoOfUp(DrivePage page)
    {
        QPushButton *up = upButton(page);
        QWidget *top = up->window();
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, up->mapTo(top, up->rect().center()));
    }
};

class DriveTable : public DriveWindow, public testing::WithParamInterface<DriveRow>
{
};

// ▲, then ■ made at one of the event runs of ▲'s command: every ticked
// object ends on ■'s command, followed by its release's SET_OFF where the
// page sends one, and the objects not ticked got nothing.
TEST_P(DriveTable, TheDeviceEndsOnTheLastClick)
{
    const DriveRow row = GetParam();
    // Undisturbed: where ▲'s command lets events run.
    prepare(row.page, row.language, row.ticked, row.setOff, row.polling);
    ASSERT_FALSE(HasFatalFailure());
    DrivePump counting;
    installPump(counting);
    clickUp(row.page, row.way);
    // The held button's command runs while it is held: its runs are the
    // ones counted, not those of its release.
    const std::vector<bool> commandRuns = counting.runs;
    if (row.way == ClickWay::Held)
        letGoOfUp(row.page);
    platform::installEventPump(&pump);
    const int at = runOf(row.when, commandRuns);
    ASSERT_GT(at, 0) << "the drive command has no event run of this kind";

    prepare(row.page, row.language, row.ticked, row.setOff, row.polling);
    ASSERT_FALSE(HasFatalFailure());
    DrivePump drivePump;
    QStringList firstObject;
    int waitedAtTheEnd = -1;
    drivePump.eachRun = [&] { noteFirstCommand(row.page, firstObject); };
    bool clicked = false;
    drivePump.step = [&] {
        clicked = true;
        if (row.way == ClickWay::Held)
            letGoOfUp(row.page);
        testsupport::queueClick(stopButton(row.page));
        if (row.polling)
            tickStateTimer();
    };
    drivePump.stepAt = at;
    installPump(drivePump);
    clickUp(row.page, row.way);
    testsupport::deliverQueuedInput();
    waitedAtTheEnd = testsupport::queuedInput();
    platform::installEventPump(&pump);
    noteFirstCommand(row.page, firstObject);
    ASSERT_TRUE(clicked) << "the drive command let events run fewer times than undisturbed";

    EXPECT_EQ(waitedAtTheEnd, 0);
    const bool releaseSends = row.page == DrivePage::Controller && row.setOff;
    const QString last = releaseSends ? kSetOff : kSetStop;
    const QStringList now = commands(row.page);
    for (int object = 0; object < 4; ++object)
        EXPECT_EQ(now[object], object < row.ticked ? last : kIdle) << "object " << object;
    ASSERT_GE(firstObject.size(), 2);
    EXPECT_EQ(firstObject[1], kSetUp) << firstObject.join(QLatin1Char(' ')).toStdString();
    const QStringList ending = releaseSends ? QStringList{kSetStop, kSetOff} : QStringList{kSetStop};
    EXPECT_EQ(firstObject.mid(firstObject.size() - ending.size()), ending)
        << "the commands the first object got: " << firstObject.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, DriveTable, testing::ValuesIn(driveRows()),
                         [](const testing::TestParamInfo<DriveRow> &info) { return nameOf(info.param); });

// Eight clicks made during one drive command, alternating, the last on ■:
// with or without the state request's tick at the first click, the device
// gets the first click's command and the last one's, nothing between.
class DriveBurst : public DriveWindow, public testing::WithParamInterface<bool>
{
};

TEST_P(DriveBurst, OnlyTheFirstAndTheLastClickGoOut)
{
    const bool stateTick = GetParam();
    prepare(DrivePage::Controller, 0, 1, false, true);
    ASSERT_FALSE(HasFatalFailure());
    DrivePump drivePump;
    QStringList firstObject;
    bool ticked = false;
    bool burstMade = false;
    drivePump.eachRun = [&] {
        noteFirstCommand(DrivePage::Controller, firstObject);
        if (stateTick && !ticked) {
            ticked = true;
            tickStateTimer();
        } else if (!burstMade && platform::operationRunning() && !platform::timedOperationRunning()
                   && !window->isEnabled()) {
            burstMade = true;
            const DrivePage page = DrivePage::Controller;
            for (QPushButton *button : {downButton(page), upButton(page), downButton(page), upButton(page),
                                        downButton(page), upButton(page), downButton(page), stopButton(page)})
                testsupport::queueClick(button);
        }
    };
    installPump(drivePump);
    clickUp(DrivePage::Controller, ClickWay::Quick);
    platform::installEventPump(&pump);
    noteFirstCommand(DrivePage::Controller, firstObject);
    ASSERT_TRUE(burstMade) << "the drive command took no busy lock";
    EXPECT_EQ(firstObject, QStringList({kIdle, kSetUp, kSetStop}));
}

INSTANTIATE_TEST_SUITE_P(StateTick, DriveBurst, testing::Bool(), [](const testing::TestParamInfo<bool> &info) {
    return std::string(info.param ? "WithAStateTickAtTheFirstClick" : "WithoutAStateTick");
});

// What waits for the state request to end never acts behind the window it
// opens or on another page: a tree click on the second blind controller's
// page and then ▲, both made during the request; the tree click asks about
// the unsent edit (Cancel or No), or, with nothing unsent, opens the other
// page at once, whose ▲ lies where the click was made. ▲ is dropped: no
// controller gets a command, the edit is not sent with it, and the other
// page shows no command of its own.
enum class Afterwards { Cancel, No, NothingAsked };

std::string nameOf(Afterwards afterwards)
{
    switch (afterwards) {
    case Afterwards::Cancel: return "QuestionCancelled";
    case Afterwards::No: return "QuestionAnsweredNo";
    case Afterwards::NothingAsked: break;
    }
    return "PageChanged";
}

void PrintTo(Afterwards afterwards, std::ostream *os)
{
    *os << nameOf(afterwards);
}

class WaitingInputDropped : public DriveWindow, public testing::WithParamInterface<Afterwards>
{
};

TEST_P(WaitingInputDropped, ADriveClickBehindATreeClickActsNowhere)
{
    const Afterwards afterwards = GetParam();
    prepare(DrivePage::Controller, 0, 1, false, true);
    ASSERT_FALSE(HasFatalFailure());
    auto *b = dynamic_cast<mrv::formControllerInOut *>(visiblePage());
    if (afterwards != Afterwards::NothingAsked) {
        QLineEdit *setting = b->spinEdit(mrv::OperationControl::Setting)->textBox();
        scrollIntoSight(setting);
        typeInto(setting, QStringLiteral("30"));
        answer({afterwards == Afterwards::Cancel ? platform::MsgResult::Cancel : platform::MsgResult::No});
        scrollIntoSight(b->cmdUp());
    }
    QTreeWidget *view = tree->trvObjects();
    QTreeWidgetItem *otherRow = treeRow(kSecondBlindInOut);
    ASSERT_NE(otherRow, nullptr);
    for (QTreeWidgetItem *parent = otherRow->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    view->scrollToItem(otherRow);
    const QPoint onOtherRow = view->viewport()->mapTo(window, view->visualItemRect(otherRow).center());
    const QPoint onUp = b->cmdUp()->mapTo(window, b->cmdUp()->rect().center());
    const QStringList before = commands(DrivePage::Controller);

    DrivePump drivePump;
    drivePump.stepAt = 1;
    drivePump.step = [&] {
        testsupport::queueClick(window, onOtherRow);
        testsupport::queueClick(window, onUp);
    };
    installPump(drivePump);
    ASSERT_TRUE(testsupport::runOutTimer(b->tmrGetState()));
    testsupport::deliverQueuedInput();
    platform::installEventPump(&pump);

    EXPECT_EQ(commands(DrivePage::Controller), before) << "the drive click acted";
    const bool stays = afterwards == Afterwards::Cancel;
    EXPECT_EQ(mrv::globals().gCurrentNode.value_or(QString()), stays ? kBlindInOut : kSecondBlindInOut);
    EXPECT_EQ(boxTexts().size(), afterwards == Afterwards::NothingAsked ? 0 : 1)
        << boxTexts().join(QLatin1Char('|')).toStdString();
    auto *shown = dynamic_cast<mrv::formControllerInOut *>(visiblePage());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(window->childAt(onUp), shown->cmdUp()) << "the page shows no ▲ where the click was made";
    EXPECT_FALSE(shown->cmdUp()->isDown());
    EXPECT_EQ(shown->spinEdit(mrv::OperationControl::Function)->GetTextValue(), QStringLiteral("SET_OFF"))
        << "the drive click acted on the page";
}

INSTANTIATE_TEST_SUITE_P(Answers, WaitingInputDropped,
                         testing::Values(Afterwards::Cancel, Afterwards::No, Afterwards::NothingAsked),
                         [](const testing::TestParamInfo<Afterwards> &info) { return nameOf(info.param); });

// ▲ to two controllers, the send to the second failing: the notice that
// tells it drops the ■ made during ▲'s command; the user sees the notice
// and clicks again.
TEST_F(DriveWindow, TheNoticeOfAFailedCommandDropsTheWaitingClick)
{
    prepare(DrivePage::Controller, 0, 2, false, false);
    ASSERT_FALSE(HasFatalFailure());
    DrivePump drivePump;
    bool clicked = false;
    drivePump.eachRun = [&] {
        if (!clicked && platform::operationRunning() && !window->isEnabled()) {
            clicked = true;
            device().failNext(lns::DeviceOperation::NvWrite, 1);
            testsupport::queueClick(stopButton(DrivePage::Controller));
        }
    };
    installPump(drivePump);
    clickUp(DrivePage::Controller, ClickWay::Quick);
    platform::installEventPump(&pump);
    ASSERT_TRUE(clicked);
    EXPECT_EQ(commFailureNotices(), 1);
    const QStringList now = commands(DrivePage::Controller);
    EXPECT_FALSE(now.contains(kSetStop)) << "the waiting click acted behind the notice";
}

// A close request made while the state request runs is not lost: the
// window closes once the request is over.
TEST_F(DriveWindow, ACloseRequestDuringTheStateRequestClosesAfterIt)
{
    prepare(DrivePage::Controller, 0, 1, false, true);
    ASSERT_FALSE(HasFatalFailure());
    auto *b = dynamic_cast<mrv::formControllerInOut *>(visiblePage());
    const QPointer<mrv::fMain> main = window;
    bool closedDuring = false;
    DrivePump drivePump;
    drivePump.stepAt = 1;
    drivePump.step = [&] { testsupport::queueCloseRequest(window); };
    drivePump.eachRun = [&] { closedDuring = closedDuring || !main || !main->isVisible(); };
    installPump(drivePump);
    ASSERT_TRUE(testsupport::runOutTimer(b->tmrGetState()));
    testsupport::deliverQueuedInput();
    platform::installEventPump(&pump);
    EXPECT_FALSE(closedDuring) << "the window closed while the request ran";
    EXPECT_TRUE(!main || !main->isVisible()) << "the close request was lost";
    if (!main)
        window = nullptr;
}

// A drive button acts on every click: a double click is two clicks, each a
// press that sends the button's command and a release that sends what the
// button's release sends (SET_OFF where ticked, but after the blind
// actuator's ■). While an operation runs, the double click's last click
// waits for its end like any drive click; its first is replaced by it.
enum class DriveKey { Up, Down, Stop, MaxAngle, MinAngle };
enum class DoubleClickWhen {
    // Idle: the second click after the first one's command, or with the
    // first (the second comes while the first's command runs).
    IdleApart,
    IdleTogether,
    // During the command of a click on the same button, on another one, or
    // during the blind controller's timed state request.
    DuringItsOwnCommand,
    DuringAnotherCommand,
    DuringAStateRequest,
};

const char *const kDriveKeyNames[] = {"Up", "Down", "Stop", "MaxAngle", "MinAngle"};
const char *const kDriveKeyButtons[] = {"cmdUp", "cmdDown", "cmdStop", "btnMaxAngle", "btnMinAngle"};
const char *const kDoubleClickWhenNames[] = {"IdleApart", "IdleTogether", "DuringItsOwnCommand",
                                             "DuringAnotherCommand", "DuringAStateRequest"};

struct DoubleClickRow
{
    DrivePage page;
    DoubleClickWhen when;
    DriveKey key;
    int ticked;
    bool setOff;
};

std::string nameOf(const DoubleClickRow &row)
{
    return std::string(row.page == DrivePage::Controller ? "Controller" : "Actuator") + "_"
           + kDoubleClickWhenNames[int(row.when)] + "_" + kDriveKeyNames[int(row.key)] + "_"
           + std::to_string(row.ticked) + "Ticked" + (row.setOff ? "_SetOff" : "_NoSetOff");
}

void PrintTo(const DoubleClickRow &row, std::ostream *os)
{
    *os << nameOf(row);
}

// Each page's buttons at each moment (the state request is the blind
// controller's), the objects ticked and SET_OFF taking turns so that every
// moment meets each of their four pairs and each button meets SET_OFF
// ticked and unticked.
std::vector<DoubleClickRow> doubleClickRows()
{
    const std::pair<int, bool> ticks[] = {{1, true}, {4, false}, {4, true}, {1, false}};
    std::vector<DoubleClickRow> table;
    for (const DrivePage page : {DrivePage::Controller, DrivePage::Actuator}) {
        const int keys = page == DrivePage::Controller ? 3 : 5;
        for (int when = 0; when < int(std::size(kDoubleClickWhenNames)); ++when) {
            if (page == DrivePage::Actuator && DoubleClickWhen(when) == DoubleClickWhen::DuringAStateRequest)
                continue;
            for (int i = 0; i < std::max(keys, 4); ++i) {
                const auto [ticked, setOff] = ticks[(i + when) % 4];
                table.push_back({page, DoubleClickWhen(when), DriveKey(i % keys), ticked, setOff});
            }
        }
    }
    return table;
}

class DriveCommands : public DriveWindow
{
protected:
    void TearDown() override
    {
        seams.sleeper.afterPause = nullptr;
        DriveWindow::TearDown();
    }

    QPushButton *button(DriveKey key) const
    {
        return visiblePage()->findChild<QPushButton *>(QLatin1String(kDriveKeyButtons[int(key)]));
    }
    // The command the button's press sends; the angle buttons turn to the
    // actuator's slat angle limits, as the page read them.
    QString commandOf(DriveKey key) const
    {
        switch (key) {
        case DriveKey::Up: return kSetUp;
        case DriveKey::Down: return kSetDown;
        case DriveKey::Stop: return kSetStop;
        case DriveKey::MaxAngle:
        case DriveKey::MinAngle: break;
        }
        const mrv::DriveAngleLimits angles = dynamic_cast<mrv::formActrInOut *>(visiblePage())->page().slatAngles();
        const int degrees = key == DriveKey::MaxAngle ? angles.maximum : angles.minimum;
        return mrv::SettingCommandHex(5, mrv::kSettingInvalid, degrees * 50);
    }
    // What one click on the button sends: its command, then SET_OFF where
    // its release sends one.
    static QStringList clickOf(DrivePage page, DriveKey key, const QString &command, bool setOff)
    {
        const bool releaseSends = setOff && !(page == DrivePage::Actuator && key == DriveKey::Stop);
        return releaseSends ? QStringList{command, kSetOff} : QStringList{command};
    }

    // Notes every command each ticked object takes, at the pause after its
    // write: the page writes to the ticked objects in their order. The
    // state request's own write is none of them.
    void recordCommands(DrivePage page, int ticked)
    {
        taken.assign(std::size_t(ticked), {});
        seams.sleeper.afterPause = [this, page, ticked, writes = 0]() mutable {
            if (platform::timedOperationRunning())
                return;
            const int object = writes++ % ticked;
            taken[std::size_t(object)].append(variableOnDevice(commandInputs(page)[object]));
        };
    }
    // Every ticked object took the commands, and the others nothing.
    void expectTaken(DrivePage page, const QStringList &commands)
    {
        for (std::size_t object = 0; object < taken.size(); ++object)
            EXPECT_EQ(taken[object], commands) << "object " << object;
        for (int object = int(taken.size()); object < 4; ++object)
            EXPECT_EQ(variableOnDevice(commandInputs(page)[object]), kIdle) << "object " << object;
    }

    std::vector<QStringList> taken;
};

class DoubleClicks : public DriveCommands, public testing::WithParamInterface<DoubleClickRow>
{
};

TEST_P(DoubleClicks, ActAsTwoClicks)
{
    const DoubleClickRow row = GetParam();
    prepare(row.page, 0, row.ticked, row.setOff, row.when == DoubleClickWhen::DuringAStateRequest);
    ASSERT_FALSE(HasFatalFailure());
    QPushButton *clicked = button(row.key);
    ASSERT_TRUE(reachable(clicked));
    const QString command = commandOf(row.key);
    const QStringList once = clickOf(row.page, row.key, command, row.setOff);
    recordCommands(row.page, row.ticked);

    DrivePump drivePump;
    bool made = false;
    QStringList expected;
    switch (row.when) {
    case DoubleClickWhen::IdleApart:
        testsupport::queueClick(clicked, clicked->rect().center(), testsupport::NextPress::WithinDoubleClickTime);
        testsupport::deliverQueuedInput();
        testsupport::queueClick(clicked);
        testsupport::deliverQueuedInput();
        made = true;
        expected = once + once;
        break;
    case DoubleClickWhen::IdleTogether:
        testsupport::queueDoubleClick(clicked);
        testsupport::deliverQueuedInput();
        made = true;
        expected = once + once;
        break;
    case DoubleClickWhen::DuringItsOwnCommand:
    case DoubleClickWhen::DuringAnotherCommand: {
        const DriveKey first = row.when == DoubleClickWhen::DuringItsOwnCommand ? row.key
                               : row.key == DriveKey::Up                       ? DriveKey::Down
                                                                               : DriveKey::Up;
        expected = clickOf(row.page, first, commandOf(first), row.setOff) + once;
        drivePump.eachRun = [&] {
            if (!made && platform::operationRunning() && !platform::timedOperationRunning() && !window->isEnabled()) {
                made = true;
                testsupport::queueDoubleClick(clicked);
            }
        };
        installPump(drivePump);
        testsupport::queueClick(button(first));
        testsupport::deliverQueuedInput();
        break;
    }
    case DoubleClickWhen::DuringAStateRequest: {
        expected = once;
        drivePump.eachRun = [&] {
            if (!made && platform::timedOperationRunning()) {
                made = true;
                testsupport::queueDoubleClick(clicked);
            }
        };
        installPump(drivePump);
        auto *b = dynamic_cast<mrv::formControllerInOut *>(visiblePage());
        ASSERT_TRUE(testsupport::runOutTimer(b->tmrGetState()));
        testsupport::deliverQueuedInput();
        break;
    }
    }
    platform::installEventPump(&pump);
    ASSERT_TRUE(made) << "the program did not let events run at that moment";

    EXPECT_EQ(testsupport::queuedInput(), 0);
    expectTaken(row.page, expected);
    EXPECT_FALSE(clicked->isDown()) << "the button's release went nowhere";
}

INSTANTIATE_TEST_SUITE_P(Table, DoubleClicks, testing::ValuesIn(doubleClickRows()),
                         [](const testing::TestParamInfo<DoubleClickRow> &info) { return nameOf(info.param); });

// A drive button's release acts after its own release, however the mouse's
// other buttons stand: ▼ clicked, its release and a press on an empty part
// of the page made while the busy lock of ▼'s command holds, the press held
// until after the command (with the left or the right button); or ▲
// clicked, its release and a press on ■ made under ▲'s lock, ■ held.
// SET_OFF ticked: every click whose release sends one sends it, ▲'s and
// ▼'s at once after their command, ■'s on its own release (the blind
// actuator's ■ sends none).
enum class HeldElsewhere { LeftOnTheEmptyPage, RightOnTheEmptyPage, StopAfterUp };

const char *const kHeldElsewhereNames[] = {"DownThenLeftHeldOnTheEmptyPage", "DownThenRightHeldOnTheEmptyPage",
                                           "UpThenStopHeld"};

struct HeldElsewhereRow
{
    DrivePage page;
    HeldElsewhere held;
    int ticked;
};

std::string nameOf(const HeldElsewhereRow &row)
{
    return std::string(row.page == DrivePage::Controller ? "Controller" : "Actuator") + "_"
           + kHeldElsewhereNames[int(row.held)] + "_" + std::to_string(row.ticked) + "Ticked";
}

void PrintTo(const HeldElsewhereRow &row, std::ostream *os)
{
    *os << nameOf(row);
}

std::vector<HeldElsewhereRow> heldElsewhereRows()
{
    std::vector<HeldElsewhereRow> table;
    for (const DrivePage page : {DrivePage::Controller, DrivePage::Actuator}) {
        for (const HeldElsewhere held :
             {HeldElsewhere::LeftOnTheEmptyPage, HeldElsewhere::RightOnTheEmptyPage, HeldElsewhere::StopAfterUp}) {
            for (const int ticked : {1, 4})
                table.push_back({page, held, ticked});
        }
    }
    return table;
}

// A point of the page where a press reaches no control: the page itself, a
// label or a bare container; none when there is no such point.
std::optional<QPoint> emptyPartOf(QWidget *page)
{
    QWidget *top = page->window();
    for (int y = 2; y < page->height(); y += 6) {
        for (int x = 2; x < page->width(); x += 6) {
            QWidget *hit = top->childAt(page->mapTo(top, QPoint(x, y)));
            const bool inert = hit && hit->focusPolicy() == Qt::NoFocus
                               && (qobject_cast<QLabel *>(hit) || hit->metaObject() == &QWidget::staticMetaObject);
            if (inert && (hit == page || page->isAncestorOf(hit)))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

class ReleaseHeldElsewhere : public DriveCommands, public testing::WithParamInterface<HeldElsewhereRow>
{
};

TEST_P(ReleaseHeldElsewhere, TakesNoSetOffAway)
{
    const HeldElsewhereRow row = GetParam();
    prepare(row.page, 0, row.ticked, true, false);
    ASSERT_FALSE(HasFatalFailure());
    const bool stopHeld = row.held == HeldElsewhere::StopAfterUp;
    const DriveKey first = stopHeld ? DriveKey::Up : DriveKey::Down;
    QWidget *page = visiblePage();
    QWidget *heldOn = stopHeld ? static_cast<QWidget *>(button(DriveKey::Stop)) : page;
    std::optional<QPoint> heldAt = stopHeld ? heldOn->rect().center() : emptyPartOf(page);
    ASSERT_TRUE(heldAt) << "the page has no empty part in sight";
    const Qt::MouseButton mouseButton = row.held == HeldElsewhere::RightOnTheEmptyPage ? Qt::RightButton
                                                                                        : Qt::LeftButton;
    recordCommands(row.page, row.ticked);

    QPushButton *clicked = button(first);
    ASSERT_TRUE(reachable(clicked));
    DrivePump drivePump;
    bool pressed = false;
    drivePump.eachRun = [&] {
        if (!pressed && platform::operationRunning() && !window->isEnabled()) {
            pressed = true;
            testsupport::queueRelease(clicked, clicked->rect().center());
            testsupport::queuePress(heldOn, *heldAt, mouseButton);
        }
    };
    installPump(drivePump);
    testsupport::queuePress(clicked, clicked->rect().center());
    testsupport::deliverQueuedInput();
    platform::installEventPump(&pump);
    ASSERT_TRUE(pressed) << "the drive command took no busy lock";

    QStringList whileHeld = clickOf(row.page, first, commandOf(first), true);
    if (stopHeld)
        whileHeld.append(kSetStop);
    expectTaken(row.page, whileHeld);
    testsupport::queueRelease(heldOn, *heldAt, mouseButton);
    testsupport::deliverQueuedInput();
    const QStringList afterwards =
        stopHeld ? whileHeld + clickOf(row.page, DriveKey::Stop, kSetStop, true).mid(1) : whileHeld;
    expectTaken(row.page, afterwards);
}

INSTANTIATE_TEST_SUITE_P(Table, ReleaseHeldElsewhere, testing::ValuesIn(heldElsewhereRows()),
                         [](const testing::TestParamInfo<HeldElsewhereRow> &info) { return nameOf(info.param); });

std::string nameOf(DrivePage page)
{
    return page == DrivePage::Controller ? "Controller" : "Actuator";
}

void PrintTo(DrivePage page, std::ostream *os)
{
    *os << nameOf(page);
}

// ▼'s release made while a modal window its command opened is up (a
// notice): the page never sees it, but no mouse button is down once the
// command is over, and ▼'s SET_OFF goes out then.
class UnseenRelease : public DriveCommands, public testing::WithParamInterface<DrivePage>
{
};

TEST_P(UnseenRelease, SendsTheSetOffOnceNoButtonIsDown)
{
    const DrivePage page = GetParam();
    prepare(page, 0, 1, true, false);
    ASSERT_FALSE(HasFatalFailure());
    QPushButton *down = button(DriveKey::Down);
    ASSERT_TRUE(reachable(down));
    recordCommands(page, 1);
    QWidget notice;
    notice.setWindowModality(Qt::ApplicationModal);
    notice.resize(200, 100);
    DrivePump drivePump;
    bool released = false;
    drivePump.eachRun = [&] {
        if (!released && platform::operationRunning() && !window->isEnabled()) {
            released = true;
            notice.show();
            testsupport::queueRelease(down, down->rect().center());
            testsupport::queueCall([&notice] { notice.hide(); });
        }
    };
    installPump(drivePump);
    testsupport::queuePress(down, down->rect().center());
    testsupport::deliverQueuedInput();
    platform::installEventPump(&pump);
    ASSERT_TRUE(released) << "the drive command took no busy lock";
    expectTaken(page, {kSetDown, kSetOff});
}

INSTANTIATE_TEST_SUITE_P(Pages, UnseenRelease, testing::Values(DrivePage::Controller, DrivePage::Actuator),
                         [](const testing::TestParamInfo<DrivePage> &info) { return nameOf(info.param); });

// A box of the page emptied or mistyped, then ▲, ▼ or ■: the command goes
// out all the same, with its release's SET_OFF. On the blind controller's
// page the refused box keeps the user's text, still refused; it and the
// other unsent edit wait for the user's Write, and the status bar says so.
// A box of the command itself (the controller's setting, the actuator's
// three fields) takes the command as it always did.
enum class SpoiledBox { WindSpeed, Brightness, FeedbackSetting, Scene, DriveSetting, Function, Setting, Rotation };

const char *const kSpoiledBoxNames[] = {"WindSpeed",   "Brightness", "FeedbackSetting", "Scene",
                                        "DriveSetting", "Function",   "Setting",         "Rotation"};
// The wind speed of the second input: the unsent edit beside the refused
// one, and its value once sent.
constexpr int kWindSpeed0 = 34;
constexpr int kWindSpeed1 = 35;
const QString kWindSpeed1Sent = QStringLiteral("0046");

struct RefusedBoxRow
{
    DrivePage page;
    SpoiledBox box;
    DriveKey key;
    bool emptied; // else mistyped
};

std::string nameOf(const RefusedBoxRow &row)
{
    return nameOf(row.page) + "_" + kSpoiledBoxNames[int(row.box)] + (row.emptied ? "Emptied_" : "Mistyped_")
           + kDriveKeyNames[int(row.key)];
}

void PrintTo(const RefusedBoxRow &row, std::ostream *os)
{
    *os << nameOf(row);
}

// Each box with each button. A numeric box brings its last text back when
// it is left empty, so only the scene box is also emptied.
std::vector<RefusedBoxRow> refusedBoxRows()
{
    std::vector<RefusedBoxRow> table;
    for (const SpoiledBox box : {SpoiledBox::WindSpeed, SpoiledBox::Brightness, SpoiledBox::FeedbackSetting,
                                 SpoiledBox::Scene, SpoiledBox::DriveSetting, SpoiledBox::Function,
                                 SpoiledBox::Setting, SpoiledBox::Rotation}) {
        const DrivePage page = box >= SpoiledBox::Function ? DrivePage::Actuator : DrivePage::Controller;
        for (const DriveKey key : {DriveKey::Up, DriveKey::Down, DriveKey::Stop})
            table.push_back({page, box, key, box == SpoiledBox::Scene && key != DriveKey::Down});
    }
    return table;
}

// The page's boxes, and typing into them.
class DriveBoxes : public DriveCommands
{
protected:
    QLineEdit *boxOf(SpoiledBox box) const
    {
        using C = mrv::OperationControl;
        if (auto *b = dynamic_cast<mrv::formControllerInOut *>(visiblePage())) {
            switch (box) {
            case SpoiledBox::WindSpeed: return b->spinEdit(C::Wind0)->textBox();
            case SpoiledBox::Brightness: return b->spinEdit(C::Lux0)->textBox();
            case SpoiledBox::FeedbackSetting: return b->spinEdit(C::SettingFB)->textBox();
            case SpoiledBox::Scene: return b->txtScene(0);
            case SpoiledBox::DriveSetting: return b->spinEdit(C::Setting)->textBox();
            default: return nullptr;
            }
        }
        auto *a = dynamic_cast<mrv::formActrInOut *>(visiblePage());
        switch (box) {
        case SpoiledBox::Function: return a->SpinEditFunction()->textBox();
        case SpoiledBox::Setting: return a->SpinEditSetting()->textBox();
        case SpoiledBox::Rotation: return a->SpinEditRotation()->textBox();
        default: return nullptr;
        }
    }
    // The page refuses the box's entry as Write would.
    bool refuses(QLineEdit *box) const
    {
        if (auto *spin = qobject_cast<mrv::SpinEdit *>(box->parentWidget()))
            return spin->holdsRefusedEntry();
        return dynamic_cast<mrv::PageWindow *>(visiblePage())->frame().hasRefusedEntry();
    }
    void typeIntoBox(QLineEdit *box, const QString &text)
    {
        scrollIntoSight(box);
        typeInto(box, text);
    }
    // The object's command input at each pause after a write, each value
    // once: a Write that sends another edit too pauses after it as well.
    QStringList takenOnce() const
    {
        QStringList commands;
        for (const QString &command : taken.front()) {
            if (commands.isEmpty() || commands.back() != command)
                commands.append(command);
        }
        return commands;
    }
};

class RefusedBoxes : public DriveBoxes, public testing::WithParamInterface<RefusedBoxRow>
{
};

TEST_P(RefusedBoxes, HoldNoDriveCommandBack)
{
    const RefusedBoxRow row = GetParam();
    prepare(row.page, 0, 1, true, false);
    ASSERT_FALSE(HasFatalFailure());
    const bool commandsBox = row.page == DrivePage::Actuator || row.box == SpoiledBox::DriveSetting;
    QLineEdit *wind1 = nullptr;
    if (row.page == DrivePage::Controller) {
        wind1 = dynamic_cast<mrv::formControllerInOut *>(visiblePage())->spinEdit(mrv::OperationControl::Wind1)->textBox();
        typeIntoBox(wind1, QStringLiteral("7"));
    }
    const QString windBefore = variableOnDevice(kWindSpeed1);
    QLineEdit *box = boxOf(row.box);
    ASSERT_NE(box, nullptr);
    const QString entry = row.emptied ? QString() : QStringLiteral("9x");
    typeIntoBox(box, entry);
    QPushButton *clicked = button(row.key);
    scrollIntoSight(clicked);
    recordCommands(row.page, 1);

    testsupport::queueClick(clicked);
    testsupport::deliverQueuedInput();

    EXPECT_EQ(takenOnce(), clickOf(row.page, row.key, commandOf(row.key), true));
    if (commandsBox) {
        // The command's own field shows the command, and the press writes
        // as it always did, the other edit with it.
        EXPECT_NE(box->text(), entry);
        EXPECT_FALSE(refuses(box));
        if (wind1) {
            EXPECT_EQ(variableOnDevice(kWindSpeed1), kWindSpeed1Sent);
        }
        return;
    }
    EXPECT_EQ(box->text(), entry) << "the refused entry stays as typed";
    EXPECT_TRUE(refuses(box));
    EXPECT_EQ(variableOnDevice(kWindSpeed1), windBefore) << "the other edit waits for Write";
    EXPECT_EQ(wind1->text(), QStringLiteral("7"));
    auto *page = dynamic_cast<mrv::PageWindow *>(visiblePage());
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    const QString reason = mrv::GetText(1393).section(QStringLiteral("%1"), 1).trimmed();
    EXPECT_TRUE(statusText().contains(reason)) << statusText().toStdString();

    // The user mends the entry and writes what waited; the drive command is
    // not sent again.
    seams.sleeper.afterPause = nullptr;
    typeIntoBox(box, row.box == SpoiledBox::Scene ? QStringLiteral("SC_NUL 0") : QStringLiteral("5"));
    clickWrite();
    EXPECT_EQ(variableOnDevice(kWindSpeed1), kWindSpeed1Sent);
    EXPECT_EQ(variableOnDevice(commandInputs(row.page)[0]), kSetOff);
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedBoxes, testing::ValuesIn(refusedBoxRows()),
                         [](const testing::TestParamInfo<RefusedBoxRow> &info) { return nameOf(info.param); });

// ■ after the wind speed was emptied and left, or mistyped, with or without
// another edit beside it. A box left empty has its last text back and holds
// nothing of the user's: the press writes as it does with no box refused,
// and the status bar names no box. A mistyped entry stays, and the status
// bar speaks of changes waiting for Write only when some do.
struct NothingWaitingRow
{
    bool emptied; // else mistyped
    bool otherEdit;
    int language;
};

std::string nameOf(const NothingWaitingRow &row)
{
    return std::string(row.emptied ? "EmptiedAndLeft" : "Mistyped") + (row.otherEdit ? "_OtherEdit" : "_NoOtherEdit")
           + (row.language == 0 ? "_English" : "_German");
}

void PrintTo(const NothingWaitingRow &row, std::ostream *os)
{
    *os << nameOf(row);
}

class StopBesideASpoiledBox : public DriveBoxes, public testing::WithParamInterface<NothingWaitingRow>
{
};

TEST_P(StopBesideASpoiledBox, TellsOnlyWhatWaits)
{
    const NothingWaitingRow row = GetParam();
    prepare(DrivePage::Controller, row.language, 1, true, false);
    ASSERT_FALSE(HasFatalFailure());
    auto *page = dynamic_cast<mrv::formControllerInOut *>(visiblePage());
    device().drive(kWindSpeed0, QByteArray::fromHex("0122"));
    clickRead();
    QLineEdit *wind1 = page->spinEdit(mrv::OperationControl::Wind1)->textBox();
    if (row.otherEdit)
        typeIntoBox(wind1, QStringLiteral("7"));
    const QString windBefore = variableOnDevice(kWindSpeed1);
    mrv::SpinEdit *spin = page->spinEdit(mrv::OperationControl::Wind0);
    QLineEdit *box = spin->textBox();
    const QString shown = box->text();
    ASSERT_EQ(shown, QStringLiteral("29"));
    scrollIntoSight(box);
    click(box);
    key(box, Qt::Key_A, Qt::ControlModifier);
    // Only what the box refuses: no keystroke moves its value.
    if (row.emptied)
        testsupport::pressKey(QStringLiteral("Backspace"));
    else
        testsupport::typeKeys(QStringLiteral("x9"));
    // The name the status bar knows the box by while it refuses.
    const QString name = spin->accessibleName().isEmpty() ? mrv::boxCaption(spin->label()->text()) : spin->accessibleName();
    ASSERT_FALSE(name.isEmpty());
    QPushButton *stop = button(DriveKey::Stop);
    scrollIntoSight(stop);
    recordCommands(DrivePage::Controller, 1);

    testsupport::queueClick(stop);
    testsupport::deliverQueuedInput();

    EXPECT_EQ(takenOnce(), clickOf(DrivePage::Controller, DriveKey::Stop, kSetStop, true));
    if (row.emptied) {
        EXPECT_EQ(box->text(), shown);
        EXPECT_FALSE(spin->holdsRefusedEntry());
        EXPECT_EQ(variableOnDevice(kWindSpeed1), row.otherEdit ? kWindSpeed1Sent : windBefore)
            << "the other edit goes with the press";
        EXPECT_FALSE(page->btnWrite()->isEnabled()) << "nothing waits";
        EXPECT_FALSE(statusText().contains(name)) << statusText().toStdString();
        return;
    }
    EXPECT_TRUE(spin->holdsRefusedEntry());
    EXPECT_EQ(variableOnDevice(kWindSpeed1), windBefore);
    EXPECT_EQ(page->btnWrite()->isEnabled(), row.otherEdit);
    EXPECT_EQ(statusText(), mrv::GetText(row.otherEdit ? 1393 : 1395, {QStringLiteral("%1"), name}));
    // The status bar shows which box is meant: its name stays whole.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(window->shownStatusText().startsWith(name + QLatin1Char(':')))
        << window->shownStatusText().toStdString();
    if (qEnvironmentVariableIsSet("MRV_RENDER_DIR")) {
        const QString folder = qEnvironmentVariable("MRV_RENDER_DIR");
        QDir().mkpath(folder);
        EXPECT_TRUE(programwindow::saveWindowPicture(
            window, folder + QStringLiteral("/stop-beside-a-refused-box-%1.png").arg(QString::fromStdString(nameOf(row)))));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StopBesideASpoiledBox,
                         testing::Values(NothingWaitingRow{true, false, 0}, NothingWaitingRow{true, false, 1},
                                         NothingWaitingRow{true, true, 0}, NothingWaitingRow{false, false, 0},
                                         NothingWaitingRow{false, false, 1}, NothingWaitingRow{false, true, 1}),
                         [](const testing::TestParamInfo<NothingWaitingRow> &info) { return nameOf(info.param); });


// A click on a box, keys typed into it and a double click on ▲ or ▼, all
// made before the program has handled the first of them: the keys' handling
// lets events run, and what comes meanwhile waits for it, in its order. No
// operation runs, so no click replaces another: the double click is two
// clicks, each with its release's SET_OFF.
struct TypedBeforeRow
{
    DrivePage page;
    SpoiledBox box;
    const char *typed;
    DriveKey key;
};

std::string nameOf(const TypedBeforeRow &row)
{
    return nameOf(row.page) + "_" + kSpoiledBoxNames[int(row.box)]
           + (QString::fromLatin1(row.typed).toInt() ? "Typed_" : "Mistyped_") + kDriveKeyNames[int(row.key)];
}

void PrintTo(const TypedBeforeRow &row, std::ostream *os)
{
    *os << nameOf(row);
}

class DoubleClickBehindKeys : public DriveBoxes, public testing::WithParamInterface<TypedBeforeRow>
{
};

TEST_P(DoubleClickBehindKeys, IsTwoClicks)
{
    const TypedBeforeRow row = GetParam();
    prepare(row.page, 0, 4, true, false);
    ASSERT_FALSE(HasFatalFailure());
    QLineEdit *box = boxOf(row.box);
    ASSERT_NE(box, nullptr);
    scrollIntoSight(box);
    QPushButton *clicked = button(row.key);
    ASSERT_TRUE(reachable(clicked));
    recordCommands(row.page, 4);

    testsupport::queueClick(box);
    testsupport::queueKey(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    testsupport::queueKeys(QLatin1String(row.typed));
    testsupport::queueDoubleClick(clicked);
    testsupport::deliverQueuedInput();

    const QStringList once = clickOf(row.page, row.key, commandOf(row.key), true);
    EXPECT_EQ(takenOnce(), once + once);
    for (std::size_t object = 1; object < taken.size(); ++object)
        EXPECT_EQ(taken[object], taken.front()) << "object " << object;
    EXPECT_FALSE(clicked->isDown()) << "the button's release went nowhere";
}

INSTANTIATE_TEST_SUITE_P(Table, DoubleClickBehindKeys,
                         testing::Values(TypedBeforeRow{DrivePage::Actuator, SpoiledBox::Rotation, "9x", DriveKey::Up},
                                         TypedBeforeRow{DrivePage::Actuator, SpoiledBox::Setting, "40", DriveKey::Down},
                                         TypedBeforeRow{DrivePage::Controller, SpoiledBox::WindSpeed, "9x", DriveKey::Up},
                                         TypedBeforeRow{DrivePage::Controller, SpoiledBox::WindSpeed, "7", DriveKey::Down}),
                         [](const testing::TestParamInfo<TypedBeforeRow> &info) { return nameOf(info.param); });

} // namespace
