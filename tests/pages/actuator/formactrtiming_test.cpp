/*
 * Drives the manual operation timing page through the running program. Each test seeds the blind
 * actuator's ManualOperationTiming property as hex, opens the page from its tree node, and then
 * reads, edits or writes through the shared harness, checking the property the simulated device
 * holds afterwards. The diagram test also samples painted pixels to check where each bar lands.
 */
#include "programwindow.h"

#include "datapoints/spinedit.h"
#include "pages/actuator/formactrtiming.h"
#include "texts/textservice.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace mrv;
using programwindow::ProgramWindowTest;

namespace {

constexpr int kBlindActuator0 = 10;

// The manual operation timing page in the running program.
class ActrTimingWindowTest : public ProgramWindowTest
{
protected:
    // Writes straight to the device object's property, so the page only sees it when it opens or
    // on Read.
    void setOnDevice(const char *hex)
    {
        object(kBlindActuator0).ConfigProperties().Item(QStringLiteral("ManualOperationTiming")).setValue(hex);
    }
    QString onDevice() const { return propertyOnDevice(kBlindActuator0, "ManualOperationTiming"); }
    formActrTiming *openTiming() { return open<formActrTiming>(QStringLiteral("BAcTiming00000")); }
};

TEST_F(ActrTimingWindowTest, TheTimingRowShowsTheReadTimesAndEnterWritesThem)
{
    setOnDevice("00C83C012C012C");
    formActrTiming *page = openTiming();
    ASSERT_NE(page, nullptr);
    // Changed after the page opened, so the values checked next can only have come from Read.
    setOnDevice("02583C0A28012C");
    clickRead();
    EXPECT_EQ(page->edit(TimingField::T1)->GetSpinValue(), 600);
    EXPECT_EQ(page->edit(TimingField::T2)->GetTextValue(), "2.6");
    EXPECT_EQ(page->txtImpulseEnd()->text(), "0.6");
    EXPECT_EQ(page->txtBeginSelbst()->text(), "2.6");
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    typeInto(page->edit(TimingField::T2)->textBox(), QStringLiteral("3"));
    // The derived label follows T2 as it is typed, before anything is written.
    EXPECT_EQ(page->txtBeginSelbst()->text(), "3");
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    key(page->edit(TimingField::T2)->textBox(), Qt::Key_Return);
    // Return in the T2 edit writes as Write would; compared with the value read, only the bytes of
    // T2 differ.
    EXPECT_EQ(onDevice(), "02583C0BB8012C");
}

TEST_F(ActrTimingWindowTest, PresetsButtonFillsTheFactoryTimes)
{
    setOnDevice("00C83C012C012C");
    formActrTiming *page = openTiming();
    ASSERT_NE(page, nullptr);
    click(page->findChild<QPushButton *>(QStringLiteral("btnFactoryPresets")));
    EXPECT_EQ(page->page().timing(), kFactoryTiming);
    clickWrite();
    // The factory presets go out as the same bytes the first test reads back.
    EXPECT_EQ(onDevice(), "02583C0A28012C");
}

// The bars are painted where the layout puts them: the impulse bar at the
// axis origin, the self-hold bar after t2.
TEST_F(ActrTimingWindowTest, TheDiagramPaintsItsBars)
{
    setOnDevice("02583C0A28012C");
    formActrTiming *page = openTiming();
    ASSERT_NE(page, nullptr);
    page->resize(page->sizeHint());
    EXPECT_EQ(page->page().bars(), (TimingBars{300, 300, 1000, 1300}));
    const QImage diagram = page->diagram()->grab().toImage();
    const int dpi = page->diagram()->logicalDpiX();
    const int y = 8 + page->diagram()->fontMetrics().height() / 2;
    // Twips become pixels at 1440 per inch from the diagram's 8 pixel margin: at 96 dpi, 150 twips
    // land at 8 + 10 = 18.
    const auto colourAtTwips = [&](int twips) { return diagram.pixelColor(8 + twips * dpi / 1440, y); };
    EXPECT_EQ(colourAtTwips(150), QColor(90, 160, 220));
    EXPECT_EQ(colourAtTwips(650), QColor(240, 190, 70));
    EXPECT_EQ(colourAtTwips(1700), QColor(110, 190, 110));

    // Set, this variable keeps a screenshot of the page for inspection; unset, nothing is saved.
    const QString out = qEnvironmentVariable("MRV_RENDER_DIR");
    if (!out.isEmpty())
        page->grab().save(QDir(out).filePath(QStringLiteral("formActrTiming.png")));
}

} // namespace
