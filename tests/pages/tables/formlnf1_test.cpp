#include "pages/tables/formlnf1.h"
#include "configfiles/configfile.h"
#include "pages/tables/lnfpage.h"
#include "pages/tables/slattable.h"
#include "datapoints/updown.h"
#include "programwindow.h"
#include "texts/textservice.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace mrv;
using programwindow::ProgramWindowTest;

namespace {

const QString kTableNode = QStringLiteral("DevLNF300000");
constexpr int kCentralObject = 18;
constexpr int kTable3TypeIndex = 20;

// Answers from the scripted prompts and notes at each box whether an editor
// of the grid is on the screen behind it.
class EditorWatchingPrompts final : public platform::Prompts
{
public:
    EditorWatchingPrompts(const formLNF1 &page, platform::Prompts &answers)
        : m_page(page)
        , m_answers(answers)
    {
        platform::installPrompts(this);
    }
    ~EditorWatchingPrompts() override { platform::installPrompts(&m_answers); }
    platform::MsgResult messageBox(platform::MsgIcon icon, const QString &title, const QString &text,
                                   platform::MsgButtons buttons) override
    {
        bool shown = false;
        for (int column = 0; column < SlatGrid::kColumns; ++column)
            shown = shown || m_page.editorText(column)->isVisible() || m_page.editorUpDown(column)->isVisible();
        editorShownAtBox.append(shown);
        return m_answers.messageBox(icon, title, text, buttons);
    }
    QList<bool> editorShownAtBox;

private:
    const formLNF1 &m_page;
    platform::Prompts &m_answers;
};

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
    // The key goes where the user's keyboard goes: to the focused control.
    void keyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "nothing has the focus";
        ASSERT_TRUE(page->isAncestorOf(focused)) << focused->objectName().toStdString();
        QTest::keyClick(focused, key, modifiers);
    }
    // The data cell the grid itself holds as current: (row, column).
    QPoint gridCurrentCell() const
    {
        return {page->flgSun()->currentRow() - formLNF1::kHeaderRows, page->flgSun()->currentColumn()};
    }
    static bool shownRefused(const QLineEdit *box) { return box->palette().color(QPalette::Base) == QColor(255, 0, 0); }
    std::array<QString, 4> rowTexts(int dataRow) const
    {
        return {cellText(dataRow, 0), cellText(dataRow, 1), cellText(dataRow, 2), cellText(dataRow, 3)};
    }
    // A configuration file that holds only the central object with the
    // shown table.
    QString importFile(const QString &table) const
    {
        const lns::LonMarkObject central = object(kCentralObject);
        QStringList lines = configHeaderLines();
        lines << deviceLine(demo->first.Name()) << objectLine(central.ProgrammaticName(), central.Name());
        for (int element = 0; element < SlatGrid::kRows; ++element)
            lines << cpLine(kTable3TypeIndex, SlatGrid::kRows, 4, table.mid(element * 8, 8));
        lines << kConfigEndMarker;
        const QString path = dataDir.filePath(QStringLiteral("table.TDC"));
        EXPECT_TRUE(writeConfigFile(path, lines));
        return path;
    }
    // Edit > Import device configuration, chosen with the mouse.
    void chooseImport()
    {
        QMenuBar *bar = window->menuBar();
        QMenu *edit = window->editMenu();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
        ASSERT_TRUE(edit->isVisible());
        QAction *entry = edit->actions().at(2);
        ASSERT_TRUE(entry->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(entry).center());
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
    {
        EditorWatchingPrompts watching(*page, seams.prompts);
        clickRead();
        // The text typed but not committed has gone before Read asks.
        EXPECT_EQ(watching.editorShownAtBox, QList<bool>({false}));
    }
    EXPECT_EQ(cellText(0, 2), shown);
    EXPECT_NE(cellText(4, 0), "12");
    EXPECT_FALSE(page->editorText(0)->isVisible());
    EXPECT_FALSE(page->editorUpDown(0)->isVisible());
    EXPECT_FALSE(page->btnWrite()->isEnabled());
    EXPECT_FALSE(page->page().cpItems().Item(1).Changed());
}

