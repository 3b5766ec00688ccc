#include "controllerinstatepage.h"

#include "datapoints/recordreaders.h"
#include "naming/connectionstate.h"
#include "datapoints/descriptionrecords.h"
#include "platform/seams.h"
#include "texts/producttitle.h"
#include "texts/textservice.h"

namespace mrv {

namespace {

constexpr int kTextCannotShow = 1379;
constexpr int kTextSigned = 42;
constexpr int kConversionErrorText = 931;

// The system's description records, which name the input states and their
// types; none while no network is open.
ExtensionList descriptionRecords()
{
    const lns::System &system = connectionState().gSystem;
    if (system.isNull())
        return {};
    return readExtensionList(system.Extensions());
}

} // namespace

ControllerInStatePage::ControllerInStatePage(PageHost &host, qint16 *autoTimerUnit)
    : ControllerPageFrame(host, PageKind::ConfigProperties)
    , m_state(autoTimerUnit)
{
}

void ControllerInStatePage::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int stateIndex,
                                     const QString &descriptionKey)
{
    m_stateIndex = stateIndex;
    m_descriptionKey = descriptionKey;
    ControllerPageFrame::ShowForm(object, bWrite, bRead);
}

void ControllerInStatePage::setWindowHandlers(std::function<void()> showElement, std::function<void()> collectValues)
{
    m_showElement = std::move(showElement);
    m_collectValues = std::move(collectValues);
}

void ControllerInStatePage::prepareShow()
{
    m_state.Describe(currentObject(), m_stateIndex, m_descriptionKey, descriptionRecords());
}

// An element the page cannot show (a time beyond the day) shows nothing: no
// control keeps the values of the element shown before, and none can be
// edited, so the element stays on the device as it is.
void ControllerInStatePage::showValue(const QString &strValue, int iItem, int iElement)
{
    if (iItem != 1 || iElement != m_stateIndex)
        return;
    m_unshowable = !m_state.DisplayValue(strValue, iItem, iElement);
    if (m_showElement)
        m_showElement();
}

// The collection says the read succeeded; for an element the page cannot
// show the status says so instead.
void ControllerInStatePage::Read()
{
    m_unshowable = false;
    ControllerPageFrame::Read();
    if (m_unshowable)
        DisplayStatusText(GetText(kTextCannotShow, {QStringLiteral("%1"), m_state.StateName()}));
}

QString ControllerInStatePage::valueAsHex(int iItem, int iElement)
{
    return m_state.GetDisplayedValueAsHex(iItem, iElement);
}

QString ControllerInStatePage::SpinValueToText(qint32 lSpinValue, qint16 iTag)
{
    return m_state.SpinValueToText(lSpinValue, iTag);
}

qint32 ControllerInStatePage::TextToSpinValue(const QString &strText, qint16 iTag)
{
    return m_state.TextToSpinValue(strText, iTag);
}

// The element's bytes: selector; descriptor (length, signed, index);
// values 1 to 3; delay; fade; receive heartbeat; flags (mode, delay unit,
// fade unit).
void ControllerInStatePage::InitItems()
{
    InputStatePage::InputStateItem(cpItems());
    const int j = m_stateIndex;
    const auto field = [&](Field key, int offset, int length, quint8 bits, int control) {
        declareField(key, {1, j, offset, length, bits, controlName(control)});
    };
    field(SelectorByte, 0, 1, 0xFF, InputTag::Selector);
    field(LengthBits, 1, 1, 0xE0, InputTag::Length);
    field(SignedBit, 1, 1, 0x10, SignedBox);
    field(IndexBits, 1, 1, 0x0F, InputTag::Index);
    field(Value1Bytes, 2, 4, 0xFF, InputTag::Value1);
    field(Value2Bytes, 6, 4, 0xFF, InputTag::Value2);
    field(Value3Bytes, 10, 4, 0xFF, InputTag::Value3);
    field(DelayByte, 14, 1, 0xFF, InputTag::Delay);
    field(FadeByte, 15, 1, 0xFF, InputTag::Fade);
    field(HeartbeatBytes, 16, 2, 0xFF, InputTag::RecHeartbeat);
    field(ModeBits, 18, 1, 0xF0, InputTag::Mode);
    field(DelayUnitBits, 18, 1, 0x0C, DelayUnit);
    field(FadeUnitBits, 18, 1, 0x03, FadeUnit);
}

