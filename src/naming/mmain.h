#pragma once

#include "lns/lonmarkobject.h"

#include <QString>
#include <Qt>

class QLabel;

namespace mrv {

// The object label of a page: "device\object" and, when there is a suffix,
// "\suffix", as caption and tooltip, in bold. An object that cannot be read
// leaves the label as it was.
void SetLabelName(QLabel &label, const lns::LonMarkObject &object, bool visible, const QString &suffix);

// 1 while the left mouse button is down, else 2 for the right one, else 4 for
// the middle one, else 0.
int GetMouseButtons();
int mouseButtonsCode(Qt::MouseButtons buttons);

} // namespace mrv
