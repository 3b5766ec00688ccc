// Clicks whose press and release reach the program together, as xdotool,
// remote desktops and touch taps send them, in the whole program's window.
#include "onceup.h"
#include "programwindow.h"
#include "queuedinput.h"
#include "testsupport.h"

#include "datapoints/spinedit.h"
#include "mainwindow/ftree.h"
#include "mainwindow/globals.h"
#include "pages/pagewindow.h"
#include "platform/operationgate.h"
#include "platform/seams.h"
#include "platform/ui/qtseams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>
#include <qtestspontaneevent.h>

#include <string>
#include <utility>

using programwindow::ProgramWindowTest;

namespace {

// The light actuator's level: a numeric box of a page that sends a
// network variable.
const QString kLightActuatorRow = QStringLiteral("LAcInOut01000");
constexpr int kLightCommandNv = 25;

class QuickClickTest : public ProgramWindowTest
{
protected:
    static QLineEdit *textOf(QWidget *page, const char *name)
    {
        auto *edit = page ? page->findChild<mrv::SpinEdit *>(QLatin1String(name)) : nullptr;
        return edit ? edit->textBox() : nullptr;
    }
    // The node whose page is shown.
    static std::string currentNode() { return mrv::globals().gCurrentNode.value_or(QString()).toStdString(); }
    std::string currentRow() const { return mrv::ftree::keyOf(tree->trvObjects()->currentItem()).toStdString(); }
};

// A quick click on a tree row while a page is shown, with Down typed at
// once: the row's page replaces the shown one, and Down, which arrives while
// the new page reads its values, reaches nothing. Down and Return typed
// after that move on to the next row and open its page.
TEST_F(QuickClickTest, OnATreeRowOpensItsPageAndAKeyTypedWhileItReadsReachesNothing)
{
    ASSERT_NE(openPage(kLightActuatorRow), nullptr);
    const QString clicked = QStringLiteral("BAcInOut00000");
    QTreeWidgetItem *row = treeRow(clicked);
    ASSERT_NE(row, nullptr);
    QTreeWidget *view = tree->trvObjects();
    view->scrollToItem(row);
    QTreeWidgetItem *next = view->itemBelow(row);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(reachable(view->viewport()));

    testsupport::queueClick(view->viewport(), view->visualItemRect(row).center());
    testsupport::queueKey(Qt::Key_Down);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(currentNode(), clicked.toStdString());
    EXPECT_EQ(currentRow(), clicked.toStdString()) << "Down reached the tree while the page read";

    testsupport::queueKey(Qt::Key_Down);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(currentRow(), mrv::ftree::keyOf(next).toStdString());
    EXPECT_EQ(currentNode(), clicked.toStdString()) << "Down only moves through the tree";

    testsupport::queueKey(Qt::Key_Return, {}, QStringLiteral("\r"));
    testsupport::deliverQueuedInput();
    EXPECT_EQ(currentNode(), mrv::ftree::keyOf(next).toStdString());
}

// A click and a key made while Write's busy lock holds reach no control,
// then or afterwards.
TEST_F(QuickClickTest, InputMadeWhileWriteIsBusyReachesNothing)
{
    class InputDuringWrite final : public platform::Sleeper
    {
    public:
        void sleep(int) override
        {
            if (std::exchange(pending, false)) {
                testsupport::queueClick(box);
                testsupport::queueKeys(QStringLiteral("1"));
            }
        }
        QLineEdit *box = nullptr;
        bool pending = true;
    };

    device().drive(kLightCommandNv, QByteArray::fromHex("0001"));
    auto *page = dynamic_cast<mrv::PageWindow *>(openPage(kLightActuatorRow));
    ASSERT_NE(page, nullptr);
    QLineEdit *level = textOf(page, "SpinEditSettingPercent");
    QLineEdit *state = textOf(page, "SpinEditSettingOnOff");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(state, nullptr);
    InputDuringWrite duringWrite;
    duringWrite.box = state;
    platform::installSleeper(&duringWrite);
    const auto restoreSleeper = qScopeGuard([this] { platform::installSleeper(&seams.sleeper); });
    typeInto(level, QStringLiteral("50"));
    const QString stateShown = state->text();

    quickClick(page->btnWrite());
    ASSERT_FALSE(duringWrite.pending) << "nothing was written";
    EXPECT_EQ(testsupport::queuedInput(), 0);
    EXPECT_EQ(variableOnDevice(kLightCommandNv), "6401");
    EXPECT_EQ(state->text(), stateShown);
    EXPECT_FALSE(state->hasFocus());
    EXPECT_FALSE(page->btnWrite()->isEnabled()) << "nothing was typed after the send";
}

// Write's access key acts as a click on Write does, at the same moment: the
// digits typed before it are sent, and a digit typed right after it meets
// the write's lock as it does after the click, in both languages.
TEST_F(QuickClickTest, AnAccessKeyOnWriteActsAsAClickOnWrite)
{
    struct Result
    {
        QString onDevice;
        QString shown;
        QString status;
    };
    const auto writeThenType = [this](int language, bool byAccessKey) {
        startProgram(language);
        device().drive(kLightCommandNv, QByteArray::fromHex("0001"));
        auto *page = dynamic_cast<mrv::PageWindow *>(openPage(kLightActuatorRow));
        EXPECT_NE(page, nullptr);
        if (!page)
            return Result{};
        QLineEdit *level = textOf(page, "SpinEditSettingPercent");
        typeInto(level, QStringLiteral("11"));
        if (byAccessKey) {
            const Qt::Key letter = accessKeyOf(page->btnWrite()->text());
            testsupport::queueKey(letter, Qt::AltModifier, QString(QChar(letter).toLower()));
        } else {
            testsupport::queueClick(page->btnWrite());
        }
        testsupport::queueKeys(QStringLiteral("7"));
        testsupport::deliverQueuedInput();
        return Result{variableOnDevice(kLightCommandNv), level->text(), statusText()};
    };
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "English" : "German");
        const Result clicked = writeThenType(language, false);
        const Result byKey = writeThenType(language, true);
        EXPECT_EQ(clicked.onDevice, "1601") << "11 % sent";
        EXPECT_EQ(byKey.onDevice, clicked.onDevice);
        EXPECT_EQ(byKey.shown, clicked.shown);
        EXPECT_EQ(byKey.status, clicked.status);
    }
}

