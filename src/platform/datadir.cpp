/*
 * Resolves the data directory from MRV_DATA_DIR, or else from a fixed folder below home, and
 * creates it. It also builds paths below that directory, creating their parent folders on every
 * call.
 */
#include "datadir.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString dataDir()
{
    QString dir = qEnvironmentVariable("MRV_DATA_DIR");
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.local/share/mrv-controller");
    QDir().mkpath(dir);
    return QDir(dir).absolutePath();
}

QString dataPath(const QString &relative)
{
    const QString path = QDir(dataDir()).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

} // namespace platform
