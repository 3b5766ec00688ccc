/*
 * Converts between the raw values of the controller's variables and inputs and the texts and spin
 * positions of the page's controls, and builds the hex strings written back. SpinValueToText and
 * TextToSpinValue first drop Tags that belong to the other controller kind, then switch on the
 * Tag. TextToSpinValue sends most numeric Tags through scaledSpinValue, which gives the
 * invalid-value text and unusable text their own positions just outside each range. The decoders
 * cut fixed-width hex fields with field, which throws ConversionError on short input, and they
 * flag fields that are neither valid nor the invalid value. describeControllerState turns a
 * service reply into a caption and colours.
 */
#include "operationcodecs.h"

#include "datapoints/localenumbers.h"
#include "conversions/mutils.h"
#include "datapoints/valuecodecs.h"
#include "texts/textservice.h"
#include "platform/locale.h"
#include "pages/controller/controllerservice.h"

#include <QRegularExpression>

#include <array>
#include <cfloat>

namespace mrv {

namespace {

// The invalid value of a one-byte field; the text helpers show it as the invalid-value text rather
// than as its number.
constexpr int kByteInvalid = 255;
// Angles are in spin units of 1/50 degree, so -17999 to 18000 is -359.98 to 360 degrees, the same
// range TextToSpinValue accepts as text.
constexpr qint32 kAngleMin = -17999;
constexpr qint32 kAngleMax = 18000;
constexpr qint32 kAngleInvalid = 32767;
constexpr qint32 kTerminalLoadInvalid = 32767;
constexpr int kTextSwitchOff = 85;
constexpr int kTextSwitchOn = 86;
constexpr int kTextNoState = 11;
constexpr int kTextState = 53;
// Colour values with red in the low byte, which is why red is 0x0000FF; both are used only for the
// note on an unnamed state.
constexpr qint32 kWhite = 0xFFFFFF;
constexpr qint32 kRed = 0x0000FF;

// Indexed by spin value: keywordSpinValue returns the list position, so SET_OFF is 0 and SET_STATE
// is 5.
const std::array<QString, 6> kFunctionNames = {QStringLiteral("SET_OFF"),  QStringLiteral("SET_ON"),
                                               QStringLiteral("SET_DOWN"), QStringLiteral("SET_UP"),
                                               QStringLiteral("SET_STOP"), QStringLiteral("SET_STATE")};

bool isBlindTag(qint16 t)
{
    return t == tag::kFunction || t == tag::kSetting || t == tag::kRotation || t == tag::kFunctionFeedback
        || t == tag::kSettingFeedback || t == tag::kRotationFeedback;
}

bool isLightTag(qint16 t)
{
    return t >= tag::kSwitchValue && t <= tag::kFeedbackState;
}

// A Tag is rejected only when it belongs to the other kind. The blind page refuses the four switch
// Tags 20 to 23, the light page refuses the six setting Tags, and shared Tags such as wind or lux
// pass for both.
bool knownTo(ControllerKind kind, qint16 t)
{
    return kind == ControllerKind::Blind ? !isLightTag(t) : !isBlindTag(t);
}

// The typed text as a single-precision number, if it is one.
std::optional<float> singleOf(const QString &text)
{
    const std::optional<double> value = readNumber(text);
    // Values beyond the float range are refused, so the cast below stays defined.
    if (!value || *value > FLT_MAX || *value < -FLT_MAX)
        return std::nullopt;
    return static_cast<float>(*value);
}

// A number x with low <= x <= high scaled by factor and rounded; otherwise
// the invalid position for the invalid-value text or the out-of-range
// marker.
qint32 scaledSpinValue(const QString &text, float low, float high, float factor, qint32 invalid, qint32 marker)
{
    // The invalid-value text is checked before parsing, so it gets a position distinct from the
    // marker used for unusable text.
    if (text == invalidText())
        return invalid;
    const std::optional<float> x = singleOf(text);
    if (!x || *x < low || *x > high)
        return marker;
    // Example: terminal load "1.5" times 200 gives 300, and "-163.84" gives -32768; "170" is above
    // 163.83 and returns the marker 32768.
    const float scaled = *x * factor;
    return static_cast<qint32>(roundHalfEven(static_cast<double>(scaled)));
}

qint32 keywordSpinValue(const QString &text, const QStringList &keywords, qint32 invalid, qint32 marker)
{
    if (text == invalidText())
        return invalid;
    // The match is exact and case-sensitive, and the list position becomes the spin value.
    const qsizetype found = keywords.indexOf(text);
    return found >= 0 ? static_cast<qint32>(found) : marker;
}

QString inRangeOrInvalid(bool inRange, const QString &text)
{
    return inRange ? text : invalidText();
}

QString settingText(int s)
{
    // Setting bytes count half percent, so 101 shows as 50.5. The value 255 shows the invalid
    // text, and any other out-of-range byte shows its raw number, e.g. 230.
    if (s >= 0 && s <= 200)
        return plainNumberText(s / 2.0);
    return s == kByteInvalid ? invalidText() : QString::number(s);
}

QString rotationText(qint32 r)
{
    // Rotation is in 1/50 degree, so 4500 shows as 90.
    if (r >= kAngleMin && r <= kAngleMax)
        return singleToText(static_cast<float>(r) / 50.0f);
    return r == kAngleInvalid ? invalidText() : QString::number(r);
}

QString switchValueText(int v)
{
    if (v >= 0 && v <= 200)
        return plainNumberText(v / 2.0);
    return v == kByteInvalid ? invalidText() : QString::number(v);
}

QString switchStateText(int s)
{
    if (s == 0)
        return GetText(kTextSwitchOff);
    if (s == 1)
        return GetText(kTextSwitchOn);
    return s == kByteInvalid ? invalidText() : QString::number(s);
}

quint32 field(const QString &hex, qsizetype position, qsizetype length)
{
    // position + length must fit, so decodeSetting needs 8 digits; a shorter text throws
    // ConversionError before hexToUInt is reached.
    if (hex.size() < position + length)
        throw ConversionError("value text too short: " + hex.toStdString());
    return hexToUInt(QStringView(hex).mid(position, length));
}

} // namespace

QString plainNumberText(double value)
{
    // Up to 15 significant digits, then '.' is swapped for the platform decimal separator, so 50.5
    // becomes "50,5" where that separator is a comma.
    QString text = QString::number(value, 'g', 15);
    return text.replace(QLatin1Char('.'), platform::decimalSeparator());
}

QString SpinValueToText(ControllerKind kind, qint32 v, qint16 iTag)
{
    // A Tag of the other kind yields an empty text before the switch sees it.
    if (!knownTo(kind, iTag))
        return {};
    switch (iTag) {
    case tag::kWind0:
    case tag::kWind1:
        return inRangeOrInvalid(v >= 0 && v <= 200, QString::number(v));
    case tag::kOccupancy0:
    case tag::kOccupancy1:
        return OccupancyName(v);
    case tag::kTerminalLoad0:
    case tag::kTerminalLoad1:
        // Terminal load counts 1/200, so 300 shows as 1.5. 32767 is the invalid value, and the
        // marker 32768 shows as its raw number.
        if (v >= -32768 && v <= 32766)
            return plainNumberText(v / 200.0);
        return v == kTerminalLoadInvalid ? invalidText() : QString::number(v);
    case tag::kSwitchValue:
    case tag::kFeedbackValue:
        return inRangeOrInvalid(v >= 0 && v <= 200, plainNumberText(v / 2.0));
    case tag::kSwitchState:
    case tag::kFeedbackState:
        // Only 0 and 1 have names; every other value, including the -1 and -2 positions, shows the
        // invalid text.
        return v == 0 ? GetText(kTextSwitchOff) : v == 1 ? GetText(kTextSwitchOn) : invalidText();
    case tag::kLux0:
    case tag::kLux1:
        return inRangeOrInvalid(v >= 0 && v <= 65534, singleToText(static_cast<float>(v) / 500.0f));
    case tag::kElevation0:
    case tag::kAzimuth0:
    case tag::kElevation1:
    case tag::kAzimuth1:
        return inRangeOrInvalid(v >= kAngleMin && v <= kAngleMax, plainNumberText(v / 50.0));
    case tag::kFunction:
    case tag::kFunctionFeedback:
        return SettingFunctionName(v);
    case tag::kSetting:
    case tag::kSettingFeedback:
        // -1 is the invalid position TextToSpinValue gives; the marker -2 shows as "-1".
        return v == -1 ? invalidText() : plainNumberText(v / 2.0);
    case tag::kRotation:
    case tag::kRotationFeedback:
        // kAngleMax + 1 is 18001, the invalid position TextToSpinValue gives for rotation; 4500
        // shows as 90.
        return v == kAngleMax + 1 ? invalidText() : plainNumberText(v / 50.0);
    default:
        return {};
    }
}

qint32 TextToSpinValue(ControllerKind kind, const QString &text, qint16 iTag)
{
    if (!knownTo(kind, iTag))
        return 0;
    switch (iTag) {
    case tag::kWind0:
    case tag::kWind1:
        // Wind is unscaled: text 0 to 200 maps one to one, the invalid text gives -1 and unusable
        // text gives -2.
        return scaledSpinValue(text, 0.0f, 200.0f, 1.0f, -1, -2);
    case tag::kOccupancy0:
    case tag::kOccupancy1:
        return OccupancyCode(text);
    case tag::kTerminalLoad0:
    case tag::kTerminalLoad1:
        return scaledSpinValue(text, -163.84f, 163.83f, 200.0f, 32767, 32768);
    case tag::kSwitchValue:
    case tag::kFeedbackValue:
    case tag::kSetting:
    case tag::kSettingFeedback:
        return scaledSpinValue(text, 0.0f, 100.0f, 2.0f, -1, -2);
    case tag::kSwitchState:
    case tag::kFeedbackState:
        return keywordSpinValue(text, {GetText(kTextSwitchOff), GetText(kTextSwitchOn)}, -1, -2);
    case tag::kLux0:
    case tag::kLux1:
        return scaledSpinValue(text, 0.0f, 131.07f, 500.0f, -1, -2);
    case tag::kElevation0:
    case tag::kAzimuth0:
    case tag::kElevation1:
    case tag::kAzimuth1:
    case tag::kRotation:
    case tag::kRotationFeedback:
        // Degrees times 50, so "90" gives 4500 and "-359.98" gives -17999; the invalid 18001 and
        // the marker 18002 sit just above kAngleMax.
        return scaledSpinValue(text, -359.98f, 360.0f, 50.0f, 18001, 18002);
    case tag::kFunction:
    case tag::kFunctionFeedback:
        // SET_NUL maps to the same -1 as the invalid-value text.
        if (text == QLatin1String("SET_NUL"))
            return -1;
        return keywordSpinValue(text, QStringList(kFunctionNames.begin(), kFunctionNames.end()), -1, -2);
    default:
        return 0;
    }
}

SettingTexts decodeSetting(const QString &hex)
{
    const int function = static_cast<int>(field(hex, 0, 2));
    const int setting = static_cast<int>(field(hex, 2, 2));
    // The rotation field is read as signed 16 bits. "B9B0" is 47536, which gives -18000; that is
    // below kAngleMin, so outOfRange is set and the raw number is shown.
    const qint32 rotation = static_cast<qint16>(field(hex, 4, 4));
    SettingTexts texts{SettingFunctionName(function), settingText(setting), rotationText(rotation), false};
    // Function and setting come from two hex digits and are never negative, so only the upper
    // bound is checked.
    const bool functionOk = function <= 5 || function == kByteInvalid;
    const bool settingOk = setting <= 200 || setting == kByteInvalid;
    const bool rotationOk = (rotation >= kAngleMin && rotation <= kAngleMax) || rotation == kAngleInvalid;
    texts.outOfRange = !(functionOk && settingOk && rotationOk);
    return texts;
}

QString encodeSetting(qint32 function, qint32 setting, qint32 rotation)
{
    // The eight digits are in the order decodeSetting reads them: function, setting, rotation.
    return ByteToHex2(static_cast<qint16>(function)) + ByteToHex2(static_cast<qint16>(setting))
        + AngleToHex4Checked(rotation);
}

SwitchTexts decodeSwitch(const QString &hex)
{
    const int value = static_cast<int>(field(hex, 0, 2));
    const int state = static_cast<int>(field(hex, 2, 2));
    SwitchTexts texts{switchValueText(value), switchStateText(state), false};
    const bool valueOk = value <= 200 || value == kByteInvalid;
    const bool stateOk = state <= 1 || state == kByteInvalid;
    texts.outOfRange = !(valueOk && stateOk);
    return texts;
}

QString encodeSwitch(qint32 value, qint32 state)
{
    // A value outside 0 to 200, such as 250 or the marker -2, becomes FF, and so does any state
    // other than 0 or 1.
    const QString valueHex = value >= 0 && value <= 200 ? ByteToHex2(static_cast<qint16>(value)) : QStringLiteral("FF");
    const QString stateHex = state == 0 || state == 1 ? ByteToHex2(static_cast<qint16>(state)) : QStringLiteral("FF");
    return valueHex + stateHex;
}

QString encodeOccupancy(qint32 code)
{
    return code >= 0 && code <= 3 ? ByteToHex2(static_cast<qint16>(code)) : QStringLiteral("FF");
}

QString encodeTerminalLoad(qint32 load)
{
    // Only 32767 maps to the fixed 7FFF; every other value goes through IntToHex4.
    return load == kTerminalLoadInvalid ? QStringLiteral("7FFF") : IntToHex4(load);
}

std::optional<int> trailingSceneNumber(const QString &text)
{
    // The pattern is built once. "SC_RECALL 12" gives 12, and a text ending in a letter gives
    // nothing.
    static const QRegularExpression trailingDigits(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch match = trailingDigits.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int number = match.captured(1).toInt(&ok);
    // toInt fails when the digit run exceeds int, so nothing is returned rather than a wrong
    // number.
    return ok ? std::optional<int>(number) : std::nullopt;
}

ControllerStateDisplay describeControllerState(const QString &reply, const ExtensionList &objectRecords,
                                               const ExtensionList &systemRecords)
{
    const int state = replyByte3(reply);
    const int timer = replyByte4(reply);
    const std::optional<ExtensionTexts> record = GetMatrixExtension(objectRecords);
    // Without a matrix record the key is empty, and the state lookups still run with it.
    const QString key = record ? record->Value1 : QString();
    const QString name = GetOutputStateField(systemRecords, state, key);
    ControllerStateDisplay display;
    // The timer byte is shown as a plain decimal number.
    display.timer = QString::number(timer);
    // An empty name or the text "255" falls back to the two texts followed by the raw state
    // number, e.g. 7, shown in red on white.
    if (name.isEmpty() || name == QLatin1String("255")) {
        display.caption = GetText(kTextNoState) + QStringLiteral(",  ") + GetText(kTextState) + QStringLiteral(": ")
            + QString::number(state);
        display.backColor = kWhite;
        display.textColor = kRed;
        return display;
    }
    display.caption = name;
    display.backColor = GetOutputStateBackColor(systemRecords, state, key);
    display.textColor = GetOutputStateTextColor(systemRecords, state, key);
    return display;
}

} // namespace mrv
