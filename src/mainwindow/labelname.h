#pragma once

#include "lns/lns.h"

#include <QString>

class QLabel;

namespace mrv {

// The object label of a page: the device's name, a backslash and the
// object's name (and a backslash and the suffix when there is one), in bold,
// also as tooltip. A failing Object Server call leaves the label as it was.
void SetLabelName(QLabel &label, const lns::LonMarkObject &object, bool visible, const QString &suffix);

} // namespace mrv
