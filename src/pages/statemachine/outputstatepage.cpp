/*
 * Drives the output state page of element J inside the controller page frame. ShowForm loads the
 * output type, the state's name and all 24 names from the system records, then hands over to the
 * frame. InitItems registers the InputState and OutputState items and declares which bytes of
 * element J each control covers. showValue takes InputState element 23 for the delay unit and
 * OutputState element J into m_values. The setters update m_values and mark their fields edited,
 * and valueAsHex encodes the element. writeValues sends nothing when that encode is empty.
 */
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
constexpr int kTextDriveCommand = 81;
constexpr int kTextTarget = 82;
constexpr int kTextManual = 83;

// The fields of element J besides the value edits, which go under their
// tags. Writing an element makes the state used: its number goes with
// every edit.
enum Field { StateNumber = 100, ActionByte, SlatTrackingMark, TargetByte, RawValueBytes, ManualByte };
} // namespace

// Each range is minimum, maximum and invalid position. The invalid position is accepted beside the
// range: a delay at -1, for example, shows the invalid text and encodes as FF.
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
    // A record source that throws is treated as no records, so the type and names are looked up in
    // an empty list.
    try {
        records = m_systemRecords ? m_systemRecords() : ExtensionList();
    } catch (const std::exception &) {
        // no records: the state counts as not in use
    }
    m_type = GetOutputStateType(records, state, descriptionKey);
    m_stateName = GetOutputStateField(records, state, descriptionKey);
    // All 24 names are kept so that MoveTarget can skip unused states.
    for (int i = 0; i < int(m_names.size()); ++i)
        m_names[i] = GetOutputStateField(records, i, descriptionKey);
    ControllerPageFrame::ShowForm(object, bWrite, bRead);
}

void OutputStatePage::windowLoaded()
{
    // Resetting here keeps values from an earlier element out of the next decode, which starts
    // from m_values.
    m_values = {};
}

void OutputStatePage::InitItems()
{
    addStateMachineItem(cpItems(), StateMachineProperty::InputState, defaultInputState());
    addStateMachineItem(cpItems(), StateMachineProperty::OutputState, defaultOutputState());
    declareFields();
}

// The bytes of element J each control shows; the value bytes of a state
// the description does not use are shown by none but the learn-scene
// target, nor are a light's bytes 4 and 5.
void OutputStatePage::declareFields()
{
    const int j = m_state;
    const auto field = [&](int key, int offset, int length, const QString &name) {
        // Bytes 2 to 5 are declared more than once, by the value edits, by the raw bytes and by
        // the target byte. The controls of different types and actions therefore share those
        // bytes. declareFields reads m_state and m_type, so it relies on ShowForm having set them.
        declareField(key, {kOutputStateItem, j, offset, length, 0xFF, name});
    };
    const auto edit = [&](qint16 tag, int offset, int length) {
        field(tag, offset, length, boxCaption(editCaption(tag)));
    };
    if (m_type == OutputType::Blind) {
        edit(OutputTag::Function, 2, 1);
        edit(OutputTag::Setting, 3, 1);
        edit(OutputTag::Rotation, 4, 2);
    } else if (m_type == OutputType::Light) {
        edit(OutputTag::Value, 2, 1);
        edit(OutputTag::State, 3, 1);
    } else if (m_type == OutputType::Raw) {
        field(RawValueBytes, 2, 4, boxCaption(kTextDriveCommand));
    }
    // The delay, state number, action, slat mark, target and manual bytes are declared for every
    // type.
    edit(OutputTag::Delay, 8, 1);
    field(StateNumber, 0, 1, m_stateName);
    field(ActionByte, 1, 1, boxCaption(kTextDriveCommand));
    field(SlatTrackingMark, 7, 1, boxCaption(kTextDriveCommand));
    field(TargetByte, 2, 1, boxCaption(kTextTarget));
    field(ManualByte, 6, 1, boxCaption(kTextManual));
}

void OutputStatePage::fieldEdited(int key)
{
    noteFieldEdited(StateNumber);
    markFieldEdited(key);
}

void OutputStatePage::showValue(const QString &hex, int item, int element)
{
    Shown result = Shown::Nothing;
    // Element 23 of InputState carries the time unit shown beside the delay. It is handled
    // whatever J is.
    if (item == kInputStateItem && element == kTimeUnitElement) {
        m_delayUnit = delayUnitText(hex);
        result = Shown::DelayUnit;
    } else if (item == kOutputStateItem && element == m_state) {
        // Decoding from m_values keeps the fields of other types. m_lastTarget is synced so the
        // next MoveTarget compares against the target just read. An unreadable element changes
        // nothing and fires no shown callback.
        if (const std::optional<OutputStateValues> decoded = DecodeOutputState(hex, m_type, m_values)) {
            m_values = *decoded;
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
    return EncodeOutputState(m_values, m_state, m_type);
}

void OutputStatePage::setEditText(qint16 tag, const QString &text)
{
    m_values.edit(tag) = {text, TextToSpinValue(text, tag)};
    fieldEdited(tag);
}

void OutputStatePage::setAction(OutputAction action)
{
    m_values.action = action;
    // Byte 7 is derived from the action during encoding, so the slat mark is noted together with
    // the action byte.
    noteFieldEdited(SlatTrackingMark);
    fieldEdited(ActionByte);
}

void OutputStatePage::setManual(bool manual)
{
    m_values.manual = manual;
    fieldEdited(ManualByte);
}

void OutputStatePage::setRawValue(const QString &text)
{
    m_values.rawValue = text;
    fieldEdited(RawValueBytes);
}

int OutputStatePage::MoveTarget(int p)
{
    // The direction is taken from m_lastTarget, which then becomes q, so repeated moves search on
    // from the settled position.
    const int q = SelectTarget(p, m_lastTarget, m_names);
    m_values.target = q;
    m_lastTarget = q;
    fieldEdited(TargetByte);
    return q;
}

bool OutputStatePage::HasChanges() const
{
    return hasCpItems() && anyEditableItemChanged();
}

std::optional<QString> OutputStatePage::WriteRefusal() const
{
    if (EncodeOutputState(m_values, m_state, m_type).isEmpty())
        return GetText(kConversionErrorText) + QStringLiteral(": ") + m_values.rawValue;
    return std::nullopt;
}

void OutputStatePage::writeValues()
{
    if (const std::optional<QString> refusal = WriteRefusal()) {
        // Nothing is sent: whatever the status said of an earlier Write no
        // longer stands.
        DisplayStatusText(GetText(kConversionErrorText));
        ShowStatusError(true);
        platform::prompts().messageBox(platform::MsgIcon::Critical, ProductTitle(), *refusal,
                                       platform::MsgButtons::Ok);
        return;
    }
    ControllerPageFrame::writeValues();
}

qint16 OutputStatePage::refusedTag() const
{
    const OutputStateControls shownControls = controls();
    // Only the edits of the shown controls are checked, in their order on the page, with delay
    // always included. A position that is outside the range and is not the invalid position names
    // its edit; rotation -17952 from an out-of-range angle is one example. A result of 0 means
    // none.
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
    // Delay alone takes its caption from the text service; the other edits use fixed strings.
    case OutputTag::Delay: return GetText(kTextDelay);
    }
    return {};
}

} // namespace mrv
