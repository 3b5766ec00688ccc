/*
 * Drives the state machine pages through the StateMachineWindows fixture as a user would. Each
 * test opens a page for a tree row, ticks target controllers, clicks Read, types or clicks into
 * the page's controls and clicks Write. It then compares the hex elements on the simulated device,
 * the message box texts and the status bar. Element lists read before a write are the baseline, so
 * each expectation names only the characters a change may touch, and an unticked controller must
 * come back unchanged. Further tests cover File > End with an unsent refused entry, the matrix
 * view's placement and lifetime, the description loader and uncut texts in both languages.
 */
#include "statemachinewindow.h"

#include "datapoints/descriptionrecords.h"
#include "datapoints/lnsrecords.h"
#include "datapoints/recordreaders.h"
#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "mainwindow/globals.h"
#include "pages/statemachine/controllerinstatepage.h"
#include "pages/statemachine/fcontrollermatrixview.h"
#include "pages/statemachine/formconfigload.h"
#include "pages/statemachine/formcontrollerinstate.h"
#include "pages/statemachine/formcontrolleroutstate.h"
#include "pages/statemachine/formcontrollerrechb.h"
#include "pages/statemachine/formcontrollertransitstate.h"
#include "pages/statemachine/outputstatepage.h"
#include "pages/statemachine/statediagramwidget.h"
#include "texts/textservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <string>

using namespace mrv;

