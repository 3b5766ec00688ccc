/*
 * Converts between the 9-byte OutputState element and the values the output state page holds, and
 * between edit positions and their texts. Decoding reads each byte, then fills the action, target,
 * manual flag and the edits of the output type through the text-to-position conversion. Encoding
 * rebuilds the element from the action, the value bytes chosen by type and action, the manual and
 * slat flags and the delay position. Positions are scaled integers: setting and value in half
 * percent, rotation in fiftieths of a degree, each with a fixed position for the invalid-value
 * text. The other helpers pick the shown controls, step the learn-scene target past unused states
 * and check hex text.
 */
#include "outputstateelement.h"

#include "datapoints/localenumbers.h"
#include "conversions/mutils.h"
#include "datapoints/valuecodecs.h"
#include "texts/textservice.h"
#include "pages/statemachine/outputstatenames.h"
#include "pages/statemachine/statemachineproperties.h"

#include <QRegularExpression>

namespace mrv {

namespace {

constexpr int kLearnScene = 100;
constexpr int kNoAction = 255;
constexpr qint32 kRotationInvalid = -17951;
constexpr qint32 kRotationMin = -17950;
constexpr qint32 kRotationMax = 18000;
constexpr int kLastFunction = 5;
constexpr int kSecondsText = 16;
constexpr int kMinutesText = 17;

bool isInvalidText(const QString &text)
{
    return text == invalidText();
}

std::optional<float> typedSingle(const QString &text)
{
    const std::optional<double> number = readNumber(text);
    if (!number)
        return std::nullopt;
    return static_cast<float>(*number);
}

// Scaling happens before rounding, so 12.5 % times 2 gives position 25, and 1.5 degrees times 50
// gives 75.
qint32 scaledRounded(float number, float factor)
{
    return static_cast<qint32>(roundHalfEven(static_cast<double>(number * factor)));
}

qint32 functionCode(const QString &text)
{
    for (int code = 0; code <= kLastFunction; ++code) {
        if (text == SettingFunctionName(code))
            return code;
    }
    // -1 is the invalid-value position. -2 lies outside the 0 to 5 range, so the edit refuses an
    // unknown name.
    return isInvalidText(text) ? -1 : -2;
}

quint8 byteAt(const QString &hex, int byte)
{
    // Each byte takes two hex digits, so byte 4 is characters 8 and 9.
    return static_cast<quint8>(hexToUInt(QStringView(hex).mid(2 * byte, 2)));
}

void setText(OutputStateValues &v, qint16 tag, const QString &text)
{
    v.edit(tag) = {text, OutputStateTextToSpinValue(text, tag)};
}

// Byte 1 maps to a page action: 1 to 4 map by value onto Slat1 to Slat4, 100 (hex 64) onto
// LearnScene, 0 onto Drive, and anything else, 255 included, onto None.
OutputAction actionOf(int code)
{
    if (code >= 1 && code <= 4)
        return static_cast<OutputAction>(code);
    if (code == kLearnScene)
        return OutputAction::LearnScene;
    if (code == 0)
        return OutputAction::Drive;
    return OutputAction::None;
}

// Only the low byte is kept, so the invalid position -1 is written as FF.
QString hex2(int value)
{
    return ByteToHex2(static_cast<qint16>(value & 0xFF));
}

// Bytes 2 to 5 of a drive command of a blind or light output.
QString driveValue(const OutputStateValues &v, qint16 outputType)
{
    using namespace OutputTag;
    if (outputType == OutputType::Blind) {
        const qint32 rotation = v.edit(Rotation).spin;
        // A rotation at the invalid position is written as 7FFF. Any other position goes through
        // the clamped angle conversion.
        return hex2(v.edit(Function).spin) + hex2(v.edit(Setting).spin) +
               (rotation == kRotationInvalid ? QStringLiteral("7FFF") : AngleToHex4Clamped(rotation));
    }
    // A light writes value then state, with bytes 4 and 5 zero.
    return hex2(v.edit(Value).spin) + hex2(v.edit(State).spin) + QStringLiteral("0000");
}

std::optional<QString> valueBytes(const OutputStateValues &v, qint16 outputType)
{
    const bool drive = v.action == OutputAction::Drive;
    const bool learn = v.action == OutputAction::LearnScene;
    const bool shownType
        = outputType == OutputType::Blind || outputType == OutputType::Light || outputType == OutputType::Raw;
    // A raw drive command is the typed text itself, upper-cased, and only when it is exactly 8 hex
    // digits. Otherwise nullopt is returned, which makes the whole encode empty.
    if (drive && outputType == OutputType::Raw) {
        if (!ValidateHexText(v.rawValue, 8))
            return std::nullopt;
        return v.rawValue.toUpper();
    }
    if (drive && shownType)
        return driveValue(v, outputType);
    // Every other case writes zeros: no action, slat tracking, learn scene, or a drive on a type
    // without value controls. Learn scene alone puts the target into byte 2.
    return (learn ? hex2(v.target) : QStringLiteral("00")) + QStringLiteral("000000");
}

} // namespace

QString OutputStateSpinValueToText(qint32 v, qint16 tag)
{
    switch (tag) {
    case OutputTag::Function:
        return SettingFunctionName(v);
    case OutputTag::Setting:
        // The position is twice the percent: 200 shows 100 and 25 shows 12.5.
        return v == -1 ? invalidText() : singleToText(static_cast<float>(v) / 2);
    case OutputTag::Rotation:
        // The position is in fiftieths of a degree: 18000 shows 360 and -17950 shows -359.
        return v == kRotationInvalid ? invalidText() : singleToText(static_cast<float>(v) / 50);
    case OutputTag::Delay:
        return v == -1 ? invalidText() : QString::number(v);
    case OutputTag::Value:
        return v < 0 || v > 200 ? invalidText() : singleToText(static_cast<float>(v) / 2);
    case OutputTag::State:
        return v == 0 ? QStringLiteral("OFF") : v == 1 ? QStringLiteral("ON") : invalidText();
    default:
        return {};
    }
}

qint32 OutputStateTextToSpinValue(const QString &text, qint16 tag)
{
    const std::optional<float> number = typedSingle(text);
    switch (tag) {
    case OutputTag::Function:
        return functionCode(text);
    case OutputTag::Setting:
    case OutputTag::Value:
        if (isInvalidText(text))
            return -1;
        return number && *number >= 0 && *number <= 100 ? scaledRounded(*number, 2) : -2;
    case OutputTag::Rotation:
        if (isInvalidText(text))
            return kRotationInvalid;
        // Accepted angles from -359 to 360 map to positions -17950 to 18000. Any other number
        // gives kRotationInvalid - 1, which is below the range and distinct from the invalid
        // position, so the edit refuses it.
        return number && *number >= -359 && *number <= 360 ? scaledRounded(*number, 50) : kRotationInvalid - 1;
    case OutputTag::Delay: {
        if (isInvalidText(text))
            return -1;
        if (!number)
            return -2;
        // The delay is rounded to a whole count before the 0 to 254 check, because 255 marks
        // invalid in byte 8.
        const double n = roundHalfEven(*number);
        return n >= 0 && n <= 254 ? static_cast<qint32>(n) : -2;
    }
    case OutputTag::State:
        if (text == QLatin1String("OFF"))
            return 0;
        if (text == QLatin1String("ON"))
            return 1;
        return isInvalidText(text) ? -1 : -2;
    default:
        return 0;
    }
}

std::optional<OutputStateValues> DecodeOutputState(const QString &hex, qint16 outputType,
                                                   const OutputStateValues &previous)
{
    using namespace OutputTag;
    // Fewer than 18 hex digits cannot hold all nine bytes.
    if (hex.size() < 2 * kOutputStateBytes)
        return std::nullopt;
    try {
        std::array<quint8, kOutputStateBytes> b{};
        for (int n = 0; n < kOutputStateBytes; ++n)
            b[n] = byteAt(hex, n);
        // Starting from previous keeps the edits of the other output types as they were.
        OutputStateValues v = previous;
        v.action = actionOf(b[1]);
        // Byte 2 is read as a target whatever the action; values of 24 and above collapse to
        // kNoTarget.
        v.target = b[2] <= 23 ? b[2] : kNoTarget;
        if (outputType == OutputType::Blind) {
            // A function code without a name has no position: shown invalid.
            setText(v, Function, b[2] <= kLastFunction ? SettingFunctionName(b[2]) : invalidText());
            setText(v, Setting, b[3] <= 200 ? singleToText(static_cast<float>(b[3]) / 2) : invalidText());
            // Bytes 4 and 5 form a big-endian signed 16-bit rotation.
            const qint16 rotation = static_cast<qint16>(b[4] << 8 | b[5]);
            setText(v, Rotation,
                    rotation >= kRotationMin && rotation <= kRotationMax
                        ? singleToText(static_cast<float>(rotation) / 50)
                        : invalidText());
        } else if (outputType == OutputType::Light) {
            setText(v, Value, b[2] <= 200 ? singleToText(static_cast<float>(b[2]) / 2) : invalidText());
            setText(v, State, b[3] == 0 ? QStringLiteral("OFF") : b[3] == 1 ? QStringLiteral("ON") : invalidText());
        } else {
            // Raw bytes 2 to 5 are hex characters 4 to 11, kept as text.
            v.rawValue = hex.mid(4, 8).toUpper();
        }
        v.manual = b[6] == 1;
        // A 255 in byte 8 shows the invalid-value text, which converts to position -1.
        setText(v, Delay, b[8] < 255 ? QString::number(b[8]) : invalidText());
        return v;
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

QString EncodeOutputState(const OutputStateValues &v, int state, qint16 outputType)
{
    const std::optional<QString> value = valueBytes(v, outputType);
    if (!value)
        return {};
    int action = kNoAction;
    if (v.action == OutputAction::LearnScene)
        action = kLearnScene;
    else if (v.action == OutputAction::Drive)
        action = 0;
    else if (v.action != OutputAction::None)
        action = static_cast<int>(v.action);
    // Byte 7 is derived from the action rather than stored: it is 01 exactly when the action is
    // slat tracking 1 to 4.
    const bool slatTracking = action >= 1 && action <= 4;
    return hex2(state) + hex2(action) + *value + hex2(v.manual ? 1 : 0) + hex2(slatTracking ? 1 : 0) +
           hex2(v.edit(OutputTag::Delay).spin);
}

OutputStateControls outputStateControls(qint16 outputType, OutputAction action)
{
    OutputStateControls c;
    const bool drive = action == OutputAction::Drive;
    c.setting = drive && outputType == OutputType::Blind;
    c.switchValue = drive && outputType == OutputType::Light;
    c.rawValue = drive && outputType == OutputType::Raw;
    c.target = action == OutputAction::LearnScene;
    // The slat-tracking options stay enabled for every type but light, whatever the action.
    c.slatTracking = outputType != OutputType::Light;
    return c;
}

QString targetName(int position, const std::array<QString, 24> &names)
{
    // Positions outside 0 to 23, kNoTarget among them, show the invalid-value text.
    return position >= 0 && position <= 23 ? names[position] : invalidText();
}

int SelectTarget(int p, int last, const std::array<QString, 24> &names)
{
    // The direction is decided against last. A move from 3 to 4 tries 4, 5 and so on until it
    // finds a used name; a downward step from 0 lands on kNoTarget. At most 26 steps are taken, so
    // the loop ends even when no name is used.
    const bool up = p > last;
    int q = p;
    constexpr int kMaxSteps = 26;
    for (int step = 0; step < kMaxSteps && !isUsedStateName(targetName(q, names)); ++step) {
        if (!up && q <= 0)
            q = kNoTarget;
        else
            q = up ? q + 1 : q - 1;
    }
    return q;
}

QString delayUnitText(const QString &inputState23Hex)
{
    // Only the last 2 * kInputStateBytes characters are passed, so a longer string is read by its
    // tail.
    switch (timeUnitOfInputState23(inputState23Hex.right(2 * kInputStateBytes))) {
    case 0:
        return GetText(kSecondsText);
    case 1:
        return GetText(kMinutesText);
    default:
        return invalidText();
    }
}

bool ValidateHexText(const QString &text, int length)
{
    // Empty text matches the pattern, so it is the length check that rejects it.
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]*$"));
    return text.size() == length && hexDigits.match(text).hasMatch();
}

} // namespace mrv
