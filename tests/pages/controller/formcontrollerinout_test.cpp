#include "programwindow.h"

#include "datapoints/localenumbers.h"
#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "datapoints/valuecodecs.h"
#include "lns/devicesimulation.h"
#include "pages/controller/formcontrollerinout.h"
#include "platform/seams.h"
#include "platform/settings.h"
#include "texts/textservice.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <utility>

using namespace mrv;
using C = OperationControl;
using programwindow::ProgramWindowTest;

namespace {

const QString kBlindInOut = QStringLiteral("BCoInOut00000");
const QString kLightInOut = QStringLiteral("LCoInOut00000");
constexpr int kManualSwitch = 44;
constexpr int kSetpoint = 46;
constexpr int kScene0 = 36;
constexpr int kScene1 = 37;
constexpr int kWindSpeed0 = 34;
constexpr int kServiceRequest = 42;
constexpr int kLightManualSwitch = 56;

// The operation pages in the running program, opened from their tree rows.
class ControllerInOutWindowTest : public ProgramWindowTest
{
protected:
    formControllerInOut *openBlind() { return open<formControllerInOut>(kBlindInOut); }
    static QScrollArea *rows(QWidget *page)
    {
        return page->findChild<QScrollArea *>(QStringLiteral("scrControllerInOut"));
    }
    // The rows scroll: the user turns the wheel over them until the control
    // is in sight.
    static void scrollTo(QWidget *control)
    {
        ASSERT_NE(scrollAreaOf(control), nullptr);
        scrollIntoSight(control);
    }
};

TEST_F(ControllerInOutWindowTest, TheInOutRowShowsTheDevicesValuesWithNothingToSend)
{
    device().drive(kManualSwitch, QByteArray::fromHex("03640FA0"));
    device().drive(kScene1, QByteArray::fromHex("010C"));
    lns::ControllerState state;
    state.autoTimer = 42;
    device().setController(0, state);

    formControllerInOut *blind = openBlind();

    ASSERT_NE(blind, nullptr);
    EXPECT_EQ(blind->spinEdit(C::Function)->GetTextValue(), "SET_UP");
    EXPECT_EQ(blind->spinEdit(C::Setting)->GetTextValue(), "50");
    EXPECT_EQ(blind->lblSetpointPos()->text(), "SET_UP 50 80");
    EXPECT_EQ(blind->txtScene(1)->text(), "SC_LEARN 12");
    EXPECT_EQ(blind->spinScene(1)->value(), 12);
    EXPECT_EQ(blind->lblTimer()->text(), "42");
    EXPECT_TRUE(blind->lblAll()->text().endsWith("\\" + GetText(973)));
    EXPECT_FALSE(blind->btnWrite()->isEnabled());
    EXPECT_TRUE(reachable(blind->cmdUp()));
    EXPECT_TRUE(blind->tmrGetState()->isActive());
    EXPECT_EQ(blind->tmrGetState()->interval(), 3000);
}

// The page is laid out before it first shows: its edits keep the width of
// the widest value they show, and its rows take the room the page has
// before they scroll.
TEST_F(ControllerInOutWindowTest, EveryEditHoldsItsWidestValueAndTheRowsUseThePagesRoom)
{
    formControllerInOut *blind = openBlind();
    ASSERT_NE(blind, nullptr);
    QStringList widest = {invalidText()};
    for (int code = 0; code <= 5; ++code)
        widest.append(SettingFunctionName(code));
    for (int code = 0; code <= 3; ++code)
        widest.append(OccupancyName(code));
    for (const SpinEdit *spin : blind->findChildren<SpinEdit *>()) {
        for (const QString &text : std::as_const(widest))
            EXPECT_TRUE(programwindow::fitsIn(spin->textBox(), text))
                << spin->textBox()->objectName().toStdString() << " (tag " << spin->tag() << ") cuts " << text.toStdString();
    }
    EXPECT_EQ(programwindow::rowsHiddenBesideRoom(blind), QStringList());
}

// The values arrive while the busy lock of the Read has the page disabled;
// they are still shown in the page's normal text colour.
TEST_F(ControllerInOutWindowTest, TheSetPointIsShownInTheNormalTextColour)
{
    device().drive(kSetpoint, QByteArray::fromHex("03640FA0"));
    formControllerInOut *blind = openBlind();
    ASSERT_NE(blind, nullptr);
    clickRead();

    QLabel *setpoint = blind->lblSetpointPos();
    EXPECT_EQ(setpoint->text(), "SET_UP 50 80");
    EXPECT_EQ(setpoint->palette().color(QPalette::Active, QPalette::WindowText).name(),
              blind->palette().color(QPalette::Active, QPalette::WindowText).name());
}

// The drive buttons with the real busy lock, which disables the held button
// while its command is written. Every value the device took is recorded at
// the pause after each write.
class DriveButtonTest : public ControllerInOutWindowTest
{
protected:
    class WriteRecorder final : public platform::Sleeper
    {
    public:
        explicit WriteRecorder(DriveButtonTest &test)
            : m_test(test)
        {
        }
        void sleep(int) override
        {
            written.append(m_test.variableOnDevice(kManualSwitch));
            if (duringWrite)
                std::exchange(duringWrite, nullptr)();
        }
        QStringList written;
        std::function<void()> duringWrite;

