/*
 * Exercises the slat-table helpers and SlatGrid without any window: decodeSlatRow splits 8 hex
 * digits into four bytes, slatCellText shows each byte by its column, and slatRowHex encodes cell
 * texts back to hex. The grid's editor is driven by typeText, editKey and gridKey, and its edited
 * listener shows which actions reach the grid. The fixture sets the invalid text and '.' as
 * decimal separator before each test and puts both back afterwards.
 */
#include "pages/tables/slattable.h"
#include "datapoints/localenumbers.h"
#include "platform/locale.h"
#include "texts/textservice.h"

#include <gtest/gtest.h>

#include <Qt>

using mrv::SlatGrid;

namespace {

class SlatTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The invalid text is shared state; it is saved so TearDown can put it back.
        previousInvalid = mrv::textService().gTextInvalid;
        mrv::textService().gTextInvalid = QStringLiteral("Invalid");
        platform::setDecimalSeparator(QStringLiteral("."));
    }
    void TearDown() override
    {
        mrv::textService().gTextInvalid = previousInvalid;
        // resetLocale undoes the decimal separator set in SetUp.
        platform::resetLocale();
    }
    QString previousInvalid;
};

TEST_F(SlatTableTest, ElementsDecodeToCellTextsAndEncodeBack)
{
    struct Case
    {
        const char *raw;
        std::array<const char *, 4> shown;
        const char *written;
    };
    // Column 2 shows half the byte rounded half to even (3D = 61 → 30, C9 = 201 → 100, 7F = 127 →
    // 64) and CB = 203 gives Invalid; column 3 is signed (80 = -128, FF = -1) with 7F Invalid; 5B
    // (91) and 7F are Invalid in the sun columns. Encoding writes FF for an invalid sun-angle or
    // column-2 cell, 7F for an invalid slat angle and twice column 2's value, so 64 becomes 80.
    const Case cases[] = {
        {"005AC880", {"0", "90", "100", "-128"}, "005AC880"},
        {"7F7F7F7F", {"Invalid", "Invalid", "64", "Invalid"}, "FFFF807F"},
        {"01023D05", {"1", "2", "30", "5"}, "01023C05"},
        {"0000C9FF", {"0", "0", "100", "-1"}, "0000C8FF"},
        {"5B5ACB7E", {"Invalid", "90", "Invalid", "126"}, "FF5AFF7E"},
    };
    for (const Case &c : cases) {
        const std::optional<mrv::SlatRow> row = mrv::decodeSlatRow(c.raw);
        ASSERT_TRUE(row) << c.raw;
        std::array<QString, 4> cells;
        for (int column = 0; column < 4; ++column) {
            cells[column] = mrv::slatCellText(column, (*row)[column]);
            EXPECT_EQ(cells[column], c.shown[column]) << c.raw << " column " << column;
        }
        EXPECT_EQ(mrv::slatRowHex(cells), c.written) << c.raw;
    }
    // A row of the wrong length or with non-hex digits yields nullopt.
    EXPECT_FALSE(mrv::decodeSlatRow("7F7F7F"));
    EXPECT_FALSE(mrv::decodeSlatRow("7F7F7FXX"));
}

// A grid whose cells hold their row number in every column, the editor open
// on (row, column), counting the edits.
class EditorTest : public SlatTableTest
{
protected:
    void SetUp() override
    {
        SlatTableTest::SetUp();
        for (int row = 0; row < SlatGrid::kRows; ++row) {
            for (int column = 0; column < SlatGrid::kColumns; ++column)
                grid.setCell(row, column, QString::number(row));
        }
        // (9, 3) holds the invalid text so one case can check how an invalid cell opens: value 127
        // in column 3.
        grid.setCell(9, 3, QStringLiteral("Invalid"));
        edits = 0;
        // The listener ignores its arguments and only counts calls.
        grid.setEditedListener([this](int, int, int) { ++edits; });
    }
    // Keys: "type:TEXT", "up", "down", "enter", "esc" in the text box;
    // "grid-enter", "grid-esc", "shift-enter", "char:C" on the grid;
    // "select:ROW" extends the selection.
    void run(const QStringList &keys)
    {
        for (const QString &key : keys) {
            if (key.startsWith("type:"))
                grid.typeText(key.mid(5));
            else if (key.startsWith("char:"))
                grid.gridKey(0, false, false, key.mid(5));
            else if (key.startsWith("select:"))
                grid.selectTo(key.mid(7).toInt(), grid.currentColumn());
            else if (key == "up")
                grid.editKey(Qt::Key_Up);
            else if (key == "down")
                grid.editKey(Qt::Key_Down);
            else if (key == "enter")
                grid.editKey(Qt::Key_Return);
            else if (key == "esc")
                grid.editKey(Qt::Key_Escape);
            else if (key == "grid-enter")
                grid.gridKey(Qt::Key_Return, false);
            else if (key == "grid-esc")
                grid.gridKey(Qt::Key_Escape, false);
            else if (key == "shift-enter")
                grid.gridKey(Qt::Key_Return, true);
        }
    }
    QStringList column(int c) const
    {
        QStringList texts;
        for (int row = 0; row < SlatGrid::kRows; ++row)
            texts << grid.cell(row, c);
        return texts;
    }
    SlatGrid grid;
    int edits = 0;
};

