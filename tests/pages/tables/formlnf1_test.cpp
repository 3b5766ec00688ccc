#include "pages/tables/formlnf1.h"
#include "pages/tables/lnfpage.h"
#include "pages/tables/slattable.h"
#include "datapoints/updown.h"
#include "programwindow.h"
#include "texts/textservice.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

using namespace mrv;
using programwindow::ProgramWindowTest;

namespace {

const QString kTableNode = QStringLiteral("DevLNF300000");
constexpr int kCentralObject = 18;

class SlatWindowTest : public ProgramWindowTest
{
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        page = open<formLNF1>(kTableNode);
        ASSERT_NE(page, nullptr);
    }
    QString onDevice() const { return propertyOnDevice(kCentralObject, "SlatTrackingTable3"); }
    QString cellText(int dataRow, int column) const
    {
        return page->flgSun()->item(dataRow + formLNF1::kHeaderRows, column)->text();
    }
    QPoint cellCentre(int dataRow, int column) const
    {
        QTableWidget *grid = page->flgSun();
        return grid->visualRect(grid->model()->index(dataRow + formLNF1::kHeaderRows, column)).center();
    }
    // A click on a cell of the grid (the open editor lies within the grid,
    // so the grid counts as reachable with it).
    void clickCell(int dataRow, int column, Qt::KeyboardModifiers keys = {})
    {
        ASSERT_TRUE(reachable(page->flgSun()));
        QTest::mouseClick(page->flgSun()->viewport(), Qt::LeftButton, keys, cellCentre(dataRow, column));
    }
    // The data rows selected in each column.
    QList<QList<int>> selectedRows() const
    {
        QList<QList<int>> rows(SlatGrid::kColumns);
        for (const QModelIndex &index : page->flgSun()->selectionModel()->selectedIndexes())
            rows[index.column()].append(index.row() - formLNF1::kHeaderRows);
        for (QList<int> &column : rows)
            std::sort(column.begin(), column.end());
        return rows;
    }
    // The cell the open editor of a column stands over: (row, column).
    QPoint editorCell(int column) const
    {
        QTableWidget *grid = page->flgSun();
        const QPoint centre = page->editorText(column)->geometry().center();
        return {grid->rowAt(centre.y()) - formLNF1::kHeaderRows, grid->columnAt(centre.x())};
    }
    std::array<QString, 4> rowTexts(int dataRow) const
    {
        return {cellText(dataRow, 0), cellText(dataRow, 1), cellText(dataRow, 2), cellText(dataRow, 3)};
    }
    formLNF1 *page = nullptr;
};

