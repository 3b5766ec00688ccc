#include "datapoints/spinedit.h"
#include "pages/actuator/formlactrinout.h"
#include "pages/actuator/formlactrsteuerung.h"
#include "platform/locale.h"
#include "texts/textservice.h"
#include "treewindowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

const QString kInOutNode = QStringLiteral("LAcInOut01000");
constexpr int kLightActuator1 = 15;

class LightActuatorWindowTest : public TreeWindowTest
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
    template <class Page>
    Page *page() const
    {
        return dynamic_cast<Page *>(visiblePage());
    }
    QString onDevice(int nvIndex) const
    {
        return QString::fromLatin1(demo->first.simulation().variable(nvIndex).toHex().toUpper());
    }
    static void type(SpinEdit *edit, const QString &text)
    {
        edit->textBox()->selectAll();
        QTest::keyClicks(edit->textBox(), text);
    }
};

TEST_F(LightActuatorWindowTest, TheInOutRowShowsTheActuatorAndSwitchesIt)
{
    select(kInOutNode);
    auto *form = page<formLActrInOut>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblActrInOut(0)->text(), "nviLampValue_2");
    EXPECT_EQ(form->lblActrInOut(1)->text(), "nvoLampValueFb_2");
    EXPECT_FALSE(form->btnWrite()->isEnabled());
    ASSERT_NE(form->autoPollBox(), nullptr);
    EXPECT_TRUE(form->autoPollBox()->isEnabled());

    type(form->SpinEditSettingPercent(), "50");
    type(form->SpinEditSettingOnOff(), GetText(86));
    EXPECT_EQ(form->SpinEditSettingPercent()->GetSpinValue(), 100);
    EXPECT_EQ(form->SpinEditSettingOnOff()->GetSpinValue(), 1);
    ASSERT_TRUE(form->btnWrite()->isEnabled());
    QTest::mouseClick(form->btnWrite(), Qt::LeftButton);
    EXPECT_EQ(onDevice(25), "6401");
    EXPECT_EQ(onDevice(29), "6401");
    QTest::mouseClick(form->btnRead(), Qt::LeftButton);
    EXPECT_EQ(form->lblActorOutput()->text(), "50 " + GetText(86));
    EXPECT_EQ(form->lblActorOutput()->palette().color(QPalette::Window), QColor(192, 192, 192));
}

TEST_F(LightActuatorWindowTest, AnOddFeedbackShowsOnLightRed)
{
    demo->first.simulation().drive(29, QByteArray::fromHex("E601"));
    select(kInOutNode);
    auto *form = page<formLActrInOut>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblActorOutput()->text(), "230 " + GetText(86));
    EXPECT_EQ(form->lblActorOutput()->palette().color(QPalette::Window), QColor(255, 128, 128));
}

} // namespace

namespace {

TEST_F(LightActuatorWindowTest, TheParameterRowShowsTheActuatorsElementsAndWritesTheClickedBox)
{
    const lns::LonMarkObject central = DemoNetwork::object(demo->first, 18);
    central.ConfigProperties().Item("LampSendAfterReset").WriteRawValues(0, 4, QByteArray::fromHex("00000200"));
    select(QStringLiteral("LAcParameter02000"));
    auto *form = page<formLActrSteuerung>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->chkSendAfterReset()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(form->cboDefaultValue()->currentIndex(), 0);
    EXPECT_EQ(form->cboDefaultValue()->count(), 3);
    EXPECT_FALSE(form->btnWrite()->isEnabled());

    QTest::mouseClick(form->chkSendAfterReset(), Qt::LeftButton);
    EXPECT_EQ(form->chkSendAfterReset()->checkState(), Qt::Checked);
    ASSERT_TRUE(form->btnWrite()->isEnabled());
    QTest::keyClick(form->cboDefaultValue(), Qt::Key_Return);
    EXPECT_EQ(demo->first.simulation().propertyOnDevice(central.Name(), "LampSendAfterReset").toHex(), "00000100");
    EXPECT_FALSE(form->btnWrite()->isEnabled());
}

} // namespace
