/*
 * Drives the transition page's data without a window. ShowForm stores the controller and key and
 * registers the two items; Read gives them to the collection with this object as the form, which
 * then receives DisplayValue for each element. Transitions collect in m_arriving and are copied
 * into the shared gTransitions only when the last one arrives, and then the looks are reloaded and
 * the diagram rebuilt. Status calls pass through to the optional status form.
 */
#include "transitionpage.h"

#include "datapoints/recordreaders.h"
#include "pages/statemachine/statemachineproperties.h"

namespace mrv {

namespace {

constexpr int kTransitionItem = 1;
constexpr int kInputStateItem = 2;
constexpr int kTimeUnitElement = 23;

} // namespace

ControllerTransitions::ControllerTransitions(INvForm *statusForm, SystemRecords systemRecords)
    : m_statusForm(statusForm)
    , m_systemRecords(std::move(systemRecords))
{
    // Lays out whatever gTransitions holds, so nodes() is usable before any read.
    m_nodes = BuildStateDiagram(gTransitions(), OutputStateLooks::current());
}

void ControllerTransitions::ShowForm(const lns::LonMarkObject &controller, const QString &descriptionKey,
                                     int baseIndex)
{
    m_controller = controller;
    m_key = descriptionKey;
    m_baseIndex = baseIndex;
    m_matrixEnabled = false;
    InitCpItems();
}

void ControllerTransitions::InitCpItems()
{
    m_items.RemoveAll();
    // The adding order fixes the keys: TransitCondition becomes "1" and InputState "2", matching
    // kTransitionItem and kInputStateItem.
    addStateMachineItem(m_items, StateMachineProperty::TransitCondition, defaultTransitCondition());
    addStateMachineItem(m_items, StateMachineProperty::InputState, defaultInputState());
    m_items.setLonmarkObject(m_controller);
    m_items.AttachNames(m_controller);
}

bool ControllerTransitions::Read()
{
    return m_items.ReadCpItems(*this, m_controller);
}

void ControllerTransitions::DisplayValue(const QString &strValue, int iItem, int iElement)
{
    m_matrixEnabled = true;
    // Element numbers outside the table are ignored, and m_arriving keeps its elements between
    // reads.
    if (iItem == kTransitionItem && iElement >= 0 && iElement < kTransitionCount) {
        // The shared table takes the transitions only once all arrived, so
        // that a read failing halfway leaves it as it was.
        m_arriving[iElement] = decodeTransition(strValue);
        // Until the last element arrives, gTransitions and the diagram stay as they were.
        if (iElement == kTransitionCount - 1) {
            gTransitions() = m_arriving;
            rebuildDiagram();
        }
    } else if (iItem == kInputStateItem && iElement == kTimeUnitElement) {
        const qint16 unit = timeUnitOfInputState23(strValue);
        // A short or unparsable value gives a negative unit and leaves the shared unit unchanged.
        if (unit >= 0)
            gAutoTimerUnit() = unit;
    }
}

void ControllerTransitions::rebuildDiagram()
{
    // Without a records callback the looks are loaded from an empty list.
    LoadOutputStateLooks(m_systemRecords ? m_systemRecords() : ExtensionList{}, m_key);
    m_nodes = BuildStateDiagram(gTransitions(), OutputStateLooks::current());
    if (diagramBuilt)
        diagramBuilt();
}

void ControllerTransitions::DisplayStatusText(const QString &strStatus)
{
    // Without a status form, status texts and progress are dropped.
    if (m_statusForm)
        m_statusForm->DisplayStatusText(strStatus);
}

void ControllerTransitions::SetStatusProgressRange(int iMin, int iMax)
{
    if (m_statusForm)
        m_statusForm->SetStatusProgressRange(iMin, iMax);
}

void ControllerTransitions::DisplayStatusProgress(int iProgress)
{
    if (m_statusForm)
        m_statusForm->DisplayStatusProgress(iProgress);
}

void ControllerTransitions::ShowStatusError(bool bActive)
{
    if (m_statusForm)
        m_statusForm->ShowStatusError(bActive);
}

} // namespace mrv
