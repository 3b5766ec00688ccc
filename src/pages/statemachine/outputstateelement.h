#pragma once

#include "pages/statemachine/inputstateelement.h"

#include <QString>

#include <array>
#include <optional>

namespace mrv {

// One output state of a controller's state machine: a 9-byte element of the
// controller's OutputState property.
//
//  byte 0     the state's own number; FF marks a state not in use
//  byte 1     action: 00 drive command, 01 to 04 slat tracking after table
//             1 to 4, 64 learn scene, FF (and anything else) no action
//  bytes 2-5  the value, by action and output type
//  byte 6     01 manual operation allowed
//  byte 7     01 for slat tracking, else 00
//  byte 8     delay in the controller's global time unit, FF invalid

inline constexpr int kOutputStateBytes = 9;

namespace OutputType {
inline constexpr qint16 Raw = 0;   // bytes 2-5 as typed hex
inline constexpr qint16 Blind = 1; // SNVT_setting: function, setting, rotation
inline constexpr qint16 Light = 2; // SNVT_switch: value, state
inline constexpr qint16 NotInUse = 255;
} // namespace OutputType

// The page's action options, by their index.
enum class OutputAction { LearnScene = 0, Slat1 = 1, Slat2 = 2, Slat3 = 3, Slat4 = 4, Drive = 5, None = 6 };

// The tags of the output state page's numeric edits.
namespace OutputTag {
inline constexpr qint16 Function = 1;
inline constexpr qint16 Setting = 2;
inline constexpr qint16 Rotation = 3;
inline constexpr qint16 Delay = 4;
inline constexpr qint16 Value = 5;
inline constexpr qint16 State = 6;
inline constexpr int Count = 6;
} // namespace OutputTag

// The learn-scene target position that stands for no valid target.
inline constexpr int kNoTarget = 24;

// The values the output state page holds, one field per control.
struct OutputStateValues
{
    OutputAction action = OutputAction::Drive;
    int target = 0; // learn-scene target position 0 to 24
    std::array<EditValue, OutputTag::Count + 1> edits{}; // by tag; 0 unused
    QString rawValue;                                   // bytes 2-5 of a raw output, 8 hex digits
    bool manual = false;

    EditValue &edit(qint16 tag) { return edits.at(tag); }
    const EditValue &edit(qint16 tag) const { return edits.at(tag); }
};

// The conversions between the edits' positions and texts. Typed numbers are
// scaled before they are rounded, so a half percent or a fraction of a degree
// keeps its step. A text no position stands for gives one outside the edit's
// range, so that the edit refuses it.
QString OutputStateSpinValueToText(qint32 spinValue, qint16 tag);
qint32 OutputStateTextToSpinValue(const QString &text, qint16 tag);

// Decodes an element into the values of an output type; the edits get their
// texts and the positions they convert to. Values of the other output types
// keep what previous held. nullopt when the element cannot be read.
std::optional<OutputStateValues> DecodeOutputState(const QString &hex, qint16 outputType,
                                                   const OutputStateValues &previous = {});

// Encodes the values as element `state`. A state the description does not
// use shows no value: its value bytes are zeros (the learn-scene target
// beside them). "" when the raw value of a raw output is not 8 hex digits
// (the element is not written).
QString EncodeOutputState(const OutputStateValues &values, int state, qint16 outputType);

// Which value controls the page shows for an output type and action.
struct OutputStateControls
{
    bool setting = false; // function, setting and rotation
    bool switchValue = false; // value and state
    bool rawValue = false;
    bool target = false;
    bool slatTracking = true; // the slat-tracking options are enabled
};
OutputStateControls outputStateControls(qint16 outputType, OutputAction action);

// The target position the selector settles on when the user moves it to p
// from last: positions whose state is not in use are skipped in the
// direction of the move; below 0 and above the last used state lies 24, no
// valid target. names are the output states' names (index 0 to 23).
int SelectTarget(int p, int last, const std::array<QString, 24> &names);
// The name shown for a target position: the invalid-value text beyond 23.
QString targetName(int position, const std::array<QString, 24> &names);

// The unit of the delay, from InputState element 23: text 16 for seconds,
// 17 for minutes, the invalid-value text otherwise.
QString delayUnitText(const QString &inputState23Hex);

// The text has exactly `length` characters, each a hex digit.
bool ValidateHexText(const QString &text, int length);

} // namespace mrv
