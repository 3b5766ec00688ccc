#pragma once

#include <QIcon>

namespace mrv {

// The pictures of the tree's image list by their numbers 1 to 6 (quad, tri
// and line, each active and passive); a null icon for any other number.
QIcon treePicture(int number);

// The status bar's state icons: 1 monitoring activity, 2 idle, 3 error.
QIcon stateIcon(int number);

} // namespace mrv
