// The programs' application object hands a window's input on whole and in
// order; these tests run in it (every widget test does).
#include "platform/operationgate.h"
#include "platform/ui/orderedinput.h"
#include "queuedinput.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <qtestspontaneevent.h>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

namespace {

// Lets pending events run, as the program's event pump does.
void letEventsRun()
{
    QCoreApplication::processEvents();
}

// Writes down what it handles; its press handler does whatever the case
// gives it in its middle.
class Recorder final : public QWidget
{
public:
    explicit Recorder(QStringList &log)
        : m_log(log)
    {
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(120, 40);
    }
    std::function<void()> duringPress;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        m_log << QStringLiteral("press");
        if (duringPress)
            duringPress();
        m_log << QStringLiteral("press done");
    }
    void mouseReleaseEvent(QMouseEvent *) override { m_log << QStringLiteral("release"); }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!event->text().isEmpty())
            m_log << QStringLiteral("key ") + event->text();
    }

private:
    QStringList &m_log;
};

class OrderedInput : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(dynamic_cast<platform::OrderedInputApplication *>(qApp), nullptr);
        auto *layout = new QHBoxLayout(&window);
        recorder = new Recorder(log);
        layout->addWidget(recorder);
        box = new QLineEdit(&window);
        layout->addWidget(box);
        button = new QPushButton(QStringLiteral("&Beta"), &window);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::pressed, [this] { log << QStringLiteral("Beta pressed"); });
        QObject::connect(button, &QPushButton::clicked, [this] { log << QStringLiteral("Beta clicked"); });
        window.show();
        window.activateWindow();
        letEventsRun();
        ASSERT_TRUE(window.isActiveWindow());
    }
    void TearDown() override
    {
        EXPECT_EQ(testsupport::queuedInput(), 0);
        testsupport::discardQueuedInput();
        platform::endAllOperations();
    }

    QWidget window;
    QStringList log;
    Recorder *recorder = nullptr;
    QLineEdit *box = nullptr;
    QPushButton *button = nullptr;
};

struct OrderCase
{
    const char *name;
    // What the user does right after the click, queued behind it.
    std::function<void()> queueAfterClick;
    // What the press's handling does in its middle.
    std::function<void(OrderedInput &)> duringPress;
    QStringList handled;
};

void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string listed(const QStringList &log)
{
    return log.join(QStringLiteral(" | ")).toStdString();
}

xcb_window_t idOf(const QWidget *widget)
{
    return xcb_window_t(widget->windowHandle()->winId());
}

// Hand-made events of the X window system, read through the program's
// native event filter as Qt reads each event before it handles it.
namespace XEvents {

xcb_key_press_event_t key(uint8_t type, xcb_window_t addressedTo, uint8_t detail)
{
    xcb_key_press_event_t event{};
    event.response_type = type;
    event.detail = detail;
    event.event = addressedTo;
    return event;
}

// Whether the filter took the event: Qt then handles it no further.
bool read(xcb_key_press_event_t &event)
{
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &event, &result);
}

void focus(uint8_t type, xcb_window_t window)
{
    xcb_focus_in_event_t event{};
    event.response_type = type;
    event.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    event.event = window;
    qintptr result = 0;
    EXPECT_FALSE(QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &event, &result));
}

} // namespace XEvents

// Writes down the keys the application sends again through the window
// system, for as long as it lives; the filter forgets where the keyboard was
// once it is gone.
class StrayKeySends
{
public:
    StrayKeySends()
    {
        XEvents::focus(XCB_FOCUS_OUT, XCB_NONE);
        application()->sendStrayKeysThrough([this](const QByteArray &event) { sent.push_back(event); });
    }
    ~StrayKeySends()
    {
        XEvents::focus(XCB_FOCUS_OUT, XCB_NONE);
        application()->sendStrayKeysThrough({});
    }
    StrayKeySends(const StrayKeySends &) = delete;
    StrayKeySends &operator=(const StrayKeySends &) = delete;

    // "press 11 to 0x…": each key sent, with the window it is addressed to.
    std::string listed() const
    {
        QStringList keys;
        for (const QByteArray &event : sent) {
            xcb_key_press_event_t key;
            std::memcpy(&key, event.constData(), sizeof key);
            const bool press = (key.response_type & ~0x80) == XCB_KEY_PRESS;
            keys << QStringLiteral("%1 %2 to %3").arg(press ? "press" : "release").arg(key.detail).arg(key.event);
        }
        return keys.join(QStringLiteral(" | ")).toStdString();
    }
    std::vector<QByteArray> sent;

private:
    static platform::OrderedInputApplication *application()
    {
        return static_cast<platform::OrderedInputApplication *>(qApp);
    }
};

// The text with the word "opened" replaced by a window's id.
struct replaced
{
    xcb_window_t id;
};
std::string operator|(const std::string &text, replaced window)
{
    return QString::fromStdString(text).replace(QStringLiteral("opened"), QString::number(window.id)).toStdString();
}

class InputOrder : public OrderedInput, public testing::WithParamInterface<OrderCase>
{
public:
    void setControlsEnabled(bool enabled)
    {
        for (QWidget *control : {static_cast<QWidget *>(recorder), static_cast<QWidget *>(box),
                                 static_cast<QWidget *>(button)})
            control->setEnabled(enabled);
    }
    void setWindowEnabled(bool enabled) { window.setEnabled(enabled); }
};

// A click queued as one (press and release together), then what the user
// did next, while the press's handling lets pending events run.
TEST_P(InputOrder, HandlesEachInputWholeAndInItsOrder)
{
    const OrderCase &c = GetParam();
    recorder->duringPress = [this, &c] { c.duringPress(*this); };
    testsupport::queueClick(recorder);
    if (c.queueAfterClick)
        c.queueAfterClick();
    testsupport::deliverQueuedInput();
    EXPECT_EQ(listed(log), listed(c.handled));
}

