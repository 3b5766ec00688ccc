// The main window's status bar as the user meets it in the whole program's
// window: the state icon while monitoring runs, a text too long for its
// panel, a settings file another program holds.
#include "programwindow.h"

#include "pages/pagewindow.h"
#include "platform/filelock.h"
#include "platform/settings.h"
#include "texts/textservice.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>

#include <memory>
#include <numeric>
#include <string>

using programwindow::ProgramWindowTest;

namespace {

const QString kBlindInOut = QStringLiteral("BCoInOut00000");
constexpr int kActivityMark = 1;
constexpr int kErrorMark = 3;

class StatusBar : public ProgramWindowTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override { startProgram(GetParam()); }

    // The panel that shows the state icon.
    const QLabel *iconPanel() const
    {
        for (const QLabel *label : window->statusBar()->findChildren<QLabel *>()) {
            if (!label->pixmap().isNull())
                return label;
        }
        return nullptr;
    }

    // Runs the poll timer's ticks until the server reports a monitored
    // value, as it does once a polled variable's interval has run out.
    void nextMonitoredUpdate()
    {
        QSignalSpy updates(&window->LcaOS(), &lns::ObjectServer::NvMonitorUpdate);
        for (int tick = 0; tick < 100 && updates.isEmpty(); ++tick)
            window->LcaOS().pollTick();
        ASSERT_FALSE(updates.isEmpty()) << "nothing is monitored";
    }
};

// Monitoring runs for hours: each update shows the activity mark, and it is
// the one picture made once, not a new one per update.
TEST_P(StatusBar, EveryMonitoredUpdateShowsTheSameActivityMark)
{
    auto *page = dynamic_cast<mrv::PageWindow *>(openPage(kBlindInOut));
    ASSERT_NE(page, nullptr);
    click(page->autoPollBox());
    ASSERT_TRUE(page->autoPollBox()->isChecked());

    nextMonitoredUpdate();
    ASSERT_EQ(window->stateIconNumber(), kActivityMark);
    ASSERT_NE(iconPanel(), nullptr);
    const qint64 first = iconPanel()->pixmap().cacheKey();
    nextMonitoredUpdate();
    ASSERT_EQ(window->stateIconNumber(), kActivityMark);
    EXPECT_EQ(iconPanel()->pixmap().cacheKey(), first);
}

// A text longer than its panel is cut where the panel ends (beside the
// progress bar while it shows); the whole text is the panel's tooltip. A
// text that fits has none.
TEST_P(StatusBar, ATextTooLongForItsPanelIsItsTooltip)
{
    const QString held = mrv::GetText(1384, {QStringLiteral("%1"), mrv::GetText(1387)});
    const QString importRefused =
        mrv::GetText(1383, {QStringLiteral("%1"), dataDir.filePath(QStringLiteral("configurations/MRV 1.TDC"))});
    const QLabel *panel = window->statusPanel();
    const auto cut = [panel](const QString &text) {
        return panel->fontMetrics().horizontalAdvance(text) > panel->contentsRect().width() - 2 * panel->margin();
    };
    window->ShowProgressInStatusBar(true);
    for (const QString &text : {held, importRefused, mrv::GetText(903)}) {
        SCOPED_TRACE(text.toStdString());
        window->SetStatusBarText(text);
        QCoreApplication::sendPostedEvents(); // the status bar lays out its panels
        EXPECT_EQ(panel->toolTip(), cut(text) ? text : QString());
    }
    EXPECT_TRUE(cut(importRefused)) << "no text was too long: the test shows nothing";
    EXPECT_FALSE(cut(mrv::GetText(903)));
}

// Another program holds the settings file while the user changes an
// option: the program waits a bounded time (here on the test's sleeper, not
// the clock), then says in the status bar why the option was not saved, with
// the error mark, and goes on with the option in force. Its next change,
// once the file is free, is saved.
TEST_P(StatusBar, AHeldSettingsFileIsToldAndTheProgramGoesOn)
{
    QAction *option = window->showErrorMessageAction();
    const bool before = option->isChecked();
    auto other = std::make_unique<QLockFile>(platform::settingsFilePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(other->tryLock(0));
    seams.sleeper.pauses.clear();

    chooseMenuEntry(option);
    EXPECT_EQ(std::accumulate(seams.sleeper.pauses.cbegin(), seams.sleeper.pauses.cend(), 0),
              platform::kFileLockWaitMs);
    EXPECT_EQ(statusText(), mrv::GetText(1391, {QStringLiteral("%1"),
                                                 QDir::toNativeSeparators(platform::settingsFilePath())}));
    EXPECT_EQ(window->stateIconNumber(), kErrorMark);
    EXPECT_NE(option->isChecked(), before);
    EXPECT_EQ(platform::settingValue(platform::kOptionsSection, QStringLiteral("MsgIfCommFailure")),
              option->isChecked() ? QStringLiteral("1") : QStringLiteral("0"))
        << "the choice is in force";

    other.reset();
    chooseMenuEntry(option);
    EXPECT_EQ(option->isChecked(), before);
    EXPECT_EQ(QSettings(platform::settingsFilePath(), QSettings::IniFormat)
                  .value(QStringLiteral("Optionen/MsgIfCommFailure"))
                  .toString(),
              before ? QStringLiteral("1") : QStringLiteral("0"));
}

// The folder of an exported file is a setting too: with the settings file
// held, the export still writes its file, and what the status bar says last
// is that the setting was not saved, not the export's own texts over it.
TEST_P(StatusBar, AnExportToAFolderWithTheSettingsFileHeldEndsSayingSo)
{
    const QString file = dataDir.filePath(QStringLiteral("exports/MRV 1.TDC"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    auto other = std::make_unique<QLockFile>(platform::settingsFilePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(other->tryLock(0));

    seams.dialogs.answers = {file};
    chooseMenuEntry(saveConfigEntry());
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(statusText(), mrv::GetText(1391, {QStringLiteral("%1"),
                                                 QDir::toNativeSeparators(platform::settingsFilePath())}));
}

INSTANTIATE_TEST_SUITE_P(Languages, StatusBar, testing::Values(0, 1), [](const testing::TestParamInfo<int> &info) {
    return std::string(info.param == 0 ? "English" : "German");
});

} // namespace
