/*
 * Tests of the main window fMain, driven through a tree window that records its calls and pages
 * whose answers are scripted. The fixture resets the globals, swaps the program's exit for a
 * counter and fills the text catalogue with the few entries the window reads. It then builds a
 * fresh fMain and gives it a RecordingTree, so every tree operation the window asks for becomes a
 * string that tests compare in order. Tests that need devices call openDemoNetwork first; it
 * leaves the server, network and system open. Free functions for the feature catalogue, window
 * sizing and eliding status text are also checked here.
 */
#include "mainwindow/fmain.h"

#include "datapoints/invform.h"
#include "datapoints/twips.h"
#include "mainwindow/globals.h"
#include "mainwindow/statuspanel.h"
#include "mainwindow/treewindow.h"
#include "platform/settings.h"
#include "texts/textservice.h"
#include "testsupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QFontMetrics>
#include <QProgressBar>
#include <QWidget>

#include <QDir>
#include <QFile>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace mrv;

namespace {

// Records what the main window asks of its tree window.
class RecordingTree final : public TreeWindow
{
public:
    // Returns the owned widget, so the main window has a real widget to place in its layout.
    QWidget *widget() override { return &m_widget; }
    void ClearTree() override { calls.append("clear"); }
    void UpdateTree() override { calls.append("update"); }
    void SaveColumnWidths() override { calls.append("save"); }
    // Records the press with its four arguments in call order, as button, shift, x, y.
    void trvObjects_MouseDown(int button, int shift, int x, int y) override
    {
        calls.append(QStringLiteral("press %1 %2 %3 %4").arg(button).arg(shift).arg(x).arg(y));
    }
    // No destination list, and both selection queries report that nothing is selected.
    QTreeWidget *lstDest() override { return nullptr; }
    bool GetSelectedObjects(QList<lns::LonMarkObject> &) override { return false; }
    bool GetSelectedDevices(QList<lns::AppDevice> &) override { return false; }
    // Every request in the order it arrived; tests compare the whole list, so an extra or missing
    // call fails them.
    QStringList calls;

private:
    QWidget m_widget;
};

// A page that answers the unload question from a script and records updates.
class ScriptedPage final : public QWidget, public INvForm
{
public:
    // The object name is what the window matches pages by; InitForms keeps or unloads a page by
    // this name.
    explicit ScriptedPage(const QString &name) { setObjectName(name); }
    // Stores "tag=value" exactly as received, so a tab inside the value stays in the recorded
    // string.
    void OnNvUpdateOccurs(qint32 tag, const QString &value, const lns::MonitorInfo &) override
    {
        updates.append(QStringLiteral("%1=%2").arg(tag).arg(value));
    }
    QString GetDisplayedValueAsHex(int, int) override { return {}; }
    void DisplayValue(const QString &, int, int) override {}
    void DisplayStatusText(const QString &) override {}
    void SetStatusProgressRange(int, int) override {}
    void DisplayStatusProgress(int) override {}
    void ShowStatusError(bool) override {}
    // Keeps each buttons argument it is asked with and returns the scripted answer; false makes
    // the window keep the page and cancel the close.
    bool CustomQueryUnload(int buttons) override
    {
        asked.append(buttons);
        return answer;
    }
    DisplayedCpItems *GetDisplayedCpItems() override { return nullptr; }
    void SyncDbToCurrentView() override {}

    // True by default, so a page lets itself be unloaded unless a test says otherwise.
    bool answer = true;
    QList<int> asked;
    QStringList updates;
};

class MainWindowTest : public ::testing::Test
{
protected:
    // Globals are reset before anything else, so flags and lists left by an earlier test cannot
    // leak into this one.
    void SetUp() override
    {
        resetGlobals();
        // The program's exit becomes a counter, so a close or EndPlugIn ends nothing and tests can
        // count how often it was asked for.
        globals().endProgram = [this] { ++ended; };
        // 1400 empty entries make every index up to 1399 valid, so later tests can write entries
        // such as 1205 or 1290 without growing the list.
        QStringList texts(1400);
        texts[903] = "Ready";
        texts[1228] = "Loading object %1 . . .";
        texts[1229] = "Loading device %1 . . .";
        texts[1270] = "A monitored network variable update failed";
        // The catalogue is set before the window is built.
        textService().gTexts = texts;
        window = std::make_unique<fMain>();
        // The window takes ownership of the tree; tree stays a plain pointer that is valid only
        // while window lives.
        auto recording = std::make_unique<RecordingTree>();
        tree = recording.get();
        window->setTreeWindow(std::move(recording));
    }
    void TearDown() override
    {
        // The window, and with it the recording tree, is destroyed before the globals are reset;
        // tree dangles from here on.
        window.reset();
        resetGlobals();
    }

