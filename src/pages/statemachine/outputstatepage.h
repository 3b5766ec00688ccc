#pragma once

#include "datapoints/displayedcpitems.h"
#include "datapoints/recordreaders.h"
#include "lns/lonmarkobject.h"
#include "pages/statemachine/outputstateelement.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace mrv {

class INvForm;

// The logic of the page of one output state J of a controller: it registers
// the controller's InputState (read for the unit of the delay, never
// written) and OutputState properties, decodes element J into the values
// the page shows, follows the learn-scene target selector, converts the
// edits' positions and texts, and writes element J alone to the ticked
// controllers that run the same description. The widget
// (formControllerOutState) shows values(), controls() and DelayUnitText()
// and forwards its page-contract and conversion calls here.
class OutputStatePage
{
public:
    enum class Shown { Nothing, DelayUnit, Element };

    // The page steps of ShowForm: keeps the controller, the key, J and the
    // base (19 blind, 23 light controller), looks up the output type and the
    // names of the description's output states, and registers item "1"
    // InputState and item "2" OutputState. Throws lns::Error.
    void Show(const lns::LonMarkObject &object, const QString &descriptionKey, int state, int base,
              const ExtensionList &systemRecords);

    // Item 1 element 23 gives the delay unit, item 2 element J the element;
    // everything else is ignored.
    Shown DisplayValue(const QString &hex, int item, int element);
    // Element J of item 2; "" for anything else, and when the raw value
    // cannot be written (WriteRefusal says why).
    QString GetDisplayedValueAsHex(int item, int element) const;

    QString SpinValueToText(qint32 spinValue, qint16 tag) const { return OutputStateSpinValueToText(spinValue, tag); }
    qint32 TextToSpinValue(const QString &text, qint16 tag) const { return OutputStateTextToSpinValue(text, tag); }

    OutputStateValues &values() { return m_values; }
    const OutputStateValues &values() const { return m_values; }
    void setEditText(qint16 tag, const QString &text);
    // The option chosen by the user or the display.
    void setAction(OutputAction action);
    OutputStateControls controls() const { return outputStateControls(m_type, m_values.action); }

    // The user moved the target selector to p: gives the position it
    // settles on (set it on the selector), which becomes the target.
    int MoveTarget(int p);
    QString TargetName() const { return targetName(m_values.target, m_names); }

    void MarkChanged();
    bool HasChanges() const;
    std::optional<QString> WriteRefusal() const;
    // Refuses with a message what cannot be written; otherwise sends element
    // J to every ticked controller with the same description.
    bool Write(INvForm &page, const QList<lns::LonMarkObject> &targets);

    DisplayedCpItems &Items() { return m_items; }
    lns::LonMarkObject Object() const { return m_object; }
    int State() const { return m_state; }
    int Base() const { return m_base; }
    qint16 OutputType() const { return m_type; }
    QString StateName() const { return m_stateName; }
    QString DelayUnitText() const { return m_delayUnit; }
    const std::array<QString, 24> &StateNames() const { return m_names; }

private:
    lns::LonMarkObject m_object;
    QString m_descriptionKey;
    int m_state = 0;
    int m_base = 19;
    qint16 m_type = OutputType::NotInUse;
    QString m_stateName;
    std::array<QString, 24> m_names;
    QString m_delayUnit;
    QString m_readHex;
    int m_lastTarget = 0; // lives as long as the page
    OutputStateValues m_values;
    DisplayedCpItems m_items;
};

} // namespace mrv
