/*
 * Converts slat-table rows between the device's eight hex digits and four cell texts, and runs the
 * grid's cell editor. Both conversions and the editor check a text with validNumber against its
 * column's range. EnterCell loads the up-down from the cell and backs up the column.
 * LeaveCell(true) writes the value's text into the selected rows, cancelEdit restores them from
 * the backup, and edited reports changes to the listener.
 */
#include "slattable.h"

#include "datapoints/localenumbers.h"

#include <Qt>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mrv {

namespace {

// Begin, end, length, angle; the first three put the invalid position just below their range at
// -1, the angle just above it at 127.
constexpr std::array<SlatColumn, 4> kColumnRanges = {{{0, 90, -1}, {0, 90, -1}, {0, 100, -1}, {-128, 126, 127}}};
constexpr std::array<int, 4> kInvalidBytes = {0xFF, 0xFF, 0xFF, 0x7F};
// A typed number is at most this long.
constexpr int kMaximumNumberLength = 4;

// The whole number a text reads as, rounded half to even; nullopt for
// anything else or a number beyond 16 bits.
std::optional<int> cellNumber(const QString &text)
{
    const std::optional<double> number = readNumber(text);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    // A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    const double rounded = roundHalfEven(*number);
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<int>(rounded);
}

std::optional<int> validNumber(int column, const QString &text)
{
    // The length test comes first: "-128" passes, but "100.0" is refused though it reads as 100.
    if (text.size() > kMaximumNumberLength)
        return std::nullopt;
    const std::optional<int> number = cellNumber(text);
    const SlatColumn &c = kColumnRanges[column];
    if (!number || *number < c.minimum || *number > c.maximum)
        return std::nullopt;
    return number;
}

// The up-down's ends include the invalid position: the length column runs from -1 to 100, the
// angle column from -128 to 127.
int lowestPosition(const SlatColumn &c) { return std::min(c.minimum, c.invalid); }
int highestPosition(const SlatColumn &c) { return std::max(c.maximum, c.invalid); }

} // namespace

const SlatColumn &slatColumn(int column)
{
    return kColumnRanges.at(column);
}

std::optional<SlatRow> decodeSlatRow(const QString &hex)
{
    if (hex.size() != 8)
        return std::nullopt;
    std::array<int, 4> bytes{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        bytes[i] = hex.mid(i * 2, 2).toInt(&ok, 16);
        if (!ok)
            return std::nullopt;
    }
    // Example: "5A0AC8F6" decodes to 90, 10, 200 / 2 = 100 and -10, the last byte read as signed.
    return SlatRow{static_cast<qint16>(bytes[0]), static_cast<qint16>(bytes[1]),
                   static_cast<qint16>(roundHalfEven(bytes[2] / 2.0)), static_cast<qint16>(static_cast<qint8>(bytes[3]))};
}

QString slatCellText(int column, qint16 value)
{
    // Begin, end and length count as invalid above their maximum, so FF gives 255 and 128; the
    // angle counts as invalid only at exactly 127.
    const bool invalid = column == 3 ? value == kColumnRanges[3].invalid : value > kColumnRanges[column].maximum;
    return invalid ? invalidText() : QString::number(value);
}

