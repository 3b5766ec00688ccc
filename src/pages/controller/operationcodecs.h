#pragma once

#include "datapoints/recordreaders.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace mrv {

// The value layer of the two controller operation pages: the conversions
// between the raw values of the controller's variables and the device-wide
// inputs and the texts and spin values of the page's controls. Numbers follow
// the user's notation (localenumbers.h); invalid fields show as the
// invalid-value text.

enum class ControllerKind { Blind, Light };

// The Tags of the page's SpinEdit controls; the conversions switch on them.
namespace tag {
inline constexpr qint16 kWind0 = 4, kWind1 = 5;
inline constexpr qint16 kOccupancy0 = 10, kOccupancy1 = 11;
inline constexpr qint16 kTerminalLoad0 = 12, kTerminalLoad1 = 13;
inline constexpr qint16 kSwitchValue = 20, kSwitchState = 21, kFeedbackValue = 22, kFeedbackState = 23;
inline constexpr qint16 kLux0 = 61, kElevation0 = 62, kAzimuth0 = 63;
inline constexpr qint16 kLux1 = 71, kElevation1 = 72, kAzimuth1 = 73;
inline constexpr qint16 kFunction = 80, kSetting = 81, kRotation = 82;
inline constexpr qint16 kFunctionFeedback = 90, kSettingFeedback = 91, kRotationFeedback = 92;
} // namespace tag

// The text a control with the Tag shows for a spin value; "" for a Tag the
// page does not know.
QString SpinValueToText(ControllerKind kind, qint32 lSpinValue, qint16 iTag);
// The spin value of a typed or set text: the control's invalid position for
// the invalid-value text, a value just outside the control's range for a
// text it cannot use, 0 for a Tag the page does not know.
qint32 TextToSpinValue(ControllerKind kind, const QString &strText, qint16 iTag);

// A number in the user's notation with up to 15 significant digits.
QString plainNumberText(double value);

// The texts of a SNVT_setting value (blind controller variables). outOfRange
// marks a field that is neither valid nor the invalid value.
struct SettingTexts
{
    QString function;
    QString setting;
    QString rotation;
    bool outOfRange = false;
};
// From 8 hex digits; throws ConversionError for a shorter or non-hex text.
SettingTexts decodeSetting(const QString &hex);
// From the three spin values: function and setting as one byte each (the
// invalid position -1 gives FF), the rotation with anything outside its
// range as 7FFF.
QString encodeSetting(qint32 function, qint32 setting, qint32 rotation);

// The texts of a SNVT_switch value (light controller variables).
struct SwitchTexts
{
    QString value;
    QString state;
    bool outOfRange = false;
};
// From 4 hex digits; throws ConversionError for a shorter or non-hex text.
SwitchTexts decodeSwitch(const QString &hex);
// Value 0 to 200 and state 0 or 1; anything else becomes FF.
QString encodeSwitch(qint32 value, qint32 state);

// Occupancy spin value 0 to 3 as one byte, anything else FF.
QString encodeOccupancy(qint32 code);
// Terminal load spin value as 16-bit two's complement; 32767 is the invalid
// value 7FFF.
QString encodeTerminalLoad(qint32 load);
// The scene number at the end of a scene text: its longest run of trailing
// digits, or nothing when it ends in no digit.
std::optional<int> trailingSceneNumber(const QString &text);

// How a reply of the controller service is shown: the current output state's
// name in its colours (Windows colour values, red in the low byte), or a note
// in red on white for a state the controller description does not name; the
// auto timer as a number.
struct ControllerStateDisplay
{
    QString caption;
    qint32 backColor = 0;
    qint32 textColor = 0;
    QString timer;
};
// The display of a normalised reply to command 0: byte 3 is the state, byte
// 4 the timer; the controller's "TARVIN_Matrix" record names its description
// among the system's records. Throws ConversionError when the reply lacks
// the two bytes.
ControllerStateDisplay describeControllerState(const QString &reply, const ExtensionList &objectRecords,
                                               const ExtensionList &systemRecords);

} // namespace mrv