    // The demo network with a second device, open as the host leaves it.
    void openDemoNetwork()
    {
        // Opens the server, then the network, then its first system, in that order.
        lns::ObjectServer &server = window->LcaOS();
        lns::ensureDemoNetwork(server, QStringLiteral(MRV_SOURCE_DIR "/data/interface"));
        server.Open();
        network = server.Networks().Item(lns::kDemoNetworkName);
        network.Open();
        system = network.Systems().Item(1);
        system.Open();
        lns::Subsystem subsystem = system.Subsystems().Item(1);
        first = subsystem.AppDevices().Item(1);
        // The second device gets the first one's template, and the first is renamed, so captions
        // read "Office, Hall".
        second = subsystem.AppDevices().Add("Hall", first.deviceTemplate());
        first.setName("Office");
    }
    // Each position goes to Item as given, so callers use the same numbering as Item, starting at
    // 1.
    QList<lns::LonMarkObject> objects(const lns::AppDevice &device, QList<int> positions)
    {
        QList<lns::LonMarkObject> list;
        for (int p : positions)
            list.append(device.Interface().lonmarkObjects().Item(p));
        return list;
    }

    // Temporary data folder; settings.ini is written in it, which the language test replaces with
    // a folder.
    testsupport::TempDataDir dataDir;
    // Scripted seams count event pumps and record prompts and busy-cursor changes instead of
    // showing them.
    testsupport::ScriptedSeams seams;
    std::unique_ptr<fMain> window;
    RecordingTree *tree = nullptr;
    int ended = 0;
    lns::Network network;
    lns::System system;
    lns::AppDevice first;
    lns::AppDevice second;
};

TEST_F(MainWindowTest, CaptionWithNothingListed)
{
    // With no device or object listed the brackets stay empty.
    EXPECT_EQ(window->caption(), "MRV - Controller []");
}

TEST_F(MainWindowTest, ADeviceCommandReplacesTheListAndRebuildsTheTree)
{
    openDemoNetwork();
    // A device command clears the tree before updating it, replacing whatever was listed.
    window->ProcessDeviceCommand({first, second}, CommandTableEntry{});
    EXPECT_EQ(window->statusText(), "Ready");
    EXPECT_EQ(tree->calls, (QStringList{"clear", "update"}));
    // The window title is checked only after Activate; caption gives the same text directly, as at
    // the end.
    window->Activate();
    EXPECT_EQ(window->windowTitle(), "MRV - Controller [Office, Hall]");
    // A second command replaces the list rather than adding to it: only Hall remains.
    window->ProcessDeviceCommand({second}, CommandTableEntry{});
    EXPECT_EQ(window->caption(), "MRV - Controller [Hall]");
}

TEST_F(MainWindowTest, AnObjectCommandAddsOnlyNewObjects)
{
    openDemoNetwork();
    // An object command updates the tree without clearing it first.
    window->ProcessLonMarkObjectCommand(objects(first, {1, 2}), CommandTableEntry{});
    EXPECT_EQ(tree->calls, QStringList{"update"});
    // Of {1, 2, 3} only object 3 is new, which is enough for one more update.
    window->ProcessLonMarkObjectCommand(objects(first, {1, 2, 3}), CommandTableEntry{});
    EXPECT_EQ(tree->calls, (QStringList{"update", "update"})) << "updated again, not emptied";
    window->ProcessLonMarkObjectCommand(objects(first, {1, 2, 3}), CommandTableEntry{});
    EXPECT_EQ(tree->calls.size(), 2) << "nothing new, tree left alone";
    // Three distinct objects were handed over, with duplicates dropped.
    EXPECT_EQ(globals().gLonMarkObjects.size(), 3);

    window->ProcessLonMarkObjectCommand(objects(second, {1}), CommandTableEntry{});
    EXPECT_EQ(globals().gLonMarkObjects.size(), 4) << "the same name on another device is another object";
}

TEST_F(MainWindowTest, AFullProgressBarIsResetByTheStatusTimer)
{
    // A range of 0 to 5, then a value far past it, which is clamped to the maximum 5.
    window->SetProgressbarRange(0, 5);
    window->SetProgressbarValue(10000);
    EXPECT_EQ(window->progressBar()->value(), 5);
    // Reaching the maximum starts the status timer with a one-second interval.
    EXPECT_TRUE(window->statusTimer().isActive());
    EXPECT_EQ(window->statusTimer().interval(), 1000);
    // The timer tick empties the bar, sets icon 2 and stops the timer.
    window->Timer1_Timer();
    EXPECT_EQ(window->progressBar()->value(), 0);
    EXPECT_EQ(window->stateIconNumber(), 2);
    EXPECT_FALSE(window->statusTimer().isActive());

    window->SetProgressbarValue(-3);
    EXPECT_EQ(window->progressBar()->value(), 0) << "below the minimum shows the minimum";
}

TEST_F(MainWindowTest, ProgressLetsEventsThroughEveryTwentiethValueOnLongBars)
{
    // Over 0 to 100 the 101 values let events through 6 times, at 0, 20, 40, 60, 80 and 100.
    window->SetProgressbarRange(0, 100);
    seams.pump.calls = 0;
    for (int v = 0; v <= 100; ++v)
        window->SetProgressbarValue(v);
    EXPECT_EQ(seams.pump.calls, 6);
    // Over 0 to 10 every one of the 11 values lets events through.
    window->SetProgressbarRange(0, 10);
    seams.pump.calls = 0;
    for (int v = 0; v <= 10; ++v)
        window->SetProgressbarValue(v);
    EXPECT_EQ(seams.pump.calls, 11);
}

TEST_F(MainWindowTest, AnErrorMarkKeepsAFullBarFull)
{
    window->SetProgressbarRange(0, 5);
    window->SetProgressbarValue(5);
    // The error mark stops the reset timer, so the bar stays at 5 and icon 3 stays up.
    window->ShowStatusError(true);
    EXPECT_FALSE(window->statusTimer().isActive());
    EXPECT_EQ(window->stateIconNumber(), 3);
    EXPECT_EQ(window->progressBar()->value(), 5);
}

TEST_F(MainWindowTest, MonitorUpdatesReachVisiblePagesUnlessGuarded)
{
    // Both pages are created with new and handed to the window; only visible is shown.
    auto *visible = new ScriptedPage("formA");
    auto *hidden = new ScriptedPage("formB");
    window->addPage(visible);
    window->addPage(hidden);
    window->show();
    visible->show();
    // Only a visible page receives the update; the tab in "1\t2" reaches it unchanged.
    window->NvMonitorUpdate(7, "1\t2", lns::MonitorInfo{7, 1});
    EXPECT_EQ(visible->updates, QStringList{"7=1\t2"});
    EXPECT_TRUE(hidden->updates.isEmpty());
    // An update shows icon 1 and starts the timer at half a second.
    EXPECT_EQ(window->stateIconNumber(), 1);
    EXPECT_EQ(window->statusTimer().interval(), 500);

    // While the guard is set, updates are dropped instead of reaching any page.
    window->setUpdateGuard(true);
    window->NvMonitorUpdate(8, "3", lns::MonitorInfo{8, 1});
    EXPECT_EQ(visible->updates.size(), 1) << "dropped while guarded";
}

TEST_F(MainWindowTest, AMonitorErrorWritesItsTextOnlyWhenTheTimerIsStopped)
{
    // With the timer stopped, the error shows icon 3 and writes text entry 1270.
    window->NvMonitorError(1, "x");
    EXPECT_EQ(window->stateIconNumber(), 3);
    EXPECT_EQ(window->statusText(), "A monitored network variable update failed");

    window->SetStatusBarText("other");
    window->SetProgressbarRange(0, 1);
    // A full bar starts the timer, so the second error must leave "other" in place.
    window->SetProgressbarValue(1); // the timer runs
    window->NvMonitorError(1, "x");
    EXPECT_EQ(window->statusText(), "other");
    // The tick that resets the bar also puts back icon 2.
    window->Timer1_Timer();
    EXPECT_EQ(window->stateIconNumber(), 2);
}

TEST_F(MainWindowTest, ATextInPanelTwoHidesTheProgressBarUntilTheNextActivation)
{
    window->show();
    // Activation shows the progress bar; the window must be shown, or isVisible is false whatever
    // the bar's state.
    window->Activate();
    EXPECT_TRUE(window->progressBar()->isVisible());
    // A text for panel 2 takes the bar's place until the next Activate brings it back.
    window->SetStatusBarText("two", 2);
    EXPECT_FALSE(window->progressBar()->isVisible());
    window->Activate();
    EXPECT_TRUE(window->progressBar()->isVisible());
}

// Coming back from a question, a notice or a file dialog keeps what the
// status bar says (why a Write was refused, what was sent); coming back from
// another window, or from outside the program (no window of the program is
// active in between), is an activation, which shows "Ready".
TEST_F(MainWindowTest, OnlyComingBackFromAnotherWindowActivatesTheMainWindow)
{
    // One way of leaving the main window and the status text expected after coming back.
    struct Case
    {
        const char *name;
        // The window that takes the activation; none for another program's.
        std::function<std::unique_ptr<QWidget>(QWidget *)> make;
        const char *statusAfter;
    };
    const Case cases[] = {
        {"question",
         [](QWidget *main) {
             return std::make_unique<QMessageBox>(QMessageBox::Question, "MRV", "Send?", QMessageBox::Yes, main);
         },
         "kept"},
        {"file dialog", [](QWidget *main) { return std::make_unique<QFileDialog>(main); }, "kept"},
        {"another window", [](QWidget *) { return std::make_unique<QWidget>(); }, "Ready"},
        {"outside the program", [](QWidget *) { return std::unique_ptr<QWidget>(); }, "Ready"},
    };
    // The window must be shown before it can be made active.
    window->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->activateWindow();
        QApplication::processEvents();
        // Each step asserts that activation really moved, so the status check below tests a real
        // return and not a platform that ignored activateWindow.
        ASSERT_EQ(QApplication::activeWindow(), window.get());
        window->SetStatusBarText("kept");
        // The dialogs have the main window as parent; the plain QWidget has none and counts as
        // another window. Each is destroyed at the end of its pass.
        const std::unique_ptr<QWidget> other = c.make(window.get());
        if (other) {
            other->show();
            other->activateWindow();
        } else {
            // Making no window active stands for the user switching to another program.
            QApplication::setActiveWindow(nullptr);
        }
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), other.get());
        if (other) {
            other->hide();
            window->activateWindow();
        } else {
            // Coming back from outside the program is done the same way, by making the main window
            // active directly.
            QApplication::setActiveWindow(window.get());
        }
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), window.get());
        // Compared as std::string so gtest prints both texts when they differ.
        EXPECT_EQ(window->statusText().toStdString(), c.statusAfter);
    }
}