    private:
        DriveButtonTest &m_test;
    };

    void SetUp() override
    {
        ControllerInOutWindowTest::SetUp();
        platform::setSettingValue(platform::kOptionsSection, QStringLiteral("MsgIfCommFailure"), QStringLiteral("0"));
    }
    formControllerInOut *showBlind(bool setOff)
    {
        formControllerInOut *blind = openBlind();
        if (!blind)
            return nullptr;
        if (blind->chkEnableSetOff()->isChecked() != setOff)
            click(blind->chkEnableSetOff());
        EXPECT_EQ(blind->chkEnableSetOff()->isChecked(), setOff);
        platform::installSleeper(&recorder);
        return blind;
    }
    // The held mouse trembles over the button.
    static void jiggle(QPushButton *button)
    {
        QWidget *top = button->window();
        QTest::mouseMove(top->windowHandle(), button->mapTo(top, button->rect().center() + QPoint(1, 1)));
    }
    // The user's mouse on a button the lock has disabled: the press reaches
    // the window all the same.
    static void pressLocked(QPushButton *button)
    {
        ASSERT_TRUE(button->isVisible());
        ASSERT_FALSE(button->isEnabled()) << "the request holds the lock";
        QWidget *top = button->window();
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, button->mapTo(top, button->rect().center()));
    }
    // The state timer's tick, run by the test as the event loop runs it:
    // the tests' timers never fire by themselves.
    static void tick(formControllerInOut *blind) { ASSERT_TRUE(testsupport::runOutTimer(blind->tmrGetState())); }

    WriteRecorder recorder{*this};
};

struct DriveCase
{
    const char *name;
    const char *button;
    bool setOff;
    bool releasedDuringWrite;
    QStringList whileHeld;
    QStringList afterRelease;
};

void PrintTo(const DriveCase &c, std::ostream *os)
{
    *os << c.name;
}

class DriveButtons : public DriveButtonTest, public testing::WithParamInterface<DriveCase>
{
};

