#include "datapoints/cmouser.h"

#include "datapoints/busyfocus.h"
#include "datapoints/datapointstate.h"
#include "datapoints/spinedit.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using mrv::CMouser;
using mrv::mousePointer;

namespace {

// Records whether the lock said it was toggling when a control changed state.
class TogglingWatch final : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            seen.append(mrv::datapointGlobals().gTogglingControls);
        return false;
    }
    QList<bool> seen;
};

// A main window with one control of each kind the lock handles, some of them
// disabled or hidden beforehand, and a second window with a button.
class BusyLockTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        mrv::resetDatapointGlobals();
        window = std::make_unique<QMainWindow>();
        window->setObjectName("fMain");
        QMenu *file = window->menuBar()->addMenu("File");
        openEntry = file->addAction("Open");
        saveEntry = file->addAction("Save");
        saveEntry->setEnabled(false);

        auto *page = new QWidget;
        page->setObjectName("formPage");
        auto *layout = new QVBoxLayout(page);
        const auto add = [&](auto *control) {
            layout->addWidget(control);
            return control;
        };
        okButton = add(new QPushButton("OK"));
        disabledButton = add(new QPushButton("Reset"));
        disabledButton->setEnabled(false);
        check = add(new QCheckBox("Poll"));
        disabledCheck = add(new QCheckBox("Wrap"));
        disabledCheck->setEnabled(false);
        text = add(new QLineEdit);
        disabledCombo = add(new QComboBox);
        disabledCombo->setEnabled(false);
        caption = add(new QLabel("Name"));
        emptyLabel = add(new QLabel);
        emptyLabel->hide();
        picture = add(new QLabel);
        QPixmap pixmap(4, 4);
        pixmap.fill(Qt::red);
        picture->setPixmap(pixmap);
        picture->hide();
        spin = add(new mrv::SpinEdit);
        spin->setTag(7);
        spin->Enable(true);
        spin->setEnabled(false);
        okButton->setProperty("Tag", 1232);
        window->setCentralWidget(page);
        statusPanel = new QLabel;
        window->statusBar()->addWidget(statusPanel);
        statusPanel->hide();
        window->show();

        other = std::make_unique<QWidget>();
        otherButton = new QPushButton("Close", other.get());
        other->show();
    }

    void expectLocked()
    {
        for (QWidget *control : QList<QWidget *>{okButton, check, text, caption, spin, otherButton})
            EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
        EXPECT_FALSE(window->isEnabled());
        EXPECT_FALSE(other->isEnabled());
        EXPECT_FALSE(openEntry->isEnabled());
        EXPECT_TRUE(emptyLabel->isHidden());
    }

    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<QWidget> other;
    QAction *openEntry = nullptr;
    QAction *saveEntry = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *disabledButton = nullptr;
    QCheckBox *check = nullptr;
    QCheckBox *disabledCheck = nullptr;
    QLineEdit *text = nullptr;
    QComboBox *disabledCombo = nullptr;
    QLabel *caption = nullptr;
    QLabel *emptyLabel = nullptr;
    QLabel *picture = nullptr;
    QLabel *statusPanel = nullptr;
    mrv::SpinEdit *spin = nullptr;
    QPushButton *otherButton = nullptr;
};

} // namespace

