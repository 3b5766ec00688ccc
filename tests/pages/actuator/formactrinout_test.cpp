#include "programwindow.h"

#include "datapoints/localenumbers.h"
#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "mainwindow/fmain.h"
#include "naming/mmain.h"
#include "pages/actuator/formactrinout.h"
#include "platform/seams.h"
#include "texts/textservice.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

using namespace mrv;
using programwindow::ProgramWindowTest;

namespace {

const QString kInOutNode = QStringLiteral("BAcInOut00000");
constexpr int kCommandNv = 16;
constexpr int kFeedbackNv = 20;
constexpr int kBlindActuator0 = 10;
constexpr int kSecondCommandNv = 17;

// The blind actuator's operation page in the running program.
class BlindActuatorInOutTest : public ProgramWindowTest
{
protected:
    formActrInOut *openInOut() { return open<formActrInOut>(kInOutNode); }
};

TEST_F(BlindActuatorInOutTest, ReadShowsCommandAndFeedbackAndWriteSendsTheTypedCommand)
{
    device().drive(kCommandNv, QByteArray::fromHex("0565189C"));
    device().drive(kFeedbackNv, QByteArray::fromHex("FFFF7FFF"));
    formActrInOut *form = openInOut();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblActrInOut(0)->text(), "nviSetpointPos_1");
    EXPECT_EQ(form->lblActrInOut(1)->text(), "nvoSetpointFb_1");
    EXPECT_EQ(form->SpinEditFunction()->GetTextValue(), "SET_STATE");
    EXPECT_EQ(form->SpinEditSetting()->GetTextValue(), "50.5");
    EXPECT_EQ(form->SpinEditRotation()->GetTextValue(), "126");
    EXPECT_EQ(form->lblCtrlInOut()->text(), "SET_NUL 127.5 655.34");

    device().drive(kFeedbackNv, QByteArray::fromHex("0265E764"));
    clickRead();
    EXPECT_EQ(form->lblCtrlInOut()->text(), "SET_DOWN 50.5 -126.00");

    // typing SET_UP empties setting and rotation
    typeInto(form->SpinEditFunction()->textBox(), QStringLiteral("SET_UP"));
    EXPECT_EQ(form->SpinEditSetting()->GetTextValue(), invalidText());
    EXPECT_EQ(form->SpinEditRotation()->GetTextValue(), invalidText());
    clickWrite();
    EXPECT_EQ(variableOnDevice(kCommandNv), "03FF7FFF");
}

TEST_F(BlindActuatorInOutTest, TheArrowsStepEachFieldAndWriteSendsTheResult)
{
    device().drive(kCommandNv, QByteArray::fromHex("00000000"));
    formActrInOut *form = openInOut();
    ASSERT_NE(form, nullptr);
    clickUp(form->SpinEditFunction()->upDown());
    EXPECT_EQ(form->SpinEditFunction()->GetTextValue(), "SET_ON");
    typeInto(form->SpinEditSetting()->textBox(), QStringLiteral("50"));
    clickUp(form->SpinEditSetting()->upDown());
    EXPECT_EQ(form->SpinEditSetting()->GetTextValue(), "50.5");
    clickDown(form->SpinEditRotation()->upDown());
    EXPECT_EQ(form->SpinEditRotation()->GetTextValue(), "-0.02");
    clickWrite();
    EXPECT_EQ(variableOnDevice(kCommandNv), "0165FFFF");
}

// The drive and angle buttons with the real busy lock, which disables the
// held button while its command is written. The mouse state the page asks
// for follows the test's presses and releases; every command the actuator
// took is recorded at the pause after its write.
class BlindActuatorButtonTest : public BlindActuatorInOutTest
{
protected:
    class WriteRecorder final : public platform::Sleeper
    {
    public:
        explicit WriteRecorder(BlindActuatorButtonTest &test)
            : m_test(test)
        {
        }
        void sleep(int) override
        {
            written.append(m_test.variableOnDevice(kCommandNv));
            if (duringWrite)
                std::exchange(duringWrite, nullptr)();
        }
        QStringList written;
        std::function<void()> duringWrite;

    private:
        BlindActuatorButtonTest &m_test;
    };

    formActrInOut *showPage(bool setOff)
    {
        // the angle buttons turn to the actuator's limits, 75 and 0 degrees
        object(kBlindActuator0)
            .ConfigProperties()
            .Item(QStringLiteral("SlatAngleLimits"))
            .setValue("4b0005180518003900000000140302583c0a28012c000a");
        formActrInOut *form = openInOut();
        if (!form)
            return nullptr;
        if (form->chkEnableSetOff()->isChecked() != setOff)
            click(form->chkEnableSetOff());
        EXPECT_EQ(form->chkEnableSetOff()->isChecked(), setOff);
        form->page().setMouseButtons([this] { return mouseDown ? 1 : 0; });
        platform::installSleeper(&recorder);
        return form;
    }
    void TearDown() override
    {
        platform::installSleeper(&seams.sleeper);
        BlindActuatorInOutTest::TearDown();
    }
    void pressButton(QPushButton *button)
    {
        mouseDown = true;
        press(button);
    }
    void releaseButton(QPushButton *button)
    {
        mouseDown = false;
        release(button);
    }

