// The user's input while one of the program's operations runs, in the whole
// program's window: a click on a box or a tree row, a key for the tree, an
// access key, a menu opened by Alt, the window's close request or a digit,
// made at the operation's event runs: its first, each between two of its
// busy locks, one under each lock, or its last. The program lives, the page
// stays until the operation ends, every ticked object gets what the
// operation sends, and no input acts while the operation runs. Input made
// during an operation the user started reaches nothing, then or afterwards;
// input made before its first lock, and input made during an operation a
// timer started, is handled once it is over.
//
// Each row runs its operation twice in a fresh program: once undisturbed,
// which notes each time the operation lets events run (whether a lock
// holds, whether the operation has begun) and what the device, the page
// and the status hold afterwards, then with the input queued at each of the
// chosen times; both must end alike.
#include "pairwise.h"
#include "programwindow.h"
#include "queuedinput.h"

#include "datapoints/spinedit.h"
#include "mainwindow/globals.h"
#include "pages/controller/formcontrollerinout.h"
#include "pages/pagewindow.h"
#include "pages/statemachine/fcontrollermatrixview.h"
#include "pages/statemachine/formconfigload.h"
#include "pages/statemachine/formcontrollertransitstate.h"
#include "platform/operationgate.h"
#include "platform/seams.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

using mrv::OperationControl;
using programwindow::ProgramWindowTest;

namespace {

const QString kBlindInOut = QStringLiteral("BCoInOut00000");
const QString kBlindParameters = QStringLiteral("BAcBehangparameter00000");
const QString kFirstBlindController = QStringLiteral("BCo00000");
// The manual switch of the four blind controllers.
constexpr int kManualSwitches[] = {44, 47, 50, 53};
// The variables an operation of the rows may send: the wind speeds, the
// state request, the manual switches, the light controllers' switches.
constexpr int kWatchedVariables[] = {34, 35, 42, 44, 47, 50, 53, 56, 59};
constexpr int kBlindController0 = 19;

enum class Spell {
    WriteByClick,
    WriteTwoItems,
    WriteByAccessKey,
    WriteByReturn,
    Read,
    Reset,
    DriveQuick,
    DriveHeld,
    DescriptionLoad,
    Export,
    Import,
    StateRequest,
    MatrixPoll
};
enum class Input { BoxClick, TreeRowClick, TreeKey, AccessKey, MenuByAlt, CloseRequest, Digit };
enum class When { FirstEvents, BetweenLocks, UnderEachLock, LastEvents };
enum class ClickWay { Quick, Slow };

const char *const kSpellNames[] = {"WriteByClick",    "WriteTwoItems", "WriteByAccessKey", "WriteByReturn", "Read",
                                   "Reset",           "DriveQuick",    "DriveHeld",        "DescriptionLoad",
                                   "Export",          "Import",        "StateRequest",     "MatrixPoll"};
const char *const kInputNames[] = {"BoxClick",  "TreeRowClick", "TreeKey", "AccessKey",
                                   "MenuByAlt", "CloseRequest", "Digit"};
const char *const kWhenNames[] = {"AtFirstEvents", "BetweenLocks", "UnderEachLock", "AtLastEvents"};
constexpr int kTickedCounts[] = {1, 2, 4};

struct Row
{
    Spell spell;
    Input input;
    int ticked;
    When when;
    int language;
    ClickWay way;
    bool setOff;
};

std::string nameOf(const Row &row)
{
    std::string name = std::string(kSpellNames[int(row.spell)]) + "_" + kInputNames[int(row.input)] + "_"
                       + std::to_string(row.ticked) + "Ticked_" + kWhenNames[int(row.when)] + "_"
                       + (row.language == 0 ? "English" : "German");
    if (row.spell == Spell::DriveQuick || row.spell == Spell::DriveHeld)
        name += row.setOff ? "_SetOff" : "_NoSetOff";
    else if (row.spell == Spell::WriteByClick || row.spell == Spell::WriteTwoItems || row.spell == Spell::Read
             || row.spell == Spell::Reset || row.spell == Spell::DescriptionLoad)
        name += row.way == ClickWay::Quick ? "_QuickClick" : "_SlowClick";
    return name;
}

void PrintTo(const Row &row, std::ostream *os)
{
    *os << nameOf(row);
}

bool onControllerPage(Spell spell)
{
    return spell != Spell::DescriptionLoad && spell != Spell::Export && spell != Spell::Import
           && spell != Spell::MatrixPoll;
}

// The operations a timer of the program starts.
bool startedByTimer(Spell spell)
{
    return spell == Spell::StateRequest || spell == Spell::MatrixPoll;
}

// Every spell with every input, at every time, with every count of ticked
// objects, in both languages, pairwise. A key for the tree needs the tree
// to keep the keyboard while the spell begins: Return writes from a box.
std::vector<Row> rows()
{
    const std::vector<int> sizes = {13, 7, 3, 4, 2, 2, 2};
    // A Write of one item and a Reset take a single busy lock: they have no
    // event run between two locks.
    const auto allowed = [](const testsupport::Choices &c) {
        const bool oneLock = c[0] == int(Spell::WriteByClick) || c[0] == int(Spell::WriteByAccessKey)
                             || c[0] == int(Spell::WriteByReturn) || c[0] == int(Spell::Reset);
        return !(c[0] == int(Spell::WriteByReturn) && c[1] == int(Input::TreeKey))
               && !(oneLock && c[3] == int(When::BetweenLocks));
    };
    std::vector<Row> table;
    for (const testsupport::Choices &c : testsupport::allPairs(sizes, allowed)) {
        table.push_back(Row{Spell(c[0]), Input(c[1]), kTickedCounts[c[2]], When(c[3]), c[4], ClickWay(c[5]),
                            c[6] == 1});
    }
    // Ways users met: a tree click at the state request's very first event
    // run (it used to end the program), and one between the two locks of a
    // Write of two edited items to four controllers.
    const Row met[] = {
        {Spell::StateRequest, Input::TreeRowClick, 1, When::FirstEvents, 1, ClickWay::Quick, false},
        {Spell::WriteTwoItems, Input::TreeRowClick, 4, When::BetweenLocks, 0, ClickWay::Quick, false},
    };
    for (const Row &row : met) {
        const bool listed = std::any_of(table.begin(), table.end(), [&row](const Row &r) { return nameOf(r) == nameOf(row); });
        if (!listed)
            table.push_back(row);
    }
    return table;
}

// What the window and the device show once a spell is done.
struct Outcome
{
    QStringList variables;
    QStringList heartbeats;
    QString page;
    QString node;
    QString status;
    bool writeEnabled = false;
    int tickedTargets = 0;
    bool operator==(const Outcome &) const = default;
};

[[maybe_unused]] std::ostream &operator<<(std::ostream &os, const Outcome &o)
{
    return os << "variables " << o.variables.join(QLatin1Char(' ')).toStdString() << ", heartbeats "
              << o.heartbeats.join(QLatin1Char(' ')).toStdString() << ", page " << o.page.toStdString() << " ("
              << o.node.toStdString() << "), status \"" << o.status.toStdString() << "\", Write "
              << (o.writeEnabled ? "enabled" : "disabled") << ", " << o.tickedTargets << " ticked";
}

// One time the program let events run during a spell.
struct EventRun
{
    bool locked = false; // a busy lock held
    bool begun = false; // the operation had begun
};

// The event runs of one kind, found from the spell's own runs (numbered
// from 1): its first, each between two locks, one under each lock (the
// middle one of each stretch a lock holds), its last.
std::set<int> runsOf(When when, const std::vector<EventRun> &runs)
{
    std::set<int> chosen;
    const int count = int(runs.size());
    if (count == 0)
        return chosen;
    int firstLocked = 0;
    int lastLocked = 0;
    for (int run = 1; run <= count; ++run) {
        if (runs[run - 1].locked) {
            lastLocked = run;
            if (firstLocked == 0)
                firstLocked = run;
        }
    }
    switch (when) {
    case When::FirstEvents: chosen.insert(1); break;
    case When::LastEvents: chosen.insert(count); break;
    case When::BetweenLocks:
        for (int run = firstLocked + 1; run < lastLocked; ++run) {
            if (!runs[run - 1].locked)
                chosen.insert(run);
        }
        break;
    case When::UnderEachLock:
        for (int run = 1; run <= count;) {
            if (!runs[run - 1].locked) {
                ++run;
                continue;
            }
            int end = run;
            while (end < count && runs[end].locked)
                ++end;
            chosen.insert((run + end) / 2);
            run = end + 1;
        }
        break;
    }
    return chosen;
}

// The program's event pump for a row: each time the program lets events
// run it notes whether the busy lock holds (the menu bar's entries are off),
// whether the operation has begun, and which page is shown; at the chosen
// times it queues the row's input, which arrives as the program takes its
// pending events.
class SpellPump final : public platform::EventPump
{
public:
    void DoEvents() override
    {
        const EventRun run{locked && locked(), platform::operationRunning()};
        runs.push_back(run);
        if (injectAt.count(int(runs.size())) && inject) {
            ++injected;
            injectedWhileBegun = injectedWhileBegun && run.begun;
            inject();
        }
        if (eachRun)
            eachRun();
        QCoreApplication::sendPostedEvents();
        if (shown)
            pages.push_back(shown());
    }