TEST_F(EditorTest, KeySequencesInTheEditor)
{
    struct Case
    {
        const char *name;
        int row, column;
        QStringList keys;
        QString text;
        int value;
        bool refused;
        int edits;
    };
    // Only the literal -1 or the invalid text is the invalid position in a sun column, value -1;
    // -0.6 rounds to -1 but is refused. In column 3 the invalid value is 127. Up and down pass
    // through the invalid position between the ends: 90 → Invalid → 0, 126 → Invalid → -128. Seven
    // characters at most are kept.
    const QList<Case> cases = {
        {"-1 in a sun angle is the invalid position, kept as typed", 5, 0, {"type:-1"}, "-1", -1, false, 0},
        {"the invalid text typed is the invalid position", 5, 0, {"type:Invalid"}, "Invalid", -1, false, 0},
        {"95 stays red, the up-down keeps its value", 5, 0, {"type:95"}, "95", 5, true, 1},
        {"127 in the slat angle is invalid", 5, 3, {"type:127"}, "127", 127, false, 0},
        {"-1 in the slat angle is a number", 5, 3, {"type:-1"}, "-1", -1, false, 0},
        {"-128 is a valid slat angle", 5, 3, {"type:-128"}, "-128", -128, false, 0},
        {"up at 90 wraps over invalid to 0", 5, 0, {"type:90", "up"}, "Invalid", -1, false, 0},
        {"up twice from 90", 5, 0, {"type:90", "up", "up"}, "0", 0, false, 0},
        {"down at 0 gives invalid, then 90", 0, 0, {"down", "down"}, "90", 90, false, 0},
        {"slat angle up at 126", 5, 3, {"type:126", "up"}, "Invalid", 127, false, 0},
        {"slat angle up twice at 126", 5, 3, {"type:126", "up", "up"}, "-128", -128, false, 0},
        {"slat angle down at -128", 5, 3, {"type:-128", "down"}, "Invalid", 127, false, 0},
        {"a long text loses its last character", 5, 2, {"type:12345678"}, "1234567", 5, true, 1},
        {"an invalid cell opens as invalid", 9, 3, {}, "Invalid", 127, false, 0},
        {"a fraction rounds half to even, down", 5, 2, {"type:12.5"}, "12.5", 12, false, 0},
        {"a fraction rounds half to even, up", 5, 2, {"type:13.5"}, "13.5", 14, false, 0},
        {"a fraction typed key by key stays as typed", 5, 2, {"type:4", "type:4.", "type:4.5"}, "4.5", 4, false, 0},
        {"a fraction beyond the column is red", 5, 0, {"type:9", "type:95", "type:95.", "type:95.5"}, "95.5", 9, true,
         3},
        {"a rounded fraction outside the column is red", 5, 0, {"type:-0.6"}, "-0.6", 5, true, 1},
        {"a grouping comma is no number", 5, 2, {"type:4,5"}, "4,5", 5, true, 1},
        {"an emptied text is red", 5, 2, {"type:"}, "", 5, true, 0},
    };
    // A refused non-empty text calls the listener once per typed text (95, 95. and 95.5 give three
    // calls) and keeps the cell's value, its row number; an emptied text is refused with no call,
    // and valid typing calls nothing.
    for (const Case &c : cases) {
        // SetUp runs again for each case, refilling the cells and zeroing the count on the same
        // grid object.
        SetUp();
        grid.setCurrentCell(c.row, c.column);
        run(c.keys);
        EXPECT_TRUE(grid.editorOpen()) << c.name;
        EXPECT_EQ(grid.editorText(), c.text) << c.name;
        EXPECT_EQ(grid.editorValue(), c.value) << c.name;
        EXPECT_EQ(grid.editorRefused(), c.refused) << c.name;
        EXPECT_EQ(edits, c.edits) << c.name;
    }
}

