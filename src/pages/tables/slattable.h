#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace mrv {

// One column of a slat-tracking table: its valid values and the position
// below or above them that stands for the invalid text.
struct SlatColumn
{
    int minimum;
    int maximum;
    int invalid;
};
// Sun angle begin, sun angle end, set length, set slat angle.
const SlatColumn &slatColumn(int column);

// One stored row: the four fields as the device value decodes them.
using SlatRow = std::array<qint16, 4>;

// The eight hex digits of one table element as a stored row: begin and end
// unsigned, the length byte halved (a half to the even neighbour), the slat
// angle signed; nullopt unless the text is eight hex digits.
std::optional<SlatRow> decodeSlatRow(const QString &hex);
// A stored field as its cell shows it: the number, or the invalid text
// where the value lies outside the column's valid values.
QString slatCellText(int column, qint16 value);
// The element of a grid row: the cells' numbers as bytes (the length
// doubled, the angle as two's complement), FF (angle 7F) for the invalid text
// or anything else that is not a valid number of its column.
QString slatRowHex(const std::array<QString, 4> &cells);

// The table grid with its in-place cell editor, apart from the widgets:
// ten data rows by four columns of cell texts, the current cell, a
// selection that stays within one column, and the editor that is open over
// the current cell with its up-down value, its text and the backup of the
// column's texts for Esc.
class SlatGrid
{
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 4;

    // Called when an edit marks the table changed, with the cells it wrote:
    // rows first to last of a column; none (first above last) while the
    // editor's text is not yet in a cell.
    using EditedListener = std::function<void(int firstRow, int lastRow, int column)>;
    void setEditedListener(EditedListener listener) { m_edited = std::move(listener); }

    QString cell(int row, int column) const { return m_cells[row][column]; }
    // Fills a cell from the device; no edit.
    void setCell(int row, int column, const QString &text) { m_cells[row][column] = text; }
    std::array<QString, 4> rowTexts(int row) const { return m_cells[row]; }

    int currentRow() const { return m_row; }
    int currentColumn() const { return m_column; }
    // The selection: the current row to the other row, in the current column.
    int selectionEnd() const { return m_selectionEnd; }

    // Moves the current cell (the editor of the old cell closes without
    // writing, the new cell's editor opens); the selection collapses.
    void setCurrentCell(int row, int column);
    // Extends the selection to another row; a selection spanning another
    // column is cut back to the current column.
    void selectTo(int row, int column);

    bool editorOpen() const { return m_openColumn >= 0; }
    int editorValue() const { return m_value; }
    QString editorText() const { return m_text; }
    // Red: the text stands for no position of the up-down: neither the
    // invalid text, the invalid position nor a valid number of the column.
    // Enter does not commit it.
    bool editorRefused() const { return !isValidText(m_text); }

    // Opens the editor of the current cell (EnterCell) and closes it
    // (LeaveCell, writing into the selection only when committing).
    void EnterCell();
    void LeaveCell(bool commit = false);
    // Closes the editor without writing, for the page's Read.
    void closeEditor() { m_openColumn = -1; }

    // The editor's up-down moved (its own arrows): the text follows.
    void setEditorValue(int value)
    {
        if (m_openColumn >= 0)
            setValue(value);
    }
    // The user typed into the editor's text box: the whole text now. The
    // text is kept as typed; the up-down follows a text it takes.
    void typeText(const QString &text);
    // Keys in the editor's text box: Enter, Esc, Up, Down.
    void editKey(int key, bool modified = false);
    // Tab and Shift+Tab: the next or previous data cell, row by row; false
    // at the table's ends, where the current cell stays.
    bool tabToCell(bool forward);
    // Keys on the grid; printable is the character a key types, if any.
    // Shift with Up or Down extends the selection within the column.
    // Returns whether the grid used the key.
    bool gridKey(int key, bool shift, bool modified = false, const QString &printable = QString());

    // Set while the page fills the grid; opening, selection and typing wait.
    bool busy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }

private:
    std::optional<int> upDownPosition(const QString &text) const;
    bool isValidText(const QString &text) const;
    void setValue(int value);
    void cancelEdit();
    void backupColumn();
    void edited(int firstRow, int lastRow, int column);
    int selectionFirst() const { return std::min(m_row, m_selectionEnd); }
    int selectionLast() const { return std::max(m_row, m_selectionEnd); }

    std::array<std::array<QString, 4>, kRows> m_cells{};
    std::array<QString, kRows> m_backup{};
    int m_row = 0;
    int m_column = 0;
    int m_selectionEnd = 0;
    int m_openColumn = -1;
    int m_value = 0;
    QString m_text;
    QString m_lastText;
    bool m_busy = false;
    EditedListener m_edited;
};

} // namespace mrv
