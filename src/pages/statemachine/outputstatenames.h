#pragma once

#include "datapoints/recordreaders.h"

#include <QString>

#include <array>

namespace mrv {

inline constexpr int kOutputStates = 24;

// The names and colours of the output states of the controller description
// last shown, one table each for the whole program (index = output state).
// The name "255" marks a state the description does not use. Colours are
// Windows colour values (red in the low byte).
std::array<QString, kOutputStates> &gOutputStateNames();
std::array<qint32, kOutputStates> &gOutputStateBackColors();
std::array<qint32, kOutputStates> &gOutputStateTextColors();

// Fills the names only, from the description with the key.
void LoadStateNames(const ExtensionList &systemRecords, const QString &descriptionKey);
// Fills the names, then the back colours, then the text colours.
void LoadOutputStateLooks(const ExtensionList &systemRecords, const QString &descriptionKey);

// A name that stands for a state in use: neither empty nor "255".
bool isUsedStateName(const QString &name);

} // namespace mrv