const auto noMore = std::function<void()>();
const auto letRun = [](OrderedInput &) { letEventsRun(); };

// The busy lock disables the controls while an operation runs; input made
// then reaches nothing and does not come back afterwards.
const auto lockControls = [](OrderedInput &t) {
    auto &order = static_cast<InputOrder &>(t);
    const int lock = platform::joinOperation();
    order.setControlsEnabled(false);
    letEventsRun();
    order.setControlsEnabled(true);
    platform::leaveOperation(lock);
};
// Nor does it reach a control that stays enabled (the tree's), or one that
// a lock within the operation enabled again; the release of the press
// being handled still comes.
const auto runOperation = [](OrderedInput &) {
    const int first = platform::joinOperation();
    const int second = platform::joinOperation();
    platform::leaveOperation(second);
    letEventsRun();
    platform::leaveOperation(first);
};
const auto disableWindow = [](OrderedInput &t) {
    auto &order = static_cast<InputOrder &>(t);
    order.setWindowEnabled(false);
    letEventsRun();
    order.setWindowEnabled(true);
};

// A dialog or a menu runs an event loop of its own, and gets what comes in
// the meantime.
const auto runOwnLoop = [](OrderedInput &) {
    QEventLoop loop;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
};

const QStringList kClick = {QStringLiteral("press"), QStringLiteral("press done"), QStringLiteral("release")};

INSTANTIATE_TEST_SUITE_P(
    Table, InputOrder,
    testing::Values(
        OrderCase{"TheReleaseWaitsForThePress", noMore, letRun, kClick},
        OrderCase{"TheReleaseOfAPressThatLetsNothingRunFollowsIt", noMore, [](OrderedInput &) {}, kClick},
        OrderCase{"KeysTypedAfterTheClickFollowIt", [] { testsupport::queueKeys(QStringLiteral("42")); }, letRun,
                  kClick + QStringList{QStringLiteral("key 4"), QStringLiteral("key 2")}},
        OrderCase{"AnAccessKeyAfterTheClickFollowsIt",
                  [] { testsupport::queueKey(Qt::Key_B, Qt::AltModifier, QStringLiteral("b")); }, letRun,
                  kClick + QStringList{QStringLiteral("Beta pressed"), QStringLiteral("Beta clicked")}},
        OrderCase{"InputWhileTheBusyLockHoldsReachesNothingButTheReleaseOfThePress",
                  [] { testsupport::queueKeys(QStringLiteral("7")); }, lockControls, kClick},
        OrderCase{"InputDuringAnOperationReachesNothingWhereverItGoes",
                  [] {
                      testsupport::queueKeys(QStringLiteral("7"));
                      testsupport::queueKey(Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
                  },
                  runOperation, kClick},
        OrderCase{"InputForADisabledWindowReachesNothing", [] { testsupport::queueKeys(QStringLiteral("7")); },
                  disableWindow, {QStringLiteral("press"), QStringLiteral("press done")}},
        OrderCase{"ADialogsOwnEventLoopGetsItsInput", [] { testsupport::queueKeys(QStringLiteral("7")); },
                  runOwnLoop,
                  {QStringLiteral("press"), QStringLiteral("release"), QStringLiteral("key 7"),
                   QStringLiteral("press done")}}),
    [](const testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

// Clicking a button moves the focus out of an entry, whose commit lets
// pending events run: the button is clicked once, and is up again.
TEST_F(OrderedInput, AButtonClickedWhileAnEntryCommitsIsClickedOnce)
{
    QObject::connect(box, &QLineEdit::editingFinished, [] { letEventsRun(); });
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("1"));
    testsupport::queueClick(button);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(listed(log), "Beta pressed | Beta clicked");
    EXPECT_FALSE(button->isDown());
}

// An access key is handled whole too: a click made right after it waits
// until what the key does (the button's click) is done.
TEST_F(OrderedInput, AClickAfterAnAccessKeyFollowsIt)
{
    QObject::disconnect(button, &QPushButton::pressed, nullptr, nullptr);
    QObject::connect(button, &QPushButton::pressed, [this] {
        letEventsRun();
        log << QStringLiteral("Beta pressed");
    });
    testsupport::queueKey(Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
    testsupport::queueClick(recorder);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(listed(log), "Beta pressed | Beta clicked | press | press done | release");
}

// Keys typed right after a click into another entry go into that entry,
// after the click has placed its cursor.
TEST_F(OrderedInput, KeysAfterAClickIntoAnotherEntryGoThere)
{
    auto *other = new QLineEdit(&window);
    window.layout()->addWidget(other);
    letEventsRun();
    QObject::connect(box, &QLineEdit::editingFinished, [] { letEventsRun(); });
    other->setText(QStringLiteral("34"));
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("12"));
    testsupport::queueClick(other, QPoint(1, other->height() / 2));
    testsupport::queueKeys(QStringLiteral("5"));
    testsupport::deliverQueuedInput();
    EXPECT_EQ(box->text().toStdString(), "12");
    EXPECT_EQ(other->text().toStdString(), "534");
}

// An access key clicks its button at once, as a click does: pressed,
// released and clicked before the key's handling is done, with no timer
// left to click it later.
TEST_F(OrderedInput, AnAccessKeyClicksItsButtonAtOnce)
{
    QObject::connect(button, &QPushButton::released, [this] { log << QStringLiteral("Beta released"); });
    box->setFocus();
    testsupport::queueKey(Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
    testsupport::queueKeys(QStringLiteral("7"));
    testsupport::deliverQueuedInput();
    EXPECT_EQ(listed(log), "Beta pressed | Beta released | Beta clicked");
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(box->text().toStdString(), "7");
    EXPECT_TRUE(box->hasFocus());
}

// While an operation runs, the window's close request is refused; a window
// the operation opens takes its input, and a click whose press came before
// the operation is let go during it.
TEST_F(OrderedInput, AnOperationKeepsItsWindowsButNotTheOnesItOpens)
{
    int lock = platform::joinOperation();
    QLineEdit question;
    question.show();
    question.activateWindow();
    letEventsRun();
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    EXPECT_TRUE(qApp->notify(window.windowHandle(), &close));
    EXPECT_FALSE(close.isAccepted()) << "the close request is refused";
    EXPECT_TRUE(window.isVisible());

    testsupport::queueClick(&question);
    testsupport::queueKeys(QStringLiteral("4"));
    testsupport::deliverQueuedInput();
    EXPECT_EQ(question.text().toStdString(), "4");
    platform::leaveOperation(lock);

    window.activateWindow();
    letEventsRun();
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, recorder->mapTo(&window, QPoint(5, 5)));
    lock = platform::joinOperation();
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, recorder->mapTo(&window, QPoint(5, 5)));
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, recorder->mapTo(&window, QPoint(5, 5)));
    platform::leaveOperation(lock);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, recorder->mapTo(&window, QPoint(5, 5)));
    EXPECT_EQ(listed(log), "press | press done | release") << "only the click begun before the operation";
}

