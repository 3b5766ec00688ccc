#pragma once

#include "datapoints/displayedcpitems.h"
#include "datapoints/invform.h"
#include "datapoints/recordreaders.h"
#include "lns/lonmarkobject.h"
#include "pages/statemachine/statediagram.h"

#include <QString>

#include <functional>

namespace mrv {

// What the transition page holds and does, without a window: it reads the
// controller's transitions (item "1", TransitCondition) and input states
// (item "2", InputState), decodes the transitions into gTransitions, and
// once the last one arrived fills the output-state tables from the
// controller's description and lays out the state diagram. It writes
// nothing. The page forwards DisplayValue here (or lets Read run with this
// object as the collection's page) and paints nodes() when diagramBuilt is
// called.
class ControllerTransitions final : public INvForm
{
public:
    using SystemRecords = std::function<ExtensionList()>;

    // statusForm receives the status texts and progress (may be null);
    // systemRecords gives the system's description records when asked.
    explicit ControllerTransitions(INvForm *statusForm = nullptr, SystemRecords systemRecords = {});

    // Starts afresh for a controller running the description with the key;
    // the base index (19 blind, 23 light) is kept for the page. Registers
    // the items and attaches their names. Throws lns::Error where the Object
    // Server fails.
    void ShowForm(const lns::LonMarkObject &controller, const QString &descriptionKey, int baseIndex);
    void InitCpItems();
    // Reads both items from the controller; false when a read failed.
    bool Read();

    lns::LonMarkObject controller() const { return m_controller; }
    QString descriptionKey() const { return m_key; }
    int baseIndex() const { return m_baseIndex; }
    DisplayedCpItems &Items() { return m_items; }

    // The boxes of the last complete read; the root alone before it.
    const DiagramNodes &nodes() const { return m_nodes; }
    // Called after every new layout.
    std::function<void()> diagramBuilt;
    // cmdMatrix is usable once a value arrived after ShowForm.
    bool matrixEnabled() const { return m_matrixEnabled; }

    // INvForm
    void OnNvUpdateOccurs(qint32, const QString &, const lns::MonitorInfo &) override {}
    // The page edits nothing and has no encoder.
    QString GetDisplayedValueAsHex(int, int) override { return QStringLiteral("0000"); }
    void DisplayValue(const QString &strValue, int iItem, int iElement) override;
    void DisplayStatusText(const QString &strStatus) override;
    void SetStatusProgressRange(int iMin, int iMax) override;
    void DisplayStatusProgress(int iProgress) override;
    void ShowStatusError(bool bActive) override;
    bool CustomQueryUnload(int) override { return true; }
    DisplayedCpItems *GetDisplayedCpItems() override { return &m_items; }
    void SyncDbToCurrentView() override {}

private:
    void rebuildDiagram();

    INvForm *m_statusForm;
    SystemRecords m_systemRecords;
    DisplayedCpItems m_items;
    lns::LonMarkObject m_controller;
    QString m_key;
    int m_baseIndex = 0;
    TransitionTable m_arriving;
    DiagramNodes m_nodes;
    bool m_matrixEnabled = false;
};

} // namespace mrv
