#include "interfacefiles.h"

#include "host/cregistry.h"
#include "lns/error.h"
#include "lns/interfacefile.h"
#include "platform/seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStringList>

namespace mrv {

namespace {

// How long one wait for the tool lasts before the user interface gets its turn.
constexpr int kToolWaitSliceMs = 50;

// Lines 1 to 5 of a file, without their line ends; fewer when it is shorter.
QStringList headerLines(const QString &path)
{
    QFile file(path);
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    // Reading stops after five lines, so a large file is never read through.
    while (lines.size() < 5 && !file.atEnd()) {
        QByteArray line = file.readLine();
        // Both kinds of line end are chopped, so "ABC\r\n" becomes "ABC".
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // Latin-1 maps each byte to one character, so no byte can fail to decode.
        lines.append(QString::fromLatin1(line));
    }
    return lines;
}

QString findXifFileBelow(const QString &folder, const QString &programId, QSet<QString> &visited)
{
    // A folder reached twice through links would be searched without end.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // An empty canonical path means the folder does not exist or cannot be resolved.
    if (canonical.isEmpty() || visited.contains(canonical))
        return QString();
    visited.insert(canonical);

    const QDir dir(folder);
    const QStringList files =
        dir.entryList({QStringLiteral("*.xif")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        // The comparison is exact: FindXifFile upper-cased the target, but the file's ID is used
        // as read.
        if (ReadXifProgramId(path) == programId)
            return path;
    }
    const QStringList folders =
        dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : folders) {
        const QString path = dir.filePath(name);
        // Hidden is in the listing filter, yet folders whose names start with "." are still
        // skipped here.
        if (name.startsWith(QLatin1Char('.')) || !IsDirectory(path))
            continue;
        const QString found = findXifFileBelow(path, programId, visited);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

} // namespace

bool IsDirectory(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString ReadXifProgramId(const QString &path)
{
    if (!path.toUpper().endsWith(QLatin1String(".XIF")))
        return QString();
    const QStringList lines = headerLines(path);
    if (lines.size() < 4)
        return QString();
    QString line = lines[3];
    if (line.trimmed().isEmpty())
        line = lines.value(4);
    try {
        return lns::programIdOfLine(line);
    } catch (const lns::Error &) {
        return QString();
    }
}

QString FindXifFile(const QString &folder, const QString &programId)
{
    if (!IsDirectory(folder))
        return QString();
    QSet<QString> visited;
    // The visited set lives for this one search only.
    return findXifFileBelow(folder, programId.toUpper(), visited);
}

QString Xif32BinPath()
{
    const QString folder = CRegistry().MachineSetting(kLonWorksKey, kLonWorksPathValue);
    if (folder.isEmpty())
        return QString();
    // cleanPath joins without doubled separators, so "C:/LonWorks/" gives
    // "C:/LonWorks/bin/XIF32BIN".
    return QDir::cleanPath(folder + QStringLiteral("/bin/XIF32BIN"));
}

bool DeriveXfbFile(const QString &xifPath)
{
    const QString tool = Xif32BinPath();
    if (tool.isEmpty())
        return false;
    QProcess process;
    // The tool's error output goes to this process's own, and its standard output is discarded.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(tool, {xifPath, lns::companionPathOf(xifPath)});
    // A tool that never starts gives false; one that starts and then fails still gives true.
    if (!process.waitForStarted())
        return false;
    // The .XFB file is complete only once the tool has ended.
    while (process.state() != QProcess::NotRunning) {
        platform::eventPump().DoEvents();
        // waitForFinished returns after at most 50 ms, so events are pumped roughly once per slice
        // while the tool runs.
        process.waitForFinished(kToolWaitSliceMs);
    }
    return true;
}

} // namespace mrv
