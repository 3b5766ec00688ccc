#pragma once

#include "datapoints/displayedcpitems.h"
#include "datapoints/recordreaders.h"
#include "lns/lonmarkobject.h"
#include "pages/statemachine/inputstateelement.h"
#include "pages/statemachine/inputstatelayout.h"

#include <QList>
#include <QString>

#include <optional>

namespace mrv {

// The logic of the page of one input state J of a controller: it registers
// the controller's InputState property, decodes element J into the values
// the page shows, lays the page out for the input's type, converts the
// edits' positions and texts, encodes the values back into element J and
// the page frame writes that element alone to the ticked controllers that
// run the same description. The page widget (formControllerInState) shows layout() and
// values(), keeps values() up to date from its controls, and forwards its
// page-contract and conversion calls here.
class InputStatePage
{
public:
    // autoTimerUnit: where the encoding of an auto-timer input leaves the
    // unit of the controllers' auto timer (the program's gAutoTimerUnit);
    // may be null.
    explicit InputStatePage(qint16 *autoTimerUnit = nullptr);

    // The page steps of ShowForm: keeps the controller, the state index and
    // the description key, tells a light controller by its Index and looks
    // the input's name and type up in the system's description records. The
    // values and the kept mode stay as the last element left them, as they
    // do on a page that is shown again. The page frame holds the collection
    // (and registers the item with InputStateItem()).
    void Describe(const lns::LonMarkObject &object, int stateIndex, const QString &descriptionKey,
                  const ExtensionList &systemRecords);
    // Registers the item "1" InputState in a collection.
    static void InputStateItem(DisplayedCpItems &items);

    // Page contract: only item 1, element J is decoded or encoded.
    // DisplayValue answers true when it decoded the element; the widget then
    // applies layout() and values(). An element that cannot be read is not
    // decoded and leaves the values as they were.
    bool DisplayValue(const QString &hex, int item, int element);
    // Element J from values(): "" when a value has no place in the element
    // (WriteRefusal says which); "0000" for other elements and for inputs
    // without rules.
    QString GetDisplayedValueAsHex(int item, int element);

    QString SpinValueToText(qint32 spinValue, qint16 tag) const;
    qint32 TextToSpinValue(const QString &text, qint16 tag) const;

    // What the page holds; the widget keeps it current.
    InputStateValues &values() { return m_values; }
    const InputStateValues &values() const { return m_values; }
    // Sets an edit's text and the position it converts to, as the edit does.
    void setEditText(qint16 tag, const QString &text);
    const InputStateLayout &layout() const { return m_layout; }

    // Why element J cannot be written as the page shows it, or nullopt.
    std::optional<QString> WriteRefusal() const;

    lns::LonMarkObject Object() const { return m_object; }
    int StateIndex() const { return m_stateIndex; }
    QString DescriptionKey() const { return m_descriptionKey; }
    QString StateName() const { return m_stateName; }
    qint16 InputType() const { return m_type; }
    bool IsLightController() const { return m_light; }
    int KeptMode() const { return m_keptMode; }

private:
    qint16 *m_autoTimerUnit;
    lns::LonMarkObject m_object;
    int m_stateIndex = 0;
    QString m_descriptionKey;
    QString m_stateName;
    qint16 m_type = InputType::NotInUse;
    bool m_light = false;
    int m_keptMode = 0;
    QString m_readHex; // element J as last read
    InputStateValues m_values;
    InputStateLayout m_layout;
};

} // namespace mrv