    std::function<bool()> locked;
    std::function<QString()> shown;
    std::set<int> injectAt;
    std::function<void()> inject;
    std::function<void()> eachRun;
    int injected = 0;
    bool injectedWhileBegun = true;
    std::vector<EventRun> runs;
    QStringList pages;
};

// Notes the user's presses, keys, access keys and close requests that reach
// a widget of the windows open when the input was made, from then on, apart
// for the time an operation runs and afterwards. An input being handled
// then (the Return that writes) goes on to the parents of its widget
// afterwards; that is not new input.
class ReachedWidgets final : public QObject
{
public:
    ReachedWidgets() { qApp->installEventFilter(this); }
    ~ReachedWidgets() override { qApp->removeEventFilter(this); }
    void inputMade()
    {
        m_watching = true;
        for (QWidget *window : QApplication::topLevelWidgets())
            m_windows.append(window);
    }
    QStringList reached; // while an operation ran
    QStringList reachedAfter;
    // Called as the first input reaches a control once the operation is over.
    std::function<void()> firstAfter;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !isUserInput(event))
            return false;
        if (!m_watching) {
            m_handled[event] = widget;
            return false;
        }
        const auto earlier = m_handled.find(event);
        if (earlier != m_handled.end()) {
            if (earlier->second && widget->isAncestorOf(earlier->second)) {
                earlier->second = widget;
                return false;
            }
            m_handled.erase(earlier);
        }
        if (!fromOpenWindow(widget))
            return false;
        if (!platform::operationRunning() && firstAfter)
            firstAfter();
        (platform::operationRunning() ? reached : reachedAfter)
                .append(QStringLiteral("%1 to %2 %3")
                            .arg(int(event->type()))
                            .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName()));
        return false;
    }

private:
    static bool isUserInput(const QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
            return true;
        case QEvent::Close:
            return event->spontaneous();
        default:
            return false;
        }
    }
    bool fromOpenWindow(QWidget *widget) const
    {
        for (const QPointer<QWidget> &window : m_windows) {
            if (window && window == widget->window())
                return true;
        }
        return false;
    }
    bool m_watching = false;
    std::map<const QEvent *, QPointer<QWidget>> m_handled;
    QList<QPointer<QWidget>> m_windows;
};

class OperationWindow : public ProgramWindowTest
{
protected:
    void TearDown() override
    {
        if (window && window->editMenu()->isVisible())
            window->editMenu()->hide();
        platform::installEventPump(&pump);
        ProgramWindowTest::TearDown();
    }

    QWidget *page() const { return visiblePage(); }
    mrv::PageWindow *pageWindow() const { return dynamic_cast<mrv::PageWindow *>(visiblePage()); }
    mrv::formControllerInOut *blind() const { return dynamic_cast<mrv::formControllerInOut *>(visiblePage()); }

    // At an event run: the first controller's manual switch, each value
    // once, so that the drive commands that reached it show in their order.
    void noteFirstSwitch(QStringList &values) const
    {
        const QString value = variableOnDevice(kManualSwitches[0]);
        if (values.isEmpty() || values.back() != value)
            values.append(value);
    }
    // A drive click on ▲, then one on ▼, reached the first `ticked`
    // controllers, in their order, and no other.
    void expectUpThenDown(const QStringList &firstSwitch, int ticked) const
    {
        EXPECT_EQ(firstSwitch, QStringList({"00000000", "03FF7FFF", "02FF7FFF"}))
                << "the two drive commands did not both go out, in their order";
        for (int controller = 1; controller < 4; ++controller)
            EXPECT_EQ(variableOnDevice(kManualSwitches[controller]), controller >= ticked ? "00000000" : "02FF7FFF")
                    << "controller " << controller;
    }

