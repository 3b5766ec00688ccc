/*
 * Tests of ftree, the tree window inside fMain, through the TreeWindowTest fixture on the demo
 * network. Device and object commands build the tree, whose nodes are found by key; selecting a
 * node fills the destination list beside the tree (headers, rows, ticks) and opens the node's page
 * with the row's rights while the update guard is set. Tests also cover failures while building,
 * pages that refuse to be left or that unload themselves, the context menu, select-all buttons,
 * column widths and the separator position kept in the settings, and caption widths in both
 * languages. Two helper pages stand in for real ones.
 */
#include "datapoints/invform.h"
#include "datapoints/twips.h"
#include "lns/busydatabase.h"
#include "mainwindow/forminfo.h"
#include "platform/settings.h"
#include "connectionhooks.h"
#include "texts/textservice.h"
#include "treewindowfixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

// The object at the given position of a device in the demo network.
lns::LonMarkObject at(const lns::AppDevice &device, int position)
{
    return DemoNetwork::object(device, position);
}

// A page with unsent changes whose owner answers the question from a script.
class PageWithChanges final : public QWidget, public INvForm
{
public:
    // The fMain argument is taken because loadPage builds pages from the main window; this page
    // does not use it.
    explicit PageWithChanges(fMain &) {}
    void OnNvUpdateOccurs(qint32, const QString &, const lns::MonitorInfo &) override {}
    QString GetDisplayedValueAsHex(int, int) override { return {}; }
    void DisplayValue(const QString &, int, int) override {}
    void DisplayStatusText(const QString &) override {}
    void SetStatusProgressRange(int, int) override {}
    void DisplayStatusProgress(int) override {}
    void ShowStatusError(bool) override {}
    // Counts each question and answers with mayLeave.
    bool CustomQueryUnload(int) override
    {
        ++asked;
        return mayLeave;
    }
    DisplayedCpItems *GetDisplayedCpItems() override { return nullptr; }
    void SyncDbToCurrentView() override {}

    // Leaving is refused until a test sets this.
    bool mayLeave = false;
    int asked = 0;
};

// A page that, like the description loader after it has written, presses
// the tree's top node from inside its own operation: the press unloads it.
class PageThatPressesTheTopNode final : public QWidget
{
public:
    explicit PageThatPressesTheTopNode(fMain &main) : m_main(main) {}
    // Runs an operation that unloads this page from inside itself, then records whether the page
    // is still alive.
    void write()
    {
        // The QPointer becomes null if the page is deleted during the press, so the flags are
        // never written through a dangling this.
        const QPointer<QWidget> self(this);
        // A press at this position hits the top node, whose selection unloads this page.
        m_main.treeWindow().trvObjects_MouseDown(1, 0, 500, 100);
        aliveAfterPress = !self.isNull();
        if (self)
            written = true;
    }

    bool aliveAfterPress = false;
    bool written = false;

private:
    fMain &m_main;
};

// Keys of the top-level nodes in tree order.
QStringList rootKeys(const ftree &tree)
{
    QStringList keys;
    for (int i = 0; i < tree.trvObjects()->topLevelItemCount(); ++i)
        keys.append(ftree::keyOf(tree.trvObjects()->topLevelItem(i)));
    return keys;
}

