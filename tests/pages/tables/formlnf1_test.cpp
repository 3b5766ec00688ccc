#include "pages/tables/formlnf1.h"
#include "pages/tables/lnfpage.h"
#include "pages/tables/tablepages.h"
#include "datapoints/updown.h"
#include "texts/textservice.h"
#include "treewindowfixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

const QString kTableNode = QStringLiteral("DevLNF300000");
constexpr int kCentralObject = 18;

class SlatWindowTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        textService().gTextInvalid = GetText(992);
        registerTablePages();
        window->ProcessDeviceCommand({demo->first}, {});
        select(kTableNode);
    }
    formLNF1 *tablePage() const { return dynamic_cast<formLNF1 *>(visiblePage()); }
    QString onDevice() const
    {
        const lns::LonMarkObject central = DemoNetwork::object(demo->first, kCentralObject);
        return QString::fromLatin1(
            demo->first.simulation().propertyOnDevice(central.Name(), "SlatTrackingTable3").toHex().toUpper());
    }
    QString cellText(int dataRow, int column) const
    {
        return tablePage()->flgSun()->item(dataRow + formLNF1::kHeaderRows, column)->text();
    }
    void clickCell(int dataRow, int column)
    {
        QTableWidget *grid = tablePage()->flgSun();
        const QRect rect = grid->visualRect(grid->model()->index(dataRow + formLNF1::kHeaderRows, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

TEST_F(SlatWindowTest, TheTableRowShowsTheGridWithItsHeadersAndTheDevicesValues)
{
    formLNF1 *page = tablePage();
    ASSERT_NE(page, nullptr);
    QTableWidget *grid = page->flgSun();
    EXPECT_EQ(grid->item(0, 0)->text(), "Sun angle");
    EXPECT_EQ(grid->item(0, 2)->text(), "Setpoint position");
    EXPECT_EQ(grid->item(1, 3)->text(), "Angle");
    EXPECT_EQ(cellText(0, 0), "Invalid");
    EXPECT_EQ(cellText(9, 2), "64");
    EXPECT_FALSE(page->editorText(0)->isVisible());
    EXPECT_FALSE(page->btnWrite()->isEnabled());
    EXPECT_EQ(page->cmdLNFEinlesen()->isEnabled(), window->bLnfImportAllowed);
}

TEST_F(SlatWindowTest, ACellEditedInPlaceIsWrittenToTheDevice)
{
    formLNF1 *page = tablePage();
    clickCell(0, 2);
    QLineEdit *editor = page->editorText(2);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), "64");
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, "50");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(cellText(0, 2), "50");
    EXPECT_TRUE(page->btnWrite()->isEnabled());

    // Enter on the grid moves down with the editor; a typed key starts typing.
    QTest::keyClick(page->flgSun(), Qt::Key_Return);
    EXPECT_EQ(page->page().grid().currentRow(), 1);
    QTest::keyClick(page->flgSun(), Qt::Key_4);
    EXPECT_EQ(page->editorText(2)->text(), "4");
    QTest::keyClick(page->editorText(2), Qt::Key_Up);
    EXPECT_EQ(page->editorUpDown(2)->value(), 5);
    QTest::keyClick(page->editorText(2), Qt::Key_Return);
    EXPECT_EQ(cellText(1, 2), "5");

    clickCell(3, 1);
    const QString folder = qEnvironmentVariableIsSet("MRV_RENDER_DIR") ? qEnvironmentVariable("MRV_RENDER_DIR")
                                                                       : QStringLiteral(MRV_RENDER_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(page->grab().toImage().save(folder + QStringLiteral("/slat-tracking-table.png")));

    QTest::mouseClick(page->btnWrite(), Qt::LeftButton);
    EXPECT_EQ(onDevice(), QStringLiteral("FFFF647F") + QStringLiteral("FFFF0A7F") + QStringLiteral("FFFF807F").repeated(8));
}

} // namespace