    QString loaderRow() const
    {
        for (QTreeWidgetItemIterator it(tree->trvObjects()); *it; ++it) {
            const QString key = mrv::ftree::keyOf(*it);
            if (!key.startsWith(QLatin1String("BCoTypeFile")))
                continue;
            for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent()) {
                if (mrv::ftree::keyOf(up) == kFirstBlindController)
                    return key;
            }
        }
        return {};
    }

    QString exportPath() const { return dataDir.filePath(QStringLiteral("view.tdc")); }

    void tickFirstTargets(int count)
    {
        for (int target = 1; target <= targetRows(); ++target)
            tickTarget(target, target <= count);
    }
    int tickedTargets() const
    {
        int ticked = 0;
        for (int target = 0; target < tree->lstDest()->topLevelItemCount(); ++target)
            ticked += tree->lstDest()->topLevelItem(target)->checkState(0) == Qt::Checked ? 1 : 0;
        return ticked;
    }

    // The page, the ticked objects and what the spell needs before it runs.
    void prepare(const Row &row)
    {
        for (const int nv : kManualSwitches)
            device().drive(nv, QByteArray::fromHex(nv == kManualSwitches[0] ? "03640FA0" : "00000000"));
        if (onControllerPage(row.spell)) {
            ASSERT_NE(openPage(kBlindInOut), nullptr);
        } else if (row.spell == Spell::MatrixPoll) {
            openPolledMatrixView();
            if (HasFatalFailure())
                return;
        } else if (row.spell == Spell::DescriptionLoad) {
            QFile shipped(QStringLiteral(MRV_SOURCE_DIR "/data/interface/BlindController.ini"));
            ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
            QByteArray bytes = shipped.readAll();
            bytes.replace("\nI2=255,0,", "\nI2=245,3,");
            testsupport::writeFile(dataDir.filePath(QStringLiteral("files/BlindController.ini")), bytes);
            const QString loader = loaderRow();
            ASSERT_FALSE(loader.isEmpty());
            ASSERT_NE(openPage(loader), nullptr);
        } else {
            ASSERT_NE(openPage(kBlindParameters), nullptr);
        }
        tickFirstTargets(row.ticked);
        if (mrv::formControllerInOut *b = blind()) {
            switch (row.spell) {
            case Spell::WriteTwoItems: {
                QLineEdit *wind = b->spinEdit(OperationControl::Wind1)->textBox();
                scrollIntoSight(wind);
                typeInto(wind, QStringLiteral("14"));
                [[fallthrough]];
            }
            case Spell::WriteByClick:
            case Spell::WriteByAccessKey:
            case Spell::WriteByReturn: {
                QLineEdit *setting = b->spinEdit(OperationControl::Setting)->textBox();
                scrollIntoSight(setting);
                typeInto(setting, QStringLiteral("30"));
                break;
            }
            case Spell::DriveQuick:
            case Spell::DriveHeld:
                scrollIntoSight(b->chkEnableSetOff());
                if (b->chkEnableSetOff()->isChecked() != row.setOff)
                    click(b->chkEnableSetOff());
                scrollIntoSight(b->cmdUp());
                break;
            case Spell::StateRequest:
                scrollIntoSight(b->chkPollState());
                click(b->chkPollState());
                break;
            default:
                break;
            }
        }
        if (row.spell == Spell::Import) {
            seams.dialogs.answers = {exportPath()};
            chooseMenuEntry(saveCurrentEntry());
            ASSERT_TRUE(QFile::exists(exportPath()));
        }
        if (row.input == Input::TreeKey && row.spell != Spell::WriteByReturn)
            tree->trvObjects()->setFocus(Qt::OtherFocusReason); // as a click on its row leaves it
    }

    // The transition matrix view of the first blind controller, opened from
    // its transition page, with its automatic poll ticked; the keyboard is
    // back in the main window.
    void openPolledMatrixView()
    {
        auto *transitions = dynamic_cast<mrv::formControllerTransitState *>(openPage(matrixRow()));
        ASSERT_NE(transitions, nullptr);
        click(transitions->cmdMatrix());
        mrv::fControllerMatrixView &view = mrv::matrixView();
        ASSERT_TRUE(view.isVisible());
        if (!view.autoPoll()->isChecked())
            click(view.autoPoll());
        ASSERT_TRUE(view.autoPoll()->isChecked());
        ASSERT_TRUE(view.autoPollTimer().isActive());
        window->activateWindow();
        QCoreApplication::processEvents();
    }

    QString matrixRow() const
    {
        for (QTreeWidgetItemIterator it(tree->trvObjects()); *it; ++it) {
            const QString key = mrv::ftree::keyOf(*it);
            if (!key.startsWith(QLatin1String("BCoTypeMatrix")))
                continue;
            for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent()) {
                if (mrv::ftree::keyOf(up) == kFirstBlindController)
                    return key;
            }
        }
        ADD_FAILURE() << "no transition row below " << kFirstBlindController.toStdString();
        return {};
    }

    // A menu entry chosen with the mouse, each click through the window it
    // lands in, as the window system hands it over.
    void chooseMenuEntryByMouse(QAction *entry)
    {
        QMenuBar *bar = window->menuBar();
        QMenu *menu = nullptr;
        for (QAction *top : bar->actions()) {
            if (top->menu() && top->menu()->actions().contains(entry))
                menu = top->menu();
        }
        ASSERT_NE(menu, nullptr);
        const QPoint onBar = bar->mapTo(window, bar->actionGeometry(menu->menuAction()).center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, onBar);
        ASSERT_TRUE(menu->isVisible()) << menu->title().toStdString();
        ASSERT_TRUE(entry->isEnabled()) << entry->text().toStdString();
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }

    void clickAsRow(QWidget *control, const Row &row)
    {
        if (row.way == ClickWay::Quick)
            quickClick(control);
        else
            slowClick(control);
    }

    void runSpell(const Row &row)
    {
        mrv::formControllerInOut *b = blind();
        switch (row.spell) {
        case Spell::WriteByClick:
        case Spell::WriteTwoItems: clickAsRow(pageWindow()->btnWrite(), row); break;
        case Spell::WriteByAccessKey: pressAccessKey(pageWindow()->btnWrite()); break;
        case Spell::WriteByReturn:
            testsupport::queueKey(Qt::Key_Return, {}, QStringLiteral("\r"));
            testsupport::deliverQueuedInput();
            break;
        case Spell::Read: clickAsRow(pageWindow()->btnRead(), row); break;
        case Spell::Reset: clickAsRow(pageWindow()->btnReset(), row); break;
        case Spell::DriveQuick: quickClick(b->cmdUp()); break;
        case Spell::DriveHeld: slowClick(b->cmdUp()); break;
        case Spell::DescriptionLoad: {
            auto *loader = dynamic_cast<mrv::formConfigLoad *>(page());
            ASSERT_NE(loader, nullptr);
            seams.dialogs.answers = {dataDir.filePath(QStringLiteral("files/BlindController.ini"))};
            clickAsRow(loader->btnSelect(), row);
            ASSERT_TRUE(loader->btnWrite()->isEnabled()) << "the description did not load";
            clickAsRow(loader->btnWrite(), row);
            break;
        }
        case Spell::Export:
            seams.dialogs.answers = {exportPath()};
            chooseMenuEntryByMouse(saveCurrentEntry());
            break;
        case Spell::Import:
            seams.dialogs.answers = {exportPath()};
            chooseMenuEntryByMouse(importConfigEntry());
            break;
        case Spell::StateRequest: ASSERT_TRUE(testsupport::runOutTimer(b->tmrGetState())); break;
        case Spell::MatrixPoll: ASSERT_TRUE(testsupport::runOutTimer(&mrv::matrixView().autoPollTimer())); break;
        }
        testsupport::deliverQueuedInput();
    }

    // What the user aims at, as the window showed it before the spell: the
    // user clicks and types there, whatever the spell has done to the page
    // and the tree meanwhile.
    struct Aim
    {
        QPoint onBox; // in the main window
        QPoint onOtherRow;
        Qt::Key readKey = Qt::Key(0);
        Qt::Key menuKey = Qt::Key(0);
    };
    Aim aimBeforeTheSpell() const
    {
        Aim aim;
        if (QWidget *box = otherBox())
            aim.onBox = box->mapTo(window, box->rect().center());
        QTreeWidget *view = tree->trvObjects();
        QTreeWidgetItem *otherRow = view->itemAbove(view->currentItem());
        if (!otherRow)
            otherRow = view->itemBelow(view->currentItem());
        if (otherRow)
            aim.onOtherRow = view->viewport()->mapTo(window, view->visualItemRect(otherRow).center());
        if (pageWindow())
            aim.readKey = accessKeyOf(pageWindow()->btnRead()->text());
        aim.menuKey = accessKeyOf(window->editMenu()->title());
        return aim;
    }

    void queueInput(const Row &row, const Aim &aim)
    {
        switch (row.input) {
        case Input::BoxClick: testsupport::queueClick(window, aim.onBox); break;
        case Input::TreeRowClick: testsupport::queueClick(window, aim.onOtherRow); break;
        case Input::TreeKey:
            testsupport::queueKey(Qt::Key_Down);
            testsupport::queueKey(Qt::Key_Return, {}, QStringLiteral("\r"));
            break;
        case Input::AccessKey:
            testsupport::queueKey(aim.readKey, Qt::AltModifier, QString(QChar(aim.readKey).toLower()));
            break;
        case Input::MenuByAlt:
            testsupport::queueKey(aim.menuKey, Qt::AltModifier, QString(QChar(aim.menuKey).toLower()));
            break;
        case Input::CloseRequest: testsupport::queueCloseRequest(window); break;
        case Input::Digit: testsupport::queueKeys(QStringLiteral("5")); break;
        }
    }

    // A box of the page other than the one with the focus, for the click.
    QWidget *otherBox() const
    {
        for (QLineEdit *box : page()->findChildren<QLineEdit *>()) {
            if (box != QApplication::focusWidget() && reachable(box))
                return box;
        }
        for (QAbstractButton *button : page()->findChildren<QAbstractButton *>()) {
            if (reachable(button))
                return button;
        }
        return nullptr;
    }

    QString shownPage() const
    {
        const QWidget *shown = visiblePage();
        return (shown ? shown->objectName() : QStringLiteral("(none)")) + QLatin1Char(' ')
               + mrv::globals().gCurrentNode.value_or(QString());
    }

    Outcome outcome() const
    {
        Outcome o;
        for (const int nv : kWatchedVariables)
            o.variables.append(variableOnDevice(nv));
        for (int controller = 0; controller < 4; ++controller)
            o.heartbeats.append(propertyOnDevice(kBlindController0 + controller, "RecHeartbeat"));
        o.page = visiblePage() ? visiblePage()->objectName() : QString();
        o.node = mrv::globals().gCurrentNode.value_or(QString());
        o.status = statusText();
        o.writeEnabled = pageWindow() && pageWindow()->btnWrite()->isEnabled();
        o.tickedTargets = tickedTargets();
        return o;
    }

    // The spell in a fresh program, with the pump installed; input queued
    // at call `injectAt` (none at 0).
    struct Run
    {
        std::vector<EventRun> runs;
        QStringList pages;
        QStringList variablesBefore;
        Outcome outcome;
        Outcome atTheEnd; // before any input acted afterwards
        int injected = 0;
        bool injectedWhileBegun = false;
        // A question or a file dialog came after the input was made: what
        // still waited for its turn then was dropped.
        bool windowAfterInput = false;
        QStringList reached;
        QStringList reachedAfter;
        bool closed = false;
    };
    // `spellRuns`: how often the spell lets events run undisturbed.
    Run run(const Row &row, const std::set<int> &injectAt = {}, int spellRuns = 0)
    {
        Run result;
        startProgram(row.language);
        prepare(row);
        if (HasFatalFailure())
            return result;
        QAction *entry = window->menuBar()->actions().value(0);
        EXPECT_TRUE(entry && entry->isEnabled());
        const Aim aim = aimBeforeTheSpell();
        EXPECT_FALSE(aim.onBox.isNull()) << "no other box to click";
        EXPECT_FALSE(aim.onOtherRow.isNull()) << "no other tree row to click";
        result.variablesBefore = outcome().variables;

        SpellPump spellPump;
        spellPump.locked = [entry = QPointer<QAction>(entry)] { return entry && !entry->isEnabled(); };
        spellPump.shown = [this] { return shownPage(); };
        ReachedWidgets reached;
        spellPump.injectAt = injectAt;
        const QPointer<mrv::fMain> main = window;
        int windowsBeforeInput = -1;
        const auto windowsOpened = [this] { return int(seams.prompts.boxes.size() + seams.dialogs.titles.size()); };
        spellPump.inject = [&] {
            if (windowsBeforeInput < 0)
                windowsBeforeInput = windowsOpened();
            reached.inputMade();
            // A menu that closed leaves the keyboard to the main window, as
            // the window manager gives it back.
            if (!QGuiApplication::focusWindow()) {
                window->activateWindow();
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            queueInput(row, aim);
        };
        std::optional<Outcome> atTheEnd;
        int windowsWhenHandled = -1;
        reached.firstAfter = [&] {
            if (windowsWhenHandled < 0)
                windowsWhenHandled = windowsOpened();
            if (spellRuns > 0 && int(spellPump.runs.size()) >= spellRuns && !atTheEnd)
                atTheEnd = outcome();
        };
        platform::installEventPump(&spellPump);
        runSpell(row);
        platform::installEventPump(&pump);
        EXPECT_FALSE(main.isNull()) << "the main window went";
        if (main.isNull())
            return result;
        // A close request made during the program's timed work closes the
        // window once that work is over.
        result.closed = !main->isVisible();
        const bool closes = !injectAt.empty() && row.input == Input::CloseRequest && startedByTimer(row.spell);
        EXPECT_EQ(result.closed, closes) << (closes ? "the close request was lost" : "the main window closed");
        result.windowAfterInput =
                windowsBeforeInput >= 0 && (windowsWhenHandled < 0 ? windowsOpened() : windowsWhenHandled) > windowsBeforeInput;
        result.injected = spellPump.injected;
        result.injectedWhileBegun = spellPump.injectedWhileBegun;
        result.runs = spellPump.runs;
        result.pages = spellPump.pages;
        if (result.closed) {
            result.atTheEnd = atTheEnd.value_or(Outcome{});
            return result; // the program ended with its window
        }
        EXPECT_FALSE(platform::operationRunning()) << "the operation did not end";
        result.runs = spellPump.runs;
        result.pages = spellPump.pages;
        result.outcome = outcome();
        result.atTheEnd = atTheEnd.value_or(result.outcome);
        result.injected = spellPump.injected;
        result.injectedWhileBegun = spellPump.injectedWhileBegun;
        result.reached = reached.reached;
        result.reachedAfter = reached.reachedAfter;
        return result;
    }
};

