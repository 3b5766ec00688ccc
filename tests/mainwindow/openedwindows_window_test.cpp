// The windows the program opens over its main window, in the whole
// program's window: a question or a file dialog gets the keys typed with
// the click or key that opened it, even those the program reads only after
// it asked, while the main window beneath still had the keyboard; every
// such window, the About box included, drops what waits as it opens.
#include "onceup.h"
#include "programwindow.h"
#include "queuedinput.h"

#include "datapoints/spinedit.h"
#include "mainwindow/globals.h"
#include "pages/controller/formcontrollerinout.h"
#include "pages/pagewindow.h"
#include "platform/seams.h"
#include "platform/settings.h"
#include "platform/ui/qtseams.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <ostream>
#include <string>

using programwindow::OnceUp;
using programwindow::ProgramWindowTest;

namespace {

const QString kLightActuatorRow = QStringLiteral("LAcInOut01000");
constexpr int kLightCommandNv = 25;
const QString kBlindInOut = QStringLiteral("BCoInOut00000");
const QString kBlindParameters = QStringLiteral("BAcBehangparameter00000");
constexpr int kFirstManualSwitch = 44;

// A key the window system handed the program already, together with the
// input before it: the window system addressed it to the window that had
// the keyboard then, the main window, whatever window has the keyboard when
// the program reads it.
void queueKeyFor(QWidget *window, Qt::Key key, const QString &text = {})
{
    const QPointer<QWindow> addressed = window->windowHandle();
    ASSERT_NE(addressed, nullptr);
    testsupport::queueCall([addressed, key, text] {
        ASSERT_NE(addressed, nullptr);
        qt_handleKeyEvent(addressed, QEvent::KeyPress, key, Qt::NoModifier, text);
    });
    testsupport::queueCall([addressed, key, text] {
        ASSERT_NE(addressed, nullptr);
        qt_handleKeyEvent(addressed, QEvent::KeyRelease, key, Qt::NoModifier, text);
    });
}

void queueTextFor(QWidget *window, const QString &text)
{
    for (const QChar character : text)
        queueKeyFor(window, Qt::Key(QTest::asciiToKey(char(character.unicode()))), QString(character));
}

// The key that answers Read's question about the unsent entry.
enum class Answer { No, Cancel, Yes };

struct QuestionRow
{
    int language;
    bool byAccessKey; // Read's access key, or a click on Read
    Answer answer; // typed as N, Escape or Return
};

std::string nameOf(const QuestionRow &row)
{
    const char *const answers[] = {"N", "Escape", "Return"};
    return std::string(row.language == 0 ? "English" : "German") + (row.byAccessKey ? "_AccessKey_" : "_Click_")
           + answers[int(row.answer)];
}

void PrintTo(const QuestionRow &row, std::ostream *os)
{
    *os << nameOf(row);
}

class OpenedWindows : public ProgramWindowTest
{
protected:
    void TearDown() override
    {
        platform::installPrompts(&seams.prompts);
        platform::installFileDialogs(&seams.dialogs);
        platform::installEventPump(&pump);
        ProgramWindowTest::TearDown();
    }
    static QLineEdit *textOf(QWidget *page, const char *name)
    {
        auto *edit = page ? page->findChild<mrv::SpinEdit *>(QLatin1String(name)) : nullptr;
        return edit ? edit->textBox() : nullptr;
    }
};

class ReadQuestion : public OpenedWindows, public testing::WithParamInterface<QuestionRow>
{
};

// Read asks about the unsent entry; the key that answers comes with the
// access key or the click, and the program reads it only after it asked.
// The question gets it, and the page does what the answer says.
TEST_P(ReadQuestion, GetsTheKeyTypedWithTheInputThatAsks)
{
    const QuestionRow row = GetParam();
    startProgram(row.language);
    device().drive(kLightCommandNv, QByteArray::fromHex("0001"));
    auto *page = dynamic_cast<mrv::PageWindow *>(openPage(kLightActuatorRow));
    ASSERT_NE(page, nullptr);
    QLineEdit *level = textOf(page, "SpinEditSettingPercent");
    ASSERT_NE(level, nullptr);
    typeInto(level, QStringLiteral("11"));
    platform::QtPrompts questions;
    platform::installPrompts(&questions);

    if (row.byAccessKey) {
        const Qt::Key letter = accessKeyOf(page->btnRead()->text());
        testsupport::queueKey(letter, Qt::AltModifier, QString(QChar(letter).toLower()));
    } else {
        testsupport::queueClick(page->btnRead());
    }
    switch (row.answer) {
    case Answer::No: queueKeyFor(window, Qt::Key_N, QStringLiteral("n")); break;
    case Answer::Cancel: queueKeyFor(window, Qt::Key_Escape, QStringLiteral("\x1b")); break;
    case Answer::Yes: queueKeyFor(window, Qt::Key_Return, QStringLiteral("\r")); break;
    }
    // A letter clicks its button a moment later; that moment runs out at
    // once here. A question the key missed is cancelled, so that the test
    // goes on.
    bool missed = false;
    const OnceUp onceAsked([&missed](QWidget *up) {
        auto *box = qobject_cast<QMessageBox *>(up);
        if (!box)
            return;
        for (QAbstractButton *button : box->buttons()) {
            if (button->isDown()) {
                testsupport::runOutTimersOf(button);
                return;
            }
        }
        missed = true;
        box->reject();
    });
    testsupport::deliverQueuedInput();
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(onceAsked.shown, 1) << "Read asked nothing";
    EXPECT_FALSE(missed) << "the key went astray";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the question is still open";
    switch (row.answer) {
    case Answer::No:
        EXPECT_NE(level->text().toStdString(), "11") << "the page did not read";
        EXPECT_EQ(variableOnDevice(kLightCommandNv), "0001") << "the entry was sent";
        break;
    case Answer::Cancel:
        EXPECT_EQ(level->text().toStdString(), "11") << "the entry was dropped";
        EXPECT_EQ(variableOnDevice(kLightCommandNv), "0001") << "the entry was sent";
        break;
    case Answer::Yes:
        EXPECT_EQ(variableOnDevice(kLightCommandNv), "1601") << "the entry was not sent";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ReadQuestion,
                         testing::Values(QuestionRow{0, true, Answer::No}, QuestionRow{1, true, Answer::No},
                                         QuestionRow{0, false, Answer::No}, QuestionRow{1, false, Answer::Cancel},
                                         QuestionRow{0, false, Answer::Yes}),
                         [](const testing::TestParamInfo<QuestionRow> &info) { return nameOf(info.param); });

// The export's key (Ctrl+S) and a file name with Return typed at once: the
// program reads the name only after it announced the file dialog, and the
// dialog gets it; the view is saved under that name.
TEST_F(OpenedWindows, AFileDialogGetsTheNameTypedWithTheKeyThatOpensIt)
{
    ASSERT_NE(openPage(kBlindParameters), nullptr);
    platform::QtFileDialogs dialogs;
    platform::installFileDialogs(&dialogs);
    const QString name = QStringLiteral("typed.tdc");
    const QString folder = dataDir.filePath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(folder));
    platform::setSettingValue(platform::kOptionsSection, QStringLiteral("ConfigFolder"), folder + QLatin1Char('/'));

    // The name reaches the program just after the last time the export
    // lets events run before the dialog, as on a busy machine: the window
    // system keeps it until then.
    struct LateInputPump final : platform::EventPump
    {
        void DoEvents() override
        {
            const testsupport::InputKeptByTheWindowSystem kept;
            ++calls;
            QCoreApplication::sendPostedEvents();
        }
        void DoEventsWithoutInput() override
        {
            const testsupport::InputKeptByTheWindowSystem kept;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        int calls = 0;
    } latePump;
    platform::installEventPump(&latePump);
    testsupport::queueKey(Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    queueTextFor(window, name);
    queueKeyFor(window, Qt::Key_Return, QStringLiteral("\r"));
    bool missed = false;
    QString shownFolder;
    const OnceUp onceOpen([&missed, &shownFolder](QWidget *up) {
        auto *dialog = qobject_cast<QFileDialog *>(up);
        if (!dialog)
            return;
        missed = true;
        shownFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    testsupport::deliverQueuedInput();
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(onceOpen.shown, 1) << "no file dialog opened";
    EXPECT_FALSE(missed) << "the name went astray (the dialog showed " << shownFolder.toStdString() << ")";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the file dialog is still open";
    QStringList saved;
    for (QDirIterator file(folder, {QStringLiteral("typed*")}, QDir::Files, QDirIterator::Subdirectories); file.hasNext();)
        saved.append(file.next());
    EXPECT_EQ(saved, QStringList({QDir(folder).filePath(name)})) << "the view was not saved under the typed name";
}

// How the user asks for the export's file dialog: its key, or the Edit
// menu opened by a click or by its access key, the entry chosen by its
// access key.
enum class SaveWay { Key, MenuByClickEntryByKey, MenuAndEntryByKeys };

struct SaveRow
{
    int language;
    SaveWay way;
};

std::string nameOf(const SaveRow &row)
{
    const char *const ways[] = {"CtrlS", "MenuByClickEntryByKey", "MenuAndEntryByKeys"};
    return std::string(row.language == 0 ? "English_" : "German_") + ways[int(row.way)];
}

void PrintTo(const SaveRow &row, std::ostream *os)
{
    *os << nameOf(row);
}

class SaveDialog : public OpenedWindows, public testing::WithParamInterface<SaveRow>
{
};

// The way to the save dialog, a file name and Return typed at once, into
// the folder of an earlier export under the name the dialog proposes: the
// keys reach the program while the export works before its dialog is up,
// and the dialog gets all of them. The view is saved under the typed name,
// nothing asks to replace the earlier export, and it stays as it was.
TEST_P(SaveDialog, SavesUnderTheNameTypedWithTheInputThatOpensIt)
{
    const SaveRow row = GetParam();
    startProgram(row.language);
    ASSERT_NE(openPage(kBlindParameters), nullptr);
    platform::QtFileDialogs dialogs;
    platform::installFileDialogs(&dialogs);
    platform::QtPrompts questions;
    platform::installPrompts(&questions);
    const QString folder = dataDir.filePath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(folder));
    platform::setSettingValue(platform::kOptionsSection, QStringLiteral("ConfigFolder"), folder + QLatin1Char('/'));
    const QString earlier = QDir(folder).filePath(QStringLiteral("MRV 1.TDC"));
    const QByteArray earlierContent("the earlier export\n");
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlierContent);
    }

    QMenuBar *bar = window->menuBar();
    QMenu *edit = window->editMenu();
    const Qt::Key entryKey = accessKeyOf(saveCurrentEntry()->text());
    const QString entryLetter = QString(QChar(entryKey).toLower());
    switch (row.way) {
    case SaveWay::Key: testsupport::queueKey(Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13")); break;
    case SaveWay::MenuByClickEntryByKey:
        testsupport::queueClick(bar, bar->actionGeometry(edit->menuAction()).center());
        testsupport::queueKey(entryKey, {}, entryLetter);
        break;
    case SaveWay::MenuAndEntryByKeys: {
        const Qt::Key menuKey = accessKeyOf(edit->title());
        testsupport::queueKey(menuKey, Qt::AltModifier, QString(QChar(menuKey).toLower()));
        testsupport::queueKey(entryKey, {}, entryLetter);
        break;
    }
    }
    const QString name = QStringLiteral("typedname.tdc");
    testsupport::queueKeys(name);
    testsupport::queueKey(Qt::Key_Return, {}, QStringLiteral("\r"));
    // No question is to come. One all the same ends the export, so that the
    // row fails at once rather than leaving a window waiting: the dialog's
    // own question about replacing a file is answered No and the dialog
    // cancelled, and the export's question whether to stop, which follows a
    // cancelled dialog, Yes. A dialog the keys missed (with no question over
    // it) is cancelled too.
    QStringList asked;
    bool missed = false;
    const OnceUp onceUp([&asked, &missed](QWidget *up) {
        if (auto *box = qobject_cast<QMessageBox *>(up)) {
            asked.append(box->text());
            auto *dialog = qobject_cast<QFileDialog *>(box->parentWidget());
            if (QAbstractButton *answer = box->button(dialog ? QMessageBox::No : QMessageBox::Yes))
                answer->click();
            else
                box->reject();
            if (dialog)
                dialog->reject();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(up);
                   dialog && QApplication::activeModalWidget() == dialog) {
            missed = true;
            dialog->reject();
        }
    });
    testsupport::deliverQueuedInput();
    QCoreApplication::sendPostedEvents();

    EXPECT_GE(onceUp.shown, 1) << "no file dialog opened";
    EXPECT_EQ(asked, QStringList()) << "a question came up: the dialog asked to replace a file the user did not name";
    EXPECT_FALSE(missed) << "the name went astray";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a window is still open";
    QStringList saved;
    for (QDirIterator file(folder, {QStringLiteral("*")}, QDir::Files, QDirIterator::Subdirectories); file.hasNext();)
        saved.append(QFileInfo(file.next()).fileName());
    saved.sort();
    EXPECT_EQ(saved, QStringList({QStringLiteral("MRV 1.TDC"), name})) << "the view was not saved under the typed name";
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlierContent) << "the earlier export was overwritten";
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveDialog,
                         testing::Values(SaveRow{0, SaveWay::Key}, SaveRow{1, SaveWay::Key},
                                         SaveRow{0, SaveWay::MenuByClickEntryByKey},
                                         SaveRow{1, SaveWay::MenuByClickEntryByKey},
                                         SaveRow{0, SaveWay::MenuAndEntryByKeys},
                                         SaveRow{1, SaveWay::MenuAndEntryByKeys}),
                         [](const testing::TestParamInfo<SaveRow> &info) { return nameOf(info.param); });

// How the user closes the program: Ctrl+F4, or File opened by a click and
// End chosen by its access key.
enum class CloseWay { Key, EndByKey };

struct CloseRow
{
    int language;
    CloseWay way;
    Answer answer; // typed as N, Escape or Return with the close
};

std::string nameOf(const CloseRow &row)
{
    const char *const answers[] = {"N", "Escape", "Return"};
    return std::string(row.language == 0 ? "English_" : "German_") + (row.way == CloseWay::Key ? "CtrlF4_" : "EndByKey_")
           + answers[int(row.answer)];
}

void PrintTo(const CloseRow &row, std::ostream *os)
{
    *os << nameOf(row);
}

class CloseQuestion : public OpenedWindows, public testing::WithParamInterface<CloseRow>
{
protected:
    // The device's variable once the program has ended and closed the
    // network: read through a server of the test's own.
    static QString variableAfterTheEnd(int nvIndex)
    {
        lns::ObjectServer server;
        const treetest::DemoNetwork network(server);
        return QString::fromLatin1(network.first.simulation().variable(nvIndex).toHex().toUpper());
    }
};

// The close asks about the unsent entry; the answer is typed at once and
// reaches the program while the close works before it asks. The question
// gets it, and the program does what the answer says.
TEST_P(CloseQuestion, GetsTheKeyTypedWithTheClose)
{
    const CloseRow row = GetParam();
    startProgram(row.language);
    device().drive(kLightCommandNv, QByteArray::fromHex("0001"));
    auto *page = dynamic_cast<mrv::PageWindow *>(openPage(kLightActuatorRow));
    ASSERT_NE(page, nullptr);
    QLineEdit *level = textOf(page, "SpinEditSettingPercent");
    ASSERT_NE(level, nullptr);
    typeInto(level, QStringLiteral("11"));
    platform::QtPrompts questions;
    platform::installPrompts(&questions);
    int ended = 0;
    mrv::globals().endProgram = [&ended] { ++ended; };

    if (row.way == CloseWay::Key) {
        testsupport::queueKey(Qt::Key_F4, Qt::ControlModifier);
    } else {
        QMenuBar *bar = window->menuBar();
        QMenu *file = bar->actions().at(0)->menu();
        ASSERT_NE(file, nullptr);
        const Qt::Key end = accessKeyOf(file->actions().at(0)->text());
        testsupport::queueClick(bar, bar->actionGeometry(file->menuAction()).center());
        testsupport::queueKey(end, {}, QString(QChar(end).toLower()));
    }
    switch (row.answer) {
    case Answer::No: testsupport::queueKey(Qt::Key_N, {}, QStringLiteral("n")); break;
    case Answer::Cancel: testsupport::queueKey(Qt::Key_Escape, {}, QStringLiteral("\x1b")); break;
    case Answer::Yes: testsupport::queueKey(Qt::Key_Return, {}, QStringLiteral("\r")); break;
    }
    // A letter clicks its button a moment later; that moment runs out at
    // once here. A question the key missed is cancelled, so that the test
    // goes on.
    bool missed = false;
    const OnceUp onceAsked([&missed](QWidget *up) {
        auto *box = qobject_cast<QMessageBox *>(up);
        if (!box)
            return;
        for (QAbstractButton *button : box->buttons()) {
            if (button->isDown()) {
                testsupport::runOutTimersOf(button);
                return;
            }
        }
        missed = true;
        box->reject();
    });
    testsupport::deliverQueuedInput();
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(onceAsked.shown, 1) << "the close asked nothing";
    EXPECT_FALSE(missed) << "the key went astray";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the question is still open";
    switch (row.answer) {
    case Answer::No:
        EXPECT_EQ(ended, 1) << "the program did not end";
        EXPECT_EQ(variableAfterTheEnd(kLightCommandNv), "0001") << "the entry was sent";
        break;
    case Answer::Cancel:
        EXPECT_EQ(ended, 0) << "the program ended";
        EXPECT_EQ(level->text().toStdString(), "11") << "the entry was dropped";
        EXPECT_EQ(variableOnDevice(kLightCommandNv), "0001") << "the entry was sent";
        break;
    case Answer::Yes:
        EXPECT_EQ(ended, 1) << "the program did not end";
        EXPECT_EQ(variableAfterTheEnd(kLightCommandNv), "1601") << "the entry was not sent";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, CloseQuestion,
                         testing::Values(CloseRow{0, CloseWay::Key, Answer::No}, CloseRow{1, CloseWay::Key, Answer::Cancel},
                                         CloseRow{0, CloseWay::Key, Answer::Yes},
                                         CloseRow{1, CloseWay::EndByKey, Answer::No},
                                         CloseRow{0, CloseWay::EndByKey, Answer::Cancel},
                                         CloseRow{1, CloseWay::EndByKey, Answer::Yes}),
                         [](const testing::TestParamInfo<CloseRow> &info) { return nameOf(info.param); });

// The controller's timed state request; meanwhile the user clicks About
// in the menu bar, then ▲: both wait for the request. About has its turn
// first, and its box drops ▲, which acts neither behind the box nor once
// it is closed.
TEST_F(OpenedWindows, TheAboutBoxDropsTheClickWaitingBehindIt)
{
    auto *b = open<mrv::formControllerInOut>(kBlindInOut);
    ASSERT_NE(b, nullptr);
    scrollIntoSight(b->chkPollState());
    if (!b->chkPollState()->isChecked())
        click(b->chkPollState());
    scrollIntoSight(b->cmdUp());
    QMenuBar *bar = window->menuBar();
    QAction *about = nullptr;
    for (QAction *entry : bar->actions()) {
        if (!entry->menu() && entry->isVisible())
            about = entry;
    }
    ASSERT_NE(about, nullptr);
    const QString before = variableOnDevice(kFirstManualSwitch);

    struct StepPump final : platform::EventPump
    {
        void DoEvents() override
        {
            if (step)
                std::exchange(step, {})();
            QCoreApplication::sendPostedEvents();
        }
        void DoEventsWithoutInput() override
        {
            const testsupport::InputKeptByTheWindowSystem kept;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        std::function<void()> step;
    } stepPump;
    stepPump.step = [&] {
        testsupport::queueClick(bar, bar->actionGeometry(about).center());
        testsupport::queueClick(b->cmdUp());
    };
    platform::installEventPump(&stepPump);
    const OnceUp onceUp([](QWidget *up) { static_cast<QDialog *>(up)->reject(); });
    ASSERT_TRUE(testsupport::runOutTimer(b->tmrGetState()));
    ASSERT_FALSE(stepPump.step) << "the state request let no events run";
    testsupport::deliverQueuedInput();
    QCoreApplication::sendPostedEvents();
    platform::installEventPump(&pump);

    EXPECT_EQ(onceUp.shown, 1) << "the About box did not open";
    EXPECT_EQ(variableOnDevice(kFirstManualSwitch), before) << "▲ acted behind the About box";
}

} // namespace
