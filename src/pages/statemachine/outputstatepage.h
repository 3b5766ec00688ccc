#pragma once

#include "datapoints/recordreaders.h"
#include "pages/controllerframe.h"
#include "pages/statemachine/outputstateelement.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace mrv {

// The logic of the page of one output state J of a controller: it registers
// the controller's InputState (read for the unit of the delay, never
// written) and OutputState properties, decodes element J into the values
// the page shows, follows the learn-scene target selector, converts the
// edits' positions and texts, and writes element J alone to the ticked
// controllers that run the same description. The widget
// (formControllerOutState) shows values(), controls() and DelayUnitText()
// and tells the logic the user's edits.
class OutputStatePage final : public ControllerPageFrame
{
public:
    enum class Shown { Nothing, DelayUnit, Element };
    // The working range of an edit and the invalid position beside it.
    struct EditRange
    {
        qint32 minimum, maximum, invalid;
    };
    static EditRange editRange(qint16 tag);
    // The caption of an edit.
    static QString editCaption(qint16 tag);
    using SystemRecords = std::function<ExtensionList()>;

    OutputStatePage(PageHost &host, SystemRecords systemRecords);

    // Keeps the key, J and the base (19 blind, 23 light controller), looks
    // up the output type and the names of the description's output states,
    // then runs the frame's show: items "1" InputState and "2" OutputState
    // registered and read.
    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, const QString &descriptionKey,
                  int state, int base);

    // Item 1 element 23 gives the delay unit, item 2 element J the element;
    // everything else is ignored. `shown` hears of each value shown.
    void showValue(const QString &hex, int item, int element) override;
    std::function<void(Shown)> shown;
    // Element J of item 2; "" for anything else, and when the raw value
    // cannot be written (WriteRefusal says why).
    QString valueAsHex(int item, int element) override;

    QString SpinValueToText(qint32 spinValue, qint16 tag) override { return OutputStateSpinValueToText(spinValue, tag); }
    qint32 TextToSpinValue(const QString &text, qint16 tag) override { return OutputStateTextToSpinValue(text, tag); }

    OutputStateValues &values() { return m_values; }
    const OutputStateValues &values() const { return m_values; }
    // The user's edits; each marks its field of element J edited.
    void setEditText(qint16 tag, const QString &text);
    void setAction(OutputAction action);
    void setManual(bool manual);
    void setRawValue(const QString &text);
    OutputStateControls controls() const { return outputStateControls(m_type, m_values.action); }

    // The user moved the target selector to p: gives the position it
    // settles on (set it on the selector), which becomes the target.
    int MoveTarget(int p);
    QString TargetName() const { return targetName(m_values.target, m_names); }

    bool HasChanges() const;
    std::optional<QString> WriteRefusal() const;
    // A shown edit holds a text that no position stands for.
    std::optional<QString> refusedEntry() const override;
    // The first shown edit whose text is refused; 0 when none is.
    qint16 refusedTag() const;

    int State() const { return m_state; }
    int Base() const { return m_base; }
    qint16 OutputType() const { return m_type; }
    QString StateName() const { return m_stateName; }
    QString DelayUnitText() const { return m_delayUnit; }
    const std::array<QString, 24> &StateNames() const { return m_names; }

protected:
    void windowGone() override { shown = nullptr; }
    void windowLoaded() override;
    // Refuses with a message what cannot be written; otherwise sends element
    // J to every ticked controller with the same description.
    void writeValues() override;
    QString titleText() const override { return m_stateName; }
    void InitItems() override;
    bool writesSameDescriptionOnly() const override { return true; }
    int writtenElement() const override { return m_state; }

private:
    void declareFields();
    // An edit of the user changed the field: it goes out as shown, with the
    // state's number.
    void fieldEdited(int key);

    SystemRecords m_systemRecords;
    QString m_descriptionKey;
    int m_state = 0;
    int m_base = 19;
    qint16 m_type = OutputType::NotInUse;
    QString m_stateName;
    std::array<QString, 24> m_names;
    QString m_delayUnit;
    int m_lastTarget = 0; // lives as long as the page
    // What the window's option buttons and edits hold; a new window starts
    // at the drive command with empty edits.
    OutputStateValues m_values;
};

} // namespace mrv
