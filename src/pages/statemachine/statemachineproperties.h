#pragma once

#include "datapoints/cpcatalogue.h"

#include <QString>

#include <array>

namespace mrv {

class DisplayedCpItem;
class DisplayedCpItems;

// The four configuration properties of a controller object that hold its
// state machine, found on an object by type index, dimension and byte length.
enum class StateMachineProperty { InputState, TransitCondition, OutputState, RecHeartbeat };

// In the order of the description loader's items "1" to "4" and of its four
// write choices.
inline constexpr std::array<StateMachineProperty, 4> kDescriptionProperties{
    StateMachineProperty::InputState, StateMachineProperty::TransitCondition, StateMachineProperty::OutputState,
    StateMachineProperty::RecHeartbeat};

const CpIdentity &stateMachineIdentity(StateMachineProperty property);
// 2 x ByteLength: the length of one element's raw value text.
int elementHexLength(StateMachineProperty property);

// The defaults the pages register: "FF" and zeros, except the loader's
// transition, which also names no target state ("FF...FF").
QString defaultTransitCondition();       // the transition page
QString defaultLoaderTransitCondition(); // the description loader
QString defaultInputState();
QString defaultOutputState();
QString defaultRecHeartbeat();

// Adds the property as the next item "1", "2", ... of a page: class 28, no
// network variable, no collection key, the default as its first raw value.
DisplayedCpItem &addStateMachineItem(DisplayedCpItems &items, StateMachineProperty property,
                                     const QString &defaultRaw);

// A controller's number on the wire: its LonMark object's Index minus 18
// (0 to 3 blind, 4 and 5 light controllers).
int controllerNumber(int lonMarkIndex);
bool isLightController(int lonMarkIndex);

// The global time unit carried by InputState element 23: bits 1-0 of its
// byte 18 (0 seconds, 1 minutes; 2 and 3 have no name). -1 when the text
// holds no byte 18.
qint16 timeUnitOfInputState23(const QString &elementHex);

} // namespace mrv