    bool mouseDown = false;
    WriteRecorder recorder{*this};
};

struct PressCase
{
    const char *name;
    const char *button;
    bool setOff;
    bool releasedDuringWrite;
    QStringList written;
};

void PrintTo(const PressCase &c, std::ostream *os)
{
    *os << c.name;
}

class BlindActuatorButtons : public BlindActuatorButtonTest, public testing::WithParamInterface<PressCase>
{
};

TEST_P(BlindActuatorButtons, SendTheirCommandAndOnTheUsersReleaseSetOff)
{
    const PressCase c = GetParam();
    formActrInOut *form = showPage(c.setOff);
    ASSERT_NE(form, nullptr);
    auto *button = form->findChild<QPushButton *>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);
    if (c.releasedDuringWrite)
        recorder.duringWrite = [&] { releaseButton(button); };

    pressButton(button);
    EXPECT_TRUE(button->isEnabled());
    if (!c.releasedDuringWrite) {
        // held, the mouse trembling over the button: only the press's command has gone out
        QWidget *top = button->window();
        QTest::mouseMove(top->windowHandle(), button->mapTo(top, button->rect().center() + QPoint(1, 1)));
        EXPECT_EQ(recorder.written, QStringList{c.written.first()});
        releaseButton(button);
    }
    EXPECT_EQ(recorder.written, c.written);
    // a stray release sends nothing more
    release(button);
    EXPECT_EQ(recorder.written, c.written);
    // the actuator follows its setpoint
    EXPECT_EQ(variableOnDevice(kFeedbackNv), c.written.last());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlindActuatorButtons,
    testing::Values(PressCase{"UpWithoutSetOff", "cmdUp", false, false, {"03FF7FFF"}},
                    PressCase{"UpHeldThenReleased", "cmdUp", true, false, {"03FF7FFF", "00FF7FFF"}},
                    PressCase{"DownHeldThenReleased", "cmdDown", true, false, {"02FF7FFF", "00FF7FFF"}},
                    PressCase{"DownReleasedDuringItsWrite", "cmdDown", true, true, {"02FF7FFF", "00FF7FFF"}},
                    PressCase{"MaxAngleWithoutSetOff", "btnMaxAngle", false, false, {"05FF0EA6"}},
                    PressCase{"MinAngleHeldThenReleased", "btnMinAngle", true, false, {"05FF0000", "00FF7FFF"}},
                    PressCase{"MaxAngleReleasedDuringItsWrite", "btnMaxAngle", true, true, {"05FF0EA6", "00FF7FFF"}},
                    // Stop has no release action
                    PressCase{"StopHeldThenReleased", "cmdStop", true, false, {"04FF7FFF"}}),
    [](const testing::TestParamInfo<PressCase> &info) { return std::string(info.param.name); });

// A quick click (xdotool, a remote desktop, a touch tap) brings the press
// and its release together, while the press's command is still to be
// written: the press's command goes out, then the release's, each once, and
// the button comes up. The page reads the mouse as Qt keeps it.
TEST_F(BlindActuatorButtonTest, AQuickClickSendsThePressThenTheRelease)
{
    const std::pair<const char *, QStringList> clicks[] = {{"cmdUp", {"03FF7FFF", "00FF7FFF"}},
                                                           {"btnMinAngle", {"05FF0000", "00FF7FFF"}},
                                                           {"cmdStop", {"04FF7FFF"}}};
    formActrInOut *form = showPage(true);
    ASSERT_NE(form, nullptr);
    form->page().setMouseButtons(GetMouseButtons);
    for (const auto &[name, written] : clicks) {
        SCOPED_TRACE(name);
        auto *button = form->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        recorder.written.clear();
        quickClick(button);
        EXPECT_EQ(recorder.written, written);
        EXPECT_FALSE(button->isDown());
    }
}

// Every click sends its button's command, also when the fields already
// show it: the same button clicked again, or a page opened on an actuator
// that still holds the command (a wall switch moved the blind since). With
// SET_OFF ticked every release sends SET_OFF after it, whether the user lets
// go after the command went out or while it was being written.
struct ButtonCommand
{
    const char *button;
    const char *command; // with the actuator's angle limits of 75 and 0 degrees
};

