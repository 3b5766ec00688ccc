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

#include <algorithm>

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
    QPoint cellCentre(int dataRow, int column) const
    {
        QTableWidget *grid = tablePage()->flgSun();
        return grid->visualRect(grid->model()->index(dataRow + formLNF1::kHeaderRows, column)).center();
    }
    void clickCell(int dataRow, int column, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(tablePage()->flgSun()->viewport(), Qt::LeftButton, keys, cellCentre(dataRow, column));
    }
    // The data rows selected in each column.
    QList<QList<int>> selectedRows() const
    {
        QList<QList<int>> rows(4);
        for (const QModelIndex &index : tablePage()->flgSun()->selectionModel()->selectedIndexes())
            rows[index.column()].append(index.row() - formLNF1::kHeaderRows);
        for (QList<int> &column : rows)
            std::sort(column.begin(), column.end());
        return rows;
    }
    // The cell the open editor of a column stands over.
    QPoint editorCell(int column) const
    {
        QTableWidget *grid = tablePage()->flgSun();
        const QPoint centre = tablePage()->editorText(column)->geometry().center();
        return {grid->rowAt(centre.y()) - formLNF1::kHeaderRows, grid->columnAt(centre.x())};
    }
    void typeIntoEditor(int column, const QString &text)
    {
        QLineEdit *editor = tablePage()->editorText(column);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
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

// A drag selects rows of the current column only, and the editor stays over
// the cell where the drag began; Enter fills every selected row.
TEST_F(SlatWindowTest, DraggingOverRowsSelectsThemInTheCurrentColumn)
{
    formLNF1 *page = tablePage();
    QWidget *viewport = page->flgSun()->viewport();
    const QStringList column3Before = {cellText(2, 3), cellText(3, 3), cellText(4, 3), cellText(5, 3)};
    QTest::mousePress(viewport, Qt::LeftButton, {}, cellCentre(2, 2));
    QTest::mouseMove(viewport, cellCentre(3, 2));
    QTest::mouseMove(viewport, cellCentre(4, 3)); // across into the next column
    QTest::mouseMove(viewport, cellCentre(5, 3));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cellCentre(5, 3));
    EXPECT_EQ(selectedRows(), QList<QList<int>>({{}, {}, {2, 3, 4, 5}, {}}));
    ASSERT_TRUE(page->editorText(2)->isVisible());
    EXPECT_FALSE(page->editorText(3)->isVisible());
    EXPECT_EQ(editorCell(2), QPoint(2, 2));

    typeIntoEditor(2, "30");
    QTest::keyClick(page->editorText(2), Qt::Key_Return);
    for (int row = 2; row <= 5; ++row)
        EXPECT_EQ(cellText(row, 2), "30") << row;
    EXPECT_NE(cellText(1, 2), "30");
    EXPECT_NE(cellText(6, 2), "30");
    EXPECT_EQ(QStringList({cellText(2, 3), cellText(3, 3), cellText(4, 3), cellText(5, 3)}), column3Before);
    EXPECT_TRUE(page->btnWrite()->isEnabled());
}

TEST_F(SlatWindowTest, ShiftClickAndShiftArrowsExtendTheSelectionAndKeepTheEditor)
{
    formLNF1 *page = tablePage();
    clickCell(6, 1);
    clickCell(3, 1, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows(), QList<QList<int>>({{}, {3, 4, 5, 6}, {}, {}}));
    EXPECT_EQ(editorCell(1), QPoint(6, 1));

    page->flgSun()->setFocus();
    QTest::keyClick(page->flgSun(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(page->flgSun(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows(), QList<QList<int>>({{}, {2, 3, 4, 5, 6}, {}, {}}));
    EXPECT_EQ(editorCell(1), QPoint(6, 1));

    typeIntoEditor(1, "45");
    QTest::keyClick(page->editorText(1), Qt::Key_Return);
    EXPECT_NE(cellText(1, 1), "45");
    for (int row = 2; row <= 6; ++row)
        EXPECT_EQ(cellText(row, 1), "45") << row;
}

// Read puts the device's table on the screen and closes the editor, so that
// what the grid shows is what the page would send.
TEST_F(SlatWindowTest, ReadShowsTheDevicesTableAndClosesTheEditor)
{
    formLNF1 *page = tablePage();
    const QString shown = cellText(0, 2);
    clickCell(0, 2);
    typeIntoEditor(2, "50");
    QTest::keyClick(page->editorText(2), Qt::Key_Return);
    ASSERT_EQ(cellText(0, 2), "50");
    clickCell(4, 0);
    typeIntoEditor(0, "12");
    ASSERT_TRUE(page->editorText(0)->isVisible());

    seams.prompts.answers.push_back(platform::MsgResult::No);
    QTest::mouseClick(page->btnRead(), Qt::LeftButton);
    EXPECT_EQ(cellText(0, 2), shown);
    EXPECT_NE(cellText(4, 0), "12");
    EXPECT_FALSE(page->editorText(0)->isVisible());
    EXPECT_FALSE(page->editorUpDown(0)->isVisible());
    EXPECT_FALSE(page->btnWrite()->isEnabled());
    EXPECT_FALSE(page->page().cpItems().Item(1).Changed());
}

} // namespace
