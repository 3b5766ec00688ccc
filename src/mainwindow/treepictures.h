#pragma once

#include <QIcon>
#include <QPixmap>

namespace mrv {

// The pictures of the tree's image list by their numbers 1 to 6 (quad, tri
// and line, each active and passive); a null icon for any other number.
QIcon treePicture(int number);

// The status bar's state icons: 1 monitoring activity, 2 idle, 3 error; a
// null pixmap for any other number. The same pixmap for the same number.
QPixmap stateIcon(int number);

} // namespace mrv