TEST_F(EditorTest, CommitAndCancelOverSelections)
{
    struct Case
    {
        const char *name;
        int row, column;
        QStringList keys;
        int checkColumn;
        QStringList texts;
        int edits;
    };
    const QStringList rows = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Selecting from row 1 to row 5, downward or upward, fills indices 1 to 5. Where the cells
    // stay as they were and the count is 1, the call comes from the refused typing, not from
    // Enter; Enter without a change still calls the listener once.
    const QList<Case> cases = {
        {"rows 3 to 7 filled with 50", 1, 2, {"select:5", "type:50", "enter"}, 2,
         {"0", "50", "50", "50", "50", "50", "6", "7", "8", "9"}, 1},
        {"upward selection", 5, 2, {"select:1", "type:50", "enter"}, 2,
         {"0", "50", "50", "50", "50", "50", "6", "7", "8", "9"}, 1},
        {"esc keeps the cells", 1, 2, {"select:5", "type:50", "esc"}, 2, rows, 0},
        {"esc on the grid keeps them too", 1, 2, {"select:5", "type:50", "grid-esc"}, 2, rows, 0},
        {"enter on a number outside the column commits nothing", 4, 0, {"type:95", "enter"}, 0, rows, 1},
        {"enter on the grid over a refused text commits nothing", 4, 0, {"type:95", "grid-enter"}, 0, rows, 1},
        {"enter on an emptied text commits nothing", 4, 0, {"type:", "enter"}, 0, rows, 0},
        {"a fraction commits rounded", 5, 2, {"type:4", "type:4.", "type:4.5", "enter"}, 2,
         {"0", "1", "2", "3", "4", "4", "6", "7", "8", "9"}, 1},
        {"invalid commits as the invalid text", 4, 0, {"type:-1", "enter"}, 0,
         {"0", "1", "2", "3", "Invalid", "5", "6", "7", "8", "9"}, 1},
        {"enter without a change still counts", 4, 1, {"enter"}, 1, rows, 1},
        {"typing without enter never reaches the grid", 4, 1, {"type:33"}, 1, rows, 0},
        {"a printable key on the grid starts typing", 2, 1, {"char:7", "enter"}, 1,
         {"0", "1", "7", "3", "4", "5", "6", "7", "8", "9"}, 1},
        {"enter on the grid commits and moves down", 2, 1, {"type:40", "grid-enter"}, 1,
         {"0", "1", "40", "3", "4", "5", "6", "7", "8", "9"}, 1},
    };
    for (const Case &c : cases) {
        SetUp();
        grid.setCurrentCell(c.row, c.column);
        run(c.keys);
        EXPECT_EQ(column(c.checkColumn), c.texts) << c.name;
        EXPECT_EQ(edits, c.edits) << c.name;
    }
}

TEST_F(EditorTest, EnterOnTheGridMovesDownAndWrapsToTheNextColumn)
{
    struct Case
    {
        int row, column, nextRow, nextColumn;
    };
    // Enter at the bottom wraps to the top of the next column, and from the last column back to
    // column 0.
    for (const Case &c : {Case{4, 0, 5, 0}, Case{9, 1, 0, 2}, Case{9, 3, 0, 0}}) {
        grid.setCurrentCell(c.row, c.column);
        grid.gridKey(Qt::Key_Return, false);
        EXPECT_EQ(grid.currentRow(), c.nextRow);
        EXPECT_EQ(grid.currentColumn(), c.nextColumn);
        EXPECT_TRUE(grid.editorOpen());
    }
}

TEST_F(EditorTest, TabGoesThroughTheDataCellsRowByRowAndStopsAtTheEnds)
{
    struct Case
    {
        int row, column;
        bool forward;
        bool moved;
        int nextRow, nextColumn;
    };
    // Tab runs row by row over the four columns; at (9, 3) forward and (0, 0) backward it returns
    // false and the cell stays where it is.
    for (const Case &c : {Case{4, 1, true, true, 4, 2}, Case{4, 3, true, true, 5, 0}, Case{5, 0, false, true, 4, 3},
                          Case{9, 3, true, false, 9, 3}, Case{0, 0, false, false, 0, 0}}) {
        grid.setCurrentCell(c.row, c.column);
        EXPECT_EQ(grid.tabToCell(c.forward), c.moved) << c.row << " " << c.column << " " << c.forward;
        EXPECT_EQ(grid.currentRow(), c.nextRow);
        EXPECT_EQ(grid.currentColumn(), c.nextColumn);
        EXPECT_TRUE(grid.editorOpen());
    }
}

TEST_F(EditorTest, VisitingCellsMarksNothingAndASelectionStaysInItsColumn)
{
    grid.setCurrentCell(2, 1);
    grid.setCurrentCell(3, 2);
    // The selection end follows row 6 but the column stays 2, so the commit fills rows 3 to 6 of
    // column 2 and column 3 keeps its texts.
    grid.selectTo(6, 3);
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(grid.currentColumn(), 2);
    EXPECT_EQ(grid.selectionEnd(), 6);
    run({"type:20", "enter"});
    EXPECT_EQ(column(3), QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8", "Invalid"}));
    EXPECT_EQ(column(2), QStringList({"0", "1", "2", "20", "20", "20", "20", "7", "8", "9"}));
}

} // namespace