TEST_P(DriveButtons, SendTheCommandOnceAndSetOffOnlyOnTheUsersRelease)
{
    const DriveCase c = GetParam();
    formControllerInOut *blind = showBlind(c.setOff);
    ASSERT_NE(blind, nullptr);
    auto *button = blind->findChild<QPushButton *>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);
    if (c.releasedDuringWrite)
        recorder.duringWrite = [&] { release(button); };

    press(button);
    EXPECT_TRUE(reachable(button)) << "the write's lock let the button go";
    if (!c.releasedDuringWrite) {
        jiggle(button);
        EXPECT_EQ(recorder.written, c.whileHeld);
        release(button);
    }
    EXPECT_EQ(recorder.written, c.afterRelease);
    EXPECT_FALSE(blind->btnWrite()->isEnabled());

    // a release counts once
    release(button);
    EXPECT_EQ(recorder.written, c.afterRelease);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DriveButtons,
    testing::Values(
        DriveCase{"UpHeldThenReleased", "cmdUp", true, false, {"03FF7FFF"}, {"03FF7FFF", "00FF7FFF"}},
        DriveCase{"UpWithoutSetOff", "cmdUp", false, false, {"03FF7FFF"}, {"03FF7FFF"}},
        DriveCase{"DownHeldThenReleased", "cmdDown", true, false, {"02FF7FFF"}, {"02FF7FFF", "00FF7FFF"}},
        DriveCase{"DownReleasedDuringItsWrite", "cmdDown", true, true, {}, {"02FF7FFF", "00FF7FFF"}},
        DriveCase{"DownReleasedDuringItsWriteWithoutSetOff", "cmdDown", false, true, {}, {"02FF7FFF"}},
        DriveCase{"StopHeldThenReleased", "cmdStop", true, false, {"04FF7FFF"}, {"04FF7FFF", "00FF7FFF"}},
        // a quick click: the release came while SET_STOP was written
        DriveCase{"StopReleasedDuringItsWrite", "cmdStop", true, true, {}, {"04FF7FFF", "00FF7FFF"}},
        DriveCase{"StopReleasedDuringItsWriteWithoutSetOff", "cmdStop", false, true, {}, {"04FF7FFF"}}),
    [](const testing::TestParamInfo<DriveCase> &info) { return std::string(info.param.name); });

// "Update all automatically" ticked: the poll runs out just as the user
// presses or lets go of the button, and its update, which the write lets in,
// brings the device's last value into the fields that the command is being
// sent from.
class PolledDriveButtons : public DriveButtonTest, public testing::WithParamInterface<DriveCase>
{
protected:
    // Every polled variable is due once within this many ticks.
    static constexpr int kTicksPerPoll = 10;

    class PollAtTheButton final : public QObject
    {
    public:
        explicit PollAtTheButton(QTimer *pollTimer)
            : m_pollTimer(pollTimer)
        {
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
                for (int tick = 0; tick < kTicksPerPoll; ++tick)
                    QMetaObject::invokeMethod(m_pollTimer, "timeout", Qt::QueuedConnection);
            }
            return QObject::eventFilter(watched, event);
        }

    private:
        QTimer *m_pollTimer;
    };
};

TEST_P(PolledDriveButtons, SendTheButtonsCommandAndNotThePolledValue)
{
    const DriveCase c = GetParam();
    formControllerInOut *blind = showBlind(c.setOff);
    ASSERT_NE(blind, nullptr);
    auto *button = blind->findChild<QPushButton *>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);
    click(blind->autoPollBox());
    ASSERT_TRUE(blind->autoPollBox()->isChecked());
    auto *pollTimer = window->LcaOS().findChild<QTimer *>(QStringLiteral("pollTimer"));
    ASSERT_NE(pollTimer, nullptr);
    ASSERT_TRUE(pollTimer->isActive());
    PollAtTheButton poll(pollTimer);
    button->installEventFilter(&poll);

    slowClick(button);

    EXPECT_EQ(recorder.written, c.afterRelease);
    EXPECT_EQ(variableOnDevice(kManualSwitch), c.afterRelease.last());
    button->removeEventFilter(&poll);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PolledDriveButtons,
    testing::Values(DriveCase{"Up", "cmdUp", true, false, {}, {"03FF7FFF", "00FF7FFF"}},
                    DriveCase{"Stop", "cmdStop", true, false, {}, {"04FF7FFF", "00FF7FFF"}}),
    [](const testing::TestParamInfo<DriveCase> &info) { return std::string(info.param.name); });

// After a read that failed at show the function edit still has the range it
// loads with; the drive command must go out as the button says all the same.
TEST_F(DriveButtonTest, AfterAFailedReadTheButtonsStillSendTheirCommand)
{
    device().setUnreachable(true);
    formControllerInOut *blind = showBlind(false);
    ASSERT_NE(blind, nullptr);
    device().setUnreachable(false);

    press(blind->cmdUp());
    release(blind->cmdUp());
    press(blind->cmdStop());
    release(blind->cmdStop());
    EXPECT_EQ(recorder.written, QStringList({"03FF7FFF", "04FF7FFF"}));
}

