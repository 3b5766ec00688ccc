/*
 * Converts one input state element between its 38 hex digits and the values of the input state
 * page, with the element's meaning chosen by the input type. parseInputStateElement splits the hex
 * into numeric fields. DecodeInputState starts from the page's previous values and sets the
 * selector, the type's values, delay, fade and heartbeat; each edit's position comes from its text
 * through InputStateTextToSpinValue. EncodeInputState goes the other way: it turns edit positions
 * and texts into the selector, descriptor, three singles, delay, fade and flags bytes, and keeps
 * the receive heartbeat from the element as read. The remaining functions convert timer options,
 * modes, days and source names for the page.
 */
#include "inputstateelement.h"

#include "datapoints/localenumbers.h"
#include "conversions/mutils.h"
#include "datapoints/nvtable.h"
#include "datapoints/recordreaders.h"
#include "datapoints/valuecodecs.h"
#include "texts/textservice.h"
#include "pages/statemachine/inputstateconvert.h"

#include <cmath>
#include <limits>
#include <optional>

namespace mrv {

namespace {

constexpr int kSecondsPerDay = 86400;
// Occupancy code that shows as invalid, used when value 1 is not an integer; encoding writes the
// same 255 for the invalid position.
constexpr int kInvalidOccupancy = 255;
// A time point is stored as a range of 10 s, a time range as at least 11 s.
constexpr float kTimePointSpan = 10;
constexpr float kShortestRange = 11;

// Byte n lies at hex digits 2n and 2n+1, e.g. byte 14 (delay) at digits 28-29; a conversion
// failure is caught as ConversionError in parseInputStateElement.
quint8 byteAt(const QString &hex, int byte)
{
    return static_cast<quint8>(hexToUInt(QStringView(hex).mid(2 * byte, 2)));
}

// Four bytes from `byte` on, i.e. eight digits: value 1 at byte 2 spans digits 4-11.
float singleAt(const QString &hex, int byte)
{
    return Hex8ToSingle(hex.mid(2 * byte, 8));
}

// The types whose page has delay and fade edits; only for them does decoding set those edits and
// units and encoding write their bytes, every other type writes 00 00.
bool showsDelayAndFade(qint16 type)
{
    switch (type) {
    case InputType::Generic:
    case InputType::Wind:
    case InputType::TerminalLoad:
    case InputType::TerminalLoadAlike:
    case InputType::Scene:
    case InputType::SceneAlike:
    case InputType::Occupancy:
    case InputType::Brightness:
    case InputType::WindowContact:
        return true;
    default:
        return false;
    }
}

// The scene types have delay and fade but no heartbeat edit, matching the layout, which gives
// scenes no heartbeat range.
bool carriesRecHeartbeat(qint16 type)
{
    return showsDelayAndFade(type) && type != InputType::Scene && type != InputType::SceneAlike;
}

// Types 0 to 13; 255, 14 to 16 and negative types decode nothing and encode as "0000".
bool hasRules(qint16 type)
{
    return type >= InputType::Generic && type <= InputType::WindowContact;
}

// The decoder sets an edit's text; the edit takes its position from it.
void setEditText(InputStateValues &values, qint16 tag, const QString &text, qint16 type, bool light)
{
    EditValue &edit = values.edit(tag);
    edit.text = text;
    // The position comes from the text exactly as the page's edit would derive it, so a text no
    // position stands for gets a position outside the edit's range.
    edit.spin = InputStateTextToSpinValue(text, tag, type, light);
}

// Rounds half to even before the check, so 86399.6 becomes 86400 and gives nullopt; 45296.4 gives
// 45296 = 12 h, 34 min, 56 s.
std::optional<QTime> timeOfDay(float seconds)
{
    const double s = roundHalfEven(seconds);
    if (s < 0 || s >= kSecondsPerDay)
        return std::nullopt;
    const int whole = static_cast<int>(s);
    return QTime(whole / 3600, whole % 3600 / 60, whole % 60);
}

// The value rounded half to even when it lies in [low, high]; nullopt for
// anything else, NaN and the infinities included.
std::optional<qint64> roundedWithin(float value, qint64 low, qint64 high)
{
    const double rounded = roundHalfEven(value);
    // Written as a negated conjunction so that NaN, for which both comparisons are false, also
    // gives nullopt.
    if (!(rounded >= static_cast<double>(low) && rounded <= static_cast<double>(high)))
        return std::nullopt;
    return static_cast<qint64>(rounded);
}

// Values 1 and 2 of a scene input: command x 256 + number, as hex of at
// least four digits; "" for a value no 32-bit number holds, which shows as
// invalid.
QString sceneHex(float value)
{
    // The range reaches down to the qint32 minimum so that negative values wrap through the
    // quint32 cast, e.g. -1 gives FFFFFFFF; 261 gives "105", padded to "0105".
    const std::optional<qint64> n = roundedWithin(value, std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<quint32>::max());
    if (!n)
        return {};
    return QString::number(static_cast<quint32>(*n), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// The occupancy code of value 1; a value no integer holds shows as invalid.
int occupancyOf(float value)
{
    // E.g. 2.4 gives 2; NaN or 1e12 give 255.
    return static_cast<int>(roundedWithin(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())
                                .value_or(kInvalidOccupancy));
}

// Fills the edits and fields of one type from the element; false only when a time type holds a
// seconds value outside one day, which makes DecodeInputState fail as a whole.
bool decodeValues(InputStateValues &v, const InputStateElement &e, qint16 type, bool light)
{
    using namespace InputTag;
    switch (type) {
    case InputType::Generic:
        setEditText(v, Length, QString::number(e.lengthCode()), type, light);
        setEditText(v, Index, QString::number(e.offset()), type, light);
        v.signedField = e.isSigned();
        setEditText(v, Value1, singleToText(e.value1), type, light);
        setEditText(v, Value2, singleToText(e.value2), type, light);
        setEditText(v, Value3, singleToText(e.value3), type, light);
        setEditText(v, Mode, ModeToText(e.mode()), type, light);
        break;
    case InputType::Wind:
        setEditText(v, Value1, singleToText(e.value1 / 10), type, light);
        setEditText(v, Value2, singleToText(e.value2 / 10), type, light);
        break;
    case InputType::TerminalLoad:
    case InputType::TerminalLoadAlike:
        for (auto [tag, value] : {std::pair{Value1, e.value1}, std::pair{Value2, e.value2}})
            setEditText(v, tag, value == 32767 ? invalidText() : singleToText(value / 200), type, light);
        break;
    case InputType::TimeOfDay: {
        const std::array<float, 3> seconds{e.value1, e.value2, e.value3};
        for (int n = 0; n < 3; ++n) {
            const std::optional<QTime> time = timeOfDay(seconds[n]);
            if (!time)
                return false;
            v.times[n] = *time;
        }
        // Set only after all three times were read, so a failed read leaves the timer option
        // untouched in the copy that is thrown away.
        v.timer = timerKindOf(e.value1, e.value2);
        break;
    }
    case InputType::Scene:
    case InputType::SceneAlike: {
        // The first two digits are the command byte for values below 0x10000: 261 gives "0105", so
        // "01" and Learn; 5 gives "0005" and Recall. A value that gave "" or larger hex shows as
        // invalid.
        const QString command = sceneHex(e.value1).left(2);
        setEditText(v, Value1,
                    command == QLatin1String("01")   ? QStringLiteral("Learn")
                    : command == QLatin1String("00") ? QStringLiteral("Recall")
                                                     : invalidText(),
                    type, light);
        const QString number = sceneHex(e.value2);
        // Only the low byte of value 2 is the scene number: "0105" gives "05", i.e. 5.
        setEditText(v, Value2, number.isEmpty() ? invalidText() : QString::number(hexToUInt(number.right(2))), type,
                    light);
        break;
    }
    case InputType::Occupancy:
        setEditText(v, Value1, OccupancyName(occupancyOf(e.value1)), type, light);
        break;
    case InputType::Brightness:
        setEditText(v, Value1, singleToText(e.value1 / 500), type, light);
        setEditText(v, Value2, singleToText(e.value2 / 500), type, light);
        break;
    case InputType::TimeValue3: {
        const std::optional<QTime> time = timeOfDay(e.value3);
        if (!time)
            return false;
        v.times[2] = *time;
        break;
    }
    case InputType::DayOfWeek:
        setEditText(v, Value1, DayValueToText(e.value1), type, light);
        setEditText(v, Value2, DayValueToText(e.value2), type, light);
        setEditText(v, Value3, DayValueToText(e.value3), type, light);
        break;
    case InputType::AutoTimer:
        // The auto timer shows no delay or fade edits, so only its fade unit is read here;
        // DecodeInputState skips the delay and fade block for it.
        v.fadeUnit = e.fadeUnit();
        break;
    case InputType::WindowContact:
        v.window = windowRuleOf(e.value1, e.value2);
        break;
    default:
        break;
    }
    return true;
}

// An edit's position, or `invalidCode` for its invalid position.
qint32 spinOr(const InputStateValues &v, qint16 tag, qint32 invalidPosition, qint32 invalidCode)
{
    const qint32 spin = v.edit(tag).spin;
    return spin == invalidPosition ? invalidCode : spin;
}

// The selector byte for the selector edit's position, offset per type: e.g. wind position 1 gives
// 35, generic positions 63-65 give 100-102. The auto timer always writes FE, before the -1 check;
// for the other types the invalid position -1 writes FF.
quint8 selectorByte(const InputStateValues &v, qint16 type)
{
    const qint32 spin = v.edit(InputTag::Selector).spin;
    if (type == InputType::AutoTimer)
        return 0xFE;
    if (spin == -1)
        return 0xFF;
    switch (type) {
    case InputType::Generic:
        return static_cast<quint8>(spin >= 63 && spin <= 65 ? spin + 37 : spin);
    case InputType::Wind:
        return static_cast<quint8>(34 + spin);
    case InputType::TerminalLoad:
    case InputType::TerminalLoadAlike:
        return static_cast<quint8>(40 + spin);
    case InputType::Scene:
    case InputType::SceneAlike:
        return static_cast<quint8>(36 + spin);
    case InputType::Occupancy:
        return static_cast<quint8>(38 + spin);
    case InputType::Brightness:
        return static_cast<quint8>(32 + spin);
    case InputType::WindowContact:
        return static_cast<quint8>(8 + spin);
    case InputType::Internal:
        return 100;
    default: // the time sources
        return 62;
    }
}

// Generic packs the length code into bits 7-5, signed into bit 4 and the offset into bits 3-0:
// code 2, signed, offset 3 gives 64 + 16 + 3 = 0x53.
quint8 descriptorByte(const InputStateValues &v, qint16 type)
{
    switch (type) {
    case InputType::Generic:
        return static_cast<quint8>(LengthToCode(v.edit(InputTag::Length).spin) * 32 + (v.signedField ? 16 : 0) +
                                   LimitByteIndex(v.edit(InputTag::Index).spin));
    case InputType::TimeOfDay:
    case InputType::TimeValue3:
    case InputType::DayOfWeek:
    case InputType::AutoTimer:
        return 0x00;
    case InputType::Internal:
        return 0x16;
    default: // a 2-byte unsigned field at offset 0
        return 0x40;
    }
}

// The typed terminal load in 1/200 %, as the element keeps it.
std::optional<float> terminalLoadValue(const QString &text)
{
    // The invalid text writes back the 32767 marker; "50" gives 10000. A text readNumber rejects
    // gives nullopt, and the whole encoding then gives "".
    if (text == invalidText())
        return 32767.0f;
    const std::optional<double> number = readNumber(text);
    if (!number)
        return std::nullopt;
    return static_cast<float>(*number) * 200.0f;
}

struct Values3
{
    float v1 = 0, v2 = 0, v3 = 0;
};

// The three singles of a type; nullopt only when a terminal load text is not a number. Generic,
// wind and day edits are written as their positions.
std::optional<Values3> encodeValues(const InputStateValues &v, qint16 type)
{
    using namespace InputTag;
    const auto spin = [&v](qint16 tag) { return static_cast<float>(v.edit(tag).spin); };
    switch (type) {
    case InputType::Generic:
        return Values3{spin(Value1), spin(Value2), spin(Value3)};
    case InputType::Wind:
        return Values3{spin(Value1), spin(Value2), 0};
    case InputType::TerminalLoad:
    case InputType::TerminalLoadAlike: {
        const std::optional<float> v1 = terminalLoadValue(v.edit(Value1).text);
        const std::optional<float> v2 = terminalLoadValue(v.edit(Value2).text);
        if (!v1 || !v2)
            return std::nullopt;
        return Values3{*v1, *v2, 0};
    }
    case InputType::TimeOfDay: {
        const float begin = static_cast<float>(secondsOfDay(v.times[0]));
        const float third = static_cast<float>(secondsOfDay(v.times[2]));
        switch (v.timer) {
        case TimerKind::TimePoint:
            // A time point ends 10 s after its begin, through midnight if need be: begin 3600
            // gives 3610, begin 86395 gives 86395 - 86390 = 5. timerKindOf reads both back as a
            // time point.
            return Values3{begin,
                           begin < kSecondsPerDay - kTimePointSpan ? begin + kTimePointSpan
                                                                   : begin - (kSecondsPerDay - kTimePointSpan),
                           third};
        case TimerKind::TimeRange:
            // The end is moved if needed so that the pair does not read back as a time point.
            return Values3{begin, GetTimeRangeEnd(begin, static_cast<float>(secondsOfDay(v.times[1]))), third};
        case TimerKind::Always:
            break;
        }
        // Always writes equal values 1 and 2, which timerKindOf reads back as Always; value 3
        // keeps its time.
        return Values3{0, 0, third};
    }
    case InputType::Scene:
    case InputType::SceneAlike: {
        const QString command = v.edit(Value1).text;
        // Learn 1, Recall 0, anything else 255; value = code x 256 + number, e.g. Learn and 5 give
        // 261 in values 1 and 2. An invalid number position -1 writes 255.
        const int code = command == QLatin1String("Learn") ? 1 : command == QLatin1String("Recall") ? 0 : 255;
        const float value = static_cast<float>(code * 256 + spinOr(v, Value2, -1, 255));
        return Values3{value, value, 0};
    }
    case InputType::Occupancy:
        // The invalid position writes 255, the code occupancyOf also gives on decode.
        return Values3{static_cast<float>(spinOr(v, Value1, -1, 255)), 0, 0};
    case InputType::Brightness:
        return Values3{static_cast<float>(spinOr(v, Value1, -1, 65535)),
                       static_cast<float>(spinOr(v, Value2, -1, 65535)), 0};
    case InputType::TimeValue3:
        return Values3{0, 0, static_cast<float>(secondsOfDay(v.times[2]))};
    case InputType::Internal:
        return Values3{255, 0, 0};
    case InputType::DayOfWeek:
        return Values3{spin(Value1), spin(Value2), spin(Value3)};
    case InputType::WindowContact:
        // Zero-means-open writes 0 and 0, which windowRuleOf reads back; any pair not both zero
        // reads as the other rule.
        return v.window == WindowRule::ZeroMeansOpen ? Values3{0, 0, 0} : Values3{65535, 1, 0};
    default:
        return Values3{};
    }
}

// Mode in the high nibble, delay unit in bits 3-2 and fade unit in bits 1-0; only unit 1 (minutes)
// is written, any other unit writes 0. E.g. generic mode position 2 (code 3) with both units in
// minutes gives 48 + 4 + 1 = 0x35. Generic takes the mode from its edit, time types use fixed
// bytes, the rest keep keptMode.
quint8 flagsByte(const InputStateValues &v, qint16 type, int keptMode)
{
    const int delayMinutes = v.delayUnit == 1 ? 4 : 0;
    const int fadeMinutes = v.fadeUnit == 1 ? 1 : 0;
    switch (type) {
    case InputType::Generic:
        return static_cast<quint8>(ModeFromSpin(v.edit(InputTag::Mode).spin) * 16 + delayMinutes + fadeMinutes);
    case InputType::TimeOfDay:
        return 0x16;
    case InputType::TimeValue3:
        return 0x50;
    case InputType::DayOfWeek:
        return 0x40;
    case InputType::Internal:
        return static_cast<quint8>(keptMode * 16);
    case InputType::AutoTimer:
        return static_cast<quint8>(keptMode * 16 + fadeMinutes);
    default:
        return static_cast<quint8>(keptMode * 16 + delayMinutes + fadeMinutes);
    }
}

QString hex2(int value)
{
    // Keeps the low 8 bits, so -1 writes as 255.
    return ByteToHex2(static_cast<qint16>(value & 0xFF));
}

} // namespace

std::optional<InputStateElement> parseInputStateElement(const QString &hex)
{
    // Needs at least 38 digits; digits past the 19th byte are ignored.
    if (hex.size() < 2 * kInputStateBytes)
        return std::nullopt;
    try {
        InputStateElement e;
        e.selector = byteAt(hex, 0);
        e.descriptor = byteAt(hex, 1);
        e.value1 = singleAt(hex, 2);
        e.value2 = singleAt(hex, 6);
        e.value3 = singleAt(hex, 10);
        e.delay = byteAt(hex, 14);
        e.fade = byteAt(hex, 15);
        // Bytes 16-17 are the four digits 32-35, read as one big-endian 16-bit number.
        e.recHeartbeat = static_cast<quint16>(hexToUInt(QStringView(hex).mid(32, 4)));
        e.flags = byteAt(hex, 18);
        return e;
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

std::optional<InputStateValues> DecodeInputState(const QString &hex, qint16 type, bool light,
                                                 const InputStateValues &previous)
{
    const std::optional<InputStateElement> e = parseInputStateElement(hex);
    if (!e)
        return std::nullopt;
    // Starts from the previous values so that fields the type does not show keep them; a type
    // without rules returns them unchanged once the hex parsed.
    InputStateValues v = previous;
    if (!hasRules(type))
        return v;
    // The auto timer has no selector edit; its selector byte is always written as FE.
    if (type != InputType::AutoTimer)
        setEditText(v, InputTag::Selector, GetNvName(e->selector, light), type, light);
    if (!decodeValues(v, *e, type, light))
        return std::nullopt;
    if (showsDelayAndFade(type)) {
        setEditText(v, InputTag::Delay, QString::number(e->delay), type, light);
        setEditText(v, InputTag::Fade, QString::number(e->fade), type, light);
        v.delayUnit = e->delayUnit();
        v.fadeUnit = e->fadeUnit();
    }
    if (carriesRecHeartbeat(type))
        setEditText(v, InputTag::RecHeartbeat, QString::number(e->recHeartbeat), type, light);
    return v;
}

EncodedInputState EncodeInputState(const InputStateValues &v, qint16 type, int keptMode, const QString &readHex)
{
    // Checked before the generic range so these types write "0000" whatever the edits hold.
    if (!hasRules(type))
        return {QStringLiteral("0000"), std::nullopt};
    // An empty result means the element is not written: a generic value at its invalid position or
    // an unreadable terminal load.
    if (invalidGenericValue(v, type))
        return {};
    const std::optional<Values3> values = encodeValues(v, type);
    if (!values)
        return {};
    const bool delayAndFade = showsDelayAndFade(type);
    const std::optional<InputStateElement> read = parseInputStateElement(readHex);

    QString hex = hex2(selectorByte(v, type)) + hex2(descriptorByte(v, type));
    hex += SingleToHex8(values->v1) + SingleToHex8(values->v2) + SingleToHex8(values->v3);
    hex += hex2(delayAndFade ? v.edit(InputTag::Delay).spin : 0);
    hex += hex2(delayAndFade ? v.edit(InputTag::Fade).spin : 0);
    // The heartbeat comes from readHex, not from the page; an unreadable readHex writes 0000.
    hex += IntToHex4(read ? read->recHeartbeat : 0);
    hex += hex2(flagsByte(v, type, keptMode));

    EncodedInputState encoded{hex, std::nullopt};
    if (type == InputType::AutoTimer)
        encoded.autoTimerUnit = static_cast<qint16>(v.fadeUnit == 1 ? 1 : 0);
    return encoded;
}

std::optional<qint16> invalidGenericValue(const InputStateValues &values, qint16 type)
{
    if (type != InputType::Generic)
        return std::nullopt;
    // The first of values 1 to 3, in that order, outside ±100000000; the layout's invalid position
    // -100000001 lies just below that range.
    for (qint16 tag : {InputTag::Value1, InputTag::Value2, InputTag::Value3}) {
        const qint32 spin = values.edit(tag).spin;
        if (spin < -100000000 || spin > 100000000)
            return tag;
    }
    return std::nullopt;
}

// Equal values mean Always; an end 1 to 10 s after the begin, or before it by more than 86389 s
// (through midnight), means a time point. E.g. 3600/3610 is a point, 3600/3611 a range, 86395/5 a
// point since 86390 > 86389.
TimerKind timerKindOf(float value1, float value2)
{
    if (value1 == value2)
        return TimerKind::Always;
    const float ahead = value2 - value1;
    if ((ahead > 0 && ahead < kShortestRange) || value1 - value2 > kSecondsPerDay - kShortestRange)
        return TimerKind::TimePoint;
    return TimerKind::TimeRange;
}

WindowRule windowRuleOf(float value1, float value2)
{
    return value1 == 0 && value2 == 0 ? WindowRule::ZeroMeansOpen : WindowRule::NonZeroMeansOpen;
}

// A time point needs no end picker, Always needs none of them.
std::array<bool, 3> pickersEnabled(TimerKind kind)
{
    switch (kind) {
    case TimerKind::TimePoint:
        return {true, false, true};
    case TimerKind::TimeRange:
        return {true, true, true};
    case TimerKind::Always:
        break;
    }
    return {false, false, false};
}

float GetTimeRangeEnd(float start, float end)
{
    const float ahead = end - start;
    // E.g. start 3600, end 3605 gives 3611; start 86395, end 3 gives 86395 - 86389 = 6, which
    // timerKindOf then reads as a range since 86389 is not more than 86389.
    if ((ahead > 0 && ahead < kShortestRange) || start - end > kSecondsPerDay - kShortestRange)
        return start < kSecondsPerDay - kShortestRange ? start + kShortestRange
                                                       : start - (kSecondsPerDay - kShortestRange);
    return end;
}

int secondsOfDay(const QTime &time)
{
    // Milliseconds are dropped.
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

qint32 NvSelectorFromName(const QString &name, bool light)
{
    // The last generic selector position, as in the generic layout's range 0 to 65.
    constexpr int kLastSelectorPosition = 65;
    // The lowest position whose name matches wins; no match gives -1, which selectorByte writes as
    // FF.
    for (int selector = 0; selector <= kLastSelectorPosition; ++selector) {
        if (GetNvName(selector, light) == name)
            return selector;
    }
    return -1;
}

namespace {
// Mode edit positions 0 to 3 and the mode codes they stand for; kModeTexts holds the text of each
// position.
constexpr std::array<qint32, 4> kModeCodes{0, 2, 3, 7};
constexpr std::array<int, 4> kModeTexts{57, 59, 60, 63};
constexpr int kFirstDayText = 64;
} // namespace

qint32 ModeFromSpin(qint32 spin)
{
    // E.g. position 2 gives code 3; a position outside 0 to 3 gives 255.
    return spin >= 0 && spin < int(kModeCodes.size()) ? kModeCodes[spin] : 255;
}

qint32 SpinFromMode(qint32 mode)
{
    for (int spin = 0; spin < int(kModeCodes.size()); ++spin) {
        if (kModeCodes[spin] == mode)
            return spin;
    }
    return -1;
}

QString ModeToText(qint32 mode)
{
    const qint32 spin = SpinFromMode(mode);
    // Modes without a position, e.g. 1, show the invalid text.
    return spin < 0 ? invalidText() : GetText(kModeTexts[spin]);
}

qint32 ModeFromText(const QString &text)
{
    // The lowest mode whose text matches; 255 when none does.
    for (qint32 mode = 0; mode <= 254; ++mode) {
        if (ModeToText(mode) == text)
            return mode;
    }
    return 255;
}

QString DayValueToText(float value)
{
    for (int day = 0; day <= 6; ++day) {
        // Only exact values 0 to 6 name a day, whose texts are 64 to 70; 2.5 shows as invalid.
        if (value == static_cast<float>(day))
            return GetText(kFirstDayText + day);
    }
    return invalidText();
}

qint32 DayValueFromText(const QString &text)
{
    for (int day = 0; day <= 6; ++day) {
        if (text == GetText(kFirstDayText + day))
            return day;
    }
    // 255 for a text that names no day.
    return 255;
}

} // namespace mrv