TEST_F(TreeWindowTest, ADeviceCommandBuildsTheTreeAndShowsTheDevice)
{
    // A single device gives one top node, keyed by device number.
    window->ProcessDeviceCommand({demo->first}, {});

    ASSERT_EQ(rootKeys(*tree), QStringList({"Dev00000"}));
    QTreeWidgetItem *root = tree->node("Dev00000");
    EXPECT_EQ(root->text(0), "MRV 1");
    // The top node is opened, made current, and its object becomes the current object.
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(tree->node("BSeInOut02000")->text(0), "Watch/operate");
    EXPECT_EQ(tree->node("BSe02000")->text(0), "BlindsSwitch[2]");
    EXPECT_EQ(tree->trvObjects()->currentItem(), root);
    EXPECT_EQ(globals().gCurrentNode, QString("Dev00000"));
    EXPECT_EQ(globals().gCurrentObject, at(demo->first, 1));

    auto *info = dynamic_cast<formInfo *>(visiblePage());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->lblAll()->text(), "MRV 1");
    // The list shows one Device column with the device's row ticked.
    EXPECT_EQ(headers(), QStringList({"Device"}));
    EXPECT_EQ(rowTexts(), QStringList({"MRV 1"}));
    EXPECT_EQ(tickedRows(), QList<int>({1}));
    EXPECT_EQ(window->statusText(), "Ready");
    EXPECT_TRUE(window->importConfigEnabled());
    EXPECT_EQ(tree->trvObjects()->palette().color(QPalette::Base), QColor(Qt::white));
    // The busy cursor is set once while the tree is built and once turned off.
    EXPECT_EQ(seams.cursor.changes, QList<bool>({true, false}));
}

TEST_F(TreeWindowTest, ATreeThatCannotBeBuiltSaysWhyInsteadOfStillInitializing)
{
    window->ProcessDeviceCommand({demo->first}, {});
    // The device can no longer be read when the tree is rebuilt, as after an
    // import that a full disk cut off.
    const lns::AppDevice gone = demo->first;
    const QString name = gone.Name();
    // The device is removed from the database, so the rebuild cannot read it.
    gone.Parent().Remove(name);
    seams.cursor.changes.clear();
    tree->ClearTree();
    tree->UpdateTree();
    EXPECT_TRUE(window->statusText().startsWith("The display could not be built: ")) << window->statusText().toStdString();
    // The cursor still goes back after the failure.
    EXPECT_EQ(seams.cursor.changes, QList<bool>({true, false})) << "the busy cursor goes";
}

// The reason is the database's own, told in the user's words rather than
// SQLite's.
TEST_F(TreeWindowTest, ATreeTheDatabaseKeepsFromBeingBuiltSaysTheDatabasesReason)
{
    window->ProcessDeviceCommand({demo->first}, {});
    // A zero busy timeout makes the lock below fail at once instead of waiting.
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    {
        // An exclusive transaction held by another connection for the duration of this block.
        testsupport::OtherProgramHoldsDatabase other(QStringLiteral("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(other.held);
        tree->ClearTree();
        tree->UpdateTree();
    }
    EXPECT_EQ(window->statusText().toStdString(), "The display could not be built: The network database is in use "
                                                  "by another program. Please try again later.");
}

// A database another program takes while one object's rows are built ends
// the pass there with the database's reason, as it does between objects:
// the objects after it do not build a tree that passes for the whole one.
TEST_F(TreeWindowTest, ADatabaseTakenWhileAnObjectsRowsAreBuiltEndsThePass)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    QList<lns::LonMarkObject> objects;
    for (int position = 1; position <= 4; ++position)
        objects.append(at(demo->first, position));
    // Once the first object has its rows, the next object's device name
    // finds the database held.
    std::unique_ptr<testsupport::HeldDuringStatement> held;
    // The first progress step means the first object has its rows; the lock is then taken while
    // the next object is read.
    QObject::connect(window->progressBar(), &QProgressBar::valueChanged, window.get(), [&](int value) {
        if (value == 1 && !held)
            held = std::make_unique<testsupport::HeldDuringStatement>(demo->first,
                                                                      QStringLiteral("SELECT name FROM devices"));
    });
    window->ProcessLonMarkObjectCommand(objects, CommandTableEntry{});
    // Both asserts confirm the lock was actually taken during the pass.
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->held());
    EXPECT_EQ(window->statusText().toStdString(), "The display could not be built: The network database is in use "
                                                  "by another program. Please try again later.");
}

TEST_F(TreeWindowTest, TheTopNodeIsSelectedBeforeTheWindowIsShown)
{
    window->hide();
    // Building the tree while hidden still selects the top node and opens its page.
    window->ProcessDeviceCommand({demo->first}, {});
    EXPECT_EQ(globals().gCurrentNode, QString("Dev00000"));
    EXPECT_FALSE(window->pages().isEmpty());
}

