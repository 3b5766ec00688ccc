/*
 * Exercises the light actuator pages in the running program. The operation tests drive the command
 * and feedback variables on the simulated device, type or step the two setpoint edits, and check
 * what Write sends along with the feedback label's text and colour. The parameter test seeds the
 * central object's LampSendAfterReset property with values that differ, changes which targets are
 * ticked, and checks the tri-state box and what its click writes.
 */
#include "programwindow.h"

#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "mainwindow/fmain.h"
#include "pages/actuator/formlactrinout.h"
#include "pages/actuator/formlactrsteuerung.h"
#include "texts/textservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace mrv;
using programwindow::ProgramWindowTest;

namespace {

const QString kInOutNode = QStringLiteral("LAcInOut01000");
constexpr int kCommandNv = 25;
constexpr int kFeedbackNv = 29;
// Object whose configuration property the parameter page reads and writes.
constexpr int kCentralObject = 18;

// The light actuator pages in the running program.
using LightActuatorWindowTest = ProgramWindowTest;

TEST_F(LightActuatorWindowTest, TheInOutRowShowsTheActuatorAndSwitchesIt)
{
    auto *form = open<formLActrInOut>(kInOutNode);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblActrInOut(0)->text(), "nviLampValue_2");
    EXPECT_EQ(form->lblActrInOut(1)->text(), "nvoLampValueFb_2");
    EXPECT_FALSE(form->btnWrite()->isEnabled());
    // The auto-poll box must be reachable by the user, not just present.
    EXPECT_TRUE(reachable(form->autoPollBox()));

    typeInto(form->SpinEditSettingPercent()->textBox(), QStringLiteral("50"));
    typeInto(form->SpinEditSettingOnOff()->textBox(), GetText(86));
    // Typing 50 percent gives a spin value of 100, so the spin value and the shown percent are on
    // different scales.
    EXPECT_EQ(form->SpinEditSettingPercent()->GetSpinValue(), 100);
    EXPECT_EQ(form->SpinEditSettingOnOff()->GetSpinValue(), 1);
    clickWrite();
    EXPECT_EQ(variableOnDevice(kCommandNv), "6401");
    // The simulated actuator copies the command to its feedback, which Read then shows in the
    // output label.
    EXPECT_EQ(variableOnDevice(kFeedbackNv), "6401");
    clickRead();
    EXPECT_EQ(form->lblActorOutput()->text(), "50 " + GetText(86));
    // Grey marks a feedback in range; compare the light red in the odd feedback test below.
    EXPECT_EQ(form->lblActorOutput()->palette().color(QPalette::Window), QColor(192, 192, 192));
}

// Below its lowest value each edit reaches the invalid text, which goes out
// as FF.
TEST_F(LightActuatorWindowTest, TheArrowsStepTheEditsDownToNotSet)
{
    device().drive(kCommandNv, QByteArray::fromHex("0101"));
    auto *form = open<formLActrInOut>(kInOutNode);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SpinEditSettingOnOff()->GetTextValue(), GetText(86));
    clickDown(form->SpinEditSettingPercent()->upDown());
    // One step down ends at 0; the next step below the lowest value reaches the invalid text.
    EXPECT_EQ(form->SpinEditSettingPercent()->GetTextValue(), "0");
    clickDown(form->SpinEditSettingPercent()->upDown());
    EXPECT_EQ(form->SpinEditSettingPercent()->GetTextValue(), GetText(992));
    clickDown(form->SpinEditSettingOnOff()->upDown());
    EXPECT_EQ(form->SpinEditSettingOnOff()->GetTextValue(), GetText(85));
    clickWrite();
    // The percent edit at the invalid text and the switch edit at text 85 together give FF00.
    EXPECT_EQ(variableOnDevice(kCommandNv), "FF00");
}

// A level the device holds beyond 100 % shows as its number, refused, over
// the edit's last value; typing that value goes out as typed, though the
// value itself did not move.
TEST_F(LightActuatorWindowTest, ALevelTypedOverOneBeyondTheRangeGoesOutAsShown)
{
    device().drive(kCommandNv, QByteArray::fromHex("E600"));
    auto *form = open<formLActrInOut>(kInOutNode);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->SpinEditSettingPercent()->GetTextValue(), "230");
    ASSERT_EQ(form->SpinEditSettingPercent()->GetSpinValue(), 0) << "the value the edit started with";
    typeInto(form->SpinEditSettingPercent()->textBox(), QStringLiteral("0"));
    // Tab leaves the edit, so the typed 0 is taken before the other edit's arrow is clicked.
    key(form->SpinEditSettingPercent()->textBox(), Qt::Key_Tab);
    clickUp(form->SpinEditSettingOnOff()->upDown());
    EXPECT_EQ(form->SpinEditSettingPercent()->GetTextValue(), "0");
    clickWrite();
    EXPECT_EQ(variableOnDevice(kCommandNv), "0001");
}

TEST_F(LightActuatorWindowTest, AnOddFeedbackShowsOnLightRed)
{
    device().drive(kFeedbackNv, QByteArray::fromHex("E601"));
    auto *form = open<formLActrInOut>(kInOutNode);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblActorOutput()->text(), "230 " + GetText(86));
    // A feedback of 230 percent, beyond 100, shows on light red instead of grey.
    EXPECT_EQ(form->lblActorOutput()->palette().color(QPalette::Window), QColor(255, 128, 128));
}

TEST_F(LightActuatorWindowTest, TheParameterRowShowsTheActuatorsElementsAndWritesTheClickedBox)
{
    const lns::LonMarkObject central = object(kCentralObject);
    // Four raw bytes from offset 0 whose values do not all agree, which the page shows as a
    // partial tick.
    central.ConfigProperties().Item("LampSendAfterReset").WriteRawValues(0, 4, QByteArray::fromHex("00000200"));
    auto *form = open<formLActrSteuerung>(QStringLiteral("LAcParameter02000"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->chkSendAfterReset()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(form->cboDefaultValue()->count(), 3);
    EXPECT_FALSE(form->btnWrite()->isEnabled());
    // Unticks target 1 and ticks target 3 before the edit, so the write goes to the new selection.
    tickTarget(1, false);
    tickTarget(3);

    click(form->chkSendAfterReset());
    EXPECT_EQ(form->chkSendAfterReset()->checkState(), Qt::Checked);
    ASSERT_TRUE(form->btnWrite()->isEnabled());
    // Return on the combo box writes as Write would.
    key(form->cboDefaultValue(), Qt::Key_Return);
    // Read back from the device simulation by object name, not through the page.
    EXPECT_EQ(device().propertyOnDevice(central.Name(), "LampSendAfterReset").toHex(), "00000100");
    EXPECT_FALSE(form->btnWrite()->isEnabled());
}

} // namespace