TEST_F(MainWindowTest, ClosingAsksTheVisiblePageAndCancelKeepsEverything)
{
    auto *page = new ScriptedPage("formPage");
    window->addPage(page);
    window->show();
    page->show();
    // The page refuses, so the first close must be cancelled.
    page->answer = false;
    window->close();
    // The page is asked once, with the buttons value 3; the exit counter stays 0 and the window
    // stays shown.
    EXPECT_EQ(page->asked, QList<int>{3});
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(window->isVisible());
    // Column widths are saved even though the close is then refused.
    EXPECT_EQ(tree->calls, QStringList{"save"});

    page->answer = true;
    // Once the page agrees, the program ends once and every page is unloaded.
    window->close();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(window->pages().isEmpty());
}

// A page shows itself once its show operation has read it; adding it to the
// shown window leaves it hidden, however often events run.
TEST_F(MainWindowTest, AnAddedPageStaysHiddenUntilItShowsItself)
{
    window->show();
    auto *page = new ScriptedPage("formPage");
    window->addPage(page);
    // Running events does not show the page on its own.
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->isVisible());
    page->show();
    EXPECT_TRUE(page->isVisible());
}

TEST_F(MainWindowTest, ClosingDuringARegistrationAsksNothing)
{
    auto *page = new ScriptedPage("formPage");
    window->addPage(page);
    window->show();
    // While a registration runs, closing skips both the page question and the saving of column
    // widths.
    globals().gRegistering = true;
    window->close();
    EXPECT_TRUE(page->asked.isEmpty());
    EXPECT_TRUE(tree->calls.isEmpty());
    EXPECT_EQ(ended, 1);
}