TEST_F(TreeWindowTest, AFolderWithoutPermissionLeavesTheRestOfTheTree)
{
    // No permission on the settings folder of blinds switches.
    setPermission("BSeEinstellen&&", NO_PERMISSION);
    window->ProcessDeviceCommand({demo->first}, {});
    // That folder's nodes are missing while other folders remain, and the build still ends with
    // "Ready".
    EXPECT_EQ(tree->node("BSeSndHrtbt00000"), nullptr);
    EXPECT_NE(tree->node("LAcParameter03000"), nullptr);
    EXPECT_EQ(globals().gCurrentNode, QString("Dev00000"));
    EXPECT_EQ(window->statusText(), "Ready");
}

TEST_F(TreeWindowTest, TicksStayWhileTheUserMovesAmongThePagesOfOneObject)
{
    record({"formBSensorInOut", "formSensorTastenfunktion"});
    window->ProcessDeviceCommand({demo->first}, {});

    // Key 01000 is the object at index 1 of its kind, so row 2 of the four switches is ticked.
    select("BSeInOut01000");
    EXPECT_EQ(headers(), QStringList({"Object"}));
    EXPECT_EQ(rowTexts(), QStringList({"BlindsSwitch[0]", "BlindsSwitch[1]", "BlindsSwitch[2]", "BlindsSwitch[3]"}));
    EXPECT_EQ(tickedRows(), QList<int>({2}));
    tick(4);

    // Another page of the same object keeps the user's ticks.
    select("BSeTastenfunktion01000");
    EXPECT_EQ(tickedRows(), QList<int>({2, 4}));
    QList<lns::LonMarkObject> objects;
    ASSERT_TRUE(tree->GetSelectedObjects(objects));
    ASSERT_EQ(objects.size(), 4);
    // Unticked rows give null objects, so the list keeps one entry per row.
    EXPECT_TRUE(objects[0].isNull());
    EXPECT_EQ(objects[1], at(demo->first, 7));
    EXPECT_EQ(objects[3], at(demo->first, 9));

    // A node of another object ticks only that object's row.
    select("BSe03000");
    EXPECT_EQ(tickedRows(), QList<int>({4}));
    EXPECT_EQ(globals().gCurrentObject, at(demo->first, 9));
    // Each recorded call names the page, the object and the rights; w and r mean write and read
    // granted.
    EXPECT_EQ(calls, QStringList({"formBSensorInOut.ShowSensorInOut BlindsSwitch[1] w r ",
                                  "formSensorTastenfunktion.ShowForm BlindsSwitch[1] w r "}));
}

TEST_F(TreeWindowTest, TheDeviceRowIsRefilledOnEverySelection)
{
    window->ProcessDeviceCommand({demo->first}, {});
    // The device row is unticked, yet selecting a node of the device ticks it again.
    tick(1, false);
    select("DevLNF00000");
    EXPECT_EQ(tickedRows(), QList<int>({1}));
    EXPECT_EQ(headers(), QStringList({"Device"}));
    select("Nod00000");
    EXPECT_EQ(headers(), QStringList({"Object"}));
    EXPECT_EQ(rowTexts(), QStringList({"NodeObject"}));
}

TEST_F(TreeWindowTest, TwoDevicesListTheirDeviceRows)
{
    const lns::AppDevice hall = demo->addDevice("Hall");
    // Two devices give two top nodes, numbered in command order.
    window->ProcessDeviceCommand({demo->first, hall}, {});
    EXPECT_EQ(rootKeys(*tree), QStringList({"Dev00000", "Dev00001"}));

    select("Dev00001");
    EXPECT_EQ(headers(), QStringList({"Device"}));
    EXPECT_EQ(rowTexts(), QStringList({"MRV 1", "Hall"}));
    EXPECT_EQ(tickedRows(), QList<int>({2}));
    // Only the first device is left ticked, so the second entry comes back null.
    tick(2, false);
    tick(1);
    QList<lns::AppDevice> devices;
    ASSERT_TRUE(tree->GetSelectedDevices(devices));
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0], demo->first);
    EXPECT_TRUE(devices[1].isNull());
}