namespace {

using namespace statemachinetest;

TEST_F(StateMachineWindows, TheInputStatePageWritesAValueTypedIntoItsBox)
{
    // The row number and the element index agree: the expectation below replaces element 11 of the
    // list.
    auto *page = open<formControllerInState>(inputRow(11)); // generic, with a receive heartbeat of 300 s
    ASSERT_NE(page, nullptr);
    onlyFirstTargetTicked();
    clickRead();
    // Both controllers' 19 InputState elements are taken after the read as the baseline; the
    // second blind controller is not ticked, so its list must come back equal.
    const QStringList before = elements("InputState", 19);
    const QStringList otherBefore = elements("InputState", 19, kBlindController0 + 1);
    // Characters 32 to 35 of element 11 hold 012C, hex for 300, the heartbeat named on the open
    // line; the write must leave them as they are.
    ASSERT_EQ(before[11].mid(32, 4), QStringLiteral("012C"));

    // Typing 4 and then one up click yields 5, so the up-down steps by one from the typed text.
    typeInto(page->spinEdit(InputTag::Value2)->textBox(), QStringLiteral("4"));
    clickUp(page->spinEdit(InputTag::Value2)->upDown());
    EXPECT_EQ(page->spinEdit(InputTag::Value2)->GetTextValue(), QStringLiteral("5"));
    clickWrite();

    // Only value 2 of the one element changes; the heartbeat bytes stay.
    QStringList expected = before;
    // Characters 12 to 19 are value 2's field; everything before and after, the heartbeat at 32
    // included, must stay as read.
    expected[11] = before[11].left(12) + "40A00000" + before[11].mid(20);
    EXPECT_EQ(elements("InputState", 19), expected);
    EXPECT_EQ(elements("InputState", 19, kBlindController0 + 1), otherBefore) << "not ticked";
    // After a successful write nothing is left unsent, so Write turns off, and no message box may
    // appear.
    EXPECT_FALSE(page->btnWrite()->isEnabled());
    EXPECT_TRUE(boxTexts().isEmpty());

    // Reading again shows that the 5 came back from the device, and Write stays off after the
    // fresh read.
    clickRead();
    EXPECT_EQ(page->spinEdit(InputTag::Value2)->GetTextValue(), QStringLiteral("5"));
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

TEST_F(StateMachineWindows, TheOutputStatePageWritesATypedSettingAndALearnSceneTargetChosenWithTheArrows)
{
    auto *page = open<formControllerOutState>(outputRow(2));
    ASSERT_NE(page, nullptr);
    onlyFirstTargetTicked();
    clickRead();
    // The baseline of nine OutputState elements is taken after the read, so only the write's
    // effect shows.
    const QStringList before = elements("OutputState", 9);
    typeInto(page->spinEdit(OutputTag::Setting)->textBox(), QStringLiteral("50.5"));
    clickWrite();
    // Typing 50.5 into the setting changes only characters 6 and 7 of element 2.
    EXPECT_EQ(elements("OutputState", 9)[2], before[2].left(6) + "65" + before[2].mid(8));
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    // The target's up-down stands beside its name and takes clicks.
    page = open<formControllerOutState>(outputRow(6));
    ASSERT_NE(page, nullptr);
    // The first source option brings up the learn-scene target's up-down and name box, which must
    // be reachable and wider than 10 pixels.
    click(page->optSource(0));
    ASSERT_TRUE(reachable(page->spinStateEdit()));
    EXPECT_GT(page->spinStateEdit()->width(), 10);
    // Clicking up runs past the highest used state to kNoTarget, named by text 992; one click down
    // lands on 8, Manual, so 8 is the highest used state here.
    while (page->spinStateEdit()->value() != kNoTarget)
        clickUp(page->spinStateEdit()); // past the highest used state: no target
    EXPECT_EQ(page->txtStateEdit()->text(), GetText(992));
    clickDown(page->spinStateEdit()); // back to the highest used state
    EXPECT_EQ(page->spinStateEdit()->value(), 8);
    EXPECT_EQ(page->txtStateEdit()->text(), QStringLiteral("Manual"));
    clickDown(page->spinStateEdit());
    EXPECT_EQ(page->spinStateEdit()->value(), 7);
    clickWrite();
    // The chosen state 7 is written into row 6: the element's first six characters end in 07.
    EXPECT_EQ(elements("OutputState", 9)[6].left(6), QStringLiteral("066407"));
}

TEST_F(StateMachineWindows, TheReceiveHeartbeatPageWritesItsFourElements)
{
    auto *page = open<formControllerRecHb>(rowKey(QStringLiteral("BCoTypeRecHB")));
    ASSERT_NE(page, nullptr);
    onlyFirstTargetTicked();
    clickRead();
    // After the read the four RecHeartbeat elements are known, and the first timeout box shows
    // 135.
    ASSERT_EQ(elements("RecHeartbeat", 2), (QStringList{"7801", "7801", "FF00", "FF00"}));
    EXPECT_EQ(page->timeout(0)->GetTextValue(), QStringLiteral("135"));

    typeInto(page->timeout(3)->textBox(), QStringLiteral("10"));
    QComboBox *next = page->nextState(2);
    // Home then Down picks the combo's second entry, Wind protection, whatever was selected
    // before.
    key(next, Qt::Key_Home);
    key(next, Qt::Key_Down);
    EXPECT_EQ(next->currentText(), QStringLiteral("Wind protection"));
    clickWrite();
    // Elements 0 and 1 keep 7801; the two edits show up in elements 2 and 3 only.
    EXPECT_EQ(elements("RecHeartbeat", 2), (QStringList{"7801", "7801", "FF01", "F500"}));
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

// A write that every ticked controller refuses (another description) sent
// nothing: the status bar no longer says the last write was sent.
TEST_F(StateMachineWindows, TheReceiveHeartbeatPageRefusedByEveryTargetDoesNotSaySent)
{
    auto *page = open<formControllerRecHb>(rowKey(QStringLiteral("BCoTypeRecHB")));
    ASSERT_NE(page, nullptr);
    onlyFirstTargetTicked();
    typeInto(page->timeout(3)->textBox(), QStringLiteral("10"));
    clickWrite();
    // The first write goes through, so the status bar carries text 933; the end of the test checks
    // that this text is gone again.
    ASSERT_TRUE(statusText().contains(GetText(933))) << statusText().toStdString();

    // The second blind controller now runs the light controllers' description.
    const auto lightDescription = GetMatrixExtension(objectRecords(object(kLightController0)));
    ASSERT_TRUE(lightDescription.has_value());
    RecordDescriptionOnObject(object(kBlindController0 + 1), lightDescription->Value1);
    const QString other = object(kBlindController0 + 1).Name();
    // Only target row 2 stays ticked, so every ticked controller is the one that refuses.
    for (int row = 1; row <= targetRows(); ++row)
        tickTarget(row, row == 2);
    const QStringList otherBefore = elements("RecHeartbeat", 2, kBlindController0 + 1);
    typeInto(page->timeout(3)->textBox(), QStringLiteral("20"));
    clickWrite();

    // Exactly one box appears, text 48 filled with the refusing controller's name, and that
    // controller's elements stay as before.
    EXPECT_EQ(boxTexts(), QStringList{GetText(48, {QStringLiteral("%1"), other})});
    EXPECT_EQ(elements("RecHeartbeat", 2, kBlindController0 + 1), otherBefore);
    EXPECT_FALSE(statusText().contains(GetText(933))) << statusText().toStdString();
    EXPECT_TRUE(page->btnWrite()->isEnabled()) << "the edit waits to be sent";
}

// File > End and its shortcut Ctrl+F4 do the same wherever the focus is, a
// box holding a refused entry too: they ask about the unsent change; No ends
// the program, Cancel keeps the page with the entry as typed.
TEST_F(StateMachineWindows, FileEndAndCtrlF4FromARefusedBoxAskAndEndAlike)
{
    // All four pairs of trigger and reply run here; startProgram restarts the program each round,
    // so each round begins on a fresh page.
    for (const bool shortcut : {false, true}) {
        for (const platform::MsgResult reply : {platform::MsgResult::No, platform::MsgResult::Cancel}) {
            const bool no = reply == platform::MsgResult::No;
            SCOPED_TRACE(std::string(shortcut ? "Ctrl+F4" : "File > End") + (no ? ", No" : ", Cancel"));
            startProgram(0);
            auto *page = open<formControllerRecHb>(rowKey(QStringLiteral("BCoTypeRecHB")));
            ASSERT_NE(page, nullptr);
            QLineEdit *box = page->timeout(1)->textBox();
            // 300 is refused by this timeout box; the asserts check that the box keeps focus and
            // that the frame records the refused entry, the state both the shortcut and the menu
            // must handle.
            typeInto(box, QStringLiteral("300"));
            ASSERT_TRUE(box->hasFocus());
            ASSERT_TRUE(page->frame().hasRefusedEntry());
            const QStringList before = elements("RecHeartbeat", 2);
            int ended = 0;
            // endProgram is replaced by a counter, so a No is counted without ending the test run.
            globals().endProgram = [&ended] { ++ended; };
            // Earlier prompts are cleared and one reply is queued, so the single box counted below
            // is the question about the unsent change.
            seams.prompts.boxes.clear();
            answer({reply});
            if (shortcut) {
                key(box, Qt::Key_F4, Qt::ControlModifier);
            } else {
                // The menu path opens the first menu-bar entry, File, and clicks its first item,
                // End.
                QMenuBar *bar = window->menuBar();
                QAction *file = bar->actions().at(0);
                clickAt(bar, bar->actionGeometry(file).center());
                QMenu *menu = file->menu();
                ASSERT_TRUE(menu->isVisible());
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(0)).center());
            }
            // Both replies show one box; only No calls endProgram, while Cancel keeps the page,
            // the typed 300 and the device's elements.
            EXPECT_EQ(boxTexts().size(), 1);
            EXPECT_EQ(ended, no ? 1 : 0);
            if (!no) {
                EXPECT_TRUE(page->isVisible());
                EXPECT_EQ(box->text(), QStringLiteral("300"));
                EXPECT_EQ(elements("RecHeartbeat", 2), before);
            }
        }
    }
}

TEST_F(StateMachineWindows, TheDiagramOpensTheMatrixViewBesideTheMainWindowAndEscapeClosesIt)
{
    auto *page = open<formControllerTransitState>(rowKey(QStringLiteral("BCoTypeMatrix")));
    ASSERT_NE(page, nullptr);
    clickRead();
    StateDiagramWidget *diagram = page->fraPaint()->diagram();
    const DiagramNodes nodes = diagram->nodes();
    ASSERT_GT(nodes.size(), 2);
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    const DiagramMetrics m = diagram->metrics();
    // Clicking node 1's name opens the matrix view for that state, and its selection label shows
    // the node's name.
    clickAt(diagram, nameRect(nodes, 1, m).center());
    fControllerMatrixView &view = matrixView();
    ASSERT_TRUE(view.isVisible());
    EXPECT_EQ(view.selectionLabel(1)->text(), nodes[1].StateName);
    // Beside the main window or over it, never at the screen's corner.
    const QRect available = window->screen()->availableGeometry();
    // The frames may overlap or touch at either side: a left edge equal to right + 1 means the
    // view starts on the first pixel past the main window.
    EXPECT_TRUE(view.frameGeometry().intersects(window->frameGeometry())
                || view.frameGeometry().left() == window->frameGeometry().right() + 1
                || view.frameGeometry().right() + 1 == window->frameGeometry().left());
    EXPECT_TRUE(available.contains(view.frameGeometry().topLeft()));
    // While shown, the view polls; Escape on its auto-poll control must hide it, stop the timer
    // and clear gMatrixViewOpen.
    EXPECT_TRUE(view.autoPollTimer().isActive());

    key(view.autoPoll(), Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(view.autoPollTimer().isActive());
    EXPECT_FALSE(globals().gMatrixViewOpen);

    // The page's matrix button reopens the same view, this time with selection label 2 hidden.
    click(page->cmdMatrix());
    EXPECT_TRUE(view.isVisible());
    EXPECT_FALSE(view.selectionLabel(2)->isVisible());
}

// The view outlives the main window that opened it: its keys still work and
// reach no main window that is gone.
TEST_F(StateMachineWindows, KeysOnTheMatrixViewStillArriveAfterTheMainWindowIsGone)
{
    auto *page = open<formControllerTransitState>(rowKey(QStringLiteral("BCoTypeMatrix")));
    ASSERT_NE(page, nullptr);
    click(page->cmdMatrix());
    fControllerMatrixView &view = matrixView();
    ASSERT_TRUE(view.isVisible());
    // A key release goes to the main window, which does nothing with it.
    QTest::keyRelease(&view, Qt::Key_F5);
    EXPECT_TRUE(view.isVisible());

    // The host hides the window and releases its object: the run ends, its
    // pages left, and the window goes.
    window->hide();
    endSession();
    QTest::keyRelease(&view, Qt::Key_F5); // no main window to hand it to
    EXPECT_TRUE(view.isVisible());
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(view.autoPollTimer().isActive());
    EXPECT_FALSE(view.layoutTimer().isActive());
}

TEST_F(StateMachineWindows, TheLoaderWritesAChosenDescriptionFileIntoTheTickedController)
{
    // The shipped blind description is copied into the data folder with its I2 line changed from
    // 255,0 to 245,3; the assert first makes sure the text to replace is there, so the edit cannot
    // silently do nothing.
    QFile shipped(QStringLiteral(MRV_SOURCE_DIR "/data/interface/BlindController.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray bytes = shipped.readAll();
    ASSERT_TRUE(bytes.contains("\nI2=255,0,"));
    bytes.replace("\nI2=255,0,", "\nI2=245,3,");
    const QString path = dataDir.filePath(QStringLiteral("files/BlindController.ini"));
    testsupport::writeFile(path, bytes);

    auto *page = open<formConfigLoad>(rowKey(QStringLiteral("BCoTypeFile")));
    ASSERT_NE(page, nullptr);
    onlyFirstTargetTicked();
    // The file dialog seam answers with the edited file's path, and choosing it enables Write.
    seams.dialogs.answers = {path};
    click(page->btnSelect());
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    clickWrite();
    // The edit appears in element 2 as F503, the values 245 and 3 in hex; the unticked controller
    // keeps FF00 there.
    EXPECT_EQ(elements("RecHeartbeat", 2), (QStringList{"7801", "7801", "F503", "FF00"}));
    EXPECT_EQ(elements("RecHeartbeat", 2, kBlindController0 + 1)[2], QStringLiteral("FF00")) << "not ticked";
}

// Runs the layout test once for each language value passed by the instantiation below.
class StateMachinePagesLayout : public StateMachineWindows, public testing::WithParamInterface<int>
{
};

// Every state machine page shows its texts whole at the program's size, in
// English and in German.
TEST_P(StateMachinePagesLayout, EveryPageShowsItsTextsWhole)
{
    // 0 is English and 1 is German, as the name generator below spells out.
    const int language = GetParam();
    startProgram(language);
    const QStringList rows{inputRow(5), inputRow(11), inputRow(1), outputRow(2), outputRow(6),
                           rowKey(QStringLiteral("BCoTypeMatrix")), rowKey(QStringLiteral("BCoTypeRecHB")),
                           rowKey(QStringLiteral("BCoTypeFile"))};
    for (const QString &row : rows) {
        SCOPED_TRACE(row.toStdString());
        QWidget *page = openPage(row);
        ASSERT_NE(page, nullptr);
        // On an output page the first source option is clicked, so the learn-scene row is shown
        // and measured as well.
        if (auto *outputs = dynamic_cast<formControllerOutState *>(page))
            click(outputs->optSource(0)); // the learn-scene row as well
        // cutControls is expected to return an empty list for every page, meaning no control's
        // text is cut.
        EXPECT_EQ(programwindow::cutControls(page), QStringList());
    }
    auto *page = open<formControllerTransitState>(rowKey(QStringLiteral("BCoTypeMatrix")));
    ASSERT_NE(page, nullptr);
    // The matrix view gets the same check and is then closed, so it is not left open after the
    // test.
    click(page->cmdMatrix());
    EXPECT_EQ(programwindow::cutControls(&matrixView()), QStringList());
    matrixView().close();
}

// The two instances are named English and German instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Languages, StateMachinePagesLayout, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == 0 ? "English" : "German");
                         });

} // namespace
