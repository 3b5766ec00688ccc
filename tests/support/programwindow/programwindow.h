#pragma once

#include "app/lnshost.h"
#include "datapoints/datapointwidgets.h"
#include "keyboard.h"
#include "queuedinput.h"
#include "lns/devicesimulation.h"
#include "lns/lns.h"
#include "mainwindow/fmain.h"
#include "mainwindow/ftree.h"
#include "platform/seams.h"
#include "testsupport.h"
#include "treefixture.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class QScrollArea;

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace mrv {
class UpDown;
}

namespace programwindow {

// The widget data-point UI of the program, with the real busy lock; only the
// communication-failure notice is counted instead of shown, as message boxes
// are answered through the seams.
class CountingWidgetUi final : public mrv::WidgetDataPointUi
{
public:
    void showCommFailureNotice() override { ++notices; }
    int notices = 0;
};

// The program's event pump as a window test runs it: what the program posted
// to itself (layouts, deferred shows, queued calls) is delivered whenever the
// program lets events run, as the real pump delivers it; timers wait until
// the test runs them.
//
// Letting events run without input, the program takes none of the input a
// test has queued: the window system keeps it meanwhile, as it does on a
// desktop (testsupport::InputKeptByTheWindowSystem).
class PostedEventPump final : public platform::EventPump
{
public:
    void DoEvents() override;
    void DoEventsWithoutInput() override;
    int calls = 0;
};

// The program as `lns-host demo` shows it, started as it starts: the data
// directory holds what the demo leaves there (the demo network with its
// commissioned device, the shipped controller descriptions, the plug-in's
// registration), the language is the user's setting, and the host's session
// hands the plug-in the demo device and shows its main window at its fixed
// size. The program's own widget data-point UI (the real busy lock) is
// installed and every page registered; boxes, questions and file dialogs go
// through scripted seams, and the event pump delivers what the program posts
// to itself while timers wait for the test.
//
// Every box the program showed during a test is checked at its end for a
// title of the program's own: a box without one would carry the name of the
// program file.
//
// Tests drive the window as a user does: openPage() clicks a tree row, the
// helpers below click, press and type on the real controls and fail the test
// when a control cannot be reached (hidden, disabled, no size, covered or
// outside the window).
class ProgramWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { startProgram(0); }
    void TearDown() override;

    // Starts the program in language 0 (English) or 1 (German).
    void startProgram(int language);
    // The host ends its session: it releases the plug-in's object and the
    // main window goes; windows of the program that outlive it stay. The
    // window's pages must have been left by then (the program ended, or the
    // window hidden so that the release ends it): the window's teardown
    // leaves none.
    void endSession();

    // Clicks the row of the tree node with that key (expanding its parents
    // and scrolling to it first) and returns the page shown then, or nullptr.
    QWidget *openPage(const QString &nodeKey);
    template <class Page>
    Page *open(const QString &nodeKey)
    {
        return dynamic_cast<Page *>(openPage(nodeKey));
    }
    QWidget *visiblePage() const;
    QTreeWidgetItem *treeRow(const QString &nodeKey) const;

    // Whether a user can reach the control: visible, enabled, with a size,
    // inside the main window and not covered by another control at its
    // centre. The message says why not.
    static ::testing::AssertionResult reachable(QWidget *control);

    // The scroll area the control lies in, if any.
    static QScrollArea *scrollAreaOf(const QWidget *control);
    // The user turns the wheel over the control's scroll area until the
    // control is in sight; a control in no scroll area is left as it is.
    static void scrollIntoSight(QWidget *control);

