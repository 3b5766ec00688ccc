#pragma once

#include "pages/controllerframe.h"
#include "pages/statemachine/inputstatepage.h"

#include <functional>

namespace mrv {

// The logic of formControllerInState on the controller page frame: the
// frame reads the controller's InputState property and writes element J
// alone to the ticked controllers of the same description; InputStatePage
// decodes, lays out and encodes element J. The window shows an element
// when it has been decoded and hands its controls' values over before one
// is encoded.
class ControllerInStatePage final : public ControllerPageFrame
{
public:
    // autoTimerUnit: where writing an auto-timer input leaves the unit of
    // the controllers' auto timer.
    explicit ControllerInStatePage(PageHost &host, qint16 *autoTimerUnit);

    // The page's show operation: input state stateIndex (0 to 23) of a
    // controller that runs the description descriptionKey.
    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int stateIndex,
                  const QString &descriptionKey);

    InputStatePage &state() { return m_state; }
    const InputStatePage &state() const { return m_state; }

    // showElement: the element was decoded, the window lays it out and
    // shows its values. collectValues: the window puts what its controls
    // show into state().values().
    void setWindowHandlers(std::function<void()> showElement, std::function<void()> collectValues);

    // The controls besides the numeric edits, which the user's edits name
    // by their tags.
    enum Control { SignedBox = 100, DelayUnit, FadeUnit, TimerOption, WindowOption, Picker1, Picker2, Picker3 };
    // The user changed a control (an edit's tag or a Control): the fields
    // of element J it sets go out as the page shows them.
    void controlEdited(int control);

    void Read() override;
    void showValue(const QString &strValue, int iItem, int iElement) override;
    // The element read is one the page cannot show; it shows none.
    bool elementUnshowable() const { return m_unshowable; }
    QString valueAsHex(int iItem, int iElement) override;
    QString SpinValueToText(qint32 lSpinValue, qint16 iTag) override;
    qint32 TextToSpinValue(const QString &strText, qint16 iTag) override;

protected:
    void windowGone() override
    {
        m_showElement = nullptr;
        m_collectValues = nullptr;
    }
    // An element that cannot take the values shown is refused with a
    // message and nothing is sent.
    void writeValues() override;
    void takeShownValues() override;
    QString titleText() const override { return m_state.StateName(); }
    void InitItems() override;
    bool takesEntry(const ValueField &field) const override;
    std::optional<QString> unsendableEntry() const override;
    bool writesSameDescriptionOnly() const override { return true; }
    int writtenElement() const override { return m_stateIndex; }
    void prepareShow() override;

private:
    // The fields of element J, by the bytes they hold.
    enum Field { SelectorByte, LengthBits, SignedBit, IndexBits, Value1Bytes, Value2Bytes, Value3Bytes, DelayByte,
                 FadeByte, HeartbeatBytes, ModeBits, DelayUnitBits, FadeUnitBits };
    QList<Field> fieldsOf(int control) const;
    QString controlName(int control) const;

    InputStatePage m_state;
    int m_stateIndex = 0;
    bool m_unshowable = false;
    QString m_descriptionKey;
    std::function<void()> m_showElement;
    std::function<void()> m_collectValues;
};

} // namespace mrv