class OperationInput : public OperationWindow, public testing::WithParamInterface<Row>
{
};

TEST_P(OperationInput, NoInputActsInsideTheOperationAndItEndsWhole)
{
    const Row row = GetParam();
    const Run undisturbed = run(row);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(undisturbed.runs.empty()) << "the spell let no events run";

    // What the undisturbed spell sent to each ticked object.
    const Outcome &done = undisturbed.outcome;
    if (onControllerPage(row.spell) && row.spell != Spell::Read && row.spell != Spell::Reset
        && row.spell != Spell::StateRequest) {
        const int ticked = std::min(row.ticked, 4);
        for (int controller = 0; controller < 4; ++controller) {
            const QString value = done.variables.at(3 + controller);
            if (controller < ticked)
                EXPECT_EQ(value, done.variables.at(3)) << "controller " << controller << " got another command";
            else
                EXPECT_EQ(value, "00000000") << "controller " << controller << " is not ticked";
        }
        if (row.spell == Spell::DriveQuick || row.spell == Spell::DriveHeld) {
            EXPECT_EQ(done.variables.at(3), row.setOff ? "00FF7FFF" : "03FF7FFF")
                << "SET_UP, and SET_OFF on the release only where it is ticked";
        } else {
            EXPECT_NE(done.variables.at(3), "03640FA0") << "nothing was written";
        }
        if (row.spell == Spell::WriteTwoItems) {
            EXPECT_NE(done.variables.at(1), undisturbed.variablesBefore.at(1)) << "the wind speed was not written";
        }
    }
    if (row.spell == Spell::DescriptionLoad) {
        for (int controller = 1; controller < 4; ++controller) {
            if (controller < row.ticked)
                EXPECT_EQ(done.heartbeats.at(controller), done.heartbeats.at(0)) << "controller " << controller;
            else
                EXPECT_NE(done.heartbeats.at(controller), done.heartbeats.at(0)) << "controller " << controller;
        }
    }

    const std::set<int> at = runsOf(row.when, undisturbed.runs);
    if (at.empty())
        GTEST_SKIP() << "the spell has no event run of this kind";
    // The user's own operation keeps out what is made once it has begun;
    // what is made before its first lock, while its click or key is being
    // handled, and what is made during a timer's operation, is handled once
    // it is over.
    const Run disturbed = run(row, at, int(undisturbed.runs.size()));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(disturbed.injected, int(at.size())) << "the spell let events run fewer times than undisturbed";
    if (startedByTimer(row.spell)) {
        EXPECT_TRUE(disturbed.injectedWhileBegun) << "the timer's operation had not begun at its tick";
    }
    // Between two locks, under a lock and at its last event run, an
    // operation the user started has begun (a held drive button and a
    // description load are two of them, one after the other).
    const bool twoOperations = row.spell == Spell::DriveHeld || row.spell == Spell::DescriptionLoad;
    const bool inUsersOperation = !startedByTimer(row.spell) && row.when != When::FirstEvents && !twoOperations;
    if (inUsersOperation) {
        EXPECT_TRUE(disturbed.injectedWhileBegun) << "the input came while the operation had not begun";
    }
    const bool dropped = inUsersOperation || (disturbed.injectedWhileBegun && !startedByTimer(row.spell));
    EXPECT_EQ(disturbed.reached, QStringList()) << "input made during the operation reached a control while it ran";
    // The matrix view's exchange numbers its requests on from the last
    // program's.
    const auto sent = [&row](Outcome o) {
        if (row.spell == Spell::MatrixPoll && o.variables.size() > 2)
            o.variables[2].clear();
        return o.variables + o.heartbeats;
    };
    if (disturbed.closed) {
        EXPECT_EQ(sent(disturbed.atTheEnd), sent(done)) << "the operation sent something else";
        return; // the window closed once the timed work was over, as asked
    }
    const int first = *at.begin();
    const auto during = [first, &undisturbed](const QStringList &pages) {
        return pages.mid(first - 1, qsizetype(undisturbed.runs.size()) - (first - 1));
    };
    EXPECT_EQ(during(disturbed.pages), during(undisturbed.pages)) << "the page changed during the operation";
    EXPECT_EQ(sent(disturbed.atTheEnd), sent(done)) << "the operation sent something else";
    if (dropped) {
        EXPECT_EQ(disturbed.reachedAfter, QStringList()) << "input made during the operation reached a control afterwards";
        EXPECT_EQ(disturbed.outcome.page, done.page);
        EXPECT_EQ(disturbed.outcome.node, done.node);
        EXPECT_EQ(disturbed.outcome.status, done.status);
        EXPECT_EQ(disturbed.outcome.writeEnabled, done.writeEnabled);
        EXPECT_EQ(disturbed.outcome.tickedTargets, done.tickedTargets);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
    } else if (row.input != Input::CloseRequest && !disturbed.windowAfterInput) {
        // (What still waits when a question or a file dialog opens is
        // dropped: it would act behind the window.)
        EXPECT_NE(disturbed.reachedAfter, QStringList()) << "the input was not handled once the operation was over";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OperationInput, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row> &info) { return nameOf(info.param); });

