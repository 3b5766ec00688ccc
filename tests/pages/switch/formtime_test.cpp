/*
 * Checks the clock page of the demo device in the main window. The page shows the summer time rule
 * read from the device, writes a changed time shift back, and swaps the month fields for a day
 * field. SetUp matches the switch sensor tests, and ruleOnDevice reads the SummerTime property of
 * the object the test writes the rule to, as upper-case hex.
 */
#include "datapoints/spinedit.h"
#include "pages/switch/devicetime.h"
#include "pages/switch/formfacadedir.h"
#include "pages/switch/formtime.h"
#include "platform/locale.h"
#include "texts/textservice.h"
#include "treewindowfixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

class TimeWindowTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        textService().gTextInvalid = GetText(992);
        platform::setDecimalSeparator(QStringLiteral("."));
        registerSwitchPages();
        window->ProcessDeviceCommand({demo->first}, {});
    }
    QString ruleOnDevice() const
    {
        const QString central = DemoNetwork::object(demo->first, 18).Name();
        return QString::fromLatin1(demo->first.simulation().propertyOnDevice(central, "SummerTime").toHex().toUpper());
    }
};

TEST_F(TimeWindowTest, TheClockRowShowsTheRuleAndWritesTheEditedShift)
{
    // The rule is written into the object before the row is selected, so the page reads it on
    // opening; the shift bytes 0E10 are 3600, shown below as 60.
    DemoNetwork::object(demo->first, 18).ConfigProperties().Item("SummerTime").WriteRawValues(
        0, 1, QByteArray::fromHex("00000E10020200003A00020000AA00"));
    select(QStringLiteral("NodUhrzeit00000"));
    auto *form = dynamic_cast<formTime *>(visiblePage());
    ASSERT_NE(form, nullptr);
    // The summer section stays hidden until cmdSummerWinter is clicked.
    EXPECT_TRUE(form->summerSection()->isHidden());
    QTest::mouseClick(form->cmdSummerWinter(), Qt::LeftButton);
    EXPECT_FALSE(form->summerSection()->isHidden());
    EXPECT_EQ(form->edit(DeviceTimePage::DeltaTime)->GetTextValue(), "60");
    EXPECT_EQ(form->edit(DeviceTimePage::BeginMonth)->GetTextValue(), "3");
    EXPECT_EQ(form->edit(DeviceTimePage::BeginWeek)->GetTextValue(), GetText(169));
    EXPECT_EQ(form->edit(DeviceTimePage::BeginDay)->GetTextValue(), GetText(70));
    EXPECT_EQ(form->edit(DeviceTimePage::EndMonth)->GetTextValue(), "10");
    EXPECT_FALSE(form->edit(DeviceTimePage::BeginMonth)->isHidden());
    EXPECT_TRUE(form->edit(DeviceTimePage::Days)->isHidden());
    EXPECT_FALSE(form->btnWrite()->isEnabled());

    // Typing 30 changes only the shift bytes, to 0708 (1800); every other byte of the rule stays
    // as written.
    QLineEdit *shift = form->edit(DeviceTimePage::DeltaTime)->textBox();
    shift->selectAll();
    QTest::keyClicks(shift, "30");
    ASSERT_TRUE(form->btnWrite()->isEnabled());
    QTest::mouseClick(form->btnWrite(), Qt::LeftButton);
    EXPECT_EQ(ruleOnDevice(), "00000708020200003A00020000AA00");

    // cmdChangeType swaps the month fields for the Days field.
    QTest::mouseClick(form->cmdChangeType(), Qt::LeftButton);
    EXPECT_FALSE(form->edit(DeviceTimePage::Days)->isHidden());
    EXPECT_TRUE(form->edit(DeviceTimePage::BeginMonth)->isHidden());
}

} // namespace
