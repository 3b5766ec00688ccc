#pragma once

#include <QString>

namespace platform {

// The folder that holds every file of the stand-ins: $MRV_DATA_DIR when set,
// otherwise ~/.local/share/mrv-controller. Created on first use.
QString dataDir();

// A path below the data directory; the folders on the way are created.
QString dataPath(const QString &relative);

} // namespace platform
