/*
 * Converts the four RecHeartbeat elements between their two hex bytes and what the page shows, and
 * keeps the page's edits of them. A read element is decoded into a time-out spin position and a
 * next-state text. Edits overwrite these and mark their field, and valueAsHex rebuilds the bytes
 * from them. All state-name lookups read gOutputStateNames, which ShowForm loads before the frame
 * reads.
 */
#include "recheartbeat.h"

#include "datapoints/localenumbers.h"
#include "datapoints/nvtable.h"
#include "conversions/mutils.h"
#include "pages/statemachine/outputstatenames.h"
#include "texts/textservice.h"
#include "pages/statemachine/statemachineproperties.h"

namespace mrv {

namespace {

constexpr int kItem = 1;
constexpr int kTitleText = 92;
// Spin positions beside the working range 1 to 255: 256 shows the invalid text and writes FF, 257
// stands for typed text that no position matches.
constexpr qint32 kTimeoutInvalid = 256;
constexpr qint32 kTimeoutRefused = 257;
constexpr int kFirstSource = 34; // nviWindSpeed0, then 35, 36, 37
constexpr int kTextNextState = 93;

QString hex2(int value)
{
    return ByteToHex2(static_cast<qint16>(value & 0xFF));
}

// Spin 10 gives 245 (F5); spin 0, held before any element is shown, gives FF just as the invalid
// position does.
quint8 timeoutByte(qint32 spin)
{
    return static_cast<quint8>(spin == kTimeoutInvalid ? 255 : 255 - spin);
}

quint8 nextStateByte(const QString &text)
{
    const qint16 index = StateIndexFromName(text);
    return static_cast<quint8>(index >= 0 && index <= 23 ? index : 255);
}

} // namespace

int recHeartbeatSource(int element)
{
    return kFirstSource + element;
}

qint16 StateIndexFromName(const QString &name)
{
    // Searched from the top, so when states share a name the greatest index wins.
    for (int i = kOutputStates - 1; i >= 0; --i) {
        if (gOutputStateNames()[i] == name)
            return static_cast<qint16>(i);
    }
    return 255;
}

int StateIndexToListIndex(int index)
{
    if (index < 0)
        return -1;
    int used = 0;
    // Counts the used names (not "255") from state 0 up to the index. With names Up, 255, Down,
    // index 2 counts 2 and gives position 1 in the box Up, Down, invalid. An unused index gives
    // the position of the nearest used state below it.
    for (int i = 0; i <= index && i < kOutputStates; ++i) {
        if (gOutputStateNames()[i] != QLatin1String("255"))
            ++used;
    }
    return used - 1;
}

QStringList nextStateChoices()
{
    QStringList choices;
    for (const QString &name : gOutputStateNames()) {
        if (name != QLatin1String("255"))
            choices.append(name);
    }
    choices.append(invalidText());
    return choices;
}

QString RecHeartbeatSpinValueToText(qint32 spinValue)
{
    return spinValue == kTimeoutInvalid ? invalidText() : QString::number(spinValue);
}

qint32 RecHeartbeatTextToSpinValue(const QString &text)
{
    const std::optional<double> number = readNumber(text);
    // Non-numeric text is the invalid position only when it is exactly the invalid text; a rounded
    // number outside 1 to 255 is refused too.
    if (!number)
        return text == invalidText() ? kTimeoutInvalid : kTimeoutRefused;
    const double minutes = roundHalfEven(*number);
    return minutes >= 1 && minutes <= 255 ? static_cast<qint32>(minutes) : kTimeoutRefused;
}

std::optional<RecHeartbeatShown> DecodeRecHeartbeat(const QString &hex)
{
    QByteArray bytes;
    try {
        bytes = HexToBytes(hex);
    } catch (const ConversionError &) {
        return std::nullopt;
    }
    if (bytes.size() < 2)
        return std::nullopt;
    const quint8 b0 = static_cast<quint8>(bytes.at(0));
    // Byte 1 is taken as the last byte, so a longer value is read by its two ends.
    const quint8 b1 = static_cast<quint8>(bytes.at(bytes.size() - 1));
    RecHeartbeatShown shown;
    // Byte F5 shows 10 minutes and 00 shows 255. The spin then comes through the edit's own
    // conversion, so it is 1 to 256, never the refused 257.
    shown.timeoutText = b0 == 255 ? invalidText() : QString::number(255 - b0);
    shown.timeoutSpin = RecHeartbeatTextToSpinValue(shown.timeoutText);
    // A byte above 23 selects the last entry, the invalid text.
    shown.listIndex = b1 <= 23 ? StateIndexToListIndex(b1) : int(nextStateChoices().size()) - 1;
    return shown;
}

QString EncodeRecHeartbeat(qint32 timeoutSpin, const QString &nextStateText)
{
    return hex2(timeoutByte(timeoutSpin)) + hex2(nextStateByte(nextStateText));
}

RecHeartbeatPage::RecHeartbeatPage(PageHost &host, SystemRecords systemRecords)
    : ControllerPageFrame(host, PageKind::ConfigProperties)
    , m_systemRecords(std::move(systemRecords))
{
    // Field 2e is byte offset 0 of element e (time-out) and 2e+1 is offset 1 (next state); both
    // are captioned with the watched NV's name.
    for (int e = 0; e < kRecHeartbeatElements; ++e) {
        const QString source = boxCaption(GetNvName(recHeartbeatSource(e), false));
        declareField(timeoutField(e), {kItem, e, 0, 1, 0xFF, source});
        declareField(nextStateField(e),
                     {kItem, e, 1, 1, 0xFF, source + QStringLiteral(" - ") + boxCaption(kTextNextState)});
    }
}

void RecHeartbeatPage::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead,
                                const QString &descriptionKey)
{
    ExtensionList records;
    try {
        records = m_systemRecords ? m_systemRecords() : ExtensionList();
    } catch (const std::exception &) {
        // no records: no state is in use
    }
    LoadStateNames(records, descriptionKey);
    // Values of a controller shown before are dropped. m_timeoutRange is kept, so a box that once
    // showed an element still takes entries.
    m_elements = {};
    ControllerPageFrame::ShowForm(object, bWrite, bRead);
}