TEST_F(MainWindowTest, EndPlugInClosesWhatIsOpen)
{
    openDemoNetwork();
    // The connection globals are set as the host would leave them, so EndPlugIn has something to
    // close.
    connectionState().gNetwork = network;
    connectionState().gSystem = system;
    connectionState().gServerOpen = connectionState().gNetworkOpen = true;
    // EndPlugIn closes the server, clears both open flags and ends the program once.
    window->EndPlugIn();
    EXPECT_FALSE(window->LcaOS().IsOpen());
    EXPECT_FALSE(connectionState().gServerOpen);
    EXPECT_FALSE(connectionState().gNetworkOpen);
    EXPECT_EQ(ended, 1);
}

TEST_F(MainWindowTest, InitFormsUnloadsOnlyPages)
{
    // The page named fControllerMatrixView is the one InitForms keeps; every other page is
    // unloaded.
    window->addPage(new ScriptedPage("formOne"));
    window->addPage(new ScriptedPage("fControllerMatrixView"));
    window->InitForms();
    ASSERT_EQ(window->pages().size(), 1);
    EXPECT_EQ(window->pages().first()->objectName(), "fControllerMatrixView");
}

TEST_F(MainWindowTest, APageIsAskedWhileTheHostHidesTheMainWindow)
{
    auto *page = new ScriptedPage("formPage");
    window->addPage(page);
    page->show();
    window->show();
    // The main window is hidden but the page stays visible, so the page is still asked.
    window->hide();
    page->answer = false;
    EXPECT_FALSE(window->QueryUnloadForms());
    EXPECT_EQ(page->asked, QList<int>{3});

    // After the page is hidden it is not asked; the question list still holds only the first call.
    page->hide();
    EXPECT_TRUE(window->QueryUnloadForms()) << "a hidden page is not asked";
    EXPECT_EQ(page->asked, QList<int>{3});
}

