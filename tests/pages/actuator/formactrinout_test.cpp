#include "datapoints/datapointui.h"
#include "datapoints/datapointwidgets.h"
#include "datapoints/localenumbers.h"
#include "datapoints/spinedit.h"
#include "pages/actuator/actuatorpages.h"
#include "pages/actuator/formactrinout.h"
#include "platform/locale.h"
#include "texts/textservice.h"
#include "treewindowfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <utility>

using namespace mrv;
using treetest::TreeWindowTest;

namespace {

const QString kInOutNode = QStringLiteral("BAcInOut00000");
constexpr int kCommandNv = 16;
constexpr int kFeedbackNv = 20;

class BlindActuatorInOutTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        textService().gTextInvalid = GetText(992);
        platform::setDecimalSeparator(QStringLiteral("."));
        registerActuatorPages();
        window->ProcessDeviceCommand({demo->first}, {});
    }
    formActrInOut *shown() const { return dynamic_cast<formActrInOut *>(visiblePage()); }
    QString onDevice(int nvIndex) const
    {
        return QString::fromLatin1(demo->first.simulation().variable(nvIndex).toHex().toUpper());
    }
};

TEST_F(BlindActuatorInOutTest, TheInOutRowShowsCommandAndFeedback)
{
    demo->first.simulation().drive(kCommandNv, QByteArray::fromHex("0565189C"));
    demo->first.simulation().drive(kFeedbackNv, QByteArray::fromHex("FFFF7FFF"));
    select(kInOutNode);
    formActrInOut *form = shown();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblActrInOut(0)->text(), "nviSetpointPos_1");
    EXPECT_EQ(form->lblActrInOut(1)->text(), "nvoSetpointFb_1");
    EXPECT_EQ(form->SpinEditFunction()->GetTextValue(), "SET_STATE");
    EXPECT_EQ(form->SpinEditSetting()->GetTextValue(), "50.5");
    EXPECT_EQ(form->SpinEditRotation()->GetTextValue(), "126");
    EXPECT_EQ(form->lblCtrlInOut()->text(), "SET_NUL 127.5 655.34");
    EXPECT_TRUE(form->cmdUp()->isEnabled());
    EXPECT_TRUE(form->btnWrite()->isEnabled());

    // typing SET_UP empties setting and rotation
    form->SpinEditFunction()->textBox()->selectAll();
    QTest::keyClicks(form->SpinEditFunction()->textBox(), "SET_UP");
    EXPECT_EQ(form->SpinEditSetting()->GetTextValue(), invalidText());
    EXPECT_EQ(form->SpinEditRotation()->GetTextValue(), invalidText());
    QTest::mouseClick(form->btnWrite(), Qt::LeftButton);
    EXPECT_EQ(onDevice(kCommandNv), "03FF7FFF");
}

// The buttons as the running program has them: the real busy lock disables
// the held button while its command is written. The mouse follows the
// test's presses and releases; every command the actuator took is recorded
// at the pause after the write.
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
            written.append(m_test.onDevice(kCommandNv));
            if (duringWrite)
                std::exchange(duringWrite, nullptr)();
        }
        QStringList written;
        std::function<void()> duringWrite;

    private:
        BlindActuatorButtonTest &m_test;
    };

    void SetUp() override
    {
        BlindActuatorInOutTest::SetUp();
        installDataPointWidgets();
    }
    void TearDown() override
    {
        BlindActuatorInOutTest::TearDown();
        installDataPointUi(nullptr);
    }
    formActrInOut *showPage(bool setOff)
    {
        select(kInOutNode);
        formActrInOut *form = shown();
        if (!form)
            return nullptr;
        if (form->chkEnableSetOff()->isChecked() != setOff)
            QTest::mouseClick(form->chkEnableSetOff(), Qt::LeftButton);
        form->page().setMouseButtons([this] { return mouseDown ? 1 : 0; });
        platform::installSleeper(&recorder);
        return form;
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

struct PressCase
{
    const char *name;
    const char *button;
    bool setOff;
    bool releasedDuringWrite;
    QStringList written;
};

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
        recorder.duringWrite = [&] { release(button); };

    press(button);
    EXPECT_TRUE(button->isEnabled());
    if (!c.releasedDuringWrite)
        release(button);
    EXPECT_EQ(recorder.written, c.written);
    // a stray release sends nothing more
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(recorder.written, c.written);
    // the actuator follows its setpoint
    EXPECT_EQ(onDevice(kFeedbackNv), c.written.last());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlindActuatorButtons,
    testing::Values(PressCase{"UpWithoutSetOff", "cmdUp", false, false, {"03FF7FFF"}},
                    PressCase{"DownHeldThenReleased", "cmdDown", true, false, {"02FF7FFF", "00FF7FFF"}},
                    PressCase{"DownReleasedDuringItsWrite", "cmdDown", true, true, {"02FF7FFF", "00FF7FFF"}},
                    // the demo actuator limits its slats to 75 and 0 degrees
                    PressCase{"MaxAngleWithoutSetOff", "btnMaxAngle", false, false, {"05FF0EA6"}},
                    PressCase{"MinAngleHeldThenReleased", "btnMinAngle", true, false, {"05FF0000", "00FF7FFF"}},
                    PressCase{"MaxAngleReleasedDuringItsWrite", "btnMaxAngle", true, true, {"05FF0EA6", "00FF7FFF"}},
                    // Stop has no release action
                    PressCase{"StopHeldThenReleased", "cmdStop", true, false, {"04FF7FFF"}}),
    [](const testing::TestParamInfo<PressCase> &info) { return std::string(info.param.name); });

TEST_F(BlindActuatorButtonTest, ASecondPressOfTheSameCommandSendsNothing)
{
    formActrInOut *form = showPage(false);
    ASSERT_NE(form, nullptr);
    press(form->cmdUp());
    release(form->cmdUp());
    press(form->cmdUp());
    release(form->cmdUp());
    EXPECT_EQ(recorder.written, QStringList({"03FF7FFF"}));
}

TEST_F(BlindActuatorInOutTest, AutoPollShowsTheFeedback)
{
    select(kInOutNode);
    formActrInOut *form = shown();
    ASSERT_NE(form, nullptr);
    QCheckBox *autoPoll = form->autoPollBox();
    ASSERT_NE(autoPoll, nullptr);
    EXPECT_EQ(autoPoll->objectName(), "chkAllAutoPoll");
    QTest::mouseClick(autoPoll, Qt::LeftButton);
    demo->first.simulation().drive(kFeedbackNv, QByteArray::fromHex("0265E764"));
    window->NvMonitorUpdate(kFeedbackNv, "2\t65\te7\t64", lns::MonitorInfo{kFeedbackNv, demo->first.Handle()});
    EXPECT_EQ(form->lblCtrlInOut()->text(), "SET_DOWN 50.5 -126.00");
}

} // namespace