// With "Update automatically" ticked, the state request every 3 s holds the
// busy lock for a moment. A drive button pressed then acts once the request
// is over, its release with it; a button held since before the request and
// let go during it sends its SET_OFF as soon as the request ends.
struct CommandDuringRequestCase
{
    const char *name;
    const char *button;
    bool pressedBeforeRequest;
    bool releasedDuringRequest;
    QStringList afterRequest;
    QStringList afterRelease;
};

void PrintTo(const CommandDuringRequestCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommandsDuringTheStateRequest : public DriveButtonTest,
                                      public testing::WithParamInterface<CommandDuringRequestCase>
{
};

TEST_P(CommandsDuringTheStateRequest, WaitForItsEnd)
{
    const CommandDuringRequestCase c = GetParam();
    device().drive(kManualSwitch, QByteArray::fromHex("04000000"));
    formControllerInOut *blind = showBlind(true);
    ASSERT_NE(blind, nullptr);
    auto *button = blind->findChild<QPushButton *>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);
    scrollTo(blind->chkPollState());
    click(blind->chkPollState());
    ASSERT_TRUE(blind->chkPollState()->isChecked());
    scrollTo(button);
    if (c.pressedBeforeRequest)
        press(button);
    const QStringList beforeRequest = recorder.written;
    recorder.duringWrite = [&] {
        EXPECT_EQ(variableOnDevice(kServiceRequest).mid(2, 2), "00") << "the state request of controller 0";
        if (!c.pressedBeforeRequest)
            pressLocked(button);
        if (c.releasedDuringRequest)
            release(button);
    };

    tick(blind);
    const QString shownInRequest = beforeRequest.isEmpty() ? QStringLiteral("04000000") : beforeRequest.last();
    EXPECT_EQ(recorder.written, beforeRequest + QStringList{shownInRequest} + c.afterRequest)
        << "nothing sent during the request";
    if (!c.releasedDuringRequest)
        release(button);
    EXPECT_EQ(recorder.written, beforeRequest + QStringList{shownInRequest} + c.afterRelease);
    EXPECT_TRUE(reachable(button));
    EXPECT_FALSE(blind->btnWrite()->isEnabled()) << "no drive command waits to be sent";
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandsDuringTheStateRequest,
    testing::Values(
        CommandDuringRequestCase{"UpPressedAndReleasedDuringIt", "cmdUp", false, true, {"03FF7FFF", "00FF7FFF"},
                                 {"03FF7FFF", "00FF7FFF"}},
        CommandDuringRequestCase{"DownPressedDuringItAndReleasedAfter", "cmdDown", false, false, {"02FF7FFF"},
                                 {"02FF7FFF", "00FF7FFF"}},
        CommandDuringRequestCase{"UpHeldSinceBeforeAndReleasedDuringIt", "cmdUp", true, true, {"00FF7FFF"},
                                 {"00FF7FFF"}},
        CommandDuringRequestCase{"StopHeldSinceBeforeAndReleasedAfter", "cmdStop", true, false, {},
                                 {"00FF7FFF"}}),
    [](const testing::TestParamInfo<CommandDuringRequestCase> &info) { return std::string(info.param.name); });

// On a slow machine the timer's next tick can come while the request still
// lets events run: it starts no request in the middle of the first, and the
// release made meanwhile of a button held since before still waits for the
// end of the request, where it sends one SET_OFF.
TEST_F(DriveButtonTest, ATickDuringTheStateRequestLeavesTheWaitingReleaseForItsEnd)
{
    device().drive(kManualSwitch, QByteArray::fromHex("04000000"));
    formControllerInOut *blind = showBlind(true);
    ASSERT_NE(blind, nullptr);
    scrollTo(blind->chkPollState());
    click(blind->chkPollState());
    scrollTo(blind->cmdUp());
    press(blind->cmdUp());
    ASSERT_EQ(recorder.written, QStringList{"03FF7FFF"});
    QStringList sentInTheRequest;
    recorder.duringWrite = [&] {
        release(blind->cmdUp());
        tick(blind);
        sentInTheRequest = recorder.written;
    };

    tick(blind);
    EXPECT_EQ(sentInTheRequest, QStringList({"03FF7FFF", "03FF7FFF"})) << "nothing sent in the middle of the request";
    EXPECT_EQ(recorder.written, QStringList({"03FF7FFF", "03FF7FFF", "00FF7FFF"}));
}

