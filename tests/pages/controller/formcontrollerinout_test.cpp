#include "datapoints/datapointui.h"
#include "datapoints/datapointwidgets.h"
#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "texts/textservice.h"
#include "lns/devicesimulation.h"
#include "pages/controller/formcontrollerinout.h"
#include "platform/locale.h"
#include "platform/settings.h"
#include "testsupport.h"
#include "treewindowfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

using namespace mrv;
using C = OperationControl;
using treetest::TreeWindowTest;

namespace {

const QString kBlindInOut = QStringLiteral("BCoInOut00000");
const QString kLightInOut = QStringLiteral("LCoInOut00000");
constexpr int kManualSwitch = 44;
constexpr int kScene0 = 36;
constexpr int kServiceRequest = 42;

// The main window on the demo device with the two operation pages registered.
class ControllerInOutWindowTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        textService().gTextInvalid = GetText(992);
        platform::setDecimalSeparator(QStringLiteral("."));
        registerControllerInOutPages();
        window->ProcessDeviceCommand({demo->first}, {});
    }
    ControllerInOutWindow *page() const { return dynamic_cast<ControllerInOutWindow *>(visiblePage()); }
    formControllerInOut *blindPage() const { return dynamic_cast<formControllerInOut *>(visiblePage()); }
    lns::DeviceSimulation device() const { return demo->first.simulation(); }
    QString onDevice(int nvIndex) const { return QString::fromLatin1(device().variable(nvIndex).toHex().toUpper()); }
};

TEST_F(ControllerInOutWindowTest, TheInOutRowShowsTheDevicesValuesWithNothingToSend)
{
    device().drive(kManualSwitch, QByteArray::fromHex("03640FA0"));
    device().drive(37, QByteArray::fromHex("010C"));
    lns::ControllerState state;
    state.autoTimer = 42;
    device().setController(0, state);

    select(kBlindInOut);

    formControllerInOut *blind = blindPage();
    ASSERT_NE(blind, nullptr);
    EXPECT_EQ(blind->spinEdit(C::Function)->GetTextValue(), "SET_UP");
    EXPECT_EQ(blind->spinEdit(C::Setting)->GetTextValue(), "50");
    EXPECT_EQ(blind->lblSetpointPos()->text(), "SET_UP 50 80");
    EXPECT_EQ(blind->txtScene(1)->text(), "SC_LEARN 12");
    EXPECT_EQ(blind->spinScene(1)->value(), 12);
    EXPECT_EQ(blind->lblTimer()->text(), "42");
    EXPECT_TRUE(blind->lblAll()->text().endsWith("\\" + GetText(973)));
    EXPECT_FALSE(blind->btnWrite()->isEnabled());
    EXPECT_TRUE(blind->cmdUp()->isEnabled());
    EXPECT_TRUE(blind->tmrGetState()->isActive());
    EXPECT_EQ(blind->tmrGetState()->interval(), 3000);
}

// The drive buttons as the running program has them: the real busy lock
// disables the held button while its command is written. The mouse follows
// the test's presses and releases; every value the device took is recorded
// at the pause after the write.
class DriveButtonTest : public ControllerInOutWindowTest
{
protected:
    // Records the manual-switch value at every pause and runs the hook once.
    class WriteRecorder final : public platform::Sleeper
    {
    public:
        explicit WriteRecorder(DriveButtonTest &test)
            : m_test(test)
        {
        }
        void sleep(int) override
        {
            written.append(m_test.onDevice(kManualSwitch));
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
        installDataPointWidgets();
        platform::setSettingValue(platform::kOptionsSection, QStringLiteral("MsgIfCommFailure"), QStringLiteral("0"));
    }
    void TearDown() override
    {
        ControllerInOutWindowTest::TearDown();
        installDataPointUi(nullptr);
    }
    formControllerInOut *showBlind(bool setOff)
    {
        select(kBlindInOut);
        formControllerInOut *blind = blindPage();
        if (!blind)
            return nullptr;
        if (blind->chkEnableSetOff()->isChecked() != setOff)
            QTest::mouseClick(blind->chkEnableSetOff(), Qt::LeftButton);
        blind->page().setMouseButtons([this] { return mouseDown ? 1 : 0; });
        platform::installSleeper(&recorder);
        return blind;
    }
    void press(QPushButton *button)
    {
        mouseDown = true;
        QTest::mousePress(button, Qt::LeftButton);
    }
    void release(QPushButton *button)
    {
        mouseDown = false;
        QTest::mouseRelease(button, Qt::LeftButton);
    }

    bool mouseDown = false;
    WriteRecorder recorder{*this};
};

struct DriveCase
{
    const char *name;
    const char *button;
    bool setOff;
    bool releasedDuringWrite;
    QStringList written;
};

class DriveButtons : public DriveButtonTest, public testing::WithParamInterface<DriveCase>
{
};

TEST_P(DriveButtons, SendTheCommandAndOnTheUsersReleaseSetOff)
{
    const DriveCase c = GetParam();
    formControllerInOut *blind = showBlind(c.setOff);
    ASSERT_NE(blind, nullptr);
    auto *button = blind->findChild<QPushButton *>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);
    if (c.releasedDuringWrite)
        recorder.duringWrite = [&] { release(button); };