enum class Release { SetOffUnticked, AfterTheWrite, DuringTheWrite };
enum class ActuatorHolds { SetOff, TheButtonsCommand };

std::string nameOf(Release moment)
{
    switch (moment) {
    case Release::SetOffUnticked: return "SetOffUnticked";
    case Release::AfterTheWrite: return "ReleasedAfterTheWrite";
    case Release::DuringTheWrite: break;
    }
    return "ReleasedDuringTheWrite";
}

std::string nameOf(ActuatorHolds holds)
{
    return holds == ActuatorHolds::SetOff ? "OnSetOff" : "OnItsOwnCommand";
}

void PrintTo(const ButtonCommand &button, std::ostream *os)
{
    *os << button.button << " " << button.command;
}

void PrintTo(Release moment, std::ostream *os)
{
    *os << nameOf(moment);
}

void PrintTo(ActuatorHolds holds, std::ostream *os)
{
    *os << nameOf(holds);
}

class RepeatedClicks : public BlindActuatorButtonTest,
                       public testing::WithParamInterface<std::tuple<ButtonCommand, Release, ActuatorHolds>>
{
protected:
    void clickOnce(QPushButton *button, Release moment)
    {
        if (moment == Release::DuringTheWrite)
            recorder.duringWrite = [this, button] { releaseButton(button); };
        pressButton(button);
        if (moment != Release::DuringTheWrite)
            releaseButton(button);
    }
};

std::string repeatedClickName(const testing::TestParamInfo<RepeatedClicks::ParamType> &info)
{
    const auto &[button, moment, holds] = info.param;
    return std::string(button.button) + "_" + nameOf(moment) + "_" + nameOf(holds);
}

TEST_P(RepeatedClicks, SendTheCommandEveryTime)
{
    const auto [button, moment, holds] = GetParam();
    const QString command = QString::fromLatin1(button.command);
    const QString held = holds == ActuatorHolds::SetOff ? QStringLiteral("00FF7FFF") : command;
    device().drive(kCommandNv, QByteArray::fromHex(held.toLatin1()));
    formActrInOut *form = showPage(moment != Release::SetOffUnticked);
    ASSERT_NE(form, nullptr);
    auto *push = form->findChild<QPushButton *>(QLatin1String(button.button));
    ASSERT_NE(push, nullptr);
    ASSERT_EQ(form->page().valueAsHex(1, 0), held) << "the page shows what the actuator holds";

    QStringList oneClick{command};
    if (moment != Release::SetOffUnticked && command != QLatin1String("04FF7FFF"))
        oneClick.append(QStringLiteral("00FF7FFF"));
    clickOnce(push, moment);
    EXPECT_EQ(recorder.written, oneClick) << "the first click";
    clickOnce(push, moment);
    EXPECT_EQ(recorder.written, oneClick + oneClick) << "the second click";
    EXPECT_EQ(variableOnDevice(kFeedbackNv), oneClick.last());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RepeatedClicks,
    testing::Combine(testing::Values(ButtonCommand{"cmdUp", "03FF7FFF"}, ButtonCommand{"cmdDown", "02FF7FFF"},
                                     ButtonCommand{"cmdStop", "04FF7FFF"}, ButtonCommand{"btnMaxAngle", "05FF0EA6"},
                                     ButtonCommand{"btnMinAngle", "05FF0000"}),
                     testing::Values(Release::SetOffUnticked, Release::AfterTheWrite, Release::DuringTheWrite),
                     testing::Values(ActuatorHolds::SetOff, ActuatorHolds::TheButtonsCommand)),
    repeatedClickName);

// Only the buttons send without an edit: Write with the fields as read
// sends nothing, and a command a button sent leaves nothing unsent behind
// (a Read asks no question about it).
TEST_F(BlindActuatorButtonTest, WithoutAnEditWriteSendsNothing)
{
    device().drive(kCommandNv, QByteArray::fromHex("03FF7FFF"));
    formActrInOut *form = showPage(false);
    ASSERT_NE(form, nullptr);
    clickWrite();
    EXPECT_EQ(recorder.written, QStringList());
    pressButton(form->cmdDown());
    releaseButton(form->cmdDown());
    EXPECT_EQ(recorder.written, QStringList({"02FF7FFF"}));
    clickRead();
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_EQ(form->SpinEditFunction()->GetTextValue(), "SET_DOWN");
}

// After a read that failed no field holds a value read; a button fills all
// three, so its whole command goes out, the field whose text stayed
// included.
TEST_F(BlindActuatorButtonTest, AfterAFailedReadAButtonSendsItsWholeCommand)
{
    device().drive(kCommandNv, QByteArray::fromHex("03FF0000"));
    formActrInOut *form = showPage(false);
    ASSERT_NE(form, nullptr);
    device().failNext(lns::DeviceOperation::NvRead, 2);
    clickRead();
    ASSERT_TRUE(statusText().contains(GetText(1009))) << statusText().toStdString();
    pressButton(form->cmdUp());
    releaseButton(form->cmdUp());
    EXPECT_EQ(recorder.written, QStringList({"03FF7FFF"})) << statusText().toStdString();
}