// Input made while a timer's operation runs (the controllers' state
// request, the matrix view's poll), at the event runs it lets run, waits
// until the operation is over and is then handled in its order, each
// input whole: a drive click and a drive button held reach every ticked
// controller, digits typed one at a time all land in the box before the
// access key writes them, a tree click opens its page, the view's own read
// runs after the poll. A second drive click made while the first one's
// command runs waits for it too, as any drive click made during an
// operation does.
enum class WaitingInput {
    QuickDrive,
    HeldDrive,
    DigitsThenWrite,
    TreeClick,
    WriteByAccessKey,
    ViewRead,
    SecondDriveDuringTheFirst
};
const char *const kWaitingInputNames[] = {"QuickDrive",       "HeldDrive", "DigitsThenWrite",          "TreeClick",
                                          "WriteByAccessKey", "ViewRead",  "SecondDriveDuringTheFirst"};

struct TimedRow
{
    Spell spell;
    WaitingInput input;
    int language;
};

std::string nameOf(const TimedRow &row)
{
    return std::string(kSpellNames[int(row.spell)]) + "_" + kWaitingInputNames[int(row.input)] + "_"
           + (row.language == 0 ? "English" : "German");
}

void PrintTo(const TimedRow &row, std::ostream *os)
{
    *os << nameOf(row);
}