// A drive command goes out when its button is pressed or not at all. With
// no controller ticked a press sends nothing and nothing is left for a later
// Write to send; a box holding a refused entry holds the command back no
// more than a later Write sends it again: it goes out alone, and the status
// bar names the box that keeps the page's other changes back.
struct RefusedPressCase
{
    const char *name;
    const char *button;
    bool untickControllers; // else the wind speed box holds "abc"
    const char *reason;
    QStringList sent;
    QString switchAfter;
};

void PrintTo(const RefusedPressCase &c, std::ostream *os)
{
    *os << c.name;
}

class RefusedDrivePress : public DriveButtonTest, public testing::WithParamInterface<RefusedPressCase>
{
};

TEST_P(RefusedDrivePress, SendsTheCommandThenOrNeverAndWriteSendsTheRest)
{
    const RefusedPressCase c = GetParam();
    device().drive(kManualSwitch, QByteArray::fromHex("04000000"));
    formControllerInOut *blind = showBlind(true);
    ASSERT_NE(blind, nullptr);
    auto *button = blind->findChild<QPushButton *>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);
    QLineEdit *wind = blind->spinEdit(C::Wind0)->textBox();
    if (c.untickControllers) {
        for (int row = 1; row <= targetRows(); ++row)
            tickTarget(row, false);
    } else {
        scrollTo(wind);
        typeInto(wind, QStringLiteral("abc"));
    }
    scrollTo(button);
    press(button);
    release(button);

    EXPECT_EQ(recorder.written, c.sent);
    EXPECT_TRUE(statusText().contains(QLatin1String(c.reason))) << statusText().toStdString();
    EXPECT_EQ(variableOnDevice(kManualSwitch), c.switchAfter);

    // The user mends what held the press back and writes what is left.
    if (c.untickControllers) {
        tickTarget(1);
        EXPECT_FALSE(blind->btnWrite()->isEnabled()) << "no drive command waits to be sent";
    } else {
        EXPECT_EQ(wind->text(), QStringLiteral("abc"));
        scrollTo(wind);
        typeInto(wind, QStringLiteral("12"));
        clickWrite();
        EXPECT_EQ(variableOnDevice(kWindSpeed0), "0078");
    }
    EXPECT_EQ(variableOnDevice(kManualSwitch), c.switchAfter) << "nothing more with a later Write";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedDrivePress,
    testing::Values(RefusedPressCase{"UpWithTheWindSpeedRefused", "cmdUp", false, "nviWindSpeed0",
                                     {"03FF7FFF", "00FF7FFF"}, "00FF7FFF"},
                    RefusedPressCase{"StopWithNoControllerTicked", "cmdStop", true, "No object is ticked", {},
                                     "04000000"}),
    [](const testing::TestParamInfo<RefusedPressCase> &info) { return std::string(info.param.name); });

TEST_F(ControllerInOutWindowTest, TheSceneUpDownStepsKeywordAndNumberAndWriteSendsTheScene)
{
    device().drive(kScene0, QByteArray::fromHex("010C"));
    formControllerInOut *blind = openBlind();
    ASSERT_NE(blind, nullptr);
    clickRead();
    QLineEdit *box = blind->txtScene(0);
    UpDown *upDown = blind->spinScene(0);
    scrollTo(upDown);
    ASSERT_EQ(box->text(), "SC_LEARN 12");

    // the caret in the keyword: the up-down steps the keyword
    click(box);
    key(box, Qt::Key_Home);
    key(box, Qt::Key_Right);
    clickUp(upDown);
    EXPECT_EQ(box->text(), "SC_NUL 12");
    EXPECT_EQ(box->selectedText(), "SC_NUL ");
    clickDown(upDown);
    EXPECT_EQ(box->text(), "SC_LEARN 12");

    // the caret in the number: the up-down's value replaces it
    click(box);
    key(box, Qt::Key_End);
    clickUp(upDown);
    EXPECT_EQ(box->text(), "SC_LEARN 13");
    EXPECT_EQ(box->selectedText(), "13");
    EXPECT_TRUE(blind->btnWrite()->isEnabled());

    clickWrite();
    EXPECT_EQ(variableOnDevice(kScene0), "010D");
    EXPECT_FALSE(blind->btnWrite()->isEnabled());
}