QString RecHeartbeatPage::titleText() const
{
    return GetText(kTitleText);
}

void RecHeartbeatPage::InitItems()
{
    addStateMachineItem(cpItems(), StateMachineProperty::RecHeartbeat, defaultRecHeartbeat());
}

void RecHeartbeatPage::showValue(const QString &hex, int item, int element)
{
    if (item != kItem || element < 0 || element >= kRecHeartbeatElements)
        return;
    const std::optional<RecHeartbeatShown> decoded = DecodeRecHeartbeat(hex);
    if (!decoded)
        return;
    Element &e = m_elements[element];
    e.timeoutSpin = decoded->timeoutSpin;
    m_timeoutRange[element] = true;
    const QStringList choices = nextStateChoices();
    e.nextStateText = decoded->listIndex >= 0 ? choices.at(decoded->listIndex) : QString();
    if (shown)
        shown(element, *decoded);
}

QString RecHeartbeatPage::valueAsHex(int item, int element)
{
    if (item != kItem || element < 0 || element >= kRecHeartbeatElements)
        return {};
    const Element &e = m_elements[element];
    return hex2(timeoutByte(e.timeoutSpin)) + hex2(nextStateByte(e.nextStateText));
}

void RecHeartbeatPage::setTimeout(int element, qint32 spinValue)
{
    Element &e = m_elements.at(element);
    e.timeoutSpin = spinValue;
    markFieldEdited(timeoutField(element));
}

void RecHeartbeatPage::setNextState(int element, const QString &text)
{
    Element &e = m_elements.at(element);
    e.nextStateText = text;
    markFieldEdited(nextStateField(element));
}

bool RecHeartbeatPage::takesEntry(const ValueField &field) const
{
    const bool timeout = field.offset == 0;
    // Only in-range time-out fields are gated; next-state fields always take entries.
    return !timeout || field.element < 0 || field.element >= kRecHeartbeatElements || m_timeoutRange[field.element];
}

void RecHeartbeatPage::prepareShow()
{
    if (namesLoaded)
        namesLoaded();
}

int RecHeartbeatPage::refusedElement() const
{
    for (int e = 0; e < kRecHeartbeatElements; ++e) {
        // Only an edited time-out can hold 257, since decoding never yields it; the lowest such
        // element is reported.
        if (fieldEdited(timeoutField(e)) && m_elements[e].timeoutSpin == kTimeoutRefused)
            return e;
    }
    return -1;
}

std::optional<QString> RecHeartbeatPage::refusedEntry() const
{
    const int element = refusedElement();
    if (element < 0)
        return std::nullopt;
    return boxCaption(GetNvName(recHeartbeatSource(element), false));
}

bool RecHeartbeatPage::HasChanges() const
{
    return hasCpItems() && anyEditableItemChanged();
}

} // namespace mrv