std::vector<TimedRow> timedRows()
{
    std::vector<TimedRow> table;
    for (const Spell spell : {Spell::StateRequest, Spell::MatrixPoll}) {
        for (int input = 0; input < int(std::size(kWaitingInputNames)); ++input) {
            if (WaitingInput(input) == WaitingInput::ViewRead && spell != Spell::MatrixPoll)
                continue;
            for (const int language : {0, 1})
                table.push_back({spell, WaitingInput(input), language});
        }
    }
    return table;
}

class InputDuringTimedOperation : public OperationWindow, public testing::WithParamInterface<TimedRow>
{
};

// The ticked controllers' and the others' manual switches, and the wind
// speed a Write sends.
constexpr int kTicked = 2;
constexpr int kWindSpeed1 = 35;

TEST_P(InputDuringTimedOperation, WaitsAndIsHandledWholeInItsOrderAfterIt)
{
    const TimedRow &row = GetParam();
    startProgram(row.language);
    for (const int nv : kManualSwitches)
        device().drive(nv, QByteArray::fromHex("00000000"));
    if (row.spell == Spell::MatrixPoll) {
        openPolledMatrixView();
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_NE(openPage(kBlindInOut), nullptr);
    tickFirstTargets(kTicked);
    mrv::formControllerInOut *b = blind();
    ASSERT_NE(b, nullptr);
    if (row.spell == Spell::StateRequest) {
        scrollIntoSight(b->chkPollState());
        click(b->chkPollState());
    }
    const bool setOff = row.input == WaitingInput::HeldDrive;
    scrollIntoSight(b->chkEnableSetOff());
    if (b->chkEnableSetOff()->isChecked() != setOff)
        click(b->chkEnableSetOff());
    QLineEdit *wind = b->spinEdit(OperationControl::Wind1)->textBox();
    scrollIntoSight(wind);
    if (row.input == WaitingInput::DigitsThenWrite) {
        click(wind);
        key(wind, Qt::Key_A, Qt::ControlModifier);
    } else if (row.input == WaitingInput::WriteByAccessKey) {
        typeInto(wind, QStringLiteral("14"));
    }
    scrollIntoSight(b->cmdUp());
    window->activateWindow();
    QCoreApplication::processEvents();
    const QString windBefore = variableOnDevice(kWindSpeed1);
    QTreeWidget *view = tree->trvObjects();
    QTreeWidgetItem *otherRow = view->itemAbove(view->currentItem());
    ASSERT_NE(otherRow, nullptr);
    const QString otherKey = mrv::ftree::keyOf(otherRow);
    const auto writeKey = [this] {
        const Qt::Key letter = accessKeyOf(pageWindow()->btnWrite()->text());
        testsupport::queueKey(letter, Qt::AltModifier, QString(QChar(letter).toLower()));
    };
    auto *viewRead = mrv::matrixView().findChild<QPushButton *>(QStringLiteral("cmdReadInState"));

    // What the user does, and at which of the operation's event runs.
    std::map<int, std::function<void()>> script;
    switch (row.input) {
    case WaitingInput::QuickDrive:
    case WaitingInput::SecondDriveDuringTheFirst: script[2] = [b] { testsupport::queueClick(b->cmdUp()); }; break;
    case WaitingInput::HeldDrive:
        script[2] = [b] {
            QWidget *top = b->cmdUp()->window();
            QTest::mousePress(top->windowHandle(), Qt::LeftButton, {},
                              b->cmdUp()->mapTo(top, b->cmdUp()->rect().center()));
        };
        break;
    case WaitingInput::DigitsThenWrite:
        script[1] = [] { testsupport::queueKeys(QStringLiteral("1")); };
        script[4] = [] { testsupport::queueKeys(QStringLiteral("2")); };
        script[7] = [] { testsupport::queueKeys(QStringLiteral("5")); };
        script[9] = writeKey;
        break;
    case WaitingInput::TreeClick:
        script[2] = [view, otherRow] {
            testsupport::queueClick(view->viewport(), view->visualItemRect(otherRow).center());
        };
        break;
    case WaitingInput::WriteByAccessKey: script[2] = writeKey; break;
    case WaitingInput::ViewRead: script[1] = [viewRead] { testsupport::queueClick(viewRead); }; break;
    }

    SpellPump spellPump;
    ReachedWidgets reached;
    std::set<int> at;
    for (const auto &[run, input] : script)
        at.insert(run);
    spellPump.injectAt = at;
    spellPump.inject = [&] {
        reached.inputMade();
        script.at(int(spellPump.runs.size()))();
    };
    // An event run of the operation the user's input starts once the
    // timer's is over, under its lock (the windows disabled): the waiting
    // drive click's command.
    bool secondMade = false;
    QStringList firstControllersSwitch;
    if (row.input == WaitingInput::SecondDriveDuringTheFirst) {
        spellPump.eachRun = [&] {
            noteFirstSwitch(firstControllersSwitch);
            if (secondMade || !platform::operationRunning() || platform::timedOperationRunning() || window->isEnabled())
                return;
            secondMade = true;
            reached.inputMade();
            testsupport::queueClick(b->cmdDown());
        };
    }
    QPointer<mrv::fMain> main = window;
    platform::installEventPump(&spellPump);
    if (row.spell == Spell::StateRequest)
        ASSERT_TRUE(testsupport::runOutTimer(b->tmrGetState()));
    else
        ASSERT_TRUE(testsupport::runOutTimer(&mrv::matrixView().autoPollTimer()));
    platform::installEventPump(&pump);
    ASSERT_FALSE(main.isNull()) << "the main window went";
    ASSERT_EQ(spellPump.injected, int(at.size())) << "the operation let events run fewer times";
    EXPECT_TRUE(spellPump.injectedWhileBegun) << "the input came before the operation began";
    EXPECT_EQ(reached.reached, QStringList()) << "input reached a control while the operation ran";
    EXPECT_NE(reached.reachedAfter, QStringList()) << "the input was not handled after the operation";
    EXPECT_EQ(testsupport::queuedInput(), 0);
    if (row.input == WaitingInput::HeldDrive)
        release(b->cmdUp());

    switch (row.input) {
    case WaitingInput::QuickDrive:
    case WaitingInput::HeldDrive:
        for (int controller = 0; controller < 4; ++controller)
            EXPECT_EQ(variableOnDevice(kManualSwitches[controller]),
                      controller >= kTicked ? "00000000" : setOff ? "00FF7FFF" : "03FF7FFF")
                << "controller " << controller;
        break;
    case WaitingInput::DigitsThenWrite:
        EXPECT_EQ(wind->text().toStdString(), "125") << "a digit typed while the operation ran went astray";
        EXPECT_EQ(variableOnDevice(kWindSpeed1).toStdString(), "04E2") << "the box's value was not sent";
        break;
    case WaitingInput::TreeClick: EXPECT_EQ(mrv::globals().gCurrentNode.value_or(QString()), otherKey); break;
    case WaitingInput::WriteByAccessKey:
        EXPECT_EQ(variableOnDevice(kWindSpeed1).toStdString(), "008C") << "the access key did not write";
        break;
    case WaitingInput::ViewRead: break; // its press and release came after the poll
    case WaitingInput::SecondDriveDuringTheFirst:
        EXPECT_TRUE(secondMade) << "the waiting drive click's command let no events run";
        expectUpThenDown(firstControllersSwitch, kTicked);
        break;
    }
    if (row.input != WaitingInput::DigitsThenWrite && row.input != WaitingInput::WriteByAccessKey) {
        EXPECT_EQ(variableOnDevice(kWindSpeed1), windBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, InputDuringTimedOperation, testing::ValuesIn(timedRows()),
                         [](const testing::TestParamInfo<TimedRow> &info) { return nameOf(info.param); });

// The state request's tick comes while a drive click is handled, before its
// command has begun: the command goes out after the request, later than
// the click was made, and a second drive click made while it is written
// (at its first event run, or under its lock) waits for it rather than
// being lost.
class TimedWorkDelayingAClick : public OperationWindow, public testing::WithParamInterface<bool>
{
};

TEST_P(TimedWorkDelayingAClick, InputMadeDuringTheDelayedCommandWaitsForIt)
{
    const bool underTheLock = GetParam();
    startProgram(0);
    for (const int nv : kManualSwitches)
        device().drive(nv, QByteArray::fromHex("00000000"));
    ASSERT_NE(openPage(kBlindInOut), nullptr);
    tickFirstTargets(kTicked);
    mrv::formControllerInOut *b = blind();
    ASSERT_NE(b, nullptr);
    scrollIntoSight(b->chkPollState());
    click(b->chkPollState());
    scrollIntoSight(b->chkEnableSetOff());
    if (b->chkEnableSetOff()->isChecked())
        click(b->chkEnableSetOff());
    scrollIntoSight(b->cmdUp());

    bool requested = false;
    bool secondMade = false;
    QStringList firstControllersSwitch;
    SpellPump spellPump;
    spellPump.eachRun = [&] {
        noteFirstSwitch(firstControllersSwitch);
        if (!requested && platform::inputInHand() && !platform::operationRunning()) {
            requested = true;
            EXPECT_TRUE(testsupport::runOutTimer(b->tmrGetState()));
        } else if (requested && !secondMade && platform::operationRunning() && !platform::timedOperationRunning()
                   && window->isEnabled() != underTheLock) {
            secondMade = true;
            testsupport::queueClick(b->cmdDown());
        }
    };
    platform::installEventPump(&spellPump);
    quickClick(b->cmdUp());
    platform::installEventPump(&pump);
    ASSERT_TRUE(requested) << "the drive click let no events run before its command";
    ASSERT_TRUE(secondMade) << "the drive command let no events run";
    EXPECT_EQ(testsupport::queuedInput(), 0);
    expectUpThenDown(firstControllersSwitch, kTicked);
}

INSTANTIATE_TEST_SUITE_P(Moments, TimedWorkDelayingAClick, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "UnderItsLock" : "AtItsFirstEventRun");
                         });

// The program after an operation, driven as a user drives it.
using AfterAnOperation = OperationWindow;

// A press dropped during an operation whose release never comes to the
// program (the button let go over another program's window, or over a
// notice): once the operation is over, the next click acts whole.
TEST_F(AfterAnOperation, APressWhoseReleaseNeverCameLeavesTheNextClickWhole)
{
    auto *b = open<mrv::formControllerInOut>(kBlindInOut);
    ASSERT_NE(b, nullptr);
    QTreeWidget *view = tree->trvObjects();
    const QPoint onTree = view->viewport()->mapTo(window, QPoint(4, 4));
    bool pressed = false;
    SpellPump spellPump;
    for (int run = 1; run <= 200; ++run)
        spellPump.injectAt.insert(run);
    spellPump.inject = [&] {
        if (pressed || !platform::operationRunning())
            return;
        pressed = true;
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, onTree);
    };
    platform::installEventPump(&spellPump);
    quickClick(b->btnRead());
    platform::installEventPump(&pump);
    ASSERT_TRUE(pressed) << "the read let no events run";
    ASSERT_FALSE(platform::operationRunning());

    QCheckBox *setOff = b->chkEnableSetOff();
    scrollIntoSight(setOff);
    const bool ticked = setOff->isChecked();
    quickClick(setOff);
    EXPECT_NE(setOff->isChecked(), ticked) << "the click's release went to the press dropped before";
    EXPECT_FALSE(setOff->isDown());
}