TEST_F(SlatWindowTest, AnEditTypedAndSteppedInTheGridIsWrittenToTheDevice)
{
    EXPECT_EQ(page->lblAll()->text(), "MRV 1\\Slat tracking table 3");
    EXPECT_EQ(page->flgSun()->item(0, 0)->text(), "Sun angle");
    EXPECT_EQ(page->flgSun()->item(1, 3)->text(), "Angle");
    EXPECT_FALSE(page->editorText(0)->isVisible());
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    clickCell(0, 2);
    ASSERT_TRUE(page->editorText(2)->isVisible());
    typeInto(page->editorText(2), "50");
    key(page->editorText(2), Qt::Key_Return);
    EXPECT_EQ(cellText(0, 2), "50");
    EXPECT_TRUE(page->btnWrite()->isEnabled());

    // Enter on the grid moves down with the editor; a typed key starts typing.
    key(page->flgSun(), Qt::Key_Return);
    EXPECT_EQ(editorCell(2), QPoint(1, 2));
    key(page->flgSun(), Qt::Key_4);
    EXPECT_EQ(page->editorText(2)->text(), "4");
    clickUp(page->editorUpDown(2));
    EXPECT_EQ(page->editorText(2)->text(), "5");
    key(page->editorText(2), Qt::Key_Return);
    EXPECT_EQ(cellText(1, 2), "5");

    QString expected;
    for (int row = 0; row < SlatGrid::kRows; ++row)
        expected += slatRowHex(rowTexts(row));
    ASSERT_EQ(expected.mid(4, 2), "64");
    ASSERT_EQ(expected.mid(12, 2), "0A");
    clickWrite();
    EXPECT_EQ(onDevice(), expected);
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

// A drag selects rows of the current column only, and the editor stays over
// the cell where the drag began; Enter fills every selected row.
TEST_F(SlatWindowTest, DraggingOverRowsSelectsThemInTheCurrentColumn)
{
    const std::array<QString, 4> column3 = {cellText(2, 3), cellText(3, 3), cellText(4, 3), cellText(5, 3)};
    drag(page->flgSun()->viewport(), cellCentre(2, 2), cellCentre(5, 3));
    EXPECT_EQ(selectedRows(), QList<QList<int>>({{}, {}, {2, 3, 4, 5}, {}}));
    ASSERT_TRUE(page->editorText(2)->isVisible());
    EXPECT_FALSE(page->editorText(3)->isVisible());
    EXPECT_EQ(editorCell(2), QPoint(2, 2));

    typeInto(page->editorText(2), "30");
    key(page->editorText(2), Qt::Key_Return);
    for (int row = 2; row <= 5; ++row)
        EXPECT_EQ(cellText(row, 2), "30") << row;
    EXPECT_NE(cellText(1, 2), "30");
    EXPECT_NE(cellText(6, 2), "30");
    const std::array<QString, 4> column3After = {cellText(2, 3), cellText(3, 3), cellText(4, 3), cellText(5, 3)};
    EXPECT_EQ(column3After, column3);
}

TEST_F(SlatWindowTest, ShiftClickAndShiftArrowsExtendTheSelectionAndKeepTheEditor)
{
    clickCell(6, 1);
    clickCell(3, 1, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows(), QList<QList<int>>({{}, {3, 4, 5, 6}, {}, {}}));
    EXPECT_EQ(editorCell(1), QPoint(6, 1));

    key(page->flgSun(), Qt::Key_Up, Qt::ShiftModifier);
    key(page->flgSun(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows(), QList<QList<int>>({{}, {2, 3, 4, 5, 6}, {}, {}}));
    EXPECT_EQ(editorCell(1), QPoint(6, 1));

    typeInto(page->editorText(1), "45");
    key(page->editorText(1), Qt::Key_Return);
    EXPECT_NE(cellText(1, 1), "45");
    for (int row = 2; row <= 6; ++row)
        EXPECT_EQ(cellText(row, 1), "45") << row;
}

// Read puts the device's table on the screen and closes the editor, so that
// what the grid shows is what the page would send.
TEST_F(SlatWindowTest, ReadShowsTheDevicesTableAndClosesTheEditor)
{
    const QString shown = cellText(0, 2);
    clickCell(0, 2);
    typeInto(page->editorText(2), shown == "50" ? "40" : "50");
    key(page->editorText(2), Qt::Key_Return);
    ASSERT_NE(cellText(0, 2), shown);
    clickCell(4, 0);
    typeInto(page->editorText(0), "12");

    answer({platform::MsgResult::No});
    clickRead();
    EXPECT_EQ(cellText(0, 2), shown);
    EXPECT_NE(cellText(4, 0), "12");
    EXPECT_FALSE(page->editorText(0)->isVisible());
    EXPECT_FALSE(page->editorUpDown(0)->isVisible());
    EXPECT_FALSE(page->btnWrite()->isEnabled());
    EXPECT_FALSE(page->page().cpItems().Item(1).Changed());
}

// Headers, cells and the editor hold their widest texts in both languages.
TEST_F(SlatWindowTest, EveryTextFitsInBothLanguages)
{
    for (const int language : {0, 1}) {
        startProgram(language);
        page = open<formLNF1>(kTableNode);
        ASSERT_NE(page, nullptr);
        clickCell(9, 3);
        typeInto(page->editorText(3), "127"); // the invalid position shows the invalid text
        EXPECT_EQ(page->editorText(3)->text(), GetText(992));
        EXPECT_EQ(programwindow::cutControls(page), QStringList()) << language;
        QTableWidget *grid = page->flgSun();
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                const QTableWidgetItem *item = grid->item(row, column);
                if (!item)
                    continue;
                const QFontMetrics metrics(item->font());
                const QRect cell = grid->visualRect(grid->model()->index(row, column));
                EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << language << " " << row << " " << column;
                for (const QString &text : QStringList({item->text(), GetText(992), QStringLiteral("-128")}))
                    EXPECT_LE(metrics.horizontalAdvance(text), cell.width() - 4)
                        << language << " " << text.toStdString();
            }
        }
        const QString folder = qEnvironmentVariableIsSet("MRV_RENDER_DIR") ? qEnvironmentVariable("MRV_RENDER_DIR")
                                                                           : QStringLiteral(MRV_RENDER_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(programwindow::saveWindowPicture(
            window, folder + QStringLiteral("/slat-tracking-table-%1.png").arg(language)));
    }
}

} // namespace
