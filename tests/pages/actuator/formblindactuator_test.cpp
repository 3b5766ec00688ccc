#include "datapoints/updown.h"
#include "pages/actuator/actrdelta.h"
#include "pages/actuator/actuatorpages.h"
#include "pages/actuator/formactrdelta.h"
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

// The main window on the demo device with the actuator pages registered.
class BlindActuatorWindowTest : public TreeWindowTest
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
    Page *shownPage() const
    {
        return dynamic_cast<Page *>(visiblePage());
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

TEST_F(BlindActuatorWindowTest, TheDeltaRowShowsThePageAndEnterWritesTheTickedActuator)
{
    select(QStringLiteral("BAcDelta00000"));
    formActrDelta *page = shownPage<formActrDelta>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->lblAll()->text().endsWith("\\Delta"));
    EXPECT_EQ(page->txtDeltaPos()->text(), "0");
    EXPECT_FALSE(page->btnWrite()->isEnabled());
    type(page->txtDeltaAngle(), QStringLiteral("45"));
    EXPECT_EQ(page->spinDeltaAngle()->value(), 45);
    QTest::keyClick(page->txtDeltaPos(), Qt::Key_Up);
    EXPECT_EQ(page->txtDeltaPos()->text(), "1");
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    QTest::keyClick(page->txtDeltaPos(), Qt::Key_Return);
    EXPECT_EQ(onDevice("DeltaSettings"), "022D");
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

} // namespace