// A timer of the program whose tick runs an operation, run out as the
// event loop runs it out: its delivery goes through the application.
class Tick
{
public:
    explicit Tick(std::function<void()> work)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [work = std::move(work)] {
            const platform::TimedOperation operation;
            ASSERT_TRUE(operation.began());
            work();
        });
    }
    void runOut()
    {
        m_timer.start(60000);
        QTimerEvent event(m_timer.timerId());
        QCoreApplication::sendEvent(&m_timer, &event);
    }

private:
    QTimer m_timer;
};

// Alt pressed during an operation (dropped) and let go where the program
// does not see it: once the operation is over the program forgets the
// press, so the next release of Alt, from a press the user made in another
// window, is not taken for the dropped press's and reaches the window.
TEST_F(OrderedInput, APressDroppedAndLetGoElsewhereIsForgottenOnceTheOperationEnds)
{
    QStringList releases;
    class ReleaseLog final : public QObject
    {
    public:
        explicit ReleaseLog(QStringList &log) : m_log(log) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt)
                m_log << QStringLiteral("Alt released");
            return false;
        }

    private:
        QStringList &m_log;
    } releaseLog(releases);
    box->installEventFilter(&releaseLog);
    box->setFocus();
    letEventsRun();
    recorder->duringPress = [this] {
        const int lock = platform::joinOperation();
        QTest::keyPress(window.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
        // Alt goes up over another program's window; the next event the
        // program sees carries no modifier.
        QTest::mouseMove(window.windowHandle(), recorder->mapTo(&window, QPoint(3, 3)));
        platform::leaveOperation(lock);
    };
    testsupport::queueClick(recorder);
    testsupport::deliverQueuedInput();
    box->setFocus();
    QTest::keyRelease(window.windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(listed(releases), "Alt released");
}

// Buttons whose click made during an operation waits for its end, as the
// drive buttons' do; each notes its presses and clicks.
class WaitingClicks : public OrderedInput
{
protected:
    void SetUp() override
    {
        OrderedInput::SetUp();
        for (const char *name : {"Up", "Down"}) {
            auto *drive = new QPushButton(QLatin1String(name), &window);
            drive->setProperty(platform::kClickWaitsProperty, true);
            window.layout()->addWidget(drive);
            const QString caption = QLatin1String(name);
            QObject::connect(drive, &QPushButton::pressed, [this, caption] { log << caption + " pressed"; });
            QObject::connect(drive, &QPushButton::clicked, [this, caption] { log << caption + " clicked"; });
            drives.append(drive);
        }
        letEventsRun();
    }
    // The busy lock of an operation: the buttons off, events run.
    void lockAndLetEventsRun()
    {
        const int lock = platform::joinOperation();
        for (QPushButton *drive : drives)
            drive->setEnabled(false);
        letEventsRun();
        for (QPushButton *drive : drives)
            drive->setEnabled(true);
        platform::leaveOperation(lock);
    }
    QList<QPushButton *> drives;
};

// During the user's own operation (the recorder's press runs one), other
// input reaches nothing, but the last click on a waiting button acts right
// after it, whole; an earlier one is replaced.
TEST_F(WaitingClicks, TheLastWaitingClickOfAUsersOperationActsAfterIt)
{
    recorder->duringPress = [this] { lockAndLetEventsRun(); };
    testsupport::queueClick(recorder);
    testsupport::queueClick(drives[0]);
    testsupport::queueKeys(QStringLiteral("7"));
    testsupport::queueClick(drives[1]);
    testsupport::queueClick(button);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(listed(log), "press | press done | release | Down pressed | Down clicked");
}

// During a timer's operation everything waits and acts in its order
// afterwards; of the clicks on waiting buttons only the last.
TEST_F(WaitingClicks, OfTheWaitingClicksDuringATimersOperationOnlyTheLastActs)
{
    box->setFocus();
    Tick tick([this] { lockAndLetEventsRun(); });
    testsupport::queueClick(drives[1]);
    testsupport::queueKeys(QStringLiteral("4"));
    testsupport::queueClick(drives[0]);
    tick.runOut();
    testsupport::deliverQueuedInput();
    EXPECT_EQ(listed(log), "Up pressed | Up clicked");
    EXPECT_EQ(box->text().toStdString(), "4");
}

// A button or a box pressed before an operation and let go while its lock
// holds: the lock disables it, and Qt lets it go. A timer's operation that
// begins between press and release leaves the click whole: the button is
// down again once it is over, and the release, made during it or after it,
// clicks. During the user's own operation the release does nothing, then
// or afterwards.
enum class HeldControl { Button, Box, ButtonBySpace };
enum class LetGo { UnderTheLock, AfterTheOperation };

struct HeldCase
{
    const char *name;
    HeldControl control;
    bool byTimer;
    LetGo letGo;
    bool clicks;
};

void PrintTo(const HeldCase &c, std::ostream *os)
{
    *os << c.name;
}

class HeldAcrossTheStart : public WaitingClicks, public testing::WithParamInterface<HeldCase>
{
protected:
    void SetUp() override
    {
        WaitingClicks::SetUp();
        check = new QCheckBox(QStringLiteral("Gamma"), &window);
        window.layout()->addWidget(check);
        QObject::connect(check, &QCheckBox::clicked, [this] { log << QStringLiteral("Gamma clicked"); });
        letEventsRun();
    }
    QCheckBox *check = nullptr;
};

TEST_P(HeldAcrossTheStart, ClicksOnceATimersOperationIsOver)
{
    const HeldCase &c = GetParam();
    QAbstractButton *control = c.control == HeldControl::Box ? static_cast<QAbstractButton *>(check) : button;
    // The box's mark, the button's middle.
    const QPoint at = control->mapTo(&window, c.control == HeldControl::Box ? QPoint(6, control->height() / 2)
                                                                             : control->rect().center());
    const bool bySpace = c.control == HeldControl::ButtonBySpace;
    const auto letGo = [&] {
        if (bySpace)
            QTest::keyRelease(window.windowHandle(), Qt::Key_Space);
        else
            QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
    };
    if (bySpace) {
        button->setFocus();
        QTest::keyPress(window.windowHandle(), Qt::Key_Space);
    } else {
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
    }
    ASSERT_TRUE(control->isDown());
    const auto operation = [&] {
        const int lock = platform::joinOperation();
        window.setEnabled(false);
        if (c.letGo == LetGo::UnderTheLock)
            letGo();
        letEventsRun();
        window.setEnabled(true);
        letEventsRun();
        platform::leaveOperation(lock);
    };
    if (c.byTimer) {
        Tick tick(operation);
        tick.runOut();
    } else {
        operation();
    }
    if (c.letGo == LetGo::AfterTheOperation)
        letGo();
    letEventsRun();
    const QString clicked = c.control == HeldControl::Box ? QStringLiteral("Gamma clicked") : QStringLiteral("Beta clicked");
    EXPECT_EQ(log.contains(clicked), c.clicks) << listed(log);
    EXPECT_EQ(check->isChecked(), c.clicks && c.control == HeldControl::Box);
    EXPECT_FALSE(control->isDown());
}

INSTANTIATE_TEST_SUITE_P(
        Cases, HeldAcrossTheStart,
        testing::Values(HeldCase{"ButtonLetGoUnderATimersLock", HeldControl::Button, true, LetGo::UnderTheLock, true},
                        HeldCase{"BoxLetGoUnderATimersLock", HeldControl::Box, true, LetGo::UnderTheLock, true},
                        HeldCase{"ButtonLetGoAfterATimersOperation", HeldControl::Button, true,
                                 LetGo::AfterTheOperation, true},
                        HeldCase{"SpaceLetGoUnderATimersLock", HeldControl::ButtonBySpace, true, LetGo::UnderTheLock,
                                 true},
                        HeldCase{"SpaceLetGoAfterATimersOperation", HeldControl::ButtonBySpace, true,
                                 LetGo::AfterTheOperation, true},
                        HeldCase{"SpaceLetGoUnderTheUsersLock", HeldControl::ButtonBySpace, false, LetGo::UnderTheLock,
                                 false},
                        HeldCase{"ButtonLetGoUnderTheUsersLock", HeldControl::Button, false, LetGo::UnderTheLock,
                                 false},
                        HeldCase{"BoxLetGoUnderTheUsersLock", HeldControl::Box, false, LetGo::UnderTheLock, false}),
        [](const testing::TestParamInfo<HeldCase> &info) { return std::string(info.param.name); });

// A double click that waits is handled as the clicks it is, each one press
// and one release, as when it goes on at once: Qt reports its second press
// both as a press that reaches no widget (it picks the one that takes the
// release) and as a double click, which the widget takes as its press. On
// a waiting button the double click is the last click, and acts whole.
enum class DoubleClicked { Recorder, WaitingButton };
enum class During { TimersOperation, UsersOperation };

struct DoubleClickCase
{
    const char *name;
    DoubleClicked on;
    During during;
    const char *handled;
};

void PrintTo(const DoubleClickCase &c, std::ostream *os)
{
    *os << c.name;
}

class WaitingDoubleClick : public WaitingClicks, public testing::WithParamInterface<DoubleClickCase>
{
};

TEST_P(WaitingDoubleClick, IsHandledAsTheClicksItIs)
{
    const DoubleClickCase &c = GetParam();
    QWidget *clicked = c.on == DoubleClicked::Recorder ? static_cast<QWidget *>(recorder) : drives[0];
    Tick tick([this] { lockAndLetEventsRun(); });
    if (c.during == During::UsersOperation) {
        ASSERT_EQ(c.on, DoubleClicked::WaitingButton) << "the recorder starts the operation";
        recorder->duringPress = [this] { lockAndLetEventsRun(); };
        testsupport::queueClick(recorder);
    }
    testsupport::queueDoubleClick(clicked);
    if (c.during == During::TimersOperation)
        tick.runOut();
    testsupport::deliverQueuedInput();
    EXPECT_EQ(listed(log), c.handled);
    EXPECT_FALSE(drives[0]->isDown()) << "the button's release went nowhere";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitingDoubleClick,
    testing::Values(DoubleClickCase{"OnAControlDuringATimersOperation", DoubleClicked::Recorder,
                                    During::TimersOperation,
                                    "press | press done | release | press | press done | release"},
                    DoubleClickCase{"OnAWaitingButtonDuringATimersOperation", DoubleClicked::WaitingButton,
                                    During::TimersOperation, "Up pressed | Up clicked"},
                    DoubleClickCase{"OnAWaitingButtonDuringAUsersOperation", DoubleClicked::WaitingButton,
                                    During::UsersOperation, "press | press done | release | Up pressed | Up clicked"}),
    [](const testing::TestParamInfo<DoubleClickCase> &info) { return std::string(info.param.name); });

// What waits never acts behind a window the program opens, nor on a page
// that went: the clicks are dropped, and so are their releases; keys made
// after the click that opened a question go to the question.
TEST_F(WaitingClicks, AQuestionGetsTheKeysMadeAfterItsClickAndNothingElse)
{
    QDialog question(&window);
    question.setModal(true);
    auto *answer = new QLineEdit(&question);
    answer->setFocus();
    QString typedIntoQuestion;
    recorder->duringPress = [&] {
        letEventsRun(); // the keys and the click arrive while the press is handled
        const platform::WindowOpening opening(platform::OpenedWindow::Question);
        question.show();
        letEventsRun();
        typedIntoQuestion = answer->text();
        question.hide();
    };
    testsupport::queueClick(recorder);
    testsupport::queueClick(drives[0]);
    testsupport::queueKeys(QStringLiteral("9"));
    testsupport::deliverQueuedInput();
    letEventsRun();
    EXPECT_EQ(typedIntoQuestion.toStdString(), "9");
    EXPECT_EQ(listed(log), "press | press done") << "input acted behind the question";
    EXPECT_EQ(box->text().toStdString(), "");
}

TEST_F(WaitingClicks, APageChangeDropsWhatWaits)
{
    recorder->duringPress = [this] {
        lockAndLetEventsRun();
        platform::pageChanges();
    };
    box->setFocus();
    testsupport::queueClick(recorder);
    testsupport::queueClick(drives[0]);
    testsupport::queueKeys(QStringLiteral("3"));
    testsupport::deliverQueuedInput();
    EXPECT_EQ(listed(log), "press | press done | release");
    // The next click acts whole: no release of the dropped one is left over.
    log.clear();
    testsupport::queueClick(drives[1]);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(listed(log), "Down pressed | Down clicked");
}

// A menu that opens while a click waits takes the mouse until it closes:
// its access key and then a drive click, made during a timer's operation;
// the key opens the menu in its turn, and the waiting click neither closes
// it nor acts. A key made after the click still goes to the menu.
TEST_F(WaitingClicks, AMenuThatOpensKeepsTheWaitingClickFromClosingIt)
{
    QMenuBar bar;
    window.layout()->setMenuBar(&bar);
    QMenu *menu = bar.addMenu(QStringLiteral("&Menu"));
    QAction *first = menu->addAction(QStringLiteral("First"));
    QAction *second = menu->addAction(QStringLiteral("Second"));
    QObject::connect(first, &QAction::triggered, [this] { log << QStringLiteral("First chosen"); });
    QObject::connect(second, &QAction::triggered, [this] { log << QStringLiteral("Second chosen"); });
    letEventsRun();
    Tick tick([this] { lockAndLetEventsRun(); });
    testsupport::queueKey(Qt::Key_M, Qt::AltModifier, QStringLiteral("m"));
    testsupport::queueClick(drives[0]);
    testsupport::queueKey(Qt::Key_Down);
    tick.runOut();
    testsupport::deliverQueuedInput();
    letEventsRun();
    EXPECT_TRUE(menu->isVisible()) << "the waiting click closed the menu";
    EXPECT_EQ(listed(log), "") << "the waiting click acted";
    EXPECT_EQ(menu->activeAction(), second) << "the key did not reach the menu";
    menu->hide();
    window.layout()->setMenuBar(nullptr);
}

// The communication-failure notice of a timer's operation drops what
// waited for it, mouse and keys alike.
TEST_F(WaitingClicks, ANoticeOfATimersOperationDropsWhatWaitedForIt)
{
    box->setFocus();
    Tick tick([this] {
        lockAndLetEventsRun();
        const platform::WindowOpening notice(platform::OpenedWindow::Notice);
    });
    testsupport::queueClick(drives[0]);
    testsupport::queueKeys(QStringLiteral("5"));
    tick.runOut();
    testsupport::deliverQueuedInput();
    EXPECT_EQ(listed(log), "");
    EXPECT_EQ(box->text().toStdString(), "");
}

// A close request during a timer's operation waits and closes the window
// once the operation is over; during the user's own it is refused.
TEST_F(WaitingClicks, ACloseRequestWaitsForATimersOperation)
{
    for (const bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "timer's operation" : "user's operation");
        window.show();
        letEventsRun();
        Tick tick([this] { lockAndLetEventsRun(); });
        recorder->duringPress = [this] { lockAndLetEventsRun(); };
        if (!timed)
            testsupport::queueClick(recorder);
        testsupport::queueCloseRequest(recorder);
        if (timed)
            tick.runOut();
        testsupport::deliverQueuedInput();
        letEventsRun();
        EXPECT_EQ(window.isVisible(), !timed);
    }
}