// A control pressed before an operation begins and let go while it runs,
// under its lock: the lock disables the held control, and Qt lets it go.
// A click is a press and a release whenever the program's timed work (the
// state request, the matrix view's poll) begins between them: the click
// acts once that work is over. During the user's own operation (a Read by
// its access key) it does nothing, then or afterwards. A drive button's
// press sends its command at once; its release sends the SET_OFF after
// either.
enum class HeldControl { Write, SelectAll, SetOffBox, DriveUp };
enum class HeldAcross { StateRequest, MatrixPoll, UsersRead };
const char *const kHeldControlNames[] = {"Write", "SelectAll", "SetOffBox", "DriveUp"};
const char *const kHeldAcrossNames[] = {"StateRequest", "MatrixPoll", "UsersRead"};

struct HeldRow
{
    HeldControl control;
    HeldAcross across;
    int language;
};

std::string nameOf(const HeldRow &row)
{
    return std::string(kHeldControlNames[int(row.control)]) + "_PressedBefore_" + kHeldAcrossNames[int(row.across)]
           + "_LetGoDuringIt_" + (row.language == 0 ? "English" : "German");
}

void PrintTo(const HeldRow &row, std::ostream *os)
{
    *os << nameOf(row);
}

// The press on "Select all" gives the pane the keyboard, and in English
// the Read's key is then the Edit menu's: no Read starts by its key there.
std::vector<HeldRow> heldRows()
{
    std::vector<HeldRow> table;
    for (int control = 0; control < int(std::size(kHeldControlNames)); ++control) {
        for (int across = 0; across < int(std::size(kHeldAcrossNames)); ++across) {
            for (const int language : {0, 1}) {
                if (!(HeldControl(control) == HeldControl::SelectAll && HeldAcross(across) == HeldAcross::UsersRead
                      && language == 0))
                    table.push_back({HeldControl(control), HeldAcross(across), language});
            }
        }
    }
    return table;
}

