#include "pages/tables/formjvd.h"
#include "pages/tables/jvdpage.h"
#include "pages/tables/tablepages.h"
#include "texts/textservice.h"
#include "treewindowfixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

const QString kShadeNode = QStringLiteral("BCoEinstellungenJVD00000");
constexpr int kBlindController0 = 19;

class ShadeWindowTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        registerTablePages();
        window->resize(1280, 900);
        window->ProcessDeviceCommand({demo->first}, {});
        select(kShadeNode);
    }
    formJVD *shadePage() const { return dynamic_cast<formJVD *>(visiblePage()); }
    QString onDevice() const
    {
        const lns::LonMarkObject controller = DemoNetwork::object(demo->first, kBlindController0);
        return QString::fromLatin1(
            demo->first.simulation().propertyOnDevice(controller.Name(), "AnnualShade").toHex().toUpper());
    }
    // The centre of a cell of the visible diagram.
    QPoint centreOf(int row, int column) const
    {
        const ShadeLayout layout = shadePage()->Picture1()->layout();
        return {(2 * column + 1) * layout.width() / 96, (2 * row - 1) * layout.height() / 48};
    }
};

TEST_F(ShadeWindowTest, TheShadingRowShowsTheControllersDiagram)
{
    formJVD *page = shadePage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->lblAll()->text().endsWith("\\Annual shade diagram"));
    EXPECT_EQ(page->page().shade().GetShadeHex(), QStringLiteral("0003FFFFFFFFFFFFFFFFFC00").repeated(12));
    EXPECT_EQ(page->cmdSunAll()->text(), "S&unlit only");
    EXPECT_EQ(page->lblJVD(1)->text(), "Hour ->");
    EXPECT_FALSE(page->btnWrite()->isEnabled());
    EXPECT_EQ(page->cmdJVDEinlesen()->isEnabled(), window->bJvdImportAllowed);
    EXPECT_GE(page->Picture1()->width(), 48 * 12);
}

TEST_F(ShadeWindowTest, PaintingByMouseAndWriteReachTheDevice)
{
    formJVD *page = shadePage();
    ShadeDiagram *diagram = page->Picture1();
    // Drag along row 20 over 10:00 to 10:45 (sun): they become shade.
    QTest::mousePress(diagram, Qt::LeftButton, {}, centreOf(20, 40));
    for (int column = 40; column <= 43; ++column)
        QTest::mouseMove(diagram, centreOf(20, column));
    QTest::mouseRelease(diagram, Qt::LeftButton, {}, centreOf(20, 43));
    // A click on row 1 at 00:00 (shade) makes it sun.
    QTest::mouseClick(diagram, Qt::LeftButton, {}, centreOf(1, 0));
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    QTest::mouseMove(diagram, centreOf(24, 2));
    EXPECT_TRUE(page->lblJVD(4)->text().startsWith("[ZB01] "));

    QTest::mouseClick(page->btnWrite(), Qt::LeftButton);
    const QString value = onDevice();
    EXPECT_EQ(value.mid(4 * 24, 24), "0003FFFFFF0FFFFFFFFFFC00");
    EXPECT_EQ(value.mid(0, 24), "8003FFFFFFFFFFFFFFFFFC00");
}

// Every hour label shows its whole number after the view scrolled from
// one-digit hours to two-digit ones.
TEST_F(ShadeWindowTest, ScrollingMovesTheViewAndItsHourLabelsWithoutAChange)
{
    formJVD *page = shadePage();
    for (int hour = 0; hour < 10; ++hour)
        QTest::keyClick(page->scrJVDHori(), Qt::Key_Right);
    ASSERT_EQ(page->Picture1()->layout().firstQuarter(), 40);
    for (int i = 0; i <= 10; ++i) {
        QLabel *label = page->lblJVD(8 + i);
        EXPECT_EQ(label->text(), QString::number(10 + i));
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
    }
    QTest::keyClick(page->scrJVDHori(), Qt::Key_End);
    EXPECT_EQ(page->lblJVD(8)->text(), "12");
    EXPECT_EQ(page->lblJVD(18)->text(), "22");
    QTest::mouseClick(page->Picture1(), Qt::LeftButton, {}, centreOf(2, 47));
    EXPECT_TRUE(page->page().shade().isSun(2, 95));
    EXPECT_FALSE(page->page().shade().isSun(2, 94));
    QTest::keyClick(page->scrJVDHori(), Qt::Key_Home);
    EXPECT_EQ(page->lblJVD(8)->text(), "0");
    EXPECT_TRUE(page->btnWrite()->isEnabled());
}

// Renders the page with a painted diagram into $MRV_RENDER_DIR, or the
// build's renders/ folder, for a person to look at.
TEST_F(ShadeWindowTest, RenderTheDiagramToAnImage)
{
    formJVD *page = shadePage();
    for (int column = 20; column < 30; ++column)
        QTest::mouseClick(page->Picture1(), Qt::LeftButton, {}, centreOf(3, column));
    QTest::mouseMove(page->Picture1(), centreOf(7, 33));
    const QString folder = qEnvironmentVariableIsSet("MRV_RENDER_DIR") ? qEnvironmentVariable("MRV_RENDER_DIR")
                                                                       : QStringLiteral(MRV_RENDER_DIR);
    QDir().mkpath(folder);
    const QImage image = page->grab().toImage();
    EXPECT_GT(image.width(), 0);
    EXPECT_TRUE(image.save(folder + QStringLiteral("/annual-shading.png")));
}

} // namespace
