// The main window's status bar as the user meets it in the whole program's
// window: the state icon while monitoring runs, a text too long for its
// panel, a settings file another program holds (and the close it meets).
#include "programwindow.h"
#include "queuedinput.h"

#include "datapoints/spinedit.h"
#include "pages/pagewindow.h"
#include "pages/tables/formjvd.h"
#include "platform/filelock.h"
#include "platform/settings.h"
#include "texts/textservice.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>

#include <algorithm>
#include <functional>
#include <string>

using programwindow::ProgramWindowTest;

namespace {

const QString kBlindInOut = QStringLiteral("BCoInOut00000");
const QString kShadeNode = QStringLiteral("BCoEinstellungenJVD00000");
const QString kDeviceRoot = QStringLiteral("Dev00000");
const QString kBlindParameters = QStringLiteral("BAcBehangparameter00000");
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

// A status that names a box keeps the box's whole name in sight, beside the
// progress bar of the work that has just ended: with the longest names of
// the blind controller's page, each such text shows the name whole and
// nothing of what is drawn is cut by the panel's edge.
TEST_P(StatusBar, ATextNamingABoxShowsTheWholeName)
{
    auto *page = dynamic_cast<mrv::PageWindow *>(openPage(kBlindInOut));
    ASSERT_NE(page, nullptr);
    QStringList names;
    for (const QWidget *box : page->findChildren<mrv::SpinEdit *>()) {
        if (!box->accessibleName().isEmpty())
            names.append(box->accessibleName());
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    ASSERT_GE(names.size(), 2);
    names = names.mid(0, 2);
    names.append(QStringLiteral("nviWindSpeed0"));
    window->ShowProgressInStatusBar(true);
    window->SetProgressbarValue(100);
    const QLabel *panel = window->statusPanel();
    const QProgressBar *progress = window->progressBar();
    bool shortened = false;
    for (const QString &name : std::as_const(names)) {
        for (const int number : {1375, 1376, 1378, 1385, 1393, 1394, 1395}) {
            const QString text = mrv::GetText(number, {QStringLiteral("%1"), name});
            SCOPED_TRACE(text.toStdString());
            window->SetStatusBarTextNaming(text, name);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            ASSERT_TRUE(progress->isVisible());
            const QString shown = window->shownStatusText();
            EXPECT_TRUE(shown.startsWith(name + QLatin1Char(':'))) << shown.toStdString();
            EXPECT_LE(panel->fontMetrics().horizontalAdvance(shown),
                      panel->contentsRect().width() - 2 * panel->margin());
            EXPECT_LT(panel->geometry().right(), progress->geometry().left());
            shortened = shortened || shown != text;
        }
    }
    EXPECT_TRUE(shortened) << "every text fits whole: the test shows nothing";
}

// Another program holds the settings file while the user does what saves a
// setting: an option, or the folder of an exported or imported file, saved
// once the export or import is over, whatever its outcome. The program waits
// once, a bounded time (here on the test's sleeper, not the clock), and goes
// on. The status panel says why the setting was not saved, with the error
// mark: alone after an option, after the end text of an export or import,
// which stands (after the export's activity flash); the whole text is the
// panel's tooltip where the panel cuts it. Once the other program lets go,
// the next change saves what waited, and the notice, no longer true, goes.
TEST_P(StatusBar, AHeldSettingsFileIsToldWhereTheUserLooksAndOnlyWhileTrue)
{
    QAction *option = window->showErrorMessageAction();
    const QString notice =
        mrv::GetText(1391, {QStringLiteral("%1"), QDir::toNativeSeparators(platform::settingsFilePath())});
    const QString exportFolder = dataDir.filePath(QStringLiteral("exports"));
    const QString shadeFolder = dataDir.filePath(QStringLiteral("shading"));
    const QString badShadeFolder = dataDir.filePath(QStringLiteral("shading/bad"));
    const QString viewFolder = dataDir.filePath(QStringLiteral("exports/view"));
    ASSERT_TRUE(QDir().mkpath(viewFolder));
    ASSERT_TRUE(QDir().mkpath(exportFolder));
    ASSERT_TRUE(QDir().mkpath(badShadeFolder));
    const auto shadeFile = [&](const QString &path, const QByteArray &lines) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(lines) == lines.size());
        return path;
    };
    QString ranges;
    for (int range = 1; range <= 12; ++range)
        ranges += QStringLiteral("ZB%1=08:00-12:00;\r\n").arg(range, 2, 10, QLatin1Char('0'));
    const QString windowLine = "Fenster: " + demo->first.Name() + "_0\r\n";
    const QString goodShade = shadeFile(QDir(shadeFolder).filePath(QStringLiteral("good.dat")), (windowLine + ranges).toLatin1());
    // Text after the last interval of a range makes the file unreadable.
    const QString badShade = shadeFile(QDir(badShadeFolder).filePath(QStringLiteral("bad.dat")),
                                       (windowLine + "ZB01=08:00-12:00; \r\n").toLatin1());
    const auto importShade = [this](const QString &path) {
        auto *page = open<mrv::formJVD>(kShadeNode);
        ASSERT_NE(page, nullptr);
        seams.dialogs.answers = {path};
        click(page->cmdJVDEinlesen());
    };
    const struct
    {
        const char *name;
        std::function<void()> act;
        QString endText; // what the work says at its end; none for an option
        QString setting;
        QString saved; // what the setting holds once saved
        QString shownPage = kDeviceRoot; // the row the action starts from
    } cases[] = {
        {"an option", [&] { chooseMenuEntry(option); }, {}, {}, {}},
        {"the device configuration exported",
         [&] {
             seams.dialogs.answers = {QDir(exportFolder).filePath(QStringLiteral("MRV 1.TDC"))};
             chooseMenuEntry(saveConfigEntry());
         },
         mrv::GetText(1004), QStringLiteral("ConfigFolder"), exportFolder + '/'},
        {"the current view exported",
         [&] {
             seams.dialogs.answers = {QDir(viewFolder).filePath(QStringLiteral("MRV 1.TDC"))};
             chooseMenuEntry(saveCurrentEntry());
         },
         mrv::GetText(1004), QStringLiteral("ConfigFolder"), viewFolder + '/', kBlindParameters},
        {"the annual shading imported", [&] { importShade(goodShade); }, mrv::GetText(941),
         QStringLiteral("JvdFolder"), QDir::toNativeSeparators(shadeFolder + '/')},
        {"an annual shading import that failed", [&] { importShade(badShade); }, mrv::GetText(942),
         QStringLiteral("JvdFolder"), QDir::toNativeSeparators(badShadeFolder + '/')},
    };
    const QLabel *panel = window->statusPanel();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openPage(c.shownPage), nullptr);
        seams.sleeper.pauses.clear();
        seams.prompts.boxes.clear();
        {
            testsupport::OtherProgramHoldsSettings other(seams.sleeper);
            ASSERT_TRUE(other.held());
            c.act();
            EXPECT_EQ(seams.sleeper.total(), platform::kFileLockWaitMs) << "the settings file is waited for once";
            EXPECT_FALSE(other.waitedPastTheBound());
        }
        const QString told = c.endText.isEmpty() ? notice : c.endText + ". " + notice;
        EXPECT_EQ(statusText(), told);
        EXPECT_EQ(window->stateIconNumber(), kErrorMark);
        QCoreApplication::sendPostedEvents(); // the status bar lays out its panels
        const bool cut =
            panel->fontMetrics().horizontalAdvance(told) > panel->contentsRect().width() - 2 * panel->margin();
        EXPECT_EQ(panel->toolTip(), cut ? told : QString());
        if (!c.setting.isEmpty()) {
            EXPECT_EQ(platform::settingValue(platform::kOptionsSection, c.setting), c.saved) << "in force";
        }

        // The other program has let go: the next change saves what waited.
        chooseMenuEntry(option);
        EXPECT_EQ(statusText(), mrv::GetText(903));
        EXPECT_NE(window->stateIconNumber(), kErrorMark);
        EXPECT_NE(window->progressBar()->value(), window->progressBar()->maximum())
            << "the bar of the work that is over is left full";
        if (!c.setting.isEmpty()) {
            EXPECT_EQ(QSettings(platform::settingsFilePath(), QSettings::IniFormat)
                          .value(platform::kOptionsSection + '/' + c.setting)
                          .toString(),
                      c.saved);
        }
        EXPECT_FALSE(platform::settingsWaiting());
    }
}