// Rows of controllers or switches are no devices: the export must not take
// the device at the row's number for them.
TEST_F(TreeWindowTest, RowsOfOtherObjectsGiveNoDevice)
{
    const lns::AppDevice hall = demo->addDevice("Hall");
    window->ProcessDeviceCommand({demo->first, hall}, {});
    select("LCo01000");
    EXPECT_EQ(headers(), QStringList({"Object", "Device"}));
    // Column 1 holds each row's device name: two controllers on each device.
    EXPECT_EQ(rowTexts(1), QStringList({"MRV 1", "MRV 1", "Hall", "Hall"}));
    EXPECT_EQ(tickedRows(), QList<int>({2}));

    QList<lns::AppDevice> devices{hall};
    // Rows of controllers give no device, and hall may not stay in the list.
    EXPECT_FALSE(tree->GetSelectedDevices(devices));
    for (const lns::AppDevice &device : devices)
        EXPECT_NE(device, hall);
    tick(2, false);
    // With no row ticked the call succeeds and yields one null device per row.
    EXPECT_TRUE(tree->GetSelectedDevices(devices));
    EXPECT_EQ(devices, QList<lns::AppDevice>(4));
}

TEST_F(TreeWindowTest, TheRowsRightsReachThePage)
{
    record({"formBSensorInOut", "formActrInOut"});
    // A read-only right on the InOut folder of blinds switches, set before the build.
    setPermission("BSeInOut&&", READ_ONLY_PERMISSION);
    window->ProcessDeviceCommand({demo->first}, {});
    select("BSeInOut00000");
    // Rights are read at selection, so one changed after the build still applies.
    setPermission("BAcInOut&&", NO_PERMISSION); // after the tree was built
    select("BAcInOut01000");
    EXPECT_EQ(calls, QStringList({"formBSensorInOut.ShowSensorInOut BlindsSwitch[0] - r ",
                                  "formActrInOut.ShowActrInOut BlindsActuator[1] - - "}));
    // The guard is set while each page opens and cleared once it is open.
    EXPECT_EQ(guardWhileOpening, QList<bool>({true, true}));
    EXPECT_FALSE(window->updateGuard());
}

TEST_F(TreeWindowTest, PageColumnsAreRemovedBeforeTheNextPageOpens)
{
    record({"formBSensorInOut", "formSensorTastenfunktion"});
    const lns::AppDevice hall = demo->addDevice("Hall");
    window->ProcessDeviceCommand({demo->first, hall}, {});
    select("BSeInOut00001");
    tick(1);
    // A page adds columns and a value, as a real page would.
    list()->setColumnCount(4);
    list()->headerItem()->setText(2, "Value");
    list()->headerItem()->setText(3, "State");
    list()->topLevelItem(0)->setText(2, "12");

    // The next page starts with only its own two columns.
    select("BSeTastenfunktion00001");
    EXPECT_EQ(headers(), QStringList({"Object", "Device"}));
    EXPECT_EQ(rowTexts(1).first(), "MRV 1");
    EXPECT_EQ(tickedRows(), QList<int>({1, 5}));
}

TEST_F(TreeWindowTest, APageThatIsNotBuiltSaysSo)
{
    window->ProcessDeviceCommand({demo->first}, {});
    // The node's page is not registered.
    select("BSeSndHrtbt00000");
    EXPECT_EQ(window->statusText(), "Window [formSteps] not found");
    EXPECT_EQ(visiblePage(), nullptr);
    // The current object is set even though no page opened.
    EXPECT_EQ(globals().gCurrentObject, at(demo->first, 6));
}

TEST_F(TreeWindowTest, AFailingPageLeavesTheGuardCleared)
{
    // A page that throws while opening.
    pageRegistry().add("formTime", [](fMain &, const PageCall &) { throw lns::Error("the page failed"); });
    window->ProcessDeviceCommand({demo->first}, {});
    select("NodUhrzeit00000");
    // The guard, the page area and the import menu all come back as before the failure.
    EXPECT_FALSE(window->updateGuard());
    EXPECT_EQ(visiblePage(), nullptr);
    EXPECT_TRUE(window->importConfigEnabled());
}

