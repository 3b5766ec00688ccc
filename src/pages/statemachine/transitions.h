#pragma once

#include "pages/statemachine/outputstatenames.h"

#include <QString>

#include <array>
#include <optional>

namespace mrv {

// A controller's transitions: 200 elements of the property TransitCondition,
// 8 bytes each: the from-state, 24 input conditions of 2 bits (input i in
// byte 1 + i / 4, the first of four in the top bits) and the to-state. A
// state byte of 255 marks an element not in use.

inline constexpr int kTransitionCount = 200;
inline constexpr int kInputCount = 24;
inline constexpr qint16 kStateNotInUse = 255;

// One decoded element.
struct TransitionEntry
{
    qint16 FromState = kStateNotInUse;
    qint16 ToState = kStateNotInUse;
    QString ConditionHex; // bytes 1 to 6 as twelve hex digits
    bool Drawn = false;   // working flag of the diagram layout

    bool inUse() const { return FromState != kStateNotInUse && ToState != kStateNotInUse; }
};
using TransitionTable = std::array<TransitionEntry, kTransitionCount>;

// The program's one table, index = element number; the transition page
// fills it, the matrix view shows it.
TransitionTable &gTransitions();

// An element's raw value, packed hex or tabbed as the Object Server gives
// it. A value that is not sixteen hex digits decodes as not in use.
TransitionEntry decodeTransition(const QString &value);

// The condition on input i (0 to 23): 0 none, 1 to 3 as the matrix shows
// them; 0 when the text does not hold it.
int conditionCode(const TransitionEntry &entry, int input);

// How one output state looks: its name in its colours.
struct StateLook
{
    QString name;
    qint32 backColor = 0;
    qint32 textColor = 0;
};

inline constexpr qint32 kWhiteColor = 0xFFFFFF;
inline constexpr qint32 kRedColor = 0x0000FF;

// The three output-state tables taken together, as the diagram and the
// matrix use them.
struct OutputStateLooks
{
    OutputStateNameTable names;
    OutputStateColorTable backColors;
    OutputStateColorTable textColors;

    // A copy of gOutputStateNames, gOutputStateBackColors and gOutputStateTextColors.
    static OutputStateLooks current();
    // State 0 to 23 from the tables; nothing for 255 (no state); any other
    // number, which no description can name, as unknownState.
    std::optional<StateLook> look(int state) const;
};

// A state the description does not name: "Undefined,  Number: 30" in red on
// white.
StateLook unknownState(int state);

} // namespace mrv
