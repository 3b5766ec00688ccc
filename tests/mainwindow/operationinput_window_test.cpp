// The user's input while one of the program's operations runs, in the whole
// program's window: a click on a box or a tree row, a key for the tree, an
// access key, a menu opened by Alt, the window's close request or a digit,
// made at the operation's first event processing, in its middle or just
// before its end. The program lives, the page stays until the operation
// ends, every ticked object gets what the operation sends, and the input
// reaches nothing, then or afterwards.
//
// Each row runs its operation twice in a fresh program: once undisturbed,
// which counts the times the operation lets events run and notes what the
// device, the page and the status hold afterwards, then with the input
// queued at the chosen one of those times; both must end alike.
#include "pairwise.h"
#include "programwindow.h"
#include "queuedinput.h"

#include "datapoints/spinedit.h"
#include "mainwindow/globals.h"
#include "pages/controller/formcontrollerinout.h"
#include "pages/pagewindow.h"
#include "pages/statemachine/formconfigload.h"
#include "platform/seams.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <map>
#include <ostream>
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
    WriteByAccessKey,
    WriteByReturn,
    Read,
    Reset,
    DriveQuick,
    DriveHeld,
    DescriptionLoad,
    Export,
    Import,
    StateRequest
};
enum class Input { BoxClick, TreeRowClick, TreeKey, AccessKey, MenuByAlt, CloseRequest, Digit };
enum class When { FirstEvents, Middle, JustBeforeTheEnd };
enum class ClickWay { Quick, Slow };

const char *const kSpellNames[] = {"WriteByClick", "WriteByAccessKey", "WriteByReturn", "Read",
                                   "Reset",        "DriveQuick",       "DriveHeld",     "DescriptionLoad",
                                   "Export",       "Import",           "StateRequest"};
const char *const kInputNames[] = {"BoxClick",  "TreeRowClick", "TreeKey", "AccessKey",
                                   "MenuByAlt", "CloseRequest", "Digit"};
const char *const kWhenNames[] = {"AtFirstEvents", "InTheMiddle", "JustBeforeTheEnd"};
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
    else if (row.spell == Spell::WriteByClick || row.spell == Spell::Read || row.spell == Spell::Reset
             || row.spell == Spell::DescriptionLoad)
        name += row.way == ClickWay::Quick ? "_QuickClick" : "_SlowClick";
    return name;
}

void PrintTo(const Row &row, std::ostream *os)
{
    *os << nameOf(row);
}

bool onControllerPage(Spell spell)
{
    return spell != Spell::DescriptionLoad && spell != Spell::Export && spell != Spell::Import;
}