TEST_F(TreeWindowTest, HostObjectsAreAddedBesideTheShownOnes)
{
    record({"formLSensorInOut"});
    // An alias for the second light switch, shown in brackets after its name.
    gAliasNames().append(AliasEntry{"Demo/Subsystem 1/MRV 1/LightSwitch[2]", "Door"});
    const lns::LonMarkObject lightSwitch = at(demo->first, 4);
    const lns::LonMarkObject central = at(demo->first, 18);
    // Only the light switch gets a top node; the central object beside it adds none.
    window->ProcessLonMarkObjectCommand({lightSwitch, central}, {});
    EXPECT_EQ(rootKeys(*tree), QStringList({"LSe00000"}));
    // The node caption adds the device name after three spaces and a slash.
    EXPECT_EQ(tree->node("LSe00000")->text(0), "LightSwitch[2] (Door)   /MRV 1");
    EXPECT_EQ(rowTexts(), QStringList({"LightSwitch[2] (Door)"}));
    EXPECT_EQ(rowTexts(1), QStringList({"MRV 1"}));

    select("LSeInOut00000");
    tick(1, false);
    const int children = tree->node("LSe00000")->childCount();
    // A new command adds a top node for the new kind and leaves the existing node's children as
    // they were.
    window->ProcessLonMarkObjectCommand({lightSwitch, central, at(demo->first, 11)}, {});
    EXPECT_EQ(rootKeys(*tree), QStringList({"LSe00000", "BAc00002"}));
    EXPECT_EQ(tree->node("LSe00000")->childCount(), children);
    EXPECT_EQ(tree->node("BAc00002")->text(0), "BlindsActuator[1]   /MRV 1");
    EXPECT_EQ(globals().gCurrentNode, QString("LSe00000"));
    // The user's untick of the light switch stays while the current node is unchanged.
    EXPECT_EQ(tickedRows(), QList<int>()) << "another page of the same object keeps the list";
}

// The host hands over the objects one command each: the list beside the
// tree holds every one of the shown kind, so that a Write reaches each. A
// command that adds nothing, or only an object of another kind, leaves the
// list and the user's ticks as they are.
TEST_F(TreeWindowTest, TheListHoldsEveryHostObjectOfTheShownKind)
{
    const lns::LonMarkObject first = at(demo->first, 6);
    const lns::LonMarkObject second = at(demo->first, 7);
    // The first object alone fills the list with its row.
    window->ProcessLonMarkObjectCommand({first}, {});
    ASSERT_EQ(rowTexts(), QStringList({"BlindsSwitch[0]"}));

    window->ProcessLonMarkObjectCommand({second}, {});
    EXPECT_EQ(globals().gCurrentNode, QString("BSe00000"));
    ASSERT_EQ(rowTexts(), QStringList({"BlindsSwitch[0]", "BlindsSwitch[1]"}));
    EXPECT_EQ(rowTexts(1), QStringList({"MRV 1", "MRV 1"}));
    // The newly added object's row starts unticked.
    EXPECT_EQ(tickedRows(), QList<int>({1}));
    tick(2);
    QList<lns::LonMarkObject> objects;
    ASSERT_TRUE(tree->GetSelectedObjects(objects));
    EXPECT_EQ(objects, QList<lns::LonMarkObject>({first, second}));

    const struct
    {
        const char *name;
        lns::LonMarkObject object;
    } laterCommands[] = {
        {"the same object again", second},
        {"an object of another kind", at(demo->first, 2)},
    };
    for (const auto &command : laterCommands) {
        SCOPED_TRACE(command.name);
        window->ProcessLonMarkObjectCommand({command.object}, {});
        EXPECT_EQ(rowTexts(), QStringList({"BlindsSwitch[0]", "BlindsSwitch[1]"}));
        EXPECT_EQ(tickedRows(), QList<int>({1, 2}));
    }
}