// A waiting button pressed during an operation and still held when it is
// over: the press acts then, and the release, when it comes, clicks.
TEST_F(WaitingClicks, AWaitingPressStillHeldActsAndItsReleaseClicks)
{
    QPushButton *up = drives[0];
    const QPoint onUp = up->mapTo(&window, up->rect().center());
    recorder->duringPress = [&] {
        const int lock = platform::joinOperation();
        up->setEnabled(false);
        letEventsRun();
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, onUp);
        letEventsRun();
        up->setEnabled(true);
        platform::leaveOperation(lock);
    };
    testsupport::queueClick(recorder);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(listed(log), "press | press done | release | Up pressed");
    EXPECT_TRUE(up->isDown());
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, onUp);
    EXPECT_EQ(listed(log), "press | press done | release | Up pressed | Up clicked");
}

// A question or a file dialog that a click opens at once, with the click
// on Up and the key made with it read only after the window was announced
// (the program reads what the window system handed it before the window
// shows and blocks the window beneath): the key goes to the window, the
// click acts nowhere, then or afterwards.
} // namespace

namespace platform {

void PrintTo(OpenedWindow kind, std::ostream *os)
{
    *os << (kind == OpenedWindow::Question ? "a question" : kind == OpenedWindow::FileDialog ? "a file dialog" : "a notice");
}

} // namespace platform

