#include "datapoints/spinedit.h"
#include "pages/actuator/actuatorpages.h"
#include "pages/actuator/formactrtiming.h"
#include "platform/locale.h"
#include "texts/textservice.h"
#include "treewindowfixture.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

constexpr int kBlindActuator0 = 10;

class ActrTimingWindowTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        textService().gTextInvalid = GetText(992);
        platform::setDecimalSeparator(QStringLiteral("."));
        registerActuatorPages();
        window->ProcessDeviceCommand({demo->first}, {});
        actuator().ConfigProperties().Item(QStringLiteral("ManualOperationTiming")).setValue("02583C0A28012C");
    }
    lns::LonMarkObject actuator() const { return DemoNetwork::object(demo->first, kBlindActuator0); }
    QString onDevice() const
    {
        return QString::fromLatin1(
            demo->first.simulation().propertyOnDevice(actuator().Name(), "ManualOperationTiming").toHex().toUpper());
    }
    formActrTiming *openPage()
    {
        select(QStringLiteral("BAcTiming00000"));
        return dynamic_cast<formActrTiming *>(visiblePage());
    }
    static void type(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

TEST_F(ActrTimingWindowTest, TheTimingRowShowsTheReadTimesAndEnterWritesThem)
{
    formActrTiming *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->edit(TimingField::T1)->GetSpinValue(), 600);
    EXPECT_EQ(page->edit(TimingField::T2)->GetTextValue(), "2.6");
    EXPECT_EQ(page->txtImpulseEnd()->text(), "0.6");
    EXPECT_EQ(page->txtBeginSelbst()->text(), "2.6");
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    type(page->edit(TimingField::T2)->textBox(), QStringLiteral("3"));
    EXPECT_EQ(page->txtBeginSelbst()->text(), "3");
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    QTest::keyClick(page->edit(TimingField::T2)->textBox(), Qt::Key_Return);
    EXPECT_EQ(onDevice(), "02583C0BB8012C");
}

TEST_F(ActrTimingWindowTest, PresetsButtonFillsTheFactoryTimes)
{
    actuator().ConfigProperties().Item(QStringLiteral("ManualOperationTiming")).setValue("00C83C012C012C");
    formActrTiming *page = openPage();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("btnFactoryPresets")), Qt::LeftButton);
    EXPECT_EQ(page->page().timing(), kFactoryTiming);
    EXPECT_TRUE(page->btnWrite()->isEnabled());
}

// The bars are painted where the layout puts them: the impulse bar at the
// axis origin, the self-hold bar after t2.
TEST_F(ActrTimingWindowTest, TheDiagramPaintsItsBars)
{
    formActrTiming *page = openPage();
    ASSERT_NE(page, nullptr);
    page->resize(page->sizeHint());
    EXPECT_EQ(page->page().bars(), (TimingBars{300, 300, 1000, 1300}));
    const QImage diagram = page->diagram()->grab().toImage();
    const int dpi = page->diagram()->logicalDpiX();
    const int y = 8 + page->diagram()->fontMetrics().height() / 2;
    const auto colourAtTwips = [&](int twips) { return diagram.pixelColor(8 + twips * dpi / 1440, y); };
    EXPECT_EQ(colourAtTwips(150), QColor(90, 160, 220));
    EXPECT_EQ(colourAtTwips(650), QColor(240, 190, 70));
    EXPECT_EQ(colourAtTwips(1700), QColor(110, 190, 110));

    const QString out = qEnvironmentVariable("MRV_RENDER_DIR");
    if (!out.isEmpty())
        page->grab().save(QDir(out).filePath(QStringLiteral("formActrTiming.png")));
}

} // namespace
