#include "outputstatepage.h"

#include "texts/producttitle.h"
#include "texts/textservice.h"
#include "pages/statemachine/samedescription.h"
#include "pages/statemachine/statemachineproperties.h"
#include "platform/seams.h"

namespace mrv {

namespace {
constexpr int kInputStateItem = 1;
constexpr int kOutputStateItem = 2;
constexpr int kTimeUnitElement = 23;
constexpr int kConversionErrorText = 931;
} // namespace

void OutputStatePage::Show(const lns::LonMarkObject &object, const QString &descriptionKey, int state, int base,
                           const ExtensionList &systemRecords)
{
    m_object = object;
    m_descriptionKey = descriptionKey;
    m_state = state;
    m_base = base;
    m_type = GetOutputStateType(systemRecords, state, descriptionKey);
    m_stateName = GetOutputStateField(systemRecords, state, descriptionKey);
    for (int i = 0; i < int(m_names.size()); ++i)
        m_names[i] = GetOutputStateField(systemRecords, i, descriptionKey);
    m_readHex.clear();
    m_items.RemoveAll();
    addStateMachineItem(m_items, StateMachineProperty::InputState, defaultInputState());
    addStateMachineItem(m_items, StateMachineProperty::OutputState, defaultOutputState());
    m_items.AttachNames(object);
}

OutputStatePage::Shown OutputStatePage::DisplayValue(const QString &hex, int item, int element)
{
    if (item == kInputStateItem && element == kTimeUnitElement) {
        m_delayUnit = delayUnitText(hex);
        return Shown::DelayUnit;
    }
    if (item != kOutputStateItem || element != m_state)
        return Shown::Nothing;
    const std::optional<OutputStateValues> decoded = DecodeOutputState(hex, m_type, m_values);
    if (!decoded)
        return Shown::Nothing;
    m_values = *decoded;
    m_readHex = hex;
    m_lastTarget = m_values.target;
    return Shown::Element;
}

QString OutputStatePage::GetDisplayedValueAsHex(int item, int element) const
{
    if (item != kOutputStateItem || element != m_state)
        return {};
    return EncodeOutputState(m_values, m_state, m_type, m_readHex);
}

void OutputStatePage::setEditText(qint16 tag, const QString &text)
{
    m_values.edit(tag) = {text, TextToSpinValue(text, tag)};
}

void OutputStatePage::setAction(OutputAction action)
{
    m_values.action = action;
}

int OutputStatePage::MoveTarget(int p)
{
    const int q = SelectTarget(p, m_lastTarget, m_names);
    m_values.target = q;
    m_lastTarget = q;
    return q;
}

void OutputStatePage::MarkChanged()
{
    if (m_items.Count() >= kOutputStateItem)
        m_items.Item(kOutputStateItem).setChanged(true);
}

bool OutputStatePage::HasChanges() const
{
    return m_items.Count() >= kOutputStateItem && m_items.Item(kOutputStateItem).Changed();
}

std::optional<QString> OutputStatePage::WriteRefusal() const
{
    if (GetDisplayedValueAsHex(kOutputStateItem, m_state).isEmpty())
        return GetText(kConversionErrorText) + QStringLiteral(": ") + m_values.rawValue;
    return std::nullopt;
}

bool OutputStatePage::Write(INvForm &page, const QList<lns::LonMarkObject> &targets)
{
    if (const std::optional<QString> refusal = WriteRefusal()) {
        platform::prompts().messageBox(platform::MsgIcon::Critical, ProductTitle(), *refusal,
                                       platform::MsgButtons::Ok);
        return false;
    }
    return SendToSameDescription(m_items, page, m_object, targets, m_state);
}

} // namespace mrv