// The notice goes only while it is what the panel shows: what a later
// action said stays when the settings are saved.
TEST_P(StatusBar, TheSavedSettingsLeaveTheStatusOfALaterActionStanding)
{
    QAction *option = window->showErrorMessageAction();
    {
        testsupport::OtherProgramHoldsSettings other(seams.sleeper);
        ASSERT_TRUE(other.held());
        chooseMenuEntry(option);
    }
    ASSERT_NE(openPage(kBlindInOut), nullptr);
    const QString read = statusText();
    ASSERT_EQ(read, mrv::GetText(1008));
    chooseMenuEntry(option);
    EXPECT_FALSE(platform::settingsWaiting());
    EXPECT_EQ(statusText(), read);
}

// At its close the program waits for the settings file once. When another
// program still holds it, what waits to be saved is lost with the program,
// and a box says so while the window and its page are still there; the
// tree's own save as it goes waits no more. A file free by then takes what
// waited, and nothing is said.
TEST_P(StatusBar, ClosingWaitsForTheSettingsFileOnceAndSaysWhatIsLost)
{
    const QString lost =
        mrv::GetText(1392, {QStringLiteral("%1"), QDir::toNativeSeparators(platform::settingsFilePath())});
    for (const bool heldAtClose : {true, false}) {
        SCOPED_TRACE(heldAtClose ? "held at the close" : "free at the close");
        startProgram(GetParam());
        ASSERT_NE(openPage(kBlindInOut), nullptr);
        QAction *option = window->showErrorMessageAction();
        const QString before = option->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        testsupport::OtherProgramHoldsSettings other(seams.sleeper, 2);
        ASSERT_TRUE(other.held());
        chooseMenuEntry(option);
        ASSERT_TRUE(platform::settingsWaiting());
        if (!heldAtClose)
            other.letGo();

        seams.sleeper.pauses.clear();
        seams.prompts.boxes.clear();
        QString pageDuringBox;
        seams.prompts.whileOpen = [&] {
            const QWidget *page = visiblePage();
            pageDuringBox = page ? page->objectName() : QString();
        };
        testsupport::queueCloseRequest(window);
        testsupport::deliverQueuedInput();
        seams.prompts.whileOpen = nullptr;
        EXPECT_FALSE(window->isVisible()) << "the program ends";
        endSession(); // the tree goes, and saves its column widths as it goes

        EXPECT_EQ(seams.sleeper.total(), heldAtClose ? platform::kFileLockWaitMs : 0);
        EXPECT_FALSE(other.waitedPastTheBound()) << "the program waited for the settings file again";
        const QString inFile = QSettings(platform::settingsFilePath(), QSettings::IniFormat)
                                   .value(QStringLiteral("Optionen/MsgIfCommFailure"), QStringLiteral("1"))
                                   .toString();
        if (heldAtClose) {
            ASSERT_EQ(seams.prompts.boxes.size(), 1);
            const testsupport::RecordedBox &box = seams.prompts.boxes.first();
            EXPECT_EQ(box.text, lost);
            EXPECT_EQ(box.icon, platform::MsgIcon::Exclamation);
            EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);
            EXPECT_EQ(pageDuringBox, QStringLiteral("formControllerInOut")) << "told before the page went";
            EXPECT_EQ(inFile, before);
        } else {
            EXPECT_TRUE(seams.prompts.boxes.isEmpty());
            EXPECT_NE(inFile, before) << "what waited is saved at the close";
        }
        EXPECT_FALSE(platform::settingsWaiting() && !heldAtClose);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StatusBar, testing::Values(0, 1), [](const testing::TestParamInfo<int> &info) {
    return std::string(info.param == 0 ? "English" : "German");
});

} // namespace
