#pragma once

#include <QString>
#include <QTime>

#include <array>
#include <optional>

namespace mrv {

// One input state of a controller's state machine: a 19-byte element of the
// controller's InputState property. What the bytes mean depends on the
// input's type, which the controller description gives, not the element.
//
//  byte 0      source selector (device NV index or a special source), FF none
//  byte 1      field descriptor: bits 7-5 length code (1, 2, 4 bytes; 7
//              undefined), bit 4 signed, bits 3-0 byte offset (15 undefined)
//  bytes 2-13  values 1 to 3, IEEE single precision, big-endian
//  byte 14/15  delay and fade, 255 invalid
//  bytes 16-17 receive heartbeat in seconds
//  byte 18     bits 7-4 mode, bits 3-2 delay unit, bits 1-0 fade unit

inline constexpr int kInputStateBytes = 19;

namespace InputType {
inline constexpr qint16 Generic = 0;
inline constexpr qint16 Wind = 1;
inline constexpr qint16 TerminalLoad = 2;
inline constexpr qint16 TerminalLoadAlike = 3;
inline constexpr qint16 TimeOfDay = 4;
inline constexpr qint16 Scene = 5;
inline constexpr qint16 SceneAlike = 6;
inline constexpr qint16 Occupancy = 7;
inline constexpr qint16 Brightness = 8;
inline constexpr qint16 TimeValue3 = 9;
inline constexpr qint16 Internal = 10;
inline constexpr qint16 DayOfWeek = 11;
inline constexpr qint16 AutoTimer = 12;
inline constexpr qint16 WindowContact = 13;
inline constexpr qint16 NotInUse = 255;
} // namespace InputType

// The tags of the input state page's numeric edits; they choose the
// conversion between an edit's position and its text.
namespace InputTag {
inline constexpr qint16 Selector = 1;
inline constexpr qint16 Value1 = 2;
inline constexpr qint16 Value2 = 3;
inline constexpr qint16 Fade = 4;
inline constexpr qint16 Delay = 5;
inline constexpr qint16 Value3 = 6;
inline constexpr qint16 Length = 7;
inline constexpr qint16 Index = 8;
inline constexpr qint16 Mode = 9;
inline constexpr qint16 RecHeartbeat = 10;
inline constexpr int Count = 10;
} // namespace InputTag

// The element's fields as numbers.
struct InputStateElement
{
    quint8 selector = 0xFF;
    quint8 descriptor = 0;
    float value1 = 0, value2 = 0, value3 = 0;
    quint8 delay = 0;
    quint8 fade = 0;
    quint16 recHeartbeat = 0;
    quint8 flags = 0;

    int lengthCode() const { return descriptor >> 5; }
    bool isSigned() const { return (descriptor & 0x10) != 0; }
    int offset() const { return descriptor & 0x0F; }
    int mode() const { return flags >> 4; }
    int delayUnit() const { return (flags >> 2) & 3; }
    int fadeUnit() const { return flags & 3; }
};

// nullopt when the text is shorter than 38 digits, not hex, or a value is
// not a finite number.
std::optional<InputStateElement> parseInputStateElement(const QString &hex);

// Type 4: which of the three timer options the values stand for.
enum class TimerKind { TimePoint = 0, TimeRange = 1, Always = 2 };
// Type 13: how the window contact's value means "open".
enum class WindowRule { ZeroMeansOpen = 0, NonZeroMeansOpen = 1 };

// A numeric edit: the text it shows and the position it took from it.
struct EditValue
{
    QString text;
    qint32 spin = 0;
};

// The values the input state page holds, one field per control.
struct InputStateValues
{
    std::array<EditValue, InputTag::Count + 1> edits{}; // by tag; 0 unused
    bool signedField = false;
    int delayUnit = 0; // 0 seconds, 1 minutes, anything else neither option
    int fadeUnit = 0;
    std::array<QTime, 3> times{QTime(0, 0), QTime(0, 0), QTime(0, 0)};
    TimerKind timer = TimerKind::Always;
    WindowRule window = WindowRule::ZeroMeansOpen;

    EditValue &edit(qint16 tag) { return edits.at(tag); }
    const EditValue &edit(qint16 tag) const { return edits.at(tag); }
};

// Decodes an element into the page values of an input type. The edits get
// their texts, and their positions through the text conversions, as the
// page's edits derive them; fields the type does not show keep their
// values. Types 255 and 14 to 16 decode nothing. nullopt when the element
// cannot be read; the page then keeps what it showed.
std::optional<InputStateValues> DecodeInputState(const QString &hex, qint16 type, bool light,
                                                 const InputStateValues &previous = {});

// What an encoding gives.
struct EncodedInputState
{
    // The 38 digits of the element; "0000" for types 255 and 14 to 16; ""
    // when a value has no place in the element (the element is not written).
    QString hex;
    // Set by an auto-timer input: the unit the controllers' auto timer
    // counts in from now on.
    std::optional<qint16> autoTimerUnit;
};

// Encodes the page values of an input type. keptMode is the mode nibble of
// the element as last decoded, readHex that element as read (bytes 16-17,
// the receive heartbeat that a description file may set, are kept from it;
// "" gives 0000).
EncodedInputState EncodeInputState(const InputStateValues &values, qint16 type, int keptMode,
                                   const QString &readHex = QString());

// The tag of a generic value edit that holds its invalid position, which the
// element cannot carry; nullopt when there is none or the type is not 0.
std::optional<qint16> invalidGenericValue(const InputStateValues &values, qint16 type);

// The timer option that the values 1 and 2 of a type-4 element stand for.
TimerKind timerKindOf(float value1, float value2);
// The window option of a type-13 element.
WindowRule windowRuleOf(float value1, float value2);
// Which time pickers an option leaves enabled.
std::array<bool, 3> pickersEnabled(TimerKind kind);
// The end of a time range from begin and end in seconds of the day: an end
// less than 11 s after the begin (also through midnight) is moved to 11 s
// after it, so that the range does not read back as a time point.
float GetTimeRangeEnd(float start, float end);
int secondsOfDay(const QTime &time);

// The page's conversions of modes, days and source names.
qint32 NvSelectorFromName(const QString &name, bool light);
qint32 ModeFromSpin(qint32 spin);
qint32 SpinFromMode(qint32 mode);
QString ModeToText(qint32 mode);
qint32 ModeFromText(const QString &text);
QString DayValueToText(float value);
qint32 DayValueFromText(const QString &text);

} // namespace mrv