// However the editor's text box is left (Enter commits, Esc restores, Tab
// hands the focus to the grid), the grid has the focus and the arrow keys
// move on from the cell the editor stood over; at the grid's edges, the
// header rows included, the current cell stays.
TEST_F(SlatWindowTest, ArrowKeysAfterTheEditorMoveOnFromItsCell)
{
    const std::array<std::pair<Qt::Key, const char *>, 3> leavingKeys = {
        {{Qt::Key_Return, "Enter"}, {Qt::Key_Escape, "Esc"}, {Qt::Key_Tab, "Tab"}}};
    const std::array<std::pair<Qt::Key, QPoint>, 4> arrows = {
        {{Qt::Key_Up, {-1, 0}}, {Qt::Key_Down, {1, 0}}, {Qt::Key_Left, {0, -1}}, {Qt::Key_Right, {0, 1}}}};
    for (const auto &[leaving, leavingName] : leavingKeys) {
        for (int column = 0; column < SlatGrid::kColumns; ++column) {
            for (const int row : {0, 4, SlatGrid::kRows - 1}) {
                for (const auto &[arrow, step] : arrows) {
                    SCOPED_TRACE(QStringLiteral("%1 in row %2, column %3, then arrow %4")
                                     .arg(QLatin1String(leavingName))
                                     .arg(row)
                                     .arg(column)
                                     .arg(arrow)
                                     .toStdString());
                    clickCell(row, column);
                    const QString before = cellText(row, column);
                    QLineEdit *box = page->editorText(column);
                    typeInto(box, QStringLiteral("7"));
                    key(box, leaving);
                    EXPECT_EQ(cellText(row, column), leaving == Qt::Key_Return ? QStringLiteral("7") : before);
                    EXPECT_EQ(QApplication::focusWidget(), page->flgSun());
                    EXPECT_EQ(gridCurrentCell(), QPoint(row, column));

                    keyToFocus(arrow);
                    const QPoint next(std::clamp(row + step.x(), 0, SlatGrid::kRows - 1),
                                      std::clamp(column + step.y(), 0, SlatGrid::kColumns - 1));
                    EXPECT_EQ(gridCurrentCell(), next);
                    // The editor opens when the current cell moves; Tab left it open.
                    const bool editorOpen = next != QPoint(row, column) || leaving == Qt::Key_Tab;
                    ASSERT_EQ(page->editorText(next.y())->isVisible(), editorOpen);
                    if (editorOpen) {
                        EXPECT_EQ(editorCell(next.y()), next);
                    }
                    EXPECT_EQ(cellText(row, column), leaving == Qt::Key_Return ? QStringLiteral("7") : before);
                }
            }
        }
    }
}