TEST_F(BusyLockTest, DisablesEveryWindowAndRestoresWhatWasEnabled)
{
    CMouser lock;
    lock.SetBusy();

    expectLocked();
    EXPECT_EQ(mousePointer(window.get()), mrv::vbHourglass);
    EXPECT_EQ(seams.cursor.changes, QList<bool>({true}));
    EXPECT_FALSE(mrv::datapointGlobals().gTogglingControls);

    lock.ReleaseLinks();

    for (QWidget *control : QList<QWidget *>{okButton, check, text, caption, otherButton})
        EXPECT_TRUE(control->isEnabled()) << control->metaObject()->className();
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(other->isEnabled());
    EXPECT_TRUE(openEntry->isEnabled());
    EXPECT_FALSE(disabledButton->isEnabled()) << "what was disabled before stays so";
    EXPECT_FALSE(disabledCombo->isEnabled());
    EXPECT_FALSE(saveEntry->isEnabled());
    EXPECT_TRUE(disabledCheck->isEnabled()) << "check boxes are always enabled again";
    EXPECT_TRUE(spin->isEnabled()) << "and so are the numeric edits";
    EXPECT_FALSE(emptyLabel->isHidden()) << "an empty label is shown, even one hidden before";
    EXPECT_TRUE(picture->isHidden()) << "a picture is no label";
    EXPECT_TRUE(statusPanel->isHidden()) << "the status bar's panels are its own";
    EXPECT_EQ(spin->tag(), 7) << "the conversion number stays";
    EXPECT_EQ(okButton->property("Tag").toInt(), 1232) << "and so does a text number";
    EXPECT_EQ(mousePointer(window.get()), mrv::vbDefault);
    EXPECT_EQ(seams.cursor.changes, QList<bool>({true, false}));
}

TEST_F(BusyLockTest, TheLockIsNotCounted)
{
    CMouser outer;
    outer.SetBusy();
    {
        CMouser inner;
        inner.SetBusy();
        expectLocked();
    } // the inner lock ends with its object

    EXPECT_TRUE(okButton->isEnabled()) << "the first release enables everything";
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(mousePointer(window.get()), mrv::vbHourglass) << "the inner lock remembered the hourglass";

    outer.ReleaseLinks();
    EXPECT_TRUE(okButton->isEnabled());
    EXPECT_FALSE(disabledButton->isEnabled());
    EXPECT_EQ(mousePointer(window.get()), mrv::vbDefault);
}

TEST_F(BusyLockTest, APointerSpanInsideALockPutsTheHourglassBackAndUnlocks)
{
    CMouser busy;
    busy.SetBusy();
    {
        CMouser arrow;
        arrow.SetCursor(nullptr, mrv::vbArrow);
        EXPECT_EQ(mousePointer(window.get()), mrv::vbArrow);
        EXPECT_FALSE(okButton->isEnabled()) << "a pointer span disables nothing";
    }
    EXPECT_EQ(mousePointer(window.get()), mrv::vbHourglass);
    EXPECT_TRUE(okButton->isEnabled());
    EXPECT_EQ(seams.cursor.changes, QList<bool>({true, false, true}));
}

TEST_F(BusyLockTest, TogglingIsMarkedWhileControlsChange)
{
    TogglingWatch watch;
    check->installEventFilter(&watch);
    {
        CMouser lock;
        lock.SetBusy();
    }
    ASSERT_FALSE(watch.seen.isEmpty());
    EXPECT_FALSE(watch.seen.contains(false));
    EXPECT_FALSE(mrv::datapointGlobals().gTogglingControls);
}

TEST_F(BusyLockTest, WithoutAMainWindowTheProgramsPointerIsUsed)
{
    window->setObjectName("formPage");
    {
        CMouser lock;
        lock.SetBusy();
        EXPECT_EQ(mousePointer(nullptr), mrv::vbHourglass);
        EXPECT_FALSE(window->isEnabled());
    }
    EXPECT_EQ(mousePointer(nullptr), mrv::vbDefault);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(seams.cursor.changes, QList<bool>({true, false}));
}