class HeldAcrossTheStart : public OperationWindow, public testing::WithParamInterface<HeldRow>
{
protected:
    QAbstractButton *heldControl(HeldControl control) const
    {
        mrv::formControllerInOut *b = blind();
        switch (control) {
        case HeldControl::Write: return b->btnWrite();
        case HeldControl::SelectAll: return tree->cmdSelectAll();
        case HeldControl::SetOffBox: return b->chkEnableSetOff();
        case HeldControl::DriveUp: return b->cmdUp();
        }
        return nullptr;
    }
};

TEST_P(HeldAcrossTheStart, ClicksAfterTheTimedWorkAndNotInTheUsersOwnOperation)
{
    const HeldRow &row = GetParam();
    const bool timed = row.across != HeldAcross::UsersRead;
    startProgram(row.language);
    for (const int nv : kManualSwitches)
        device().drive(nv, QByteArray::fromHex("00000000"));
    if (row.across == HeldAcross::MatrixPoll) {
        openPolledMatrixView();
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_NE(openPage(kBlindInOut), nullptr);
    tickFirstTargets(kTicked);
    mrv::formControllerInOut *b = blind();
    ASSERT_NE(b, nullptr);
    if (row.across == HeldAcross::StateRequest) {
        scrollIntoSight(b->chkPollState());
        click(b->chkPollState());
    }
    scrollIntoSight(b->chkEnableSetOff());
    if (!b->chkEnableSetOff()->isChecked())
        click(b->chkEnableSetOff());
    // Write has an edit to send; the Read asked about it is told No.
    if (row.control == HeldControl::Write) {
        QLineEdit *wind = b->spinEdit(OperationControl::Wind1)->textBox();
        scrollIntoSight(wind);
        typeInto(wind, QStringLiteral("14"));
        if (row.across == HeldAcross::UsersRead)
            answer({platform::MsgResult::No});
    }
    const QString windBefore = variableOnDevice(kWindSpeed1);
    QAbstractButton *control = heldControl(row.control);
    scrollIntoSight(control);
    window->activateWindow();
    QCoreApplication::processEvents();

    press(control);
    ASSERT_FALSE(HasFatalFailure());
    // The drive button's press sent its command; its button is up since.
    const QString switchAfterPress = variableOnDevice(kManualSwitches[0]);
    ASSERT_EQ(control->isDown(), row.control != HeldControl::DriveUp);
    ASSERT_FALSE(platform::operationRunning());

    SpellPump spellPump;
    bool letGo = false;
    spellPump.eachRun = [&] {
        if (letGo || !platform::operationRunning() || platform::timedOperationRunning() != timed
            || window->isEnabled())
            return;
        letGo = true;
        release(control);
    };
    platform::installEventPump(&spellPump);
    switch (row.across) {
    case HeldAcross::StateRequest: ASSERT_TRUE(testsupport::runOutTimer(b->tmrGetState())); break;
    case HeldAcross::MatrixPoll: ASSERT_TRUE(testsupport::runOutTimer(&mrv::matrixView().autoPollTimer())); break;
    case HeldAcross::UsersRead: pressAccessKey(b->btnRead()); break;
    }
    platform::installEventPump(&pump);
    ASSERT_TRUE(letGo) << "the operation let no events run under its lock";
    testsupport::deliverQueuedInput();
    QCoreApplication::processEvents();
    EXPECT_FALSE(platform::operationRunning());
    EXPECT_FALSE(control->isDown());

    const bool clicks = timed;
    switch (row.control) {
    case HeldControl::Write:
        EXPECT_EQ(variableOnDevice(kWindSpeed1).toStdString(), clicks ? "008C" : windBefore.toStdString())
                << (clicks ? "Write's click was lost" : "Write's click acted");
        break;
    case HeldControl::SelectAll:
        EXPECT_EQ(tickedTargets(), clicks ? targetRows() : kTicked)
                << (clicks ? "the click was lost" : "the click acted");
        break;
    case HeldControl::SetOffBox:
        EXPECT_EQ(b->chkEnableSetOff()->isChecked(), !clicks)
                << (clicks ? "the box did not toggle" : "the box toggled");
        break;
    case HeldControl::DriveUp:
        EXPECT_EQ(switchAfterPress.toStdString(), "03FF7FFF") << "the press sent no SET_UP";
        for (int controller = 0; controller < 4; ++controller)
            EXPECT_EQ(variableOnDevice(kManualSwitches[controller]), controller >= kTicked ? "00000000" : "00FF7FFF")
                    << "controller " << controller;
        break;
    }
    if (row.control != HeldControl::Write) {
        EXPECT_EQ(variableOnDevice(kWindSpeed1), windBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HeldAcrossTheStart, testing::ValuesIn(heldRows()),
                         [](const testing::TestParamInfo<HeldRow> &info) { return nameOf(info.param); });

} // namespace
