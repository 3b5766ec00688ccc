#include "lnfpage.h"

#include "datapoints/cpcatalogue.h"
#include "pages/pageservices.h"
#include "texts/textservice.h"

namespace mrv {

namespace {

constexpr int kTextTitle = 983;
// The grid's column heads: sun angle begin and end, set length and angle.
constexpr std::array<int, SlatGrid::kColumns> kTextColumn = {1151, 1152, 954, 955};
constexpr std::array<int, SlatGrid::kColumns> kTextColumnGroup = {947, 947, 1145, 1145};

int fieldKey(int row, int column)
{
    return row * SlatGrid::kColumns + column;
}
const QString kDefaultElement = QStringLiteral("7F7F7F7F");

} // namespace

LnfPage::LnfPage(PageHost &host)
    : FeaturePageFrame(host, PageKind::ConfigProperties, WriteForm::CpOnePass)
{
    m_grid.setEditedListener([this](int firstRow, int lastRow, int column) {
        markEdited(1);
        for (int row = firstRow; row <= lastRow; ++row)
            markFieldEdited(fieldKey(row, column));
    });
}

QString LnfPage::titleText() const
{
    return GetText(kTextTitle) + QLatin1Char(' ') + QString::number(m_table);
}

void LnfPage::InitItems()
{
    if (m_table < 1 || m_table > 4)
        return;
    cpItems().Add(QStringLiteral("1"), cpIdentity(slatTrackingTable(m_table)), QString(), kDefaultElement);
    // Each cell is one byte of its row's element.
    for (int row = 0; row < SlatGrid::kRows; ++row) {
        for (int column = 0; column < SlatGrid::kColumns; ++column) {
            const QString name = GetText(kTextColumnGroup[column]) + QLatin1Char(' ') + GetText(kTextColumn[column])
                + QLatin1Char(' ') + QString::number(row + 1);
            declareField(fieldKey(row, column), {1, row, column, 1, 0xFF, boxCaption(name)});
        }
    }
    // The table is named as the page is shown, before anything is read: an
    // unnamed table is then one the device lacks, which Write passes over,
    // and a read that fails leaves a named table whose cells hold nothing
    // to send. A lookup that fails here ends the show.
    cpItems().AttachNames(centralObjectOf(currentObject()));
}

void LnfPage::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int table, bool importAllowed)
{
    m_table = table;
    m_grid.closeEditor();
    FeaturePageFrame::ShowForm(object, bWrite, bRead);
    m_importEnabled = importAllowed && bRead;
    m_grid.setBusy(true);
    m_grid.setCurrentCell(0, 0);
    m_grid.closeEditor();
    m_grid.setBusy(false);
}

// The table lives on the central object of the shown object's device; an
// editor's uncommitted value is dropped.
void LnfPage::Read()
{
    m_grid.closeEditor();
    // The editor's box and up-down leave the screen before anything asks
    // about unsent changes.
    if (m_tableChanged)
        m_tableChanged();
    lns::LonMarkObject central;
    if (hasCpItems()) {
        try {
            central = centralObjectOf(currentObject());
        } catch (const std::exception &) {
            tellSourceNotFound();
        }
    }
    if (!central.isNull()) {
        cpItems().setLonmarkObject(central);
        readWithButtonsOff([this, &central] {
            try {
                readConfigPropertiesFrom(central);
            } catch (const std::exception &) {
                // The collection has reported the failure in the status bar.
            }
        });
    }
    UpdateTable();
    // A failed read shows the stored rows again and leaves nothing counted
    // as read: a cell edited before it is no edit any more, and a cell
    // edited after it goes out only once a read succeeds or every cell is set.
    clearChangedMarks();
    if (m_tableChanged)
        m_tableChanged();
}

// A write that reached the shown device's table replaces the stored rows
// with what it sent, so that a read that fails after it shows the rows the
// device holds, not those of the read before. A write that failed anywhere
// leaves them: which device it reached is not known.
void LnfPage::writeValues()
{
    const bool tableToSend = hasCpItems() && cpItems().Item(1).Changed() && !cpItems().Item(1).Name().isEmpty();
    std::array<QString, SlatGrid::kRows> sent;
    if (tableToSend) {
        for (int row = 0; row < SlatGrid::kRows; ++row)
            sent[row] = GetDisplayedValueAsHex(1, row);
    }
    FeaturePageFrame::writeValues();
    if (!tableToSend || cpItems().Item(1).Changed() || !shownDeviceTicked())
        return;
    for (int row = 0; row < SlatGrid::kRows; ++row) {
        if (const std::optional<SlatRow> decoded = decodeSlatRow(sent[row]))
            m_rows[row] = *decoded;
    }
}

bool LnfPage::shownDeviceTicked() const
{
    try {
        const lns::LonMarkObject shown = centralObjectOf(currentObject());
        for (const lns::LonMarkObject &target : targets()) {
            if (!target.isNull() && centralObjectOf(target) == shown)
                return true;
        }
    } catch (const std::exception &) {
    }
    return false;
}

void LnfPage::UpdateTable()
{
    const bool wasBusy = m_grid.busy();
    m_grid.setBusy(true);
    for (int row = 0; row < SlatGrid::kRows; ++row) {
        for (int column = 0; column < SlatGrid::kColumns; ++column)
            m_grid.setCell(row, column, slatCellText(column, m_rows[row][column]));
    }
    m_grid.setBusy(wasBusy);
}

void LnfPage::showValue(const QString &strValue, int iItem, int iElement)
{
    if (iItem != 1 || iElement < 0 || iElement >= SlatGrid::kRows)
        return;
    if (const std::optional<SlatRow> row = decodeSlatRow(strValue))
        m_rows[iElement] = *row;
}

QString LnfPage::valueAsHex(int iItem, int iElement)
{
    if (iItem != 1 || iElement < 0 || iElement >= SlatGrid::kRows)
        return QString();
    return slatRowHex(m_grid.rowTexts(iElement));
}

} // namespace mrv
