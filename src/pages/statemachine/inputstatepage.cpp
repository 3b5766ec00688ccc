/*
 * Holds the state of one input state page and routes the page contract to the input-state codec.
 * Describe records the controller, the state index and the input type, and builds the layout.
 * DisplayValue decodes element J into m_values. GetDisplayedValueAsHex and WriteRefusal encode
 * m_values back with the kept mode and the hex last read. The decode, the encode and the text
 * conversions all use the type and light flag that Describe sets, so Describe has to come first.
 */
#include "inputstatepage.h"

#include "datapoints/localenumbers.h"
#include "texts/textservice.h"
#include "pages/statemachine/inputstateconvert.h"
#include "pages/statemachine/statemachineproperties.h"

namespace mrv {

namespace {
constexpr int kItem = 1;
constexpr int kConversionErrorText = 931;
} // namespace

InputStatePage::InputStatePage(qint16 *autoTimerUnit)
    : m_autoTimerUnit(autoTimerUnit)
{
}

void InputStatePage::InputStateItem(DisplayedCpItems &items)
{
    addStateMachineItem(items, StateMachineProperty::InputState, defaultInputState());
}

void InputStatePage::Describe(const lns::LonMarkObject &object, int stateIndex, const QString &descriptionKey,
                              const ExtensionList &systemRecords)
{
    m_object = object;
    m_light = isLightController(object.Index());
    m_stateIndex = stateIndex;
    m_descriptionKey = descriptionKey;
    m_stateName = GetInputStateField(systemRecords, stateIndex, descriptionKey);
    m_type = GetInputStateType(systemRecords, stateIndex, descriptionKey);
    // The layout depends on the type alone, so it is rebuilt on every Describe. Clearing m_readHex
    // means the next encode starts without the bytes of an earlier element.
    m_layout = inputStateLayout(m_type);
    m_readHex.clear();
}

bool InputStatePage::DisplayValue(const QString &hex, int item, int element)
{
    if (item != kItem || element != m_stateIndex)
        return false;
    // The element is parsed only for its mode. Mode, read hex and values are stored only after
    // both parse and decode succeed, so a failed read leaves all three unchanged.
    const std::optional<InputStateElement> parsed = parseInputStateElement(hex);
    if (!parsed)
        return false;
    const std::optional<InputStateValues> decoded = DecodeInputState(hex, m_type, m_light, m_values);
    if (!decoded)
        return false;
    m_keptMode = parsed->mode();
    m_readHex = hex;
    m_values = *decoded;
    return true;
}

QString InputStatePage::GetDisplayedValueAsHex(int item, int element)
{
    if (item != kItem || element != m_stateIndex)
        return QStringLiteral("0000");
    const EncodedInputState encoded = EncodeInputState(m_values, m_type, m_keptMode, m_readHex);
    if (encoded.autoTimerUnit && m_autoTimerUnit)
        *m_autoTimerUnit = *encoded.autoTimerUnit;
    return encoded.hex;
}

QString InputStatePage::SpinValueToText(qint32 spinValue, qint16 tag) const
{
    return InputStateSpinValueToText(spinValue, tag, m_type, m_light);
}

qint32 InputStatePage::TextToSpinValue(const QString &text, qint16 tag) const
{
    return InputStateTextToSpinValue(text, tag, m_type, m_light);
}

void InputStatePage::setEditText(qint16 tag, const QString &text)
{
    m_values.edit(tag) = {text, TextToSpinValue(text, tag)};
}

std::optional<QString> InputStatePage::WriteRefusal() const
{
    // The refusal is judged by running the same encode a write would use and testing it for an
    // empty result.
    if (EncodeInputState(m_values, m_type, m_keptMode, m_readHex).hex.isEmpty())
        return GetText(kConversionErrorText);
    return std::nullopt;
}

} // namespace mrv
