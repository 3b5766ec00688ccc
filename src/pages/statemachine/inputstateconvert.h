#pragma once

#include <QString>

namespace mrv {

// The conversions between the positions and the texts of the input state
// page's numeric edits, chosen by the edit's tag and the shown input's type.
// A text that no position stands for gives a position just outside the
// edit's range, so that the edit refuses it; the invalid-value text gives
// the edit's invalid position. Combinations the page never shows give "" and
// 0. light: the controller is a light controller (names of the special
// sources).
QString InputStateSpinValueToText(qint32 spinValue, qint16 tag, qint16 type, bool light);
qint32 InputStateTextToSpinValue(const QString &text, qint16 tag, qint16 type, bool light);

} // namespace mrv