    press(button);
    EXPECT_TRUE(button->isEnabled());
    if (!c.releasedDuringWrite)
        release(button);
    EXPECT_EQ(recorder.written, c.written);
    EXPECT_FALSE(blind->btnWrite()->isEnabled());
    // a release counts once (Stop, which never looks for a release it
    // missed, still waits for its own)
    if (button != blind->cmdStop() || !c.releasedDuringWrite) {
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_EQ(recorder.written, c.written);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DriveButtons,
    testing::Values(
        DriveCase{"UpHeldThenReleased", "cmdUp", true, false, {"03FF7FFF", "00FF7FFF"}},
        DriveCase{"UpWithoutSetOff", "cmdUp", false, false, {"03FF7FFF"}},
        DriveCase{"DownReleasedDuringItsWrite", "cmdDown", true, true, {"02FF7FFF", "00FF7FFF"}},
        DriveCase{"DownReleasedDuringItsWriteWithoutSetOff", "cmdDown", false, true, {"02FF7FFF"}},
        DriveCase{"StopHeldThenReleased", "cmdStop", true, false, {"04FF7FFF", "00FF7FFF"}},
        // Stop never looks for a release it missed
        DriveCase{"StopReleasedDuringItsWrite", "cmdStop", true, true, {"04FF7FFF"}}),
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

TEST_F(ControllerInOutWindowTest, TheSceneUpDownStepsKeywordAndNumberAndWriteSendsTheScene)
{
    select(kBlindInOut);
    ControllerInOutWindow *shown = page();
    ASSERT_NE(shown, nullptr);
    QLineEdit *box = shown->txtScene(0);
    UpDown *upDown = shown->spinScene(0);
    box->setText(QStringLiteral("SC_RECALL 12"));
    box->setCursorPosition(2);

    upDown->stepUp();
    EXPECT_EQ(box->text(), "SC_LEARN 12");
    EXPECT_EQ(box->selectedText(), "SC_LEARN ");
    upDown->stepUp(); // the caret stayed in the keyword
    EXPECT_EQ(box->text(), "SC_NUL 12");
    upDown->stepDown();
    EXPECT_EQ(box->text(), "SC_LEARN 12");

    box->setCursorPosition(static_cast<int>(box->text().size()));
    upDown->setValue(13);
    EXPECT_EQ(box->text(), "SC_LEARN 13");
    EXPECT_EQ(box->selectedText(), "13");
    EXPECT_TRUE(shown->btnWrite()->isEnabled());

    QTest::mouseClick(shown->btnWrite(), Qt::LeftButton);
    EXPECT_EQ(onDevice(kScene0), "010D");
    EXPECT_FALSE(shown->btnWrite()->isEnabled());
}

TEST_F(ControllerInOutWindowTest, TheStateTimerAsksOnlyWhilePollStateIsTicked)
{
    select(kBlindInOut);
    ControllerInOutWindow *shown = page();
    ASSERT_NE(shown, nullptr);
    lns::ControllerState state;
    state.autoTimer = 77;
    device().setController(0, state);
    const auto tick = [&] { QMetaObject::invokeMethod(shown->tmrGetState(), "timeout"); };

    tick();
    EXPECT_NE(shown->lblTimer()->text(), "77");

    shown->autoPollBox()->click();
    ASSERT_TRUE(shown->autoPollBox()->isChecked());
    shown->chkPollState()->click();
    EXPECT_FALSE(shown->autoPollBox()->isChecked());
    tick();
    EXPECT_EQ(shown->lblTimer()->text(), "77");
    shown->autoPollBox()->click();
    EXPECT_FALSE(shown->chkPollState()->isChecked());
}

// The differences of the light page, against the blind page.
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

class PageKinds : public ControllerInOutWindowTest, public testing::WithParamInterface<KindCase>
{
};

TEST_P(PageKinds, ShowTheirOwnControllerVariables)
{
    const KindCase c = GetParam();
    device().drive(c.manualSwitchNv, QByteArray::fromHex(c.manualSwitchValue));
    select(QString::fromLatin1(c.node));
    ControllerInOutWindow *shown = page();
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
    EXPECT_EQ(onDevice(kServiceRequest), c.stateRequest);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageKinds,
    testing::Values(KindCase{"BCoInOut00000", "formControllerInOut", {72, 73, 74}, true, 44, "04000000",
                             C::Function, "SET_STOP", "0000000000"},
                    KindCase{"LCoInOut00000", "formLControllerInOut", {110, 111, 112}, false, 56, "6401",
                             C::SettingPercent, "50", "0004000000"}));

} // namespace

TEST_F(ControllerInOutWindowTest, AReadFromTheWindowLeavesNothingToAskAboutWhenLeaving)
{
    testsupport::ScriptedSeams seams;
    seams.prompts.answers = {platform::MsgResult::Cancel};
    select(kBlindInOut);
    ASSERT_NE(blindPage(), nullptr);

    QTest::mouseClick(blindPage()->btnRead(), Qt::LeftButton);
    EXPECT_FALSE(blindPage()->btnWrite()->isEnabled());
    select(kLightInOut);

    EXPECT_TRUE(seams.prompts.boxes.isEmpty()) << seams.prompts.texts().join('|').toStdString();
    EXPECT_NE(dynamic_cast<formLControllerInOut *>(visiblePage()), nullptr);
}
