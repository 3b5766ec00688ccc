#include "outputstatepage.h"

#include "texts/producttitle.h"
#include "texts/textservice.h"
#include "pages/statemachine/statemachineproperties.h"
#include "platform/seams.h"

namespace mrv {

namespace {
constexpr int kInputStateItem = 1;
constexpr int kOutputStateItem = 2;
constexpr int kTimeUnitElement = 23;
constexpr int kConversionErrorText = 931;
constexpr int kTextDelay = 6;
} // namespace

OutputStatePage::EditRange OutputStatePage::editRange(qint16 tag)
{
    switch (tag) {
    case OutputTag::Function:
        return {0, 5, -1};
    case OutputTag::Rotation:
        return {-17950, 18000, -17951};
    case OutputTag::Delay:
        return {0, 254, -1};
    case OutputTag::State:
        return {0, 1, -1};
    default: // setting and value
        return {0, 200, -1};
    }
}

OutputStatePage::OutputStatePage(PageHost &host, SystemRecords systemRecords)
    : ControllerPageFrame(host, PageKind::ConfigProperties)
    , m_systemRecords(std::move(systemRecords))
{
}

void OutputStatePage::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead,
                               const QString &descriptionKey, int state, int base)
{
    m_descriptionKey = descriptionKey;
    m_state = state;
    m_base = base;
    ExtensionList records;
    try {
        records = m_systemRecords ? m_systemRecords() : ExtensionList();
    } catch (const std::exception &) {
        // no records: the state counts as not in use
    }
    m_type = GetOutputStateType(records, state, descriptionKey);
    m_stateName = GetOutputStateField(records, state, descriptionKey);
    for (int i = 0; i < int(m_names.size()); ++i)
        m_names[i] = GetOutputStateField(records, i, descriptionKey);
    m_readHex.clear();
    ControllerPageFrame::ShowForm(object, bWrite, bRead);
}

void OutputStatePage::InitItems()
{
    addStateMachineItem(cpItems(), StateMachineProperty::InputState, defaultInputState());
    addStateMachineItem(cpItems(), StateMachineProperty::OutputState, defaultOutputState());
}

void OutputStatePage::showValue(const QString &hex, int item, int element)
{
    Shown result = Shown::Nothing;
    if (item == kInputStateItem && element == kTimeUnitElement) {
        m_delayUnit = delayUnitText(hex);
        result = Shown::DelayUnit;
    } else if (item == kOutputStateItem && element == m_state) {
        if (const std::optional<OutputStateValues> decoded = DecodeOutputState(hex, m_type, m_values)) {
            m_values = *decoded;
            m_readHex = hex;
            m_lastTarget = m_values.target;
            result = Shown::Element;
        }
    }
    if (result != Shown::Nothing && shown)
        shown(result);
}

QString OutputStatePage::valueAsHex(int item, int element)
{
    if (item != kOutputStateItem || element != m_state)
        return {};
    return EncodeOutputState(m_values, m_state, m_type, m_readHex);
}

void OutputStatePage::setEditText(qint16 tag, const QString &text)
{
    m_values.edit(tag) = {text, TextToSpinValue(text, tag)};
    MarkChanged();
}

void OutputStatePage::setAction(OutputAction action)
{
    m_values.action = action;
    MarkChanged();
}

void OutputStatePage::setManual(bool manual)
{
    m_values.manual = manual;
    MarkChanged();
}

void OutputStatePage::setRawValue(const QString &text)
{
    m_values.rawValue = text;
    MarkChanged();
}

int OutputStatePage::MoveTarget(int p)
{
    const int q = SelectTarget(p, m_lastTarget, m_names);
    m_values.target = q;
    m_lastTarget = q;
    MarkChanged();
    return q;
}

void OutputStatePage::MarkChanged()
{
    if (holdsItem(kOutputStateItem))
        markEdited(kOutputStateItem);
}

bool OutputStatePage::HasChanges() const
{
    return hasCpItems() && anyEditableItemChanged();
}

std::optional<QString> OutputStatePage::WriteRefusal() const
{
    if (EncodeOutputState(m_values, m_state, m_type, m_readHex).isEmpty())
        return GetText(kConversionErrorText) + QStringLiteral(": ") + m_values.rawValue;
    return std::nullopt;
}

void OutputStatePage::Write()
{
    if (const std::optional<QString> refusal = WriteRefusal()) {
        platform::prompts().messageBox(platform::MsgIcon::Critical, ProductTitle(), *refusal,
                                       platform::MsgButtons::Ok);
        return;
    }
    ControllerPageFrame::Write();
}

qint16 OutputStatePage::refusedTag() const
{
    const OutputStateControls shownControls = controls();
    QList<qint16> tags{OutputTag::Delay};
    if (shownControls.setting)
        tags = {OutputTag::Function, OutputTag::Setting, OutputTag::Rotation, OutputTag::Delay};
    else if (shownControls.switchValue)
        tags = {OutputTag::Value, OutputTag::State, OutputTag::Delay};
    for (const qint16 tag : tags) {
        const qint32 spin = m_values.edit(tag).spin;
        const EditRange range = editRange(tag);
        if ((spin < range.minimum || spin > range.maximum) && spin != range.invalid)
            return tag;
    }
    return 0;
}

std::optional<QString> OutputStatePage::refusedEntry() const
{
    if (const qint16 tag = refusedTag())
        return boxCaption(editCaption(tag));
    return std::nullopt;
}

QString OutputStatePage::editCaption(qint16 tag)
{
    switch (tag) {
    case OutputTag::Function: return QStringLiteral("function");
    case OutputTag::Setting: return QStringLiteral("setting");
    case OutputTag::Rotation: return QStringLiteral("rotation");
    case OutputTag::Value: return QStringLiteral("value");
    case OutputTag::State: return QStringLiteral("state");
    case OutputTag::Delay: return GetText(kTextDelay);
    }
    return {};
}

} // namespace mrv
