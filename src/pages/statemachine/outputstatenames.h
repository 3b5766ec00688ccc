#pragma once

#include "datapoints/recordreaders.h"

#include <QString>

#include <array>

namespace mrv {

// TODO(merge): output-state tables, also made beside the output page
// The names and colours of a controller's 24 output states as the state
// machine pages show them. Colours are Windows colour values (red in the low
// byte).
inline constexpr int kOutputStateCount = 24;
using OutputStateNameTable = std::array<QString, kOutputStateCount>;
using OutputStateColorTable = std::array<qint32, kOutputStateCount>;

// The program's one set, filled by the transition page from the description
// of the controller it shows; "255", dark grey and black until then.
OutputStateNameTable &gOutputStateNames();
OutputStateColorTable &gOutputStateBackColors();
OutputStateColorTable &gOutputStateTextColors();

// Fills the three tables from the description with the key.
void LoadOutputStateLooks(const ExtensionList &systemRecords, const QString &key);

} // namespace mrv