namespace {

class KeysReadAfterTheAnnouncement : public WaitingClicks, public testing::WithParamInterface<platform::OpenedWindow>
{
};

TEST_P(KeysReadAfterTheAnnouncement, GoToTheWindowOnceItShows)
{
    QDialog opened(&window);
    opened.setModal(true);
    auto *answer = new QLineEdit(&opened);
    answer->setFocus();
    QString typedIntoWindow;
    recorder->duringPress = [&] {
        const platform::WindowOpening opening(GetParam());
        letEventsRun(); // the click on Up and the key arrive now
        opened.show();
        letEventsRun();
        typedIntoWindow = answer->text();
        opened.hide();
    };
    testsupport::queueClick(recorder);
    testsupport::queueClick(drives[0]);
    testsupport::queueKeys(QStringLiteral("9"));
    testsupport::deliverQueuedInput();
    letEventsRun();
    EXPECT_EQ(typedIntoWindow.toStdString(), "9");
    EXPECT_EQ(box->text().toStdString(), "");
    EXPECT_FALSE(log.contains(QStringLiteral("Up pressed"))) << listed(log);
    // The next click acts whole: no release of the dropped one is left over.
    log.clear();
    testsupport::queueClick(drives[1]);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(listed(log), "Down pressed | Down clicked");
}

INSTANTIATE_TEST_SUITE_P(Windows, KeysReadAfterTheAnnouncement,
                         testing::Values(platform::OpenedWindow::Question, platform::OpenedWindow::FileDialog),
                         [](const testing::TestParamInfo<platform::OpenedWindow> &info) {
                             return std::string(info.param == platform::OpenedWindow::Question ? "Question"
                                                                                               : "FileDialog");
                         });

// The keys typed with the click that opens a question reach the program
// while the click's operation lets events run before it asks (the busy
// lock), when they would reach no control: they are the question's. A
// click read meanwhile acts nowhere, then or afterwards.
TEST_P(KeysReadAfterTheAnnouncement, AndDuringTheOperationBeforeItGoToTheWindow)
{
    QDialog opened(&window);
    opened.setModal(true);
    auto *answer = new QLineEdit(&opened);
    answer->setFocus();
    QString typedIntoWindow;
    recorder->duringPress = [&] {
        lockAndLetEventsRun(); // the click on Up and the first key arrive now
        const platform::WindowOpening opening(GetParam());
        testsupport::queueKeys(QStringLiteral("2"));
        letEventsRun(); // the second key arrives now
        opened.show();
        letEventsRun();
        typedIntoWindow = answer->text();
        opened.hide();
    };
    testsupport::queueClick(recorder);
    testsupport::queueClick(drives[0]);
    testsupport::queueKeys(QStringLiteral("4"));
    testsupport::deliverQueuedInput();
    letEventsRun();
    EXPECT_EQ(typedIntoWindow.toStdString(), "42");
    EXPECT_EQ(box->text().toStdString(), "");
    EXPECT_FALSE(log.contains(QStringLiteral("Up clicked"))) << listed(log);
}

// On a desktop the window manager gives the window the keyboard a moment
// after it shows: the keys typed then come addressed to the window beneath,
// which the window blocks, and Qt would drop them. They are the window's
// too, in their order, once it has the keyboard.
TEST_P(KeysReadAfterTheAnnouncement, AndThoseStillAddressedToTheWindowBeneathOnceItHasTheKeyboard)
{
    QDialog opened(&window);
    opened.setModal(true);
    StrayKeySends sends;
    XEvents::focus(XCB_FOCUS_IN, idOf(&window));
    std::vector<bool> passed;
    recorder->duringPress = [&] {
        const platform::WindowOpening opening(GetParam());
        opened.show();
        for (const uint8_t detail : {11, 12}) {
            for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
                xcb_key_press_event_t key = XEvents::key(type, idOf(&window), detail);
                passed.push_back(!XEvents::read(key));
            }
        }
        EXPECT_TRUE(sends.sent.empty()) << "sent before the window has the keyboard";
        XEvents::focus(XCB_FOCUS_OUT, idOf(&window));
        XEvents::focus(XCB_FOCUS_IN, idOf(&opened));
        opened.hide();
    };
    testsupport::queueClick(recorder);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(passed, std::vector<bool>(4, false)) << "Qt would have dropped them";
    EXPECT_EQ(sends.listed(), "press 11 to opened | release 11 to opened | press 12 to opened | release 12 to opened"
                              | replaced(idOf(&opened)));
}

