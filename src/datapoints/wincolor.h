#pragma once

#include <QColor>
#include <QtGlobal>

namespace mrv {

// A Windows colour value (0x00BBGGRR: red in the low byte, as the controller
// description records and the tree's background colour give it) as a QColor.
// The top byte is not part of the colour and is ignored.
QColor colorFromWindows(qint32 colour);

} // namespace mrv
