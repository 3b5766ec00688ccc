#pragma once

#include <QColor>

namespace mrv {

// The background of a box that holds an entry the program refuses.
inline const QColor kRefusedBackground(255, 0, 0);

} // namespace mrv
