/*
 * Runs the main tree window on the demo network with the switch pages registered and opens the
 * contact-set page through its tree node, checking the real form widgets. Assignment bytes with 05
 * in sets five and six start the form in the light layout. Clicking the light checkbox swaps the
 * hidden combo boxes and the light actuator labels. Enter on a combo box then writes all six
 * bytes, with the unchosen sets going out as FF.
 */
#include "pages/switch/contactset.h"
#include "pages/switch/formcontactset.h"
#include "pages/switch/formfacadedir.h"
#include "platform/locale.h"
#include "texts/textservice.h"
#include "treewindowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

const QString kContactSetNode = QStringLiteral("DevContactSet00000");

class DevicePageWindowTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        // Entries the page cannot name show text 992 as the invalid text.
        textService().gTextInvalid = GetText(992);
        platform::setDecimalSeparator(QStringLiteral("."));
        registerSwitchPages();
        // Loads the tree for the demo network's first device so its nodes can be selected.
        window->ProcessDeviceCommand({demo->first}, {});
    }
    lns::ConfigProperty assignment() const
    {
        return DemoNetwork::object(demo->first, ContactSetPage::kHolderPosition)
            .ConfigProperties()
            .Item("ContactSetAssignment");
    }
    QString onDevice() const
    {
        const QString holder = DemoNetwork::object(demo->first, ContactSetPage::kHolderPosition).Name();
        return QString::fromLatin1(
            demo->first.simulation().propertyOnDevice(holder, "ContactSetAssignment").toHex().toUpper());
    }
};

TEST_F(DevicePageWindowTest, TheContactSetRowShowsTheAssignmentAndSwitchesTheLayout)
{
    // 05 in sets five and six turns the light layout on when the page opens.
    assignment().WriteRawValues(0, 6, QByteArray::fromHex("010203040505"));
    select(kContactSetNode);
    auto *form = dynamic_cast<formContactSet *>(visiblePage());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblAll()->text(), demo->first.Name() + "\\Contactset-assignment");
    EXPECT_EQ(form->cboContactSet(2)->currentText(), "BlindsActuator[2]");
    EXPECT_TRUE(form->chkUseLight()->isChecked());
    EXPECT_TRUE(form->cboContactSet(4)->isHidden());
    EXPECT_FALSE(form->lblLightActName(3)->isHidden());
    EXPECT_FALSE(form->btnWrite()->isEnabled());

    QTest::mouseClick(form->chkUseLight(), Qt::LeftButton);
    EXPECT_FALSE(form->cboContactSet(4)->isHidden());
    EXPECT_TRUE(form->lblLightActName(3)->isHidden());
    // Index -1 means the uncovered combo box has no entry chosen.
    EXPECT_EQ(form->cboContactSet(4)->currentIndex(), -1);
    ASSERT_TRUE(form->btnWrite()->isEnabled());
    // Enter on any combo box writes the whole assignment, so sets five and six go out as FFFF.
    QTest::keyClick(form->cboContactSet(0), Qt::Key_Return);
    EXPECT_EQ(onDevice(), "01020304FFFF");
    EXPECT_FALSE(form->btnWrite()->isEnabled());
}

} // namespace