QString slatRowHex(const std::array<QString, 4> &cells)
{
    QString hex;
    for (int column = 0; column < 4; ++column) {
        int byte = kInvalidBytes[column];
        if (const std::optional<int> number = validNumber(column, cells[column]))
            byte = (column == 2 ? *number * 2 : *number) & 0xFF;
        hex += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    return hex;
}

void SlatGrid::setCurrentCell(int row, int column)
{
    row = std::clamp(row, 0, kRows - 1);
    column = std::clamp(column, 0, kColumns - 1);
    // The old editor closes unwritten before the move, so an uncommitted value is lost.
    LeaveCell(false);
    m_row = m_selectionEnd = row;
    m_column = column;
    EnterCell();
}

void SlatGrid::selectTo(int row, int)
{
    if (m_busy)
        return;
    m_selectionEnd = std::clamp(row, 0, kRows - 1);
}

void SlatGrid::EnterCell()
{
    if (m_busy)
        return;
    const SlatColumn &c = kColumnRanges[m_column];
    const std::optional<int> number = validNumber(m_column, m_cells[m_row][m_column]);
    // A cell that is not a valid number opens with the up-down at the invalid position.
    setValue(number.value_or(c.invalid));
    m_openColumn = m_column;
    // The column's texts as they are now are what Esc restores.
    backupColumn();
}

void SlatGrid::LeaveCell(bool commit)
{
    if (m_openColumn < 0)
        return;
    if (commit) {
        const QString text = m_value == kColumnRanges[m_column].invalid ? invalidText() : QString::number(m_value);
        for (int row = selectionFirst(); row <= selectionLast(); ++row)
            m_cells[row][m_column] = text;
    }
    m_openColumn = -1;
}

// The up-down moved: the text box shows its value.
void SlatGrid::setValue(int value)
{
    m_value = value;
    m_text = value == kColumnRanges[m_column].invalid ? invalidText() : QString::number(value);
    // The text the up-down wrote counts as last seen, so it is not reported as a change.
    m_lastText = m_text;
}

// The text stays as typed: a fraction such as "4.5" is still being typed
// when it reads "4.", so only the up-down follows a text it takes, and
// the commit writes the cell from the up-down.
void SlatGrid::typeText(const QString &typed)
{
    if (m_busy || m_openColumn < 0)
        return;
    m_text = typed.size() > invalidText().size() ? typed.left(invalidText().size()) : typed;
    if (m_text.isEmpty())
        return;
    if (const std::optional<int> position = upDownPosition(m_text)) {
        m_value = *position;
        m_lastText = m_text;
    } else if (m_text != m_lastText) {
        m_lastText = m_text;
        edited(0, -1, m_column);
    }
}

// The up-down position a text stands for: the invalid position for the
// invalid text and for that position written as a number, else a valid
// value of the column.
std::optional<int> SlatGrid::upDownPosition(const QString &text) const
{
    const SlatColumn &c = kColumnRanges[m_column];
    // For the length column, "-1" stands for the invalid position just as the invalid text does.
    if (text == invalidText() || text == QString::number(c.invalid))
        return c.invalid;
    return validNumber(m_column, text);
}

bool SlatGrid::isValidText(const QString &text) const
{
    return upDownPosition(text).has_value();
}

void SlatGrid::editKey(int key, bool modified)
{
    if (m_openColumn < 0)
        return;
    const SlatColumn &c = kColumnRanges[m_column];
    switch (key) {
    case Qt::Key_Escape:
        if (!modified)
            cancelEdit();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A refused text is not committed: the editor stays open with it.
        if (!modified && !editorRefused()) {
            LeaveCell(true);
            // After the commit the backup takes the new texts, so a later Esc does not undo it.
            backupColumn();
            edited(selectionFirst(), selectionLast(), m_column);
        }
        break;
    // Up and Down wrap through the invalid position: for the angle, 126 goes up to 127 and then to
    // -128.
    case Qt::Key_Up: setValue(m_value < highestPosition(c) ? m_value + 1 : lowestPosition(c)); break;
    case Qt::Key_Down: setValue(m_value > lowestPosition(c) ? m_value - 1 : highestPosition(c)); break;
    default: break;
    }
}

bool SlatGrid::gridKey(int key, bool shift, bool modified, const QString &printable)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && shift && !modified) {
        if (m_openColumn < 0)
            EnterCell();
        return true;
    }
    if (enter && !shift && !modified) {
        if (m_openColumn >= 0 && editorRefused())
            return true;
        backupColumn();
        LeaveCell(true);
        // The selection and column are kept before setCurrentCell collapses the selection, so the
        // listener gets the rows that were written.
        const int first = selectionFirst();
        const int last = selectionLast();
        const int column = m_column;
        const bool lastRow = m_row == kRows - 1;
        // Enter moves down; from the last row it goes to the top of the next column, and from
        // column 3 back to column 0.
        setCurrentCell(lastRow ? 0 : m_row + 1, lastRow ? (m_column + 1) % kColumns : m_column);
        edited(first, last, column);
        return true;
    }
    // Shift with an arrow key moves the selection's other end; a selection
    // never leaves the current column.
    if (shift && !modified && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        selectTo(m_selectionEnd + (key == Qt::Key_Up ? -1 : 1), m_column);
        return true;
    }
    // Used without effect, so the selection cannot leave its column.
    if (shift && !modified && (key == Qt::Key_Left || key == Qt::Key_Right))
        return true;
    if (key == Qt::Key_Escape && !shift && !modified) {
        cancelEdit();
        return true;
    }
    if (!shift && !modified && !printable.isEmpty() && printable[0].isPrint() && m_openColumn >= 0) {
        typeText(printable);
        return true;
    }
    return false;
}

bool SlatGrid::tabToCell(bool forward)
{
    // Cells count row by row: row 2, column 3 forward gives 12, that is row 3, column 0.
    const int cell = m_row * kColumns + m_column + (forward ? 1 : -1);
    if (cell < 0 || cell >= kRows * kColumns)
        return false;
    setCurrentCell(cell / kColumns, cell % kColumns);
    return true;
}

void SlatGrid::cancelEdit()
{
    LeaveCell(false);
    // The selection's rows get back the texts saved when the editor opened or last committed.
    for (int row = selectionFirst(); row <= selectionLast(); ++row)
        m_cells[row][m_column] = m_backup[row];
}

void SlatGrid::backupColumn()
{
    for (int row = 0; row < kRows; ++row)
        m_backup[row] = m_cells[row][m_column];
}

void SlatGrid::edited(int firstRow, int lastRow, int column)
{
    if (m_edited)
        m_edited(firstRow, lastRow, column);
}

} // namespace mrv