TEST_F(TreeWindowTest, APressBesideTheNodesClearsOnlyTheCurrentNode)
{
    window->ProcessDeviceCommand({demo->first}, {});
    QWidget *page = visiblePage();
    // A press far below the last node hits no node.
    tree->trvObjects_MouseDown(1, 0, 500, 100000);
    // Only the current node is cleared; the page, the object and the list stay.
    EXPECT_EQ(globals().gCurrentNode, std::nullopt);
    EXPECT_EQ(visiblePage(), page);
    EXPECT_EQ(globals().gCurrentObject, at(demo->first, 1));
    EXPECT_EQ(rowTexts(), QStringList({"MRV 1"}));
}

TEST_F(TreeWindowTest, APageThatMayNotBeLeftKeepsTheSelection)
{
    pageRegistry().add("formTime", [](fMain &main, const PageCall &) {
        // The page opened for formTime has unsent changes and refuses to be left.
        main.loadPage<PageWithChanges>("formTime").show();
    });
    window->ProcessDeviceCommand({demo->first}, {});
    select("NodUhrzeit00000");
    auto *page = dynamic_cast<PageWithChanges *>(visiblePage());
    ASSERT_NE(page, nullptr);

    tree->trvObjects()->setCurrentItem(tree->node("BSe01000"));
    // Enter and a press on the top node both ask the page, and both are refused.
    tree->trvObjects_KeyPress(13);
    tree->trvObjects_MouseDown(1, 0, 500, 100);
    EXPECT_EQ(page->asked, 2);
    EXPECT_EQ(visiblePage(), page);
    EXPECT_EQ(globals().gCurrentNode, QString("NodUhrzeit00000"));
    EXPECT_EQ(rowTexts(), QStringList({"NodeObject"}));

    page->mayLeave = true;
    // Once the page agrees, the press moves to the top node and its info page.
    tree->trvObjects_MouseDown(1, 0, 500, 100);
    EXPECT_EQ(globals().gCurrentNode, QString("Dev00000"));
    EXPECT_NE(dynamic_cast<formInfo *>(visiblePage()), nullptr);
}

TEST_F(TreeWindowTest, ARefusedLeaveKeepsSelectionObjectAndPageTogetherAgainstARealClick)
{
    pageRegistry().add("formTime", [](fMain &main, const PageCall &) {
        main.loadPage<PageWithChanges>("formTime").show();
    });
    window->ProcessDeviceCommand({demo->first}, {});
    select("NodUhrzeit00000");
    auto *page = dynamic_cast<PageWithChanges *>(visiblePage());
    ASSERT_NE(page, nullptr);
    const lns::LonMarkObject shown = globals().gCurrentObject;

    QTreeWidgetItem *other = tree->node("BSe01000");
    tree->trvObjects()->scrollToItem(other);
    // A real click moves the current item before the tree asks the page.
    QTest::mouseClick(tree->trvObjects()->viewport(), Qt::LeftButton, {},
                      tree->trvObjects()->visualItemRect(other).center());

    EXPECT_EQ(page->asked, 1);
    EXPECT_EQ(visiblePage(), page);
    EXPECT_EQ(globals().gCurrentNode, QString("NodUhrzeit00000"));
    EXPECT_EQ(globals().gCurrentObject, shown);
    // On refusal the current item goes back to the page's node, so tree, object and page still
    // agree.
    EXPECT_EQ(tree->trvObjects()->currentItem(), tree->node("NodUhrzeit00000"));
    EXPECT_TRUE(window->importConfigEnabled());

    page->mayLeave = true;
    QTest::mouseClick(tree->trvObjects()->viewport(), Qt::LeftButton, {},
                      tree->trvObjects()->visualItemRect(other).center());
    EXPECT_EQ(globals().gCurrentNode, QString("BSe01000"));
    EXPECT_EQ(globals().gCurrentObject, at(demo->first, 7));
}