TEST_F(ControllerInOutWindowTest, TheLightPageSendsTheTypedSwitchValue)
{
    device().drive(kLightManualSwitch, QByteArray::fromHex("0000"));
    auto *light = open<formLControllerInOut>(kLightInOut);
    ASSERT_NE(light, nullptr);
    clickRead();
    ASSERT_EQ(light->spinEdit(C::SettingPercent)->GetTextValue(), "0");

    typeInto(light->spinEdit(C::SettingPercent)->textBox(), QStringLiteral("50"));
    clickUp(light->spinEdit(C::SettingOnOff)->upDown());
    EXPECT_EQ(light->spinEdit(C::SettingOnOff)->GetTextValue(), GetText(86));
    clickWrite();

    EXPECT_EQ(variableOnDevice(kLightManualSwitch), "6401");
    EXPECT_FALSE(light->btnWrite()->isEnabled());
}

TEST_F(ControllerInOutWindowTest, TheStateTimerAsksOnlyWhilePollStateIsTicked)
{
    formControllerInOut *blind = openBlind();
    ASSERT_NE(blind, nullptr);
    lns::ControllerState state;
    state.autoTimer = 77;
    device().setController(0, state);
    const auto tick = [&] { QMetaObject::invokeMethod(blind->tmrGetState(), "timeout"); };

    tick();
    EXPECT_NE(blind->lblTimer()->text(), "77");

    click(blind->autoPollBox());
    ASSERT_TRUE(blind->autoPollBox()->isChecked());
    scrollTo(blind->chkPollState());
    click(blind->chkPollState());
    EXPECT_FALSE(blind->autoPollBox()->isChecked());
    tick();
    EXPECT_EQ(blind->lblTimer()->text(), "77");
    click(blind->autoPollBox());
    EXPECT_FALSE(blind->chkPollState()->isChecked());
}

// As the program ends, the page is left first and goes with no event run
// while it is half destroyed: the state request's timer, ticking while the
// state is polled, cannot run out into a page half gone.
TEST_F(ControllerInOutWindowTest, NoEventRunsWhileThePageGoes)
{
    class HalfGoneWatch final : public platform::EventPump
    {
    public:
        void DoEvents() override
        {
            if (page && page->metaObject() != &formControllerInOut::staticMetaObject)
                ++runsWhileHalfGone;
            QCoreApplication::sendPostedEvents();
        }
        QPointer<QObject> page;
        int runsWhileHalfGone = 0;
    };
    formControllerInOut *blind = openBlind();
    ASSERT_NE(blind, nullptr);
    scrollTo(blind->chkPollState());
    click(blind->chkPollState());
    ASSERT_TRUE(blind->tmrGetState()->isActive());

    HalfGoneWatch watch;
    watch.page = blind;
    platform::installEventPump(&watch);
    // The host hides the window and releases its last object: the run ends.
    window->hide();
    endSession();
    platform::installEventPump(&pump);
    EXPECT_TRUE(watch.page.isNull());
    EXPECT_EQ(watch.runsWhileHalfGone, 0);
}

// The light page against the blind page.
struct KindCase
{
    const char *node;
    const char *window;
    std::array<int, 3> captionTexts; // manual switch, feedback, set point
    bool driveButtons;
    int manualSwitchNv;
    const char *manualSwitchValue;
    C firstControl;
    const char *firstText;
    const char *stateRequest;
};

void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << c.node;
}

class PageKinds : public ControllerInOutWindowTest, public testing::WithParamInterface<KindCase>
{
};