TEST_F(BusyLockTest, TrackingPointerOnOneWindow)
{
    CMouser track;
    track.SetTrackWE(other.get());
    EXPECT_EQ(mousePointer(other.get()), mrv::vbSizeWE);
    EXPECT_EQ(other->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_TRUE(seams.cursor.changes.isEmpty()) << "only the main window's hourglass is the program's";
    track.ReleaseLinks();
    EXPECT_EQ(mousePointer(other.get()), mrv::vbDefault);
    track.ReleaseLinks(); // nothing remembered: nothing to do
}

// The focus after a busy spell, once the program is back in its event loop.
class BusyFocusTest : public BusyLockTest
{
public:
    void SetUp() override
    {
        BusyLockTest::SetUp();
        ASSERT_NE(mrv::BusyFocus::instance(), nullptr); // it follows the focus from here on
        backInEventLoop(); // the windows' own activations first
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(window->isActiveWindow());
    }
    static void backInEventLoop() { QCoreApplication::processEvents(); }
};

// The page disables the button the user clicked before its lock and enables
// it after the release: the button has the focus again, as a box does that
// the lock alone disabled.
TEST_F(BusyFocusTest, TheControlThatHadTheFocusHasItAgain)
{
    for (QWidget *control : QList<QWidget *>{okButton, text}) {
        control->setFocus(Qt::MouseFocusReason);
        control->setEnabled(false);
        {
            CMouser lock;
            lock.SetBusy();
            EXPECT_EQ(QApplication::focusWidget(), nullptr);
        }
        control->setEnabled(true);
        EXPECT_NE(QApplication::focusWidget(), control) << "not before the program is back in its event loop";
        backInEventLoop();
        EXPECT_EQ(QApplication::focusWidget(), control) << control->metaObject()->className();
    }
}

// Locks inside a lock, and locks one after the other within one action, are
// one spell: the focus goes back to where it was when the first began.
TEST_F(BusyFocusTest, SpellsWithinOneActionAreOne)
{
    text->setFocus(Qt::MouseFocusReason);
    {
        CMouser outer;
        outer.SetBusy();
        {
            CMouser inner;
            inner.SetBusy();
        }
        EXPECT_TRUE(text->isEnabled()) << "the first release enables everything";
    }
    {
        CMouser next;
        next.SetBusy();
    }
    backInEventLoop();
    EXPECT_EQ(QApplication::focusWidget(), text);
}

// A button that is disabled after its spell (Write that sent everything)
// gives the focus to the first control of its page; a control that went
// with its page leaves the focus where it is.
TEST_F(BusyFocusTest, WhereTheControlCannotTakeTheFocusTheFirstControlOfItsPageGetsIt)
{
    okButton->setFocus(Qt::MouseFocusReason);
    {
        CMouser lock;
        lock.SetBusy();
    }
    okButton->setEnabled(false);
    backInEventLoop();
    EXPECT_EQ(QApplication::focusWidget(), check) << "the first control of the page in the tab order";
    EXPECT_EQ(mrv::BusyFocus::firstControlOfPage(text), check);

    text->setFocus(Qt::MouseFocusReason);
    {
        CMouser lock;
        lock.SetBusy();
        delete text;
        text = nullptr;
    }
    backInEventLoop();
    EXPECT_EQ(QApplication::focusWidget(), check);
}

// Where the program puts the focus during the spell, or once it ended and
// before the event loop, the focus stays: a box it refuses, the tree that
// opened a page. A control it names while the lock has it disabled gets the
// focus once the spell is over.
TEST_F(BusyFocusTest, AFocusTheProgramGivesDuringTheSpellWins)
{
    okButton->setFocus(Qt::MouseFocusReason);
    {
        CMouser lock;
        lock.SetBusy();
    }
    text->setFocus();
    backInEventLoop();
    EXPECT_EQ(QApplication::focusWidget(), text);

    okButton->setFocus(Qt::MouseFocusReason);
    {
        CMouser lock;
        lock.SetBusy();
        mrv::BusyFocus::placeFocus(text);
        EXPECT_FALSE(text->hasFocus()) << "a disabled box cannot take it yet";
    }
    backInEventLoop();
    EXPECT_EQ(QApplication::focusWidget(), text);

    okButton->setFocus(Qt::MouseFocusReason);
    mrv::BusyFocus::placeFocus(text);
    EXPECT_EQ(QApplication::focusWidget(), text) << "outside a spell at once";
}