TEST_F(TreeWindowTest, APageThatUnloadsItselfLivesUntilItsOperationEnds)
{
    pageRegistry().add("formTime", [](fMain &main, const PageCall &) {
        main.loadPage<PageThatPressesTheTopNode>("formTime").show();
    });
    window->ProcessDeviceCommand({demo->first}, {});
    select("NodUhrzeit00000");
    auto *page = dynamic_cast<PageThatPressesTheTopNode *>(visiblePage());
    ASSERT_NE(page, nullptr);
    const QPointer<QWidget> unloaded(page);

    // The press inside write unloads this page.
    page->write();

    // The page lives until its operation ends, though it has already left the window's pages.
    EXPECT_TRUE(page->aliveAfterPress);
    EXPECT_TRUE(page->written);
    EXPECT_EQ(globals().gCurrentNode, QString("Dev00000"));
    EXPECT_NE(dynamic_cast<formInfo *>(visiblePage()), nullptr);
    EXPECT_FALSE(window->pages().contains(page));
    // Only running the deferred deletions destroys the page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(unloaded.isNull());
}

TEST_F(TreeWindowTest, TheNoticeOfAMissingPageGoesWhenAPageOpens)
{
    window->ProcessDeviceCommand({demo->first}, {});
    select("BSeSndHrtbt00000");
    ASSERT_EQ(window->statusText(), "Window [formSteps] not found");
    // Opening another page replaces the missing-page notice with "Ready".
    select("Dev00000");
    EXPECT_EQ(window->statusText(), "Ready");
}

TEST_F(TreeWindowTest, ClickingANodeOpensItsPage)
{
    record({"formLActrInOut"});
    window->ProcessDeviceCommand({demo->first}, {});
    QTreeWidgetItem *item = tree->node("LAcInOut00000");
    // The node is scrolled into view so that its rectangle holds a point the click can hit.
    tree->trvObjects()->scrollToItem(item);
    QTest::mouseClick(tree->trvObjects()->viewport(), Qt::LeftButton, {},
                      tree->trvObjects()->visualItemRect(item).center());
    EXPECT_EQ(globals().gCurrentNode, QString("LAcInOut00000"));
    EXPECT_EQ(calls, QStringList({"formLActrInOut.ShowActrInOut LightActuator[0] w r "}));
    EXPECT_EQ(rowTexts().size(), 4);
}

TEST_F(TreeWindowTest, TheContextMenuIsTheEditMenuOfTheDevice)
{
    window->ProcessDeviceCommand({demo->first}, {});
    QTreeWidgetItem *root = tree->node("Dev00000");
    QTest::mouseClick(tree->trvObjects()->viewport(), Qt::RightButton, {},
                      tree->trvObjects()->visualItemRect(root).center());
    EXPECT_TRUE(window->editMenu()->isVisible());
    window->editMenu()->hide();

    // The menu key with shift held does not open it.
    tree->trvObjects_KeyDown(Qt::Key_Menu, 1);
    EXPECT_FALSE(window->editMenu()->isVisible()) << "not with the shift key held";
    tree->trvObjects_KeyDown(Qt::Key_Menu, 0);
    EXPECT_TRUE(window->editMenu()->isVisible());
    window->editMenu()->hide();

    select("Nod00000");
    // A node whose page has no configuration properties gives no menu.
    tree->trvObjects_KeyDown(Qt::Key_Menu, 0);
    EXPECT_FALSE(window->editMenu()->isVisible()) << "no page with configuration properties is open";
}

TEST_F(TreeWindowTest, SelectAndUnselectAllTickEveryRow)
{
    record({"formBSensorInOut"});
    window->ProcessDeviceCommand({demo->first}, {});
    select("BSeInOut00000");
    EXPECT_EQ(tree->cmdSelectAll()->text(), "Select &all");
    // Select all ticks every row; deselect all unticks them all.
    tree->cmdSelectAll()->click();
    EXPECT_EQ(tickedRows(), QList<int>({1, 2, 3, 4}));
    tree->cmdDeselectAll()->click();
    EXPECT_EQ(tickedRows(), QList<int>());
}