// Every spell with every input, at every time, with every count of ticked
// objects, in both languages, pairwise. A key for the tree needs the tree
// to keep the keyboard while the spell begins: Return writes from a box.
std::vector<Row> rows()
{
    const std::vector<int> sizes = {11, 7, 3, 3, 2, 2, 2};
    const auto allowed = [](const testsupport::Choices &c) {
        return !(c[0] == int(Spell::WriteByReturn) && c[1] == int(Input::TreeKey));
    };
    std::vector<Row> table;
    for (const testsupport::Choices &c : testsupport::allPairs(sizes, allowed)) {
        table.push_back(Row{Spell(c[0]), Input(c[1]), kTickedCounts[c[2]], When(c[3]), c[4], ClickWay(c[5]),
                            c[6] == 1});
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

std::ostream &operator<<(std::ostream &os, const Outcome &o)
{
    return os << "variables " << o.variables.join(QLatin1Char(' ')).toStdString() << ", heartbeats "
              << o.heartbeats.join(QLatin1Char(' ')).toStdString() << ", page " << o.page.toStdString() << " ("
              << o.node.toStdString() << "), status \"" << o.status.toStdString() << "\", Write "
              << (o.writeEnabled ? "enabled" : "disabled") << ", " << o.tickedTargets << " ticked";
}

// The program's event pump for a row: each time the program lets events
// run it notes whether the busy lock holds (the menu bar's entries are off)
// and which page is shown; at the chosen time it queues the row's input,
// which arrives as the program takes its pending events.
class SpellPump final : public platform::EventPump
{
public:
    void DoEvents() override
    {
        ++calls;
        const bool lockHolds = locked && locked();
        if (lockHolds)
            lockedCalls.push_back(calls);
        if (calls == injectAt && inject) {
            injectedWhileLocked = lockHolds;
            std::exchange(inject, nullptr)();
        }
        QCoreApplication::sendPostedEvents();
        if (shown)
            pages.push_back(shown());
    }

    std::function<bool()> locked;
    std::function<QString()> shown;
    int injectAt = 0;
    std::function<void()> inject;
    bool injectedWhileLocked = false;
    int calls = 0;
    std::vector<int> lockedCalls;
    QStringList pages;
};

// Notes the user's presses, keys, access keys and close requests that reach
// a widget of the windows open when the input was made, from then on. An
// input being handled then (the Return that writes) goes on to the parents
// of its widget afterwards; that is not new input.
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
    QStringList reached;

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
        if (fromOpenWindow(widget))
            reached.append(QStringLiteral("%1 to %2 %3")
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

class OperationInput : public ProgramWindowTest, public testing::WithParamInterface<Row>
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
        case Spell::WriteByClick: clickAsRow(pageWindow()->btnWrite(), row); break;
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
            chooseMenuEntry(saveCurrentEntry());
            break;
        case Spell::Import:
            seams.dialogs.answers = {exportPath()};
            chooseMenuEntry(importConfigEntry());
            break;
        case Spell::StateRequest: QMetaObject::invokeMethod(b->tmrGetState(), "timeout"); break;
        }
        testsupport::deliverQueuedInput();
    }

    void queueInput(const Row &row, QWidget *box, QTreeWidgetItem *otherRow)
    {
        QTreeWidget *view = tree->trvObjects();
        switch (row.input) {
        case Input::BoxClick: testsupport::queueClick(box); break;
        case Input::TreeRowClick:
            testsupport::queueClick(view->viewport(), view->visualItemRect(otherRow).center());
            break;
        case Input::TreeKey:
            testsupport::queueKey(Qt::Key_Down);
            testsupport::queueKey(Qt::Key_Return, {}, QStringLiteral("\r"));
            break;
        case Input::AccessKey: {
            const Qt::Key letter = accessKeyOf(pageWindow()->btnRead()->text());
            testsupport::queueKey(letter, Qt::AltModifier, QString(QChar(letter).toLower()));
            break;
        }
        case Input::MenuByAlt: {
            const Qt::Key letter = accessKeyOf(window->editMenu()->title());
            testsupport::queueKey(letter, Qt::AltModifier, QString(QChar(letter).toLower()));
            break;
        }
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
        std::vector<int> lockedCalls;
        QStringList pages;
        Outcome outcome;
        bool injected = false;
        bool injectedWhileLocked = false;
        QStringList reached;
    };
    Run run(const Row &row, int injectAt)
    {
        Run result;
        startProgram(row.language);
        prepare(row);
        if (HasFatalFailure())
            return result;
        QAction *entry = window->menuBar()->actions().value(0);
        EXPECT_TRUE(entry && entry->isEnabled());
        QWidget *box = otherBox();
        QTreeWidget *view = tree->trvObjects();
        QTreeWidgetItem *otherRow = view->itemAbove(view->currentItem());
        if (!otherRow)
            otherRow = view->itemBelow(view->currentItem());
        EXPECT_NE(box, nullptr);
        EXPECT_NE(otherRow, nullptr);

        SpellPump spellPump;
        spellPump.locked = [entry = QPointer<QAction>(entry)] { return entry && !entry->isEnabled(); };
        spellPump.shown = [this] { return shownPage(); };
        ReachedWidgets reached;
        spellPump.injectAt = injectAt;
        const QPointer<mrv::fMain> main = window;
        if (injectAt > 0) {
            spellPump.inject = [&] {
                reached.inputMade();
                queueInput(row, box, otherRow);
            };
        }
        platform::installEventPump(&spellPump);
        runSpell(row);
        platform::installEventPump(&pump);
        EXPECT_FALSE(main.isNull()) << "the main window went";
        if (main.isNull())
            return result;
        EXPECT_TRUE(main->isVisible()) << "the main window closed";
        result.lockedCalls = spellPump.lockedCalls;
        result.pages = spellPump.pages;
        result.outcome = outcome();
        result.injected = injectAt > 0 && !spellPump.inject;
        result.injectedWhileLocked = spellPump.injectedWhileLocked;
        result.reached = reached.reached;
        return result;
    }
};

TEST_P(OperationInput, ReachesNothingAndTheOperationEndsWhole)
{
    const Row row = GetParam();
    const Run undisturbed = run(row, 0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(undisturbed.lockedCalls.empty()) << "the spell let no events run under the lock";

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
        if (row.spell == Spell::DriveQuick || row.spell == Spell::DriveHeld)
            EXPECT_EQ(done.variables.at(3), row.setOff ? "00FF7FFF" : "03FF7FFF")
                << "SET_UP, and SET_OFF on the release only where it is ticked";
        else
            EXPECT_NE(done.variables.at(3), "03640FA0") << "nothing was written";
    }
    if (row.spell == Spell::DescriptionLoad) {
        for (int controller = 1; controller < 4; ++controller) {
            if (controller < row.ticked)
                EXPECT_EQ(done.heartbeats.at(controller), done.heartbeats.at(0)) << "controller " << controller;
            else
                EXPECT_NE(done.heartbeats.at(controller), done.heartbeats.at(0)) << "controller " << controller;
        }
    }

    const std::vector<int> &locked = undisturbed.lockedCalls;
    const int at = row.when == When::FirstEvents ? locked.front()
                   : row.when == When::Middle    ? locked.at(locked.size() / 2)
                                                 : locked.back();
    const Run disturbed = run(row, at);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(disturbed.injected) << "the spell let events run fewer times than undisturbed";
    EXPECT_TRUE(disturbed.injectedWhileLocked) << "the input came outside the lock";
    EXPECT_EQ(disturbed.reached, QStringList()) << "input made during the operation reached a control";
    EXPECT_EQ(disturbed.outcome, done);
    const auto fromInput = [at](const QStringList &pages) { return pages.mid(at - 1); };
    EXPECT_EQ(fromInput(disturbed.pages), fromInput(undisturbed.pages)) << "the page changed during the operation";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
}

INSTANTIATE_TEST_SUITE_P(Table, OperationInput, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row> &info) { return nameOf(info.param); });

} // namespace
