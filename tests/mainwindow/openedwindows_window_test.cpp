// The windows the program opens over its main window, in the whole
// program's window: a question or a file dialog gets the keys typed with
// the click or key that opened it, even those the program reads only after
// it asked, while the main window beneath still had the keyboard; every
// such window, the About box included, drops what waits as it opens.
#include "onceup.h"
#include "programwindow.h"
#include "queuedinput.h"

#include "datapoints/spinedit.h"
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
#include <QFileInfo>
#include <QLineEdit>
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