TEST_F(TreeWindowTest, ColumnWidthsAreKeptInTheSettings)
{
    list()->setColumnWidth(0, 120);
    tree->SaveColumnWidths();
    // The width is stored in twips.
    EXPECT_EQ(platform::settingValue("Optionen", "DestColWidth1", ""), QString::number(pixelsToTwips(120)));

    const struct
    {
        const char *stored;
        int pixels;
    } cases[] = {{"1500", twipsToPixels(1500)}, {"abc", 120}, {"40000", 120}, {"-15", 120}, {"0", 0}};
    for (const auto &c : cases) {
        list()->setColumnWidth(0, 120);
        platform::setSettingValue("Optionen", "DestColWidth1", c.stored);
        int column = -1;
        tree->RestoreColumnWidth(column);
        // The column number comes back through the argument as 1.
        EXPECT_EQ(column, 1);
        EXPECT_EQ(list()->columnWidth(0), c.pixels) << c.stored;
    }
}

TEST_F(TreeWindowTest, TheSeparatorMovesBetweenItsLimitsAndIsRemembered)
{
    // The default separator top is 3510 twips.
    EXPECT_EQ(tree->separatorLayout().separatorTop, 3510);
    // A drop at 150 is outside the limits, so 3510 is what stays stored.
    tree->dropSeparatorAt(150);
    EXPECT_EQ(platform::settingValue("Optionen", "DestWindowHeight", "none"), "3510");
    tree->dropSeparatorAt(4005);
    EXPECT_EQ(platform::settingValue("Optionen", "DestWindowHeight", "none"), "4005");
    // The list starts 80 twips below the separator.
    EXPECT_EQ(tree->lstDest()->geometry().top(), twipsToPixels(4085));
    EXPECT_EQ(tree->lblSeparator()->geometry().top(), twipsToPixels(4005));

    window.reset();
    // A new window reads the stored position back.
    window = std::make_unique<fMain>();
    EXPECT_EQ(dynamic_cast<ftree &>(window->treeWindow()).separatorLayout().separatorTop, 4005);
}

// Every row's caption can be read whole in both languages: the column is as
// wide as its widest row and the pane scrolls sideways to reach it.
TEST_F(TreeWindowTest, EveryCaptionCanBeReadInBothLanguages)
{
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        textService().gLanguage = language;
        // The language texts are loaded anew for each language before the tree is rebuilt.
        LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language"));
        tree->ClearTree();
        window->ProcessDeviceCommand({demo->first}, {});
        QTreeWidget *trv = tree->trvObjects();
        QCoreApplication::processEvents();
        // Rows open one at a time after the tree is shown, as the user's
        // clicks on their arrows open them.
        for (QTreeWidgetItemIterator it(trv); *it; ++it)
            (*it)->setExpanded(true);
        QCoreApplication::processEvents();

        int widest = 0;
        QStringList slatTracking;
        for (QTreeWidgetItemIterator it(trv); *it; ++it) {
            QTreeWidgetItem *item = *it;
            const QRect rect = trv->visualItemRect(item);
            // A row needs room for its icon and its whole caption.
            const int needed = trv->iconSize().width() + trv->fontMetrics().horizontalAdvance(item->text(0));
            EXPECT_GE(rect.width(), needed) << item->text(0).toStdString();
            widest = std::max(widest, rect.right() + trv->horizontalScrollBar()->value());
            if (item->parent() && ftree::keyOf(item->parent()).startsWith("DevLNF"))
                slatTracking.append(item->text(0));
        }
        // The widest right edge, counted from the unscrolled left side, must be reachable by
        // scrolling.
        EXPECT_LE(widest, trv->horizontalScrollBar()->maximum() + trv->viewport()->width());
        EXPECT_EQ(slatTracking.size(), 4);
        // The four captions under the slat tracking node must also differ from each other.
        EXPECT_EQ(QSet<QString>(slatTracking.begin(), slatTracking.end()).size(), 4);
    }
}

} // namespace