TEST_F(MainWindowTest, ActivationTakesTheImportRightsFromTheCatalogue)
{
    QStringList texts = textService().gTexts;
    // Entries 1290 to 1292 are filled in before Activate.
    texts[1290] = "Import slat tracking";
    texts[1291] = "Import annual shading";
    texts[1292] = "Import/export device configuration";
    textService().gTexts = texts;
    // A catalogue built from one default controller type, whose rows are then edited in place.
    globals().gFeatures = MakeFeatureCatalogue({ControllerTypeEntry{}});
    for (const FeaturePtr &row : *globals().gFeatures) {
        // Only the row keyed DevJVDimport is made read-only; the others keep their rights.
        if (row->Schlüssel == "DevJVDimport")
            row->Berechtigung = READ_ONLY_PERMISSION;
    }
    window->Activate();
    EXPECT_TRUE(window->bLnfImportAllowed);
    EXPECT_FALSE(window->bJvdImportAllowed) << "the import needs read and write permission";
}

TEST_F(MainWindowTest, TheErrorMessageOptionFollowsItsSetting)
{
    // "0" in the setting must leave the menu option unticked after activation.
    platform::setSettingValue("Optionen", "MsgIfCommFailure", "0");
    window->Activate();
    EXPECT_FALSE(window->showErrorMessageAction()->isChecked());
    // Triggering the option ticks it and writes "1" back to the same key.
    window->showErrorMessageAction()->trigger();
    EXPECT_TRUE(window->showErrorMessageAction()->isChecked());
    EXPECT_EQ(platform::settingValue("Optionen", "MsgIfCommFailure"), "1");
}