// A refused text keeps the focus: neither Tab, Shift+Tab nor a click on
// another cell takes the editor away from it or drops what was typed.
TEST_F(SlatWindowTest, ARefusedTextKeepsTheFocus)
{
    const std::array<std::pair<const char *, std::function<void()>>, 3> ways = {{
        {"Tab", [this] { keyToFocus(Qt::Key_Tab); }},
        {"Shift+Tab", [this] { keyToFocus(Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"a click on another cell", [this] { clickCell(5, 2); }},
    }};
    for (const auto &[name, leave] : ways) {
        SCOPED_TRACE(name);
        clickCell(3, 0);
        const QString before = cellText(3, 0);
        QLineEdit *box = page->editorText(0);
        typeInto(box, QStringLiteral("999"));
        ASSERT_TRUE(shownRefused(box));
        ASSERT_EQ(QApplication::focusWidget(), box);

        leave();
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text(), "999");
        EXPECT_TRUE(shownRefused(box));
        EXPECT_EQ(editorCell(0), QPoint(3, 0));
        EXPECT_EQ(gridCurrentCell(), QPoint(3, 0));
        EXPECT_FALSE(page->editorText(2)->isVisible());

        // Esc gives the cell back what it showed; the arrows go on from it.
        key(box, Qt::Key_Escape);
        EXPECT_EQ(cellText(3, 0), before);
        keyToFocus(Qt::Key_Down);
        EXPECT_EQ(editorCell(0), QPoint(4, 0));
    }
}

// The configuration import asks about the page's unsent table once, before
// anything is imported. Yes sends it and No drops it, and the import goes
// ahead, after which the page shows what the device holds; Cancel keeps the
// page with its edit and imports nothing.
TEST_F(SlatWindowTest, ImportWithAnUnsentEditAsksOnceAndThePageShowsTheDevice)
{
    const QString question = GetText(1206) + ' ' + GetText(1267) + ' ' + GetText(1268) + ' ' + GetText(1269);
    struct Case
    {
        const char *name;
        platform::MsgResult answer;
        bool imports;
        int sunBegin; // of every row of the file, so that each case imports a table of its own
    };
    for (const Case &c : {Case{"Yes", platform::MsgResult::Yes, true, 10}, Case{"No", platform::MsgResult::No, true, 11},
                          Case{"Cancel", platform::MsgResult::Cancel, false, 12}}) {
        SCOPED_TRACE(c.name);
        const QString imported =
            (QStringLiteral("%1").arg(c.sunBegin, 2, 16, QLatin1Char('0')).toUpper() + QStringLiteral("141E05"))
                .repeated(SlatGrid::kRows);
        const std::array<QString, 4> importedRow = {QString::number(c.sunBegin), "20", "15", "5"};
        startProgram(0);
        page = open<formLNF1>(kTableNode);
        ASSERT_NE(page, nullptr);
        const QString path = importFile(imported);
        const QString before = onDevice();
        ASSERT_NE(before, imported);
        clickCell(0, 2);
        const QString edited = cellText(0, 2) == "50" ? QStringLiteral("40") : QStringLiteral("50");
        typeInto(page->editorText(2), edited);
        key(page->editorText(2), Qt::Key_Return);
        ASSERT_TRUE(page->btnWrite()->isEnabled());

        seams.prompts.boxes.clear();
        seams.dialogs.titles.clear();
        answer({c.answer});
        seams.dialogs.answers = {path};
        chooseImport();
        EXPECT_EQ(boxTexts().count(question), 1) << boxTexts().join('\n').toStdString();

        if (!c.imports) {
            EXPECT_TRUE(seams.dialogs.titles.isEmpty());
            EXPECT_EQ(onDevice(), before);
            EXPECT_EQ(visiblePage(), page);
            EXPECT_EQ(cellText(0, 2), edited);
            EXPECT_TRUE(page->btnWrite()->isEnabled());
            continue;
        }
        EXPECT_EQ(onDevice(), imported);
        if (visiblePage() == page) {
            for (int row = 0; row < SlatGrid::kRows; ++row)
                EXPECT_EQ(rowTexts(row), importedRow) << row;
        }
        page = open<formLNF1>(kTableNode);
        ASSERT_NE(page, nullptr);
        for (int row = 0; row < SlatGrid::kRows; ++row)
            EXPECT_EQ(rowTexts(row), importedRow) << row;
        EXPECT_FALSE(page->btnWrite()->isEnabled());
        EXPECT_EQ(boxTexts().count(question), 1);
    }
}

// Headers, cells and the editor hold their widest texts in both languages.
TEST_F(SlatWindowTest, EveryTextFitsInBothLanguages)
{
    for (const int language : {0, 1}) {
        startProgram(language);
        page = open<formLNF1>(kTableNode);
        ASSERT_NE(page, nullptr);
        clickCell(9, 3);
        typeInto(page->editorText(3), "126");
        key(page->editorText(3), Qt::Key_Up); // the invalid position shows the invalid text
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