// A time picker or a timer option can move more than its own value: the
// end of a time point follows its begin; a scene's command and number go
// into both values. The kind of timer sets values 1 and 2 only: value 3 is
// picker 3's alone.
QList<ControllerInStatePage::Field> ControllerInStatePage::fieldsOf(int control) const
{
    const qint16 type = m_state.InputType();
    const bool scene = type == InputType::Scene || type == InputType::SceneAlike;
    if (scene && (control == InputTag::Value1 || control == InputTag::Value2))
        return {Value1Bytes, Value2Bytes};
    switch (control) {
    case InputTag::Selector: return {SelectorByte};
    case InputTag::Value1: return {Value1Bytes};
    case InputTag::Value2: return {Value2Bytes};
    case InputTag::Value3: return {Value3Bytes};
    case InputTag::Fade: return {FadeByte};
    case InputTag::Delay: return {DelayByte};
    case InputTag::Length: return {LengthBits};
    case InputTag::Index: return {IndexBits};
    case InputTag::Mode: return {ModeBits};
    case InputTag::RecHeartbeat: return {HeartbeatBytes};
    case SignedBox: return {SignedBit};
    case DelayUnit: return {DelayUnitBits};
    case FadeUnit: return {FadeUnitBits};
    case Picker1: return {Value1Bytes, Value2Bytes};
    case Picker2: return {Value2Bytes};
    case Picker3: return {Value3Bytes};
    case TimerOption: return {Value1Bytes, Value2Bytes};
    case WindowOption: return {Value1Bytes, Value2Bytes};
    default: return {};
    }
}

// The caption of the control that shows the value, as the input's type lays
// the page out; empty where no control shows it.
QString ControllerInStatePage::controlName(int control) const
{
    const InputStateLayout &layout = m_state.layout();
    const auto caption = [&](qint16 tag) { return boxCaption(layout.captionText(tag)); };
    switch (control) {
    case SignedBox: return layout.signedBox ? boxCaption(kTextSigned) : QString();
    case DelayUnit: return layout.delayFrame ? caption(InputTag::Delay) : QString();
    case FadeUnit: return layout.fadeFrame ? caption(InputTag::Fade) : QString();
    case InputTag::Fade: return layout.fadeEdit ? caption(InputTag::Fade) : QString();
    case InputTag::Value1:
    case InputTag::Value2:
    case InputTag::Value3: {
        const int row = control == InputTag::Value1 ? 0 : control == InputTag::Value2 ? 1 : 2;
        const bool shown = layout.edit(static_cast<qint16>(control)).visible || layout.pickers.at(row);
        return shown ? caption(static_cast<qint16>(control)) : QString();
    }
    default:
        if (control >= 1 && control <= InputTag::Count && layout.edit(static_cast<qint16>(control)).visible)
            return caption(static_cast<qint16>(control));
        return {};
    }
}

// The element holds the receive heartbeat, which no control of this page
// shows: an element that was not read can only come from a read.
bool ControllerInStatePage::takesEntry(const ValueField &) const
{
    return false;
}

// A generic value at its invalid position has no encoding: the element
// keeps whole numbers as single-precision values without an invalid marker.
std::optional<QString> ControllerInStatePage::unsendableEntry() const
{
    if (const std::optional<qint16> tag = invalidGenericValue(m_state.values(), m_state.InputType()))
        return boxCaption(m_state.layout().captionText(*tag));
    return std::nullopt;
}

void ControllerInStatePage::controlEdited(int control)
{
    for (const Field field : fieldsOf(control))
        noteFieldEdited(field);
    markEdited(1);
}

void ControllerInStatePage::takeShownValues()
{
    if (m_collectValues)
        m_collectValues();
}

void ControllerInStatePage::writeValues()
{
    if (const std::optional<QString> refusal = m_state.WriteRefusal()) {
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

} // namespace mrv
