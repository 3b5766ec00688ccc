/*
 * Converts between the hexadecimal value texts of network variables and readable texts, with one
 * encoder or decoder for each value kind. Encoders read a number in the user's notation, scale it
 * to a fixed-point field and give four hex digits. Decoders cut fixed-width fields out of the hex
 * text, undo the scaling and format the result. Values out of range fall back to a marker such as
 * "FFFF", "7FFF" or "0000", or to the raw number. A hex text too short for its fields, or a number
 * beyond an integer type, throws ConversionError.
 */
#include "valuecodecs.h"

#include "conversions/mutils.h"
#include "datapoints/localenumbers.h"
#include "texts/textservice.h"

#include <QStringList>

#include <array>
#include <cfloat>
#include <cstdint>
#include <optional>

namespace mrv {

namespace {

// Every brightness and sun-position text has exactly this many hex digits, which makes three
// four-digit fields.
constexpr qsizetype kLuxAstroLength = 12;
constexpr int kMaxWindSpeed = 200;
// 131.07 × 500 = 65535, so the largest brightness fills four hex digits exactly.
constexpr float kMaxBrightness = 131.07f;
// The function code that SET_NUL encodes to, and that SettingFunctionName shows as the
// invalid-value text.
constexpr int kSettingInvalidCode = 255;
// The occupancy code that OccupancyName shows as the invalid-value text.
constexpr int kOccupancyInvalidCode = 255;

// Indexed by function code 0 to 5; a decoded code of 6 or more is named SET_NUL.
const std::array<QString, 6> kSettingFunctions = {
    QStringLiteral("SET_OFF"),  QStringLiteral("SET_ON"),   QStringLiteral("SET_DOWN"),
    QStringLiteral("SET_UP"),   QStringLiteral("SET_STOP"), QStringLiteral("SET_STATE")};
const QString kSettingNul = QStringLiteral("SET_NUL");

struct SceneCommand
{
    QString name;
    QString digits;
};
// Each command's name and the two hex digits of its command byte. SceneHexToText compares these
// digits with the text exactly as written.
const std::array<SceneCommand, 3> kSceneCommands = {SceneCommand{QStringLiteral("SC_RECALL"), QStringLiteral("00")},
                                                    SceneCommand{QStringLiteral("SC_LEARN"), QStringLiteral("01")},
                                                    SceneCommand{QStringLiteral("SC_NUL"), QStringLiteral("FF")}};

// Indexed by occupancy code 0 to 3.
const std::array<QString, 4> kOccupancyNames = {QStringLiteral("OCCUPIED"), QStringLiteral("UNOCCUPIED"),
                                                QStringLiteral("BYPASS"), QStringLiteral("STANDBY")};

// The field of `length` digits at 0-based `pos`, read as unsigned hex.
quint32 hexField(const QString &hex, qsizetype pos, qsizetype length)
{
    // The length is checked before the field is cut, so a short text throws instead of giving a
    // shorter field. For example, "01C8" with pos 4 and length 4 needs 8 characters, so it throws.
    if (hex.size() < pos + length)
        throw ConversionError("value text too short: " + hex.toStdString());
    return hexToUInt(QStringView(hex).mid(pos, length));
}

// A rounded number that has to fit an integer type of the conversion.
double checkedWhole(double value, double lowest, double highest)
{
    // The range test applies to the value after roundHalfEven, not to the number as the text gave
    // it.
    const double whole = roundHalfEven(value);
    if (whole < lowest || whole > highest)
        throw ConversionError("number out of range");
    return whole;
}

float toSingle(double value)
{
    // Magnitudes a float cannot hold are rejected before the cast.
    if (value > FLT_MAX || value < -FLT_MAX)
        throw ConversionError("number beyond single precision");
    return static_cast<float>(value);
}

// Decodes one signed angle field of a 12-digit sun-position text; any other length, and the marker
// "7FFF", give the invalid-value text. The four digits are taken as a 16-bit signed number and
// divided by 50, so "FF9C" is 65436, then -100, then -2.0 degrees. A result outside -359.98 to 360
// is shown as the unsigned raw number instead.
QString decodeAngleField(const QString &hex, qsizetype pos)
{
    if (hex.size() != kLuxAstroLength)
        return invalidText();
    // The digits are upper-cased so that "7fff" also counts as the marker.
    const QString digits = hex.mid(pos, 4).toUpper();
    if (digits == QLatin1String("7FFF"))
        return invalidText();
    const quint32 raw = hexToUInt(digits);
    const float degrees = static_cast<float>(static_cast<qint16>(raw)) / 50.0f;
    if (degrees >= -359.98f && degrees <= 360.0f)
        return singleToText(degrees);
    return QString::number(raw);
}

const SceneCommand *sceneCommandOf(const QString &text)
{
    // The first command whose name begins the text wins, ignoring case; anything may follow the
    // name.
    for (const SceneCommand &command : kSceneCommands) {
        if (text.startsWith(command.name, Qt::CaseInsensitive))
            return &command;
    }
    return nullptr;
}

// The scene number of a scene text: what follows the name and one separator.
std::optional<int> sceneNumberOf(const QString &text, const SceneCommand &command)
{
    // Skips the name and exactly one following character, whatever it is, so "SC_RECALL 5" and
    // "SC_RECALL-5" both read "5".
    const std::optional<double> value = readNumber(text.mid(command.name.size() + 1));
    if (!value)
        return std::nullopt;
    // The number is rounded before the 0 to 255 check, so 255.4 passes as 255.
    const double number = roundHalfEven(*value);
    if (number < 0 || number > 255)
        return std::nullopt;
    return static_cast<int>(number);
}

// Builds the setting text from the function code and the two number texts. It gives nullopt when
// either text is not a number, or when the rotation × 50 does not fit 16 bits. The setting byte is
// percent × 2, clamped to 0 to 200, except that 255 passes unchanged: "100" gives 200, "150" gives
// 300 and then 200, and "127.5" gives 255.
std::optional<QString> settingToHex(int code, const QString &settingText, const QString &rotationText)
{
    const std::optional<double> setting = readNumber(settingText);
    const std::optional<double> rotation = readNumber(rotationText);
    if (!setting || !rotation)
        return std::nullopt;
    double settingByte = roundHalfEven(*setting * 2);
    if (settingByte < 0)
        settingByte = 0;
    else if (settingByte > 200 && settingByte != 255)
        settingByte = 200;
    const double rotationField = roundHalfEven(*rotation * 50);
    if (rotationField < INT16_MIN || rotationField > INT16_MAX)
        return std::nullopt;
    return ByteToHex2(static_cast<qint16>(code)) + ByteToHex2(static_cast<qint16>(settingByte))
        + IntToHex4(static_cast<qint32>(rotationField));
}

} // namespace

// Non-numbers, and speeds that round to a value outside 0 to 200, give the marker "FFFF";
// checkedWhole throws only beyond the 32-bit range. The whole speed is scaled by 10, so "12.4"
// becomes 12 and then the field value 120.
QString EncodeTenthsHex4(const QString &text)
{
    const std::optional<double> value = readNumber(text);
    if (!value)
        return QStringLiteral("FFFF");
    const double speed = checkedWhole(*value, INT32_MIN, INT32_MAX);
    if (speed < 0 || speed > kMaxWindSpeed)
        return QStringLiteral("FFFF");
    return IntToHex4(static_cast<qint32>(speed) * 10);
}

QString DecodeTenthsHex4(const QString &hex)
{
    const quint32 raw = hexToUInt(hex);
    // Integer division drops the tenths: "07D0" is 2000 and shows as 200, and "07D5" is 2005 and
    // also shows as 200. Larger raw values show as the invalid-value text for "FFFF", or as the
    // raw number otherwise.
    if (raw / 10 <= kMaxWindSpeed)
        return QString::number(raw / 10);
    if (hex == QLatin1String("FFFF"))
        return invalidText();
    return QString::number(raw);
}

// A non-number gives "FFFF" only when it is the invalid-value text, and "0000" otherwise; a number
// outside 0 to 131.07 also gives "0000". The value is scaled by 500 in single precision, so "2.5"
// becomes 1250.
QString EncodePositionHex4(const QString &text)
{
    const std::optional<double> value = readNumber(text);
    if (!value)
        return text == invalidText() ? QStringLiteral("FFFF") : QStringLiteral("0000");
    const float brightness = toSingle(*value);
    if (brightness < 0 || brightness > kMaxBrightness)
        return QStringLiteral("0000");
    const float scaled = brightness * 500.0f;
    return IntToHex4(static_cast<qint32>(roundHalfEven(scaled)));
}

// Works like EncodePositionHex4, but with "7FFF" as the invalid marker and a scale of 50, so "45"
// becomes 2250. The checkedWhole call throws for a number whose rounding falls outside -32768 to
// 32767. The range test after it takes the unrounded value, so -360 and below give "0000" while
// 360 is kept.
QString EncodeAngleHex4(const QString &text)
{
    const std::optional<double> value = readNumber(text);
    if (!value)
        return text == invalidText() ? QStringLiteral("7FFF") : QStringLiteral("0000");
    checkedWhole(*value, INT16_MIN, INT16_MAX);
    const float degrees = static_cast<float>(*value);
    if (degrees <= -360.0f || degrees > 360.0f)
        return QStringLiteral("0000");
    const float scaled = degrees * 50.0f;
    return IntToHex4(static_cast<qint32>(roundHalfEven(scaled)));
}

// Reads the first four digits as unsigned brightness and divides by 500, so a field of "04E2" is
// 1250, shown as 2.5. A text that is not 12 digits long, or "FFFF" in either case, shows as the
// invalid-value text.
QString DecodePositionHex12(const QString &hex)
{
    if (hex.size() != kLuxAstroLength)
        return invalidText();
    const QString digits = hex.left(4).toUpper();
    if (digits == QLatin1String("FFFF"))
        return invalidText();
    return singleToText(static_cast<float>(hexToUInt(digits)) / 500.0f);
}

QString DecodeAngle1Hex12(const QString &hex)
{
    // The second four-digit field, digits 4 to 7.
    return decodeAngleField(hex, 4);
}

QString DecodeAngle2Hex12(const QString &hex)
{
    // The third four-digit field, digits 8 to 11.
    return decodeAngleField(hex, 8);
}

// Reads a code byte, a setting byte and a signed 16-bit rotation from the first eight digits, and
// throws when the text is shorter. For example, "01C80000" gives code 1, setting 200 and rotation
// 0, shown as SET_ON with 100.0 and 0.00.
QString MapHexToSNVTsetting(const QString &hex)
{
    const quint32 code = hexField(hex, 0, 2);
    const quint32 setting = hexField(hex, 2, 2);
    const auto rotation = static_cast<qint16>(hexField(hex, 4, 4));
    const QString name = code < kSettingFunctions.size() ? kSettingFunctions[code] : kSettingNul;
    return name + QLatin1Char(' ') + fixedToText(setting / 2.0, 1) + QLatin1Char(' ')
        + fixedToText(rotation / 50.0, 2);
}

QString MapSNVTsettingToHex(const QString &text)
{
    QStringList names(kSettingFunctions.begin(), kSettingFunctions.end());
    // SET_NUL is appended after the six functions, so its index 6 maps to the invalid code 255
    // below.
    names.append(kSettingNul);
    for (int code = 0; code < names.size(); ++code) {
        const QString &name = names[code];
        if (!text.startsWith(name, Qt::CaseInsensitive))
            continue;
        // A bare name has no separator and so cannot carry two numbers.
        if (text.size() <= name.size())
            return {};
        // The separator is whatever single character follows the name, and the same character must
        // split the setting from the rotation. In "SET_ON 100 0" it is a space, the rest is "100
        // 0" and the split falls at 3. A split at 0 would mean an empty setting.
        const QString separator = text.mid(name.size(), 1);
        const QString rest = text.mid(name.size() + 1);
        const qsizetype at = rest.indexOf(separator, 0, Qt::CaseInsensitive);
        if (at < 1)
            return {};
        const int functionCode = code < int(kSettingFunctions.size()) ? code : kSettingInvalidCode;
        // Any text that settingToHex rejects becomes "". The first name that begins the text
        // decides the result, and no later name is tried.
        return settingToHex(functionCode, rest.left(at), rest.mid(at + 1)).value_or(QString());
    }
    return {};
}

// Codes 0 to 5 have names, 255 is invalid, and any other code is shown as its decimal number.
QString SettingFunctionName(int code)
{
    if (code >= 0 && code < int(kSettingFunctions.size()))
        return kSettingFunctions[code];
    if (code == kSettingInvalidCode)
        return invalidText();
    return QString::number(code);
}

QString SwitchHexToText(const QString &hex)
{
    // Only these two exact upper-case texts have a state text: 100 or 0, followed by a text from
    // the text service.
    if (hex == QLatin1String("C801"))
        return QStringLiteral("100, ") + GetText(86);
    if (hex == QLatin1String("0000"))
        return QStringLiteral("0, ") + GetText(85);
    return invalidText();
}

QString SceneHexToText(const QString &hex)
{
    // Starts from the command byte as a decimal number and replaces it with the name whose digits
    // match the first two characters exactly. For example, "0105" gives "SC_LEARN 5" and "0A05"
    // gives "10 5"; a text shorter than four digits throws.
    const QString commandDigits = hex.left(2);
    QString name = QString::number(hexField(hex, 0, 2));
    for (const SceneCommand &command : kSceneCommands) {
        if (commandDigits == command.digits)
            name = command.name;
    }
    return name + QLatin1Char(' ') + QString::number(hexField(hex, 2, 2));
}

bool IsValidSceneText(const QString &text)
{
    const SceneCommand *command = sceneCommandOf(text);
    return command && sceneNumberOf(text, *command).has_value();
}

QString SceneTextToHex(const QString &text)
{
    const SceneCommand *command = sceneCommandOf(text);
    // Without a command name there is nothing to encode, so "" comes back instead of an exception;
    // a known name with a bad number throws.
    if (!command)
        return {};
    const std::optional<int> number = sceneNumberOf(text, *command);
    if (!number)
        throw ConversionError("not a scene number: " + text.toStdString());
    return command->digits + ByteToHex2(static_cast<qint16>(*number));
}

QString OccupancyName(int code)
{
    if (code >= 0 && code < int(kOccupancyNames.size()))
        return kOccupancyNames[code];
    if (code == kOccupancyInvalidCode)
        return invalidText();
    return QString::number(code);
}

int OccupancyCode(const QString &name)
{
    for (int code = 0; code < int(kOccupancyNames.size()); ++code) {
        // Names are matched exactly and with case. The results -1 and -2 let callers tell the
        // invalid-value text apart from unknown text.
        if (name == kOccupancyNames[code])
            return code;
    }
    return name == invalidText() ? -1 : -2;
}

bool IsThirdFieldZero(const QString &text)
{
    QStringView rest(text);
    // Skips past at most two commas, so with fewer commas the test falls on whatever follows the
    // last comma, or on the whole text. For example, "1,2,0.5" tests "0.5" and gives true, while
    // "5" gives false. A space before the digit throws.
    for (int field = 0; field < 2; ++field) {
        const qsizetype comma = rest.indexOf(u',');
        if (comma >= 0)
            rest = rest.mid(comma + 1);
    }
    if (rest.isEmpty() || rest[0] < u'0' || rest[0] > u'9')
        throw ConversionError("status field is not a number: " + text.toStdString());
    return rest[0] == u'0';
}

} // namespace mrv
