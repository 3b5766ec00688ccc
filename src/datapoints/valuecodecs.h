#pragma once

#include <QString>

namespace mrv {

// Conversions between the raw value texts of the device-wide inputs and the
// LonMark setting, switch, scene and occupancy values and their display
// texts. Numbers follow the user's notation (localenumbers.h); the invalid
// value shows as the invalid-value text. Decoders throw ConversionError for a
// value text that is not hex or too short for its fields.

// Wind speed: 4 digits, unsigned speed x 10; whole metres per second 0 to 200.
// Encoding gives "FFFF" for anything but a number that rounds into 0 to 200;
// it throws for a number beyond the 32-bit range.
QString EncodeTenthsHex4(const QString &text);
QString DecodeTenthsHex4(const QString &hex);

// Brightness and sun position: 12 digits, brightness (unsigned, kilolux x 500),
// elevation and azimuth (signed, degrees x 50). Each encoder gives one field.
// EncodePositionHex4 throws for a number beyond the single-precision range,
// EncodeAngleHex4 for one beyond -32768 to 32767.
QString EncodePositionHex4(const QString &text);
QString EncodeAngleHex4(const QString &text);
QString DecodePositionHex12(const QString &hex);
QString DecodeAngle1Hex12(const QString &hex);
QString DecodeAngle2Hex12(const QString &hex);

// SNVT_setting: function byte, setting byte (percent x 2), rotation (signed,
// degrees x 50); shown as "SET_ON 100.0 0.00".
QString MapHexToSNVTsetting(const QString &hex);
// A function name, a separator, the setting, the same separator, the rotation;
// "" when the text does not convert. Never throws.
QString MapSNVTsettingToHex(const QString &text);
QString SettingFunctionName(int code);

// SNVT_switch: "C801" and "0000" have texts, anything else is invalid.
QString SwitchHexToText(const QString &hex);

// SNVT_scene: command byte and scene number, shown as "SC_RECALL 5".
QString SceneHexToText(const QString &hex);
// A command name, any one separator character and a scene number 0 to 255.
bool IsValidSceneText(const QString &text);
// "" for a text without a command name; throws for a scene number that is not
// a number 0 to 255. Pages check the text with IsValidSceneText first.
QString SceneTextToHex(const QString &text);

// SNVT_occupancy: 0 to 3 have names, 255 is invalid.
QString OccupancyName(int code);
// 0 to 3 for the exact names, -1 for the invalid-value text, -2 otherwise.
int OccupancyCode(const QString &name);

// Whether the field after the second comma of a status text starts with the
// digit 0. Throws when it does not start with a digit.
bool IsThirdFieldZero(const QString &text);

} // namespace mrv
