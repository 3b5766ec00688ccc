/*
 * Tests the communication-failure notice (formMsg) and the small value-display helpers. Each
 * NoticeTest loads the notice's three texts into the text table and builds a main window whose
 * checkable options entry must follow the notice's checkbox. The setting under
 * "Optionen"/"MsgIfCommFailure" is read back through platform settings with "1" as default. The
 * tests cover the first tick taken from the setting, saving only on OK, Esc closing without
 * saving, and the notice that ShowCommFailureMsg opens while a busy lock holds the windows.
 */
#include "datapoints/formmsg.h"

#include "datapoints/cmouser.h"
#include "datapoints/datapointui.h"
#include "datapoints/datapointwidgets.h"
#include "datapoints/valuedisplays.h"
#include "platform/settings.h"
#include "texts/plugininfo.h"
#include "texts/textservice.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using mrv::formMsg;

namespace {

const QString kOptions = QStringLiteral("Optionen");
const QString kSetting = QStringLiteral("MsgIfCommFailure");

// The notice's texts and a main window with the menu entry that follows it.
class NoticeTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The table is sized to 1300 so that indices 1231, 1232 and 1258 exist; every other entry
        // stays empty.
        QStringList texts(1300);
        texts[1231] = "&Show this message again";
        texts[1232] = "&OK";
        texts[1258] = "Communication problems with a target device occured during the last action.";
        mrv::textService().gTexts = texts;
        // The window and its entry carry these object names, and the entry starts ticked so the OK
        // test can see it follow the unticked box.
        window.setObjectName("fMain");
        menuEntry = window.menuBar()->addMenu("Options")->addAction("&Show error message window");
        menuEntry->setObjectName("menOptionsShowErrorMsg");
        menuEntry->setCheckable(true);
        menuEntry->setChecked(true);
    }
    // Clearing the table keeps these texts from reaching other suites that share the text service.
    void TearDown() override { mrv::textService().gTexts.clear(); }

    // An unset setting reads as "1" here, the same value the first row of the tick table expects.
    QString setting() const { return platform::settingValue(kOptions, kSetting, "1"); }

    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
    QMainWindow window;
    QAction *menuEntry = nullptr;
};

} // namespace

TEST_F(NoticeTest, ShowsItsTextsAndTicksTheBoxUnlessTheSettingIsZero)
{
    const struct
    {
        const char *setting;
        bool ticked;
    } rows[] = {{nullptr, true}, {"1", true}, {"0", false}, {"2", true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.setting ? row.setting : "unset");
        if (row.setting)
            platform::setSettingValue(kOptions, kSetting, row.setting);
        formMsg notice;
        EXPECT_EQ(notice.windowTitle(), mrv::kPlugInName);
        EXPECT_EQ(notice.lblMsg()->text(), mrv::GetText(1258));
        EXPECT_EQ(notice.chkShowErrorMsg()->text(), "&Show this message again");
        EXPECT_EQ(notice.cmdClose()->text(), "&OK");
        EXPECT_EQ(notice.chkShowErrorMsg()->isChecked(), row.ticked);
    }
}

TEST_F(NoticeTest, OkSavesTheBoxAndTheMenuEntryFollowsItAtOnce)
{
    formMsg notice;
    notice.show();

    // The click unticks the box and the menu entry follows at once, but the setting is not written
    // until OK.
    notice.chkShowErrorMsg()->click();
    EXPECT_FALSE(menuEntry->isChecked()) << "at once";
    EXPECT_EQ(setting(), "1") << "nothing saved yet";

    notice.cmdClose()->click();
    EXPECT_EQ(setting(), "0");
    EXPECT_EQ(notice.result(), QDialog::Accepted);
    EXPECT_FALSE(notice.isVisible());
}

TEST_F(NoticeTest, EscClosesWithoutSaving)
{
    formMsg notice;
    notice.show();
    notice.chkShowErrorMsg()->click();

    // Esc rejects the dialog, so the box's state is not saved and the setting keeps its "1"
    // default.
    QTest::keyClick(notice.cmdClose(), Qt::Key_Escape);

    EXPECT_FALSE(notice.isVisible());
    EXPECT_EQ(setting(), "1");
    EXPECT_FALSE(menuEntry->isChecked()) << "the entry shows the box until the main window reads the setting again";
}

TEST_F(NoticeTest, TheCollectionsNoticeOpensOverTheLockedWindowsWhenWanted)
{
    // The datapoint widgets are installed for this test only; the last line installs a null UI to
    // undo it.
    mrv::installDataPointWidgets();
    window.show();
    const struct
    {
        const char *setting;
        int notices;
    } rows[] = {{"1", 1}, {"0", 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.setting);
        platform::setSettingValue(kOptions, kSetting, row.setting);
        int opened = 0;
        bool usable = false;
        // Closes the modal notice once its loop runs.
        QTimer::singleShot(0, [&] {
            // Only a formMsg that is the active modal widget counts, so with the setting "0" the
            // callback finds none and opened stays 0.
            if (auto *notice = qobject_cast<formMsg *>(QApplication::activeModalWidget())) {
                ++opened;
                usable = notice->isEnabled();
                notice->cmdClose()->click();
            }
        });
        {
            mrv::CMouser operation; // a read or send holds the busy lock
            operation.SetBusy();
            // With the setting "1" the notice's modal loop runs here while the busy lock is held,
            // and the single-shot above fires inside that loop.
            mrv::ShowCommFailureMsg();
            EXPECT_TRUE(window.isEnabled()) << "the end of the notice's span unlocks";
        }
        // When no modal loop ran, this lets the queued single-shot run now, so it cannot fire
        // during the next row.
        QCoreApplication::processEvents();

        EXPECT_EQ(opened, row.notices);
        EXPECT_EQ(usable, row.notices > 0) << "the notice takes input while the lock holds";
    }
    mrv::installDataPointUi(nullptr);
}

// Each display is a callable bound to one control; once the controls are deleted the last three
// calls must just return.
TEST(ValueDisplays, ShowTheTextInTheirControlAndNothingOnceItIsGone)
{
    auto *box = new QLineEdit;
    auto *label = new QLabel;
    auto *combo = new QComboBox;
    combo->addItems({"SET_OFF", "SET_ON"});
    const mrv::ValueDisplay toBox = mrv::displayIn(box);
    const mrv::ValueDisplay toLabel = mrv::displayIn(label);
    const mrv::ValueDisplay toCombo = mrv::displayIn(combo);

    toBox("12.5");
    toLabel("Invalid");
    // For a combo box the text picks the item with that text, index 1 here.
    toCombo("SET_ON");
    EXPECT_EQ(box->text(), "12.5");
    EXPECT_EQ(label->text(), "Invalid");
    EXPECT_EQ(combo->currentIndex(), 1);

    delete box;
    delete label;
    delete combo;
    toBox("gone");
    toLabel("gone");
    toCombo("gone");
}
