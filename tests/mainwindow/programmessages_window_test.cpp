// What the program tells the user in its boxes and its status bar, in the
// whole program's window: the titles of its boxes, the status after an
// export that its message called failed, and Qt's own texts in German.
#include "programwindow.h"

#include "platform/seams.h"
#include "platform/ui/qtseams.h"
#include "texts/plugininfo.h"
#include "texts/textservice.h"

#include <QAbstractButton>
#include <QFile>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <string>

using platform::MsgResult;
using programwindow::ProgramWindowTest;

namespace {

const QString kBlindParameters = QStringLiteral("BAcBehangparameter00000");

class ProgramMessages : public ProgramWindowTest
{
protected:
    // Shows a question through the program's Qt boxes and gives the texts of
    // its Yes, No and Cancel buttons; the box is answered with Cancel.
    QStringList questionButtons()
    {
        platform::QtPrompts prompts;
        platform::installPrompts(&prompts);
        QStringList shown;
        // The box is modal: it is read and answered once it is up.
        QTimer::singleShot(0, window, [&shown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QMessageBox::StandardButton which : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                shown.append(box->button(which) ? box->button(which)->text() : QString());
            box->button(QMessageBox::Cancel)->click();
        });
        const MsgResult result = platform::msgBox(mrv::GetText(1002), platform::MsgButtons::YesNoCancel,
                                                  platform::MsgIcon::Question, mrv::kProductName);
        platform::installPrompts(&seams.prompts);
        EXPECT_EQ(result, MsgResult::Cancel);
        return shown;
    }
    QStringList boxTitles() const
    {
        QStringList titles;
        for (const testsupport::RecordedBox &box : seams.prompts.boxes)
            titles.append(box.title);
        return titles;
    }
};

// An export that could not read the device has said so in its message; the
// status bar then says the same, not that the configuration was saved.
struct ExportCase
{
    const char *name;
    bool currentView;
};

void PrintTo(const ExportCase &c, std::ostream *os)
{
    *os << c.name;
}

class UnreadableExport : public ProgramMessages, public testing::WithParamInterface<ExportCase>
{
};

TEST_P(UnreadableExport, EndsWithTheErrorItsMessageReported)
{
    const ExportCase c = GetParam();
    if (c.currentView) {
        ASSERT_NE(openPage(kBlindParameters), nullptr);
    }
    const QString path = dataDir.filePath(QStringLiteral("saved.tdc"));
    device().setUnreachable(true);
    seams.dialogs.answers = {path};
    answer({MsgResult::Ok});

    chooseMenuEntry(c.currentView ? saveCurrentEntry() : saveConfigEntry());

    ASSERT_FALSE(boxTexts().isEmpty());
    EXPECT_EQ(boxTexts().last().section(QStringLiteral("\n\n"), 0, 0),
              mrv::GetText(1253, {QStringLiteral("%1"), path}));
    EXPECT_FALSE(statusText().contains(mrv::GetText(1004))) << statusText().toStdString();
    EXPECT_TRUE(statusText().contains(mrv::GetText(1005))) << statusText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableExport,
                         testing::Values(ExportCase{"Devices", false}, ExportCase{"CurrentView", true}),
                         [](const testing::TestParamInfo<ExportCase> &info) { return std::string(info.param.name); });

TEST_F(ProgramMessages, AReadableExportStillSaysItSaved)
{
    seams.dialogs.answers = {dataDir.filePath(QStringLiteral("saved.tdc"))};
    chooseMenuEntry(saveConfigEntry());
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
    EXPECT_TRUE(statusText().contains(mrv::GetText(1004))) << statusText().toStdString();
}

// The language notice and the questions whether to stop an export or an
// import carry the program's own title.
TEST_F(ProgramMessages, TheLanguageNoticeAndTheStopQuestionsCarryTheProgramsTitle)
{
    ASSERT_GE(window->languageActions().size(), 2);
    chooseMenuEntry(window->languageActions().at(1));

    // The device's row is current: its configuration can be saved.
    answer({MsgResult::Yes});
    seams.dialogs.answers = {std::nullopt};
    chooseMenuEntry(saveConfigEntry());

    // An object's row is current: a configuration can be imported into it.
    ASSERT_NE(openPage(kBlindParameters), nullptr);
    answer({MsgResult::Yes});
    seams.dialogs.answers = {std::nullopt};
    chooseMenuEntry(importConfigEntry());

    EXPECT_EQ(boxTexts(), (QStringList{mrv::GetText(1205), mrv::GetText(1002), mrv::GetText(1241)}));
    EXPECT_EQ(boxTitles(), QStringList(3, mrv::kProductName));
}

// Qt's own boxes and dialogs speak the program's language: the buttons of a
// question, as the program shows it. Back in English nothing of the German
// stays.
TEST_F(ProgramMessages, QtsOwnButtonsFollowTheProgramsLanguage)
{
    startProgram(1);
    EXPECT_EQ(questionButtons(), (QStringList{"&Ja", "&Nein", "Abbrechen"}));
    startProgram(0);
    EXPECT_EQ(questionButtons(), (QStringList{"&Yes", "&No", "Cancel"}));
}

// Ctrl+S exports the current view exactly when the Edit menu would offer it
// at the moment the keys are pressed, whatever page the menu was last opened
// on: the clock page offers no current view, the slat table does.
struct ShortcutCase
{
    const char *name;
    const char *menuOpenedOn;
    const char *pressedOn;
    bool exports;
};

void PrintTo(const ShortcutCase &c, std::ostream *os)
{
    *os << c.name;
}

class SaveCurrentShortcut : public ProgramMessages, public testing::WithParamInterface<ShortcutCase>
{
protected:
    void openAndCloseEditMenu()
    {
        QMenuBar *bar = window->menuBar();
        QMenu *menu = window->editMenu();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_FALSE(menu->isVisible());
    }
};

TEST_P(SaveCurrentShortcut, FollowsTheEntryAsItWouldBeNow)
{
    const ShortcutCase c = GetParam();
    ASSERT_NE(openPage(QString::fromLatin1(c.menuOpenedOn)), nullptr);
    openAndCloseEditMenu();
    // The menu offered the export on the first page as the second page would not.
    ASSERT_EQ(saveCurrentEntry()->isEnabled(), !c.exports);
    ASSERT_NE(openPage(QString::fromLatin1(c.pressedOn)), nullptr);
    const QString path = dataDir.filePath(QStringLiteral("view.tdc"));
    seams.dialogs.answers = {path};

    key(tree->trvObjects(), Qt::Key_S, Qt::ControlModifier);

    EXPECT_EQ(QFile::exists(path), c.exports);
    EXPECT_EQ(seams.dialogs.titles.size(), c.exports ? 1 : 0);
    EXPECT_EQ(saveCurrentEntry()->isEnabled(), c.exports) << "the entry shows what the key did";
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveCurrentShortcut,
    testing::Values(ShortcutCase{"NotOnTheClockPageAfterTheMenuOpenedOnTheSlatTable", "DevLNF300000",
                                 "NodUhrzeit00000", false},
                    ShortcutCase{"OnTheSlatTableAfterTheMenuOpenedOnTheClockPage", "NodUhrzeit00000",
                                 "DevLNF300000", true}),
    [](const testing::TestParamInfo<ShortcutCase> &info) { return std::string(info.param.name); });

} // namespace