TEST_F(MainWindowTest, ChoosingALanguageWritesItsNumberForTheNextStart)
{
    // The language numbers are not their positions: the third language has number 7.
    textService().gLanguages = {{"English", 0}, {"Deutsch", 1}, {"Other", 7}};
    textService().gLanguage = 0;

    // The window is built again so that its language menu is made from the languages just set.
    window = std::make_unique<fMain>();
    const QList<QAction *> entries = window->languageActions();
    EXPECT_TRUE(entries[0]->isChecked());
    // Only as many entries are visible as there are languages; the fourth entry is hidden.
    EXPECT_TRUE(entries[2]->isVisible());
    EXPECT_FALSE(entries[3]->isVisible());
    // Choosing the third entry writes its number 7, not its index 2, and moves the tick to it.
    entries[2]->trigger();
    EXPECT_EQ(platform::settingValue("Optionen", "Language"), "7");
    EXPECT_TRUE(entries[2]->isChecked());
    EXPECT_FALSE(entries[0]->isChecked());
    // One box tells the user about the change.
    EXPECT_EQ(seams.prompts.boxes.size(), 1);
}

TEST_F(MainWindowTest, ALanguageThatCannotBeSavedIsReportedAndKeepsTheTick)
{
    textService().gLanguages = {{"English", 0}, {"Deutsch", 1}};
    textService().gLanguage = 0;
    textService().gTexts[1205] = "after restart";
    QFile::remove(dataDir.filePath("settings.ini"));
    // A folder takes the settings file's name, so writing the setting fails.
    ASSERT_TRUE(QDir().mkpath(dataDir.filePath("settings.ini"))); // a folder where the file should be

    window = std::make_unique<fMain>();
    const QList<QAction *> entries = window->languageActions();
    // The tick stays on the first language because the choice could not be saved.
    entries[1]->trigger();
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_FALSE(entries[1]->isChecked());
    // The failure shows one exclamation box that names settings.ini.
    ASSERT_EQ(seams.prompts.boxes.size(), 1);
    EXPECT_EQ(seams.prompts.boxes[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_TRUE(seams.prompts.boxes[0].text.contains("settings.ini")) << qPrintable(seams.prompts.boxes[0].text);
}

TEST_F(MainWindowTest, ControllerTypesComeFromTheDatabaseAndLeaveItAsItWas)
{
    openDemoNetwork();
    // Adds an extension record of the given name to the system and stores the type string in its
    // first value.
    auto addType = [](lns::System sys, const QString &record, const QString &name) {
        lns::ExtensionRecord r = sys.Extensions().Add(record);
        r.setValue1("9FF3A1050A060400\\22003\\" + name + "\\1\\1.0\\");
    };
    addType(system, "TARVIN_Matrix_1", "Demo type");
    // A second network with its own type, closed again so that only the demo network is open.
    lns::Network other = window->LcaOS().Networks().Add("Other");
    other.Open();
    lns::System otherSystem = other.Systems().Item(1);
    otherSystem.Open();
    addType(otherSystem, "TARVIN_Matrix_1", "Other type");
    otherSystem.Close();
    other.Close();

    // The host's network is open: only its types count, and it stays open.
    BuildFeatureCatalogue();
    ASSERT_EQ(globals().gControllerTypes.size(), 1);
    EXPECT_EQ(globals().gControllerTypes[0].TypeCaption, "Demo type Rev.1");
    EXPECT_TRUE(network.IsOpen());
    EXPECT_EQ(globals().gFeatures->Count(), 50);

    // Nothing open: every network is read in turn, and everything is closed again.
    window->LcaOS().Close();
    BuildFeatureCatalogue();
    ASSERT_EQ(globals().gControllerTypes.size(), 2);
    EXPECT_EQ(globals().gControllerTypes[1].TypeCaption, "Other type Rev.1");
    EXPECT_FALSE(window->LcaOS().IsOpen());
}

TEST_F(MainWindowTest, NoNetworksLeaveOneEmptyControllerType)
{
    // With no network at all, one controller type with an empty profile key is kept and the
    // catalogue holds 45 rows.
    BuildFeatureCatalogue();
    ASSERT_EQ(globals().gControllerTypes.size(), 1);
    EXPECT_TRUE(globals().gControllerTypes[0].ProfileKey.isEmpty());
    EXPECT_EQ(globals().gFeatures->Count(), 45);
    EXPECT_FALSE(window->LcaOS().IsOpen());
}

TEST(MainWindowLayout, KeepsItsFixedSize)
{
    // A window on the stack, without the fixture, built with the application's current font.
    fMain window;
    // The resize is ignored; the size stays the design size in twips turned into pixels.
    window.resize(200, 200);
    EXPECT_EQ(window.size(), QSize(twipsToPixels(fMain::kWidthTwips), twipsToPixels(fMain::kHeightTwips)));
}

// The design size is kept in the unit of the font in use: a larger font
// gives a proportionally larger window, and no font a smaller one than the
// design's pixels.
TEST(MainWindowLayout, ItsSizeFollowsTheFont)
{
    struct Case
    {
        int pixelSize;
        QSize expected;
    };
    // The application font is saved here and restored at the end, since each case replaces it.
    const QFont saved = QApplication::font();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    // Dividing the design twips by 15 after scaling gives the pixels expected at a 12-pixel font.
    const double scale12 = designScaleFor(font);
    const QSize at12(qRound(fMain::kWidthTwips * scale12 / 15), qRound(fMain::kHeightTwips * scale12 / 15));
    // At 5 pixels the window may not shrink below the fixed 774 by 533; at 24 pixels it is twice
    // the 12-pixel size.
    const Case cases[] = {{5, QSize(774, 533)}, {12, at12}, {24, at12 * 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pixelSize);
        font.setPixelSize(c.pixelSize);
        QApplication::setFont(font);
        fMain window;
        window.resize(200, 200);
        // Each side may differ from the expectation by up to 5 percent.
        EXPECT_NEAR(window.width(), c.expected.width(), c.expected.width() * 0.05);
        EXPECT_NEAR(window.height(), c.expected.height(), c.expected.height() * 0.05);
    }
    QApplication::setFont(saved);
}

// A status text that names a box keeps the name whole, and what comes
// before it; only the message after the name gives up letters, from its end,
// and only as many as the width asks for.
TEST(StatusText, TheNameIsKeptWholeAndTheMessageShortened)
{
    // Widths are measured with the application font, the same metrics handed to ElideAroundName.
    const QFontMetrics metrics(QApplication::font());
    const QString ellipsis = QStringLiteral("…");
    const QString name = QStringLiteral("Befehl bei gedrückter Auf-Taste - Stellwert (%)");
    struct Case
    {
        const char *what;
        QString before;
        QString after;
    };
    const Case cases[] = {
        {"the name first", {}, QStringLiteral(": no value was read for this box; enter one or read again.")},
        {"the name inside", QStringLiteral("Box "), QStringLiteral(" refused the entry; nothing was sent.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = c.before + name + c.after;
        const QString kept = c.before + name;
        // full is the width of the whole text, so every width below it forces shortening.
        const int full = metrics.horizontalAdvance(text);

        // A text that fits is returned unchanged.
        EXPECT_EQ(ElideAroundName(text, name, metrics, full), text) << "it fits";
        // When the name is absent the text comes back unchanged, even at half the width.
        EXPECT_EQ(ElideAroundName(text, QStringLiteral("Other box"), metrics, full / 2), text) << "no such name";

        // A width halfway between the kept part and the full text, so only some of the message has
        // to go.
        const int width = (full + metrics.horizontalAdvance(kept)) / 2;
        const QString shortened = ElideAroundName(text, name, metrics, width);
        EXPECT_TRUE(shortened.startsWith(kept)) << shortened.toStdString();
        EXPECT_TRUE(shortened.endsWith(ellipsis)) << shortened.toStdString();
        // Dropping the final ellipsis must leave a prefix of the text: letters go only from the
        // end of the message.
        EXPECT_TRUE(text.startsWith(shortened.chopped(1))) << shortened.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shortened), width);
        // At most the width of two W letters may be left unused, so no more of the message is
        // given up than needed.
        EXPECT_GT(metrics.horizontalAdvance(shortened), width - metrics.horizontalAdvance(QStringLiteral("WW")))
            << "no more of the message is given up than needed";

        // Narrower than the name itself: the name stays whole, and the
        // ellipsis tells that a message follows.
        EXPECT_EQ(ElideAroundName(text, name, metrics, metrics.horizontalAdvance(name) / 2), kept + ellipsis);
    }
}

} // namespace