// Auto-poll on and two blind actuators ticked: the device's old command,
// polled while a command is on its way, must not replace it, neither before
// its write (the press lets pending events run once the fields hold its
// command) nor between the two targets. Both end with the same command, the
// one the page shows.
enum class PollArrives { BeforeTheWrite, BetweenTheTargets };

struct PolledCommandCase
{
    const char *name;
    const char *button; // nullptr: SET_DOWN typed, then Write
    PollArrives arrives;
    QString sent;
    QString shown;
};

void PrintTo(const PolledCommandCase &c, std::ostream *os)
{
    *os << c.name;
}

class PolledCommandDuringASend : public BlindActuatorButtonTest,
                                 public testing::WithParamInterface<PolledCommandCase>
{
protected:
    // What the poll hands the page: the command the device held before.
    void deliverOldCommand()
    {
        window->NvMonitorUpdate(kCommandNv, QStringLiteral("0\tff\t7f\tff"),
                                lns::MonitorInfo{kCommandNv, demo->first.Handle()});
    }
};

TEST_P(PolledCommandDuringASend, LeavesEveryTargetWithTheShownCommand)
{
    const PolledCommandCase c = GetParam();
    device().drive(kCommandNv, QByteArray::fromHex("00FF7FFF"));
    formActrInOut *form = showPage(false);
    ASSERT_NE(form, nullptr);
    form->page().setMouseButtons(GetMouseButtons);
    tickTarget(2);
    click(form->autoPollBox());
    ASSERT_TRUE(form->autoPollBox()->isChecked());
    if (!c.button)
        typeInto(form->SpinEditFunction()->textBox(), QStringLiteral("SET_DOWN"));

    if (c.arrives == PollArrives::BeforeTheWrite) {
        // posted as the button's command reaches the fields
        QObject::connect(
            form->SpinEditFunction(), &SpinEdit::SpinChanged, form,
            [this, form] { QMetaObject::invokeMethod(form, [this] { deliverOldCommand(); }, Qt::QueuedConnection); },
            Qt::SingleShotConnection);
    } else {
        // once the first target's command has gone and been read back
        auto *progress = window->findChild<QProgressBar *>();
        ASSERT_NE(progress, nullptr);
        QObject::connect(progress, &QProgressBar::valueChanged, form, [this, delivered = false](int value) mutable {
            if (value == 1 && !std::exchange(delivered, true))
                deliverOldCommand();
        });
    }
    if (c.button)
        slowClick(form->findChild<QPushButton *>(QLatin1String(c.button)));
    else
        clickWrite();

    EXPECT_EQ(variableOnDevice(kCommandNv), c.sent);
    EXPECT_EQ(variableOnDevice(kSecondCommandNv), c.sent);
    EXPECT_EQ(form->SpinEditFunction()->GetTextValue(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PolledCommandDuringASend,
    testing::Values(PolledCommandCase{"UpBeforeItsWrite", "cmdUp", PollArrives::BeforeTheWrite, "03FF7FFF", "SET_UP"},
                    PolledCommandCase{"StopBeforeItsWrite", "cmdStop", PollArrives::BeforeTheWrite, "04FF7FFF",
                                      "SET_STOP"},
                    PolledCommandCase{"UpBetweenTheTargets", "cmdUp", PollArrives::BetweenTheTargets, "03FF7FFF",
                                      "SET_UP"},
                    PolledCommandCase{"WriteBetweenTheTargets", nullptr, PollArrives::BetweenTheTargets, "02FF7FFF",
                                      "SET_DOWN"}),
    [](const testing::TestParamInfo<PolledCommandCase> &info) { return std::string(info.param.name); });

TEST_F(BlindActuatorInOutTest, AutoPollShowsTheFeedback)
{
    formActrInOut *form = openInOut();
    ASSERT_NE(form, nullptr);
    QCheckBox *autoPoll = form->autoPollBox();
    ASSERT_NE(autoPoll, nullptr);
    EXPECT_EQ(autoPoll->objectName(), "chkAllAutoPoll");
    click(autoPoll);
    device().drive(kFeedbackNv, QByteArray::fromHex("0265E764"));
    window->NvMonitorUpdate(kFeedbackNv, "2\t65\te7\t64", lns::MonitorInfo{kFeedbackNv, demo->first.Handle()});
    EXPECT_EQ(form->lblCtrlInOut()->text(), "SET_DOWN 50.5 -126.00");
}

} // namespace
