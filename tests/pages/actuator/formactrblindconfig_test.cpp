#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "pages/actuator/actuatorpages.h"
#include "pages/actuator/formactrblindconfig.h"
#include "platform/locale.h"
#include "texts/textservice.h"
#include "treewindowfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

constexpr int kBlindActuator0 = 10;

class BlindConfigWindowTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        textService().gTextInvalid = GetText(992);
        platform::setDecimalSeparator(QStringLiteral(","));
        registerActuatorPages();
        window->ProcessDeviceCommand({demo->first}, {});
    }
    void TearDown() override
    {
        platform::setDecimalSeparator(QStringLiteral("."));
        TreeWindowTest::TearDown();
    }
    lns::LonMarkObject actuator() const { return DemoNetwork::object(demo->first, kBlindActuator0); }
    QString onDevice(const char *property) const
    {
        return QString::fromLatin1(
            demo->first.simulation().propertyOnDevice(actuator().Name(), property).toHex().toUpper());
    }
    static void type(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

TEST_F(BlindConfigWindowTest, TheRowShowsThePageAndReturnWritesTheTickedActuator)
{
    actuator().ConfigProperties().Item(QStringLiteral("RunTimes")).setValue("27102710");
    select(QStringLiteral("BAcBehangparameter00000"));
    auto *page = dynamic_cast<formActrBlindConfig *>(visiblePage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->lblAll()->text().endsWith(GetText(989)));
    EXPECT_EQ(page->txtLen(1)->text(), "300,00");
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    type(page->txtLen(2), QStringLiteral("1,98"));
    EXPECT_EQ(page->spinLen(2)->value(), 66);
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    QTest::keyClick(page->txtLen(1), Qt::Key_Up);
    EXPECT_EQ(page->txtLen(1)->text(), "300,03");
    QTest::keyClick(page->txtLen(1), Qt::Key_Return);
    EXPECT_EQ(onDevice("RunTimes"), "27110042");
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    type(page->SpinEditPrefAngle()->textBox(), QStringLiteral("-5"));
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    QTest::mouseClick(page->btnWrite(), Qt::LeftButton);
    EXPECT_EQ(onDevice("SlatAngleSettings").mid(4, 2), "FB");
}

} // namespace
