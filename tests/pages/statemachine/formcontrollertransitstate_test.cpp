#include "mainwindow/globals.h"
#include "naming/connectionstate.h"
#include "pages/statemachine/fcontrollermatrixview.h"
#include "pages/statemachine/formcontrollertransitstate.h"
#include "pages/statemachine/shippeddescriptions.h"
#include "pages/statemachine/statediagramwidget.h"
#include "pages/statemachine/transitstatepage.h"
#include "treewindowfixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

using namespace mrv;
using treetest::TreeWindowTest;

namespace {

const QString kInterfaceFolder = QStringLiteral(MRV_SOURCE_DIR "/data/interface");

// The main window on the demo device whose controllers run the shipped
// descriptions, with the catalogue built from their records and the
// transition page registered.
class TransitStateWindowTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        connectionState().gSystem = demo->system;
        ASSERT_EQ(loadShippedDescriptions(window->LcaOS(), kInterfaceFolder), 6);
        BuildFeatureCatalogue();
        registerTransitStatePage();
        window->ProcessDeviceCommand({demo->first}, {});
    }
    void TearDown() override
    {
        matrixView().close();
        TreeWindowTest::TearDown();
    }

    // The matrix row of the controller node with that key.
    QString matrixRowOf(const QString &controllerNode) const
    {
        for (QTreeWidgetItemIterator it(tree->trvObjects()); *it; ++it) {
            const QString key = ftree::keyOf(*it);
            if (key.startsWith(QLatin1String("BCoTypeMatrix")) && (*it)->parent()
                && (*it)->parent()->parent() && ftree::keyOf((*it)->parent()->parent()) == controllerNode)
                return key;
        }
        return {};
    }
    formControllerTransitState *openPage()
    {
        const QString row = matrixRowOf(QStringLiteral("BCo00000"));
        EXPECT_FALSE(row.isEmpty());
        select(row);
        return dynamic_cast<formControllerTransitState *>(visiblePage());
    }
};

TEST_F(TransitStateWindowTest, TheMatrixRowOpensThePageWithTheDiagramOfTheControllersDescription)
{
    formControllerTransitState *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->lblAll()->text().endsWith(QStringLiteral("\\Transition matrix")));
    const DiagramNodes &nodes = page->fraPaint()->diagram()->nodes();
    EXPECT_GT(nodes.size(), 3);
    EXPECT_EQ(nodes.size(), page->page().nodes().size());
    EXPECT_EQ(page->cmdMatrix()->text(), QStringLiteral("Details"));
    EXPECT_TRUE(page->cmdMatrix()->isEnabled());
    EXPECT_TRUE(page->btnRead()->isEnabled());
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    // A read again draws the same diagram.
    QTest::mouseClick(page->btnRead(), Qt::LeftButton);
    EXPECT_EQ(page->fraPaint()->diagram()->nodes().size(), nodes.size());
}

TEST_F(TransitStateWindowTest, TheButtonBoxesAndPicturesOpenTheMatrixViewWithTheirSelection)
{
    formControllerTransitState *page = openPage();
    ASSERT_NE(page, nullptr);
    globals().gMatrixViewOpen = false;
    QTest::mouseClick(page->cmdMatrix(), Qt::LeftButton);
    EXPECT_TRUE(globals().gMatrixViewOpen);
    EXPECT_TRUE(matrixView().isVisible());
    EXPECT_FALSE(matrixView().selectionLabel(2)->isVisible());

    StateDiagramWidget *diagram = page->fraPaint()->diagram();
    const DiagramNodes nodes = diagram->nodes();
    const DiagramMetrics m = diagram->metrics();
    ASSERT_GT(nodes.size(), 2);
    QTest::mouseClick(diagram, Qt::LeftButton, {}, boxRect(nodes[1], m).center() + QPoint(m.columnWidth / 4, 0));
    EXPECT_EQ(matrixView().selectionLabel(1)->text(), nodes[1].StateName);
    EXPECT_FALSE(matrixView().selectionLabel(2)->isVisible());

    QTest::mouseClick(diagram, Qt::LeftButton, {}, pictureRect(nodes[2], m).center());
    EXPECT_EQ(matrixView().selectionLabel(1)->text(), nodes[nodes[2].ParentIndex].StateName);
    EXPECT_EQ(matrixView().selectionLabel(2)->text(), nodes[2].StateName);
    EXPECT_TRUE(matrixView().selectionLabel(2)->isVisible());
}

TEST_F(TransitStateWindowTest, RenderThePageToAnImage)
{
    formControllerTransitState *page = openPage();
    ASSERT_NE(page, nullptr);
    page->resize(page->sizeHint().expandedTo(QSize(640, 480)));
    const QString folder = QStringLiteral(MRV_RENDER_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/transition-page.png");
    ASSERT_TRUE(page->grab().save(file));
}

} // namespace
