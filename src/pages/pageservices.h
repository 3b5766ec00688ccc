#pragma once

#include "lns/lns.h"

#include <QString>

#include <optional>

namespace mrv {

// The Object Server calls that pages make themselves; values and properties
// go through the data-point collections. Each throws lns::Error where the
// Object Server does, unless it says otherwise.

// Positions of the device's LonMark objects that pages refer to.
inline constexpr int kCentralObjectPosition = 18;
inline constexpr int kFirstControllerIndex = 18; // Index of blind controller 0

// The central object of the object's device: item 18 of the object's parent
// collection.
lns::LonMarkObject centralObjectOf(const lns::LonMarkObject &object);

// A controller's number on the wire: its Index minus 18 (0 to 3 blind, 4
// and 5 light controllers).
int controllerNumber(const lns::LonMarkObject &controller);

// The object's number among the objects of its kind: its Index minus the
// first Index of its kind (light switch 1, blind switch 5, blind actuator 9,
// light actuator 13, controller 18). Objects of another kind count from 0.
int instanceNumber(const lns::LonMarkObject &object);

// Resets the device that holds the object.
void resetDeviceOf(const lns::LonMarkObject &object);

// Value1 of the object's first extension record named exactly "TARVIN_Matrix"
// (the controller description it runs), or nullopt when it has none.
std::optional<QString> matrixRecordValue(const lns::LonMarkObject &object);

// Value1 of the first record of that exact name, or nullopt when there is none.
std::optional<QString> extensionValue1(const lns::Extensions &extensions, const QString &name);

// The record of that exact name, added (empty) when there is none; a record is
// added before its values are set.
lns::ExtensionRecord ensureExtension(lns::Extensions extensions, const QString &name);

} // namespace mrv