// Read's access key, or a click on Read, and a letter sent at once, as
// xdotool or a quick hand sends them: Read asks about the unsent entry, and
// the letter answers it (N for No: the page reads and nothing is sent), in
// both languages.
TEST_F(QuickClickTest, ALetterSentWithReadAnswersItsQuestion)
{
    for (const int language : {0, 1}) {
        for (const bool byAccessKey : {true, false}) {
            SCOPED_TRACE(testing::Message() << (language == 0 ? "English" : "German")
                                            << (byAccessKey ? ", access key" : ", click"));
            startProgram(language);
            device().drive(kLightCommandNv, QByteArray::fromHex("0001"));
            auto *page = dynamic_cast<mrv::PageWindow *>(openPage(kLightActuatorRow));
            ASSERT_NE(page, nullptr);
            QLineEdit *level = textOf(page, "SpinEditSettingPercent");
            ASSERT_NE(level, nullptr);
            typeInto(level, QStringLiteral("11"));
            platform::QtPrompts questions;
            platform::installPrompts(&questions);
            const auto scripted = qScopeGuard([this] { platform::installPrompts(&seams.prompts); });

            if (byAccessKey) {
                const Qt::Key letter = accessKeyOf(page->btnRead()->text());
                testsupport::queueKey(letter, Qt::AltModifier, QString(QChar(letter).toLower()));
            } else {
                testsupport::queueClick(page->btnRead());
            }
            testsupport::queueKeys(QStringLiteral("n"));
            // Qt's box clicks the button of a letter a moment later; that
            // moment runs out at once here. A question the letter missed is
            // cancelled, so that the test goes on.
            QString answeredBy;
            bool asked = false;
            const programwindow::OnceUp onceAsked([&answeredBy, &asked](QWidget *up) {
                auto *box = qobject_cast<QMessageBox *>(up);
                if (!box)
                    return;
                asked = true;
                for (QAbstractButton *button : box->buttons()) {
                    if (button->isDown()) {
                        answeredBy = button->text();
                        testsupport::runOutTimersOf(button);
                        return;
                    }
                }
                box->reject();
            });
            testsupport::deliverQueuedInput();
            QCoreApplication::sendPostedEvents();

            EXPECT_TRUE(asked) << "Read asked nothing";
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the question is still open";
            EXPECT_EQ(answeredBy.remove(QLatin1Char('&')).toStdString(), language == 0 ? "No" : "Nein")
                << "the letter went astray";
            EXPECT_NE(level->text().toStdString(), "11") << "the page did not read";
            EXPECT_EQ(variableOnDevice(kLightCommandNv), "0001") << "the entry was sent";
        }
    }
}

// The title bar's close request made right after a click, while the program
// still handles that click and lets pending events run before any busy lock
// (a commit, a page's own pass), is refused: the window stays, with its
// page, and the user closes again once the click is done.
TEST_F(QuickClickTest, ACloseRequestWhileAClickIsStillHandledIsRefused)
{
    QWidget *shown = openPage(kLightActuatorRow);
    ASSERT_NE(shown, nullptr);
    auto *read = shown->findChild<QPushButton *>(QStringLiteral("btnRead"));
    ASSERT_NE(read, nullptr);
    const QMetaObject::Connection letsEventsRun =
        QObject::connect(read, &QPushButton::pressed, [this] { pump.DoEvents(); });
    const auto disconnect = qScopeGuard([&] { QObject::disconnect(letsEventsRun); });

    testsupport::queueClick(read);
    testsupport::queueCloseRequest(read);
    testsupport::deliverQueuedInput();

    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(visiblePage(), shown);
    EXPECT_EQ(currentNode(), kLightActuatorRow.toStdString());
}

// Behind the application's routing, the tree and the main window look for
// a running operation themselves: a click on a row, a key in the tree or a
// close request that reaches them straight (sent to the widget itself)
// while one runs replaces no page and closes nothing.
TEST_F(QuickClickTest, WhileAnOperationRunsTheTreeAndTheWindowTakeNoInput)
{
    ASSERT_NE(openPage(kLightActuatorRow), nullptr);
    QWidget *shown = visiblePage();
    QTreeWidget *view = tree->trvObjects();
    QTreeWidgetItem *other = treeRow(QStringLiteral("BAcInOut00000"));
    ASSERT_NE(other, nullptr);
    view->scrollToItem(other);

    const int operation = platform::joinOperation();
    const auto endOperation = qScopeGuard([operation] { platform::leaveOperation(operation); });
    ASSERT_TRUE(platform::operationRunning());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(other).center());
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    qApp->notify(window, &close); // spontaneous, as the window hands it on

    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(visiblePage(), shown);
    EXPECT_EQ(currentNode(), kLightActuatorRow.toStdString());
}

} // namespace