TEST_P(PageKinds, ShowTheirOwnControllerVariables)
{
    const KindCase c = GetParam();
    device().drive(c.manualSwitchNv, QByteArray::fromHex(c.manualSwitchValue));
    auto *shown = dynamic_cast<ControllerInOutWindow *>(openPage(QString::fromLatin1(c.node)));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), c.window);
    EXPECT_EQ(shown->lblControllerInOut(0)->text(), GetText(c.captionTexts[0]));
    EXPECT_EQ(shown->lblControllerInOut(15)->text(), GetText(c.captionTexts[1]));
    EXPECT_EQ(shown->lblControllerInOut(16)->text(), GetText(c.captionTexts[2]));
    EXPECT_EQ(shown->findChild<QPushButton *>("cmdUp") != nullptr, c.driveButtons);
    EXPECT_EQ(shown->findChild<QCheckBox *>("chkEnableSetOff") != nullptr, c.driveButtons);
    ASSERT_NE(shown->spinEdit(c.firstControl), nullptr);
    EXPECT_EQ(shown->spinEdit(c.firstControl)->GetTextValue(), c.firstText);
    // the state request of the show names the page's controller
    EXPECT_EQ(variableOnDevice(kServiceRequest), c.stateRequest);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageKinds,
    testing::Values(KindCase{"BCoInOut00000", "formControllerInOut", {72, 73, 74}, true, 44, "04000000",
                             C::Function, "SET_STOP", "0000000000"},
                    KindCase{"LCoInOut00000", "formLControllerInOut", {110, 111, 112}, false, 56, "6401",
                             C::SettingPercent, "50", "0004000000"}));

TEST_F(ControllerInOutWindowTest, AReadFromTheWindowLeavesNothingToAskAboutWhenLeaving)
{
    answer({platform::MsgResult::Cancel});
    formControllerInOut *blind = openBlind();
    ASSERT_NE(blind, nullptr);

    clickRead();
    EXPECT_FALSE(blind->btnWrite()->isEnabled());
    EXPECT_NE(open<formLControllerInOut>(kLightInOut), nullptr);

    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
}

// Every caption, value and check box can be read whole in both languages
// without scrolling sideways; every numeric edit holds the widest values it
// shows, and its box and arrows can be reached.
struct LayoutCase
{
    const char *node;
    int language;
};

void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << c.node << (c.language == 0 ? " English" : " German");
}

class PageLayout : public ControllerInOutWindowTest, public testing::WithParamInterface<LayoutCase>
{
};

TEST_P(PageLayout, ShowsEveryTextAndValueWhole)
{
    const LayoutCase c = GetParam();
    startProgram(c.language);
    device().drive(kSetpoint, QByteArray::fromHex("05C8B9B1"));
    auto *page = dynamic_cast<ControllerInOutWindow *>(openPage(QString::fromLatin1(c.node)));
    ASSERT_NE(page, nullptr);
    QCoreApplication::processEvents();

    EXPECT_EQ(programwindow::cutControls(page), QStringList());
    ASSERT_NE(rows(page), nullptr);
    EXPECT_FALSE(rows(page)->horizontalScrollBar()->isVisible());
    const QStringList widest = {invalidText(), QStringLiteral("SET_STATE"), QStringLiteral("UNOCCUPIED"),
                                QStringLiteral("-179.99"), QStringLiteral("-163.84"), GetText(85), GetText(86)};
    for (SpinEdit *spin : page->findChildren<SpinEdit *>()) {
        for (const QString &text : widest)
            EXPECT_TRUE(programwindow::fitsIn(spin->textBox(), text)) << text.toStdString() << " in " << spin->label()->text().toStdString();
        scrollTo(spin);
        EXPECT_TRUE(reachable(spin->textBox()));
        EXPECT_TRUE(reachable(spin->upDown()->upButton()));
        EXPECT_TRUE(reachable(spin->upDown()->downButton()));
    }
    for (QWidget *control : {static_cast<QWidget *>(page->txtScene(1)), static_cast<QWidget *>(page->spinScene(1)),
                             static_cast<QWidget *>(page->chkPollState())}) {
        scrollTo(control);
        EXPECT_TRUE(reachable(control));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PageLayout,
                         testing::Values(LayoutCase{"BCoInOut00000", 0}, LayoutCase{"BCoInOut00000", 1},
                                         LayoutCase{"LCoInOut00000", 0}, LayoutCase{"LCoInOut00000", 1}),
                         [](const testing::TestParamInfo<LayoutCase> &info) {
                             return std::string(info.param.node).substr(0, 3)
                                    + (info.param.language ? "German" : "English");
                         });

} // namespace
