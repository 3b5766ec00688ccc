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

// A button pressed and released, the mouse held or not when the page looks
// after the command's write.
struct PressCase
{
    const char *button;
    bool setOff;
    bool heldAfterWrite;
    const char *afterPress;
    const char *afterRelease;
};

class BlindActuatorButtons : public BlindActuatorInOutTest, public testing::WithParamInterface<PressCase>
{
};

TEST_P(BlindActuatorButtons, SendTheirCommandAndOnReleaseSetOff)
{
    const PressCase c = GetParam();
    select(kInOutNode);
    formActrInOut *form = shown();
    ASSERT_NE(form, nullptr);
    form->chkEnableSetOff()->setChecked(c.setOff);
    QStringList atQuery;
    form->page().setMouseButtons([&] {
        atQuery.append(onDevice(kCommandNv));
        return c.heldAfterWrite ? 1 : 0;
    });
    auto *button = form->findChild<QPushButton *>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);

    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(onDevice(kCommandNv), c.afterPress);
    EXPECT_EQ(atQuery.size(), QLatin1String(c.button) == QLatin1String("cmdStop") ? 0 : 1);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(onDevice(kCommandNv), c.afterRelease);
    // the actuator follows its setpoint
    EXPECT_EQ(onDevice(kFeedbackNv), c.afterRelease);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlindActuatorButtons,
    testing::Values(PressCase{"cmdUp", false, true, "03FF7FFF", "03FF7FFF"},
                    PressCase{"cmdDown", true, true, "02FF7FFF", "00FF7FFF"},
                    // released while the command was written: SET_OFF follows at once
                    PressCase{"cmdDown", true, false, "00FF7FFF", "00FF7FFF"},
                    // the demo actuator limits its slats to 75 and 0 degrees
                    PressCase{"btnMaxAngle", false, true, "05FF0EA6", "05FF0EA6"},
                    PressCase{"btnMinAngle", true, true, "05FF0000", "00FF7FFF"},
                    PressCase{"cmdStop", true, false, "04FF7FFF", "04FF7FFF"}));

TEST_F(BlindActuatorInOutTest, ASecondPressOfTheSameCommandSendsNothing)
{
    select(kInOutNode);
    formActrInOut *form = shown();
    ASSERT_NE(form, nullptr);
    form->page().setMouseButtons([] { return 1; });
    QTest::mouseClick(form->cmdUp(), Qt::LeftButton);
    EXPECT_EQ(onDevice(kCommandNv), "03FF7FFF");
    demo->first.simulation().drive(kCommandNv, QByteArray::fromHex("01000000"));
    QTest::mouseClick(form->cmdUp(), Qt::LeftButton);
    EXPECT_EQ(onDevice(kCommandNv), "01000000");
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
