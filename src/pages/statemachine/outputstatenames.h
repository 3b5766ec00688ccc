#pragma once

#include "datapoints/recordreaders.h"

#include <QString>

#include <array>

namespace mrv {

// The names and colours of a controller's 24 output states, as the state
// machine pages show them: one set for the whole program (index = output
// state), filled from the description of the controller last shown. The name
// "255" marks a state the description does not use. Colours are Windows
// colour values (red in the low byte).
inline constexpr int kOutputStates = 24;
inline constexpr int kOutputStateCount = kOutputStates;
using OutputStateNameTable = std::array<QString, kOutputStateCount>;
using OutputStateColorTable = std::array<qint32, kOutputStateCount>;

// "255", dark grey and black until a description was loaded.
OutputStateNameTable &gOutputStateNames();
OutputStateColorTable &gOutputStateBackColors();
OutputStateColorTable &gOutputStateTextColors();

// Fills the names only, from the description with the key.
void LoadStateNames(const ExtensionList &systemRecords, const QString &descriptionKey);
// Fills the names, then the back colours, then the text colours.
void LoadOutputStateLooks(const ExtensionList &systemRecords, const QString &descriptionKey);

// A name that stands for a state in use: neither empty nor "255".
bool isUsedStateName(const QString &name);

} // namespace mrv