// A window that is not open blocks nothing: what the window system
// addresses to the window beneath after it closed is that window's.
TEST_F(WaitingClicks, KeysAddressedToTheWindowBeneathAfterTheWindowClosedStayThere)
{
    QDialog question(&window);
    question.setModal(true);
    auto *answer = new QLineEdit(&question);
    answer->setFocus();
    recorder->duringPress = [&] {
        const platform::WindowOpening opening(platform::OpenedWindow::Question);
        question.show();
        letEventsRun();
        question.hide();
    };
    testsupport::queueClick(recorder);
    testsupport::deliverQueuedInput();
    letEventsRun();
    box->setFocus();
    qt_handleKeyEvent(window.windowHandle(), QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    letEventsRun();
    EXPECT_EQ(answer->text().toStdString(), "");
    EXPECT_EQ(box->text().toStdString(), "5");
}

// The one rule for a key the X window system addresses to a window that
// cannot take it: one a modal window blocks, or one that is gone (a menu's,
// which Qt destroys as the menu closes). With no modal window up it goes to
// the window with the keyboard; while the user's input has opened the
// modal window, to that window, at once if Qt hands it there, else once it
// has the keyboard; while the program has opened one of its own, nowhere.
// A key Qt hands to a window that takes it stays as it is.
enum class ModalUp { None, UsersQuestion, ProgramsNotice, ProgramsQuestion };
enum class At { Main, Opened, Gone, Nowhere };
enum class Outcome { HandedOn, Dropped, KeptUntilTheOpenedWindowHasTheKeyboard };

struct StrayCase
{
    const char *name;
    ModalUp modal;
    At keyboard; // the window the window system last gave the keyboard
    uint8_t type;
    At addressedTo;
    Outcome outcome;
    At handedTo; // where the event is addressed once handed on
};

void PrintTo(const StrayCase &c, std::ostream *os)
{
    *os << c.name;
}

class StrayKeysRule : public WaitingClicks, public testing::WithParamInterface<StrayCase>
{
protected:
    xcb_window_t idAt(At at, QWidget *opened) const
    {
        switch (at) {
        case At::Main: return idOf(&window);
        case At::Opened: return idOf(opened);
        case At::Gone: return idOf(&window) + 0x4242;
        case At::Nowhere: return XCB_NONE;
        }
        return XCB_NONE;
    }
    // Shows the modal window as the case has it, and runs the check while it
    // is up: opened by the click in hand, or by the program with no input in
    // hand.
    void whileUp(ModalUp modal, QDialog &opened, const std::function<void()> &check)
    {
        const auto showAndCheck = [&](platform::OpenedWindow kind) {
            const platform::WindowOpening opening(kind);
            opened.show();
            check();
            opened.hide();
        };
        switch (modal) {
        case ModalUp::None: check(); break;
        case ModalUp::UsersQuestion:
            recorder->duringPress = [&] { showAndCheck(platform::OpenedWindow::Question); };
            testsupport::queueClick(recorder);
            testsupport::deliverQueuedInput();
            break;
        case ModalUp::ProgramsNotice:
            recorder->duringPress = [&] { showAndCheck(platform::OpenedWindow::Notice); };
            testsupport::queueClick(recorder);
            testsupport::deliverQueuedInput();
            break;
        case ModalUp::ProgramsQuestion: showAndCheck(platform::OpenedWindow::Question); break;
        }
    }
};

TEST_P(StrayKeysRule, DecidesWhereAKeyGoes)
{
    const StrayCase &c = GetParam();
    QDialog opened(&window);
    opened.setModal(true);
    StrayKeySends sends;
    // The window system gives the keyboard to a window before the modal
    // window shows, or to the modal window once it is up.
    if (c.keyboard == At::Main)
        XEvents::focus(XCB_FOCUS_IN, idOf(&window));
    bool checked = false;
    whileUp(c.modal, opened, [&] {
        checked = true;
        if (c.keyboard == At::Opened)
            XEvents::focus(XCB_FOCUS_IN, idOf(&opened));
        xcb_key_press_event_t key = XEvents::key(c.type, idAt(c.addressedTo, &opened), 38);
        const bool taken = XEvents::read(key);
        switch (c.outcome) {
        case Outcome::HandedOn:
            EXPECT_FALSE(taken) << "the event is not handed on";
            EXPECT_EQ(key.event, idAt(c.handedTo, &opened));
            break;
        case Outcome::Dropped: EXPECT_TRUE(taken) << "the event is handed on"; break;
        case Outcome::KeptUntilTheOpenedWindowHasTheKeyboard:
            EXPECT_TRUE(taken) << "the event is handed on now";
            EXPECT_TRUE(sends.sent.empty());
            XEvents::focus(XCB_FOCUS_IN, idOf(&opened));
            EXPECT_EQ(sends.listed(), "press 38 to opened" | replaced(idOf(&opened)));
            break;
        }
        EXPECT_TRUE(c.outcome == Outcome::KeptUntilTheOpenedWindowHasTheKeyboard || sends.sent.empty());
    });
    EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(
        Table, StrayKeysRule,
        testing::Values(
                StrayCase{"GonePressToTheWindowWithTheKeyboard", ModalUp::None, At::Main, XCB_KEY_PRESS, At::Gone,
                          Outcome::HandedOn, At::Main},
                StrayCase{"GoneReleaseToTheWindowWithTheKeyboard", ModalUp::None, At::Main, XCB_KEY_RELEASE,
                          At::Gone, Outcome::HandedOn, At::Main},
                StrayCase{"GoneSentPressToTheWindowWithTheKeyboard", ModalUp::None, At::Main, XCB_KEY_PRESS | 0x80,
                          At::Gone, Outcome::HandedOn, At::Main},
                StrayCase{"GonePressWithNoKeyboardToTheWindowShown", ModalUp::None, At::Nowhere, XCB_KEY_PRESS,
                          At::Gone, Outcome::HandedOn, At::Main},
                StrayCase{"OursStaysOurs", ModalUp::None, At::Main, XCB_KEY_PRESS, At::Main, Outcome::HandedOn,
                          At::Main},
                StrayCase{"AButtonIsNoKey", ModalUp::None, At::Main, XCB_BUTTON_PRESS, At::Gone, Outcome::HandedOn,
                          At::Gone},
                StrayCase{"ToTheMainWindowWhileTheUsersQuestionHasTheKeyboard", ModalUp::UsersQuestion,
                          At::Opened, XCB_KEY_PRESS, At::Main, Outcome::HandedOn, At::Main},
                StrayCase{"GoneWhileTheUsersQuestionHasTheKeyboard", ModalUp::UsersQuestion, At::Opened,
                          XCB_KEY_PRESS, At::Gone, Outcome::HandedOn, At::Opened},
                StrayCase{"ToTheBlockedWindowBeforeTheUsersQuestionHasTheKeyboard", ModalUp::UsersQuestion,
                          At::Main, XCB_KEY_PRESS, At::Main, Outcome::KeptUntilTheOpenedWindowHasTheKeyboard,
                          At::Opened},
                StrayCase{"GoneBeforeTheUsersQuestionHasTheKeyboard", ModalUp::UsersQuestion, At::Main,
                          XCB_KEY_PRESS, At::Gone, Outcome::KeptUntilTheOpenedWindowHasTheKeyboard, At::Opened},
                StrayCase{"GoneWhileTheProgramsNoticeHasTheKeyboard", ModalUp::ProgramsNotice, At::Opened,
                          XCB_KEY_PRESS, At::Gone, Outcome::Dropped, At::Nowhere},
                StrayCase{"ToTheBlockedWindowBeforeTheProgramsNoticeHasTheKeyboard", ModalUp::ProgramsNotice,
                          At::Main, XCB_KEY_PRESS, At::Main, Outcome::Dropped, At::Nowhere},
                StrayCase{"GoneWhileTheProgramsOwnQuestionHasTheKeyboard", ModalUp::ProgramsQuestion, At::Opened,
                          XCB_KEY_PRESS, At::Gone, Outcome::Dropped, At::Nowhere}),
        [](const testing::TestParamInfo<StrayCase> &info) { return std::string(info.param.name); });

// Keys kept for a window that closes before it has the keyboard were typed
// for it: they go nowhere, and not to the window beneath once it has the
// keyboard again.
TEST_F(WaitingClicks, KeysKeptForAWindowThatClosesBeforeItHasTheKeyboardGoNowhere)
{
    QDialog opened(&window);
    opened.setModal(true);
    StrayKeySends sends;
    XEvents::focus(XCB_FOCUS_IN, idOf(&window));
    recorder->duringPress = [&] {
        const platform::WindowOpening opening(platform::OpenedWindow::Question);
        opened.show();
        xcb_key_press_event_t key = XEvents::key(XCB_KEY_PRESS, idOf(&window), 38);
        EXPECT_TRUE(XEvents::read(key));
        opened.hide();
    };
    testsupport::queueClick(recorder);
    testsupport::deliverQueuedInput();
    XEvents::focus(XCB_FOCUS_IN, idOf(&window));
    EXPECT_EQ(sends.listed(), "");
}

// The keys typed with a click whose operation opens no window reach no
// control, and no window that a later click opens.
TEST_F(WaitingClicks, KeysTypedWithAClickThatOpensNoWindowReachNothing)
{
    QDialog question(&window);
    question.setModal(true);
    auto *answer = new QLineEdit(&question);
    answer->setFocus();
    box->setFocus();
    recorder->duringPress = [this] { lockAndLetEventsRun(); };
    testsupport::queueClick(recorder);
    testsupport::queueKeys(QStringLiteral("8"));
    testsupport::deliverQueuedInput();
    letEventsRun();
    EXPECT_EQ(box->text().toStdString(), "");
    recorder->duringPress = [&] {
        const platform::WindowOpening opening(platform::OpenedWindow::Question);
        question.show();
        letEventsRun();
        question.hide();
    };
    testsupport::queueClick(recorder);
    testsupport::deliverQueuedInput();
    letEventsRun();
    EXPECT_EQ(answer->text().toStdString(), "") << "a key typed before reached the question";
}

// A notice a timer's operation announces, with a click on Up and a key
// read after the announcement, before it shows: they wait for the
// operation, and the notice drops them as it shows; they act neither
// behind it nor once it is closed.
TEST_F(WaitingClicks, AnAnnouncedNoticeDropsWhatWaitsAsItShows)
{
    QDialog notice(&window);
    notice.setModal(true);
    box->setFocus();
    Tick tick([&] {
        const int lock = platform::joinOperation();
        const platform::WindowOpening opening(platform::OpenedWindow::Notice);
        letEventsRun(); // the click and the key arrive now
        notice.show();
        letEventsRun();
        notice.hide();
        platform::leaveOperation(lock);
    });
    testsupport::queueClick(drives[0]);
    testsupport::queueKeys(QStringLiteral("5"));
    tick.runOut();
    testsupport::deliverQueuedInput();
    letEventsRun();
    EXPECT_EQ(listed(log), "");
    EXPECT_EQ(box->text().toStdString(), "");
}

// A modal window shown without announcement (the About box) drops what
// waits as it shows: a click on Up made during a timer's operation, before
// the click that opens the window had its turn; the keys made after that
// click go to the window.
TEST_F(WaitingClicks, AWindowShownStraightDropsWhatWaits)
{
    QDialog about(&window);
    auto *answer = new QLineEdit(&about);
    answer->setFocus();
    QString typedIntoWindow;
    recorder->duringPress = [&] {
        about.setWindowModality(Qt::ApplicationModal);
        about.show();
        letEventsRun();
        typedIntoWindow = answer->text();
        about.hide();
    };
    Tick tick([this] { lockAndLetEventsRun(); });
    testsupport::queueClick(recorder);
    testsupport::queueClick(drives[0]);
    testsupport::queueKeys(QStringLiteral("6"));
    tick.runOut();
    testsupport::deliverQueuedInput();
    letEventsRun();
    EXPECT_EQ(typedIntoWindow.toStdString(), "6");
    EXPECT_EQ(box->text().toStdString(), "");
    EXPECT_FALSE(log.contains(QStringLiteral("Up pressed"))) << listed(log);
}

} // namespace
