#pragma once

#include "pages/tables/slattable.h"
#include "pages/featureframe.h"

namespace mrv {

// The slat-tracking table page: one of the device's four tables
// SlatTrackingTable1 to 4 on its central object, ten rows of sun angle
// begin and end with the set length and slat angle that belong to them,
// edited in place in a grid and written in one pass to the central object
// of every ticked device.
class LnfPage final : public FeaturePageFrame
{
public:
    explicit LnfPage(PageHost &host);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int table, bool importAllowed);
    void Read() override;

    int table() const { return m_table; }
    SlatGrid &grid() { return m_grid; }
    const SlatRow &storedRow(int row) const { return m_rows.at(row); }
    // The import button is there and may be enabled; it has no action.
    bool importEnabled() const { return m_importEnabled; }

    // Called when Read has closed the editor and when it has refilled the
    // grid, so the window shows it.
    void setTableListener(std::function<void()> listener) { m_tableChanged = std::move(listener); }

    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;

protected:
    void windowGone() override { m_tableChanged = nullptr; }
    QString titleText() const override;
    void InitItems() override;
    bool writesToCentralObject() const override { return true; }
    void writeValues() override;

private:
    void UpdateTable();
    // Whether one of the ticked objects belongs to the shown object's device.
    bool shownDeviceTicked() const;

    int m_table = 1;
    bool m_importEnabled = false;
    // The rows last read from the shown device, or written to it; kept
    // from one show to the next, also for another table.
    std::array<SlatRow, SlatGrid::kRows> m_rows{};
    SlatGrid m_grid;
    std::function<void()> m_tableChanged;
};

} // namespace mrv