    // Mouse and keys on the real controls. Each fails the test (and does
    // nothing) when the control cannot be reached.
    void click(QWidget *control, Qt::KeyboardModifiers modifiers = {});
    void clickAt(QWidget *control, QPoint at, Qt::KeyboardModifiers modifiers = {});
    // A click whose press and release reach the window together, as
    // xdotool, a remote desktop or a touch tap sends them: both are queued
    // (testsupport::queueClick) before the program handles the press, so
    // the program meets the release whenever it lets pending events run
    // while it handles the press.
    void quickClick(QWidget *control);
    // A click as a person makes it, with time between press and release:
    // the press, then the program runs (what it posted to itself, input
    // queued meanwhile, and every timer of its that runs out within
    // `heldMs`), then the release.
    void slowClick(QWidget *control, int heldMs = 150);
    // The same at a point of the control: an option's or a check box's mark.
    void slowClickAt(QWidget *control, QPoint at, int heldMs = 150);
    void press(QWidget *control);
    void release(QWidget *control);
    void drag(QWidget *control, QPoint from, QPoint to);
    // Clicks into the box, selects its text with the keyboard and types,
    // key by key as the keyboard of `keyboardLayout` sends them.
    void typeInto(QLineEdit *box, const QString &text);
    void key(QWidget *control, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // Clicks the up or the down arrow of an up-down.
    void clickUp(mrv::UpDown *upDown);
    void clickDown(mrv::UpDown *upDown);
    // Alt and the letter the button's caption underlines, as the keyboard
    // sends them to the window with the focus; the button is clicked as the
    // letter goes down.
    void pressAccessKey(QAbstractButton *button);
    // The letter a caption underlines (W for "&Write"), or 0.
    static Qt::Key accessKeyOf(const QString &caption);
    // Runs, once each, the timers of the program that run out within
    // `milliseconds` (a test's timers never fire by themselves).
    static void runTimersDueWithin(int milliseconds);
    // Clicks a standard button of the shown page.
    void clickRead();
    void clickWrite();
    void clickReset();

    // Opens the menu that holds the entry from the menu bar and clicks the
    // entry, as the user does; onceOpen runs in between, while the menu is
    // open.
    void chooseMenuEntry(QAction *entry, const std::function<void()> &onceOpen = {});
    // The Edit menu's entries: export the current view, export the device
    // configuration, import a configuration.
    QAction *saveCurrentEntry() const;
    QAction *saveConfigEntry() const;
    QAction *importConfigEntry() const;

    // The target list beside the tree: ticks or clears a row (1-based) with
    // a click on its check box.
    void tickTarget(int row, bool ticked = true);
    // Where a click on the row's check box lands, in the list's viewport;
    // a null point when the row is not shown.
    static QPoint checkBoxOf(QTreeWidget *list, QTreeWidgetItem *item);
    int targetRows() const;

    // The demo device and what it holds.
    lns::DeviceSimulation device() const { return demo->first.simulation(); }
    lns::LonMarkObject object(int position) const { return treetest::DemoNetwork::object(demo->first, position); }
    QString variableOnDevice(int nvIndex) const;
    QString propertyOnDevice(int objectPosition, const char *propertyName) const;

    // Scripted answers of the next boxes and questions, and the texts shown.
    void answer(std::initializer_list<platform::MsgResult> answers);
    QStringList boxTexts() const { return seams.prompts.texts(); }
    QString statusText() const;
    int commFailureNotices() const { return ui.notices; }

    // The keyboard typeInto() types on.
    testsupport::KeyboardLayout keyboardLayout = testsupport::KeyboardLayout::Us;

    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
    PostedEventPump pump;
    CountingWidgetUi ui;
    // The plug-in's main window, owned by the host's session.
    mrv::fMain *window = nullptr;
    mrv::ftree *tree = nullptr;
    std::optional<treetest::DemoNetwork> demo;

private:
    bool m_started = false;
    std::unique_ptr<mrv::lnshost::PlugInSession> m_session;
};

// A control as a failure message names it: its class, its name (or its
// parent's) and what it shows; "nothing" for none.
QString describe(const QWidget *control);

// The controls of a shown page whose text does not fit: a label, check box,
// radio button or push button narrower than its text, an edit box or combo
// box narrower than its text, a control that overlaps a sibling or reaches
// past its parent. One line per fault, naming the control.
QStringList cutControls(const QWidget *page);

// The scroll areas of a shown page that hide rows while the page leaves
// room below them unused: more than a line of empty page between the area
// and the next control under it. One line per area.
QStringList rowsHiddenBesideRoom(const QWidget *page);

// Whether a text fits the box as a value it shows; for widest values that a
// box does not show at the moment ("Invalid", "SET_DOWN").
bool fitsIn(const QLineEdit *box, const QString &text);

// A picture of the whole main window, as the user sees it.
bool saveWindowPicture(const QWidget *window, const QString &path);

} // namespace programwindow
