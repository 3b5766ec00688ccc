/*
 * Gives each test a data directory that already holds the demo network database. The database is
 * built only once for each build stamp. ensureDemoNetwork() names a variant after its further
 * devices and seeds only when the server is closed and no database exists. seedDataDir() copies
 * the kept folder that keptCopy() returns. keptCopy() builds into a temporary folder while
 * MRV_DATA_DIR points there, then renames that folder to its stamped name and removes the folders
 * of other stamps.
 */
#include "seededdata.h"

#include "lns/lns.h"
#include "platform/datadir.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace testsupport {

namespace {

// The database's path relative to the data directory, which is used to tell whether a directory is
// already seeded.
const QString kDatabase = QStringLiteral("lns/network-database.sqlite");

QFileInfo thisProgram()
{
    // On Linux, /proc/self/exe resolves to the running executable.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
}

// Names what a kept copy was made by and from: this build of the program and
// the shipped files.
QString buildStamp()
{
    // Computed once per process, from the program's path, size and modification time and from
    // every shipped file.
    static const QString stamp = [] {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        const QFileInfo program = thisProgram();
        hash.addData(program.absoluteFilePath().toUtf8());
        hash.addData(QByteArray::number(program.size()));
        hash.addData(QByteArray::number(program.lastModified().toMSecsSinceEpoch()));
        const QDir shipped(shippedInterfaceFolder());
        // Names are sorted, so the same files always hash in the same order.
        for (const QString &name : shipped.entryList(QDir::Files, QDir::Name)) {
            QFile file(shipped.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                hash.addData(name.toUtf8() + '\0' + file.readAll());
        }
        // The first 16 hex digits of the SHA-1 hash.
        return QString::fromLatin1(hash.result().toHex().left(16));
    }();
    return stamp;
}

// The kept copies of this program live in the build tree, beside bin/.
QString keptCopiesFolder()
{
    const QFileInfo program = thisProgram();
    // For example, /build/bin/tests gives /build/test-data/tests.
    return QDir::cleanPath(program.absolutePath() + QStringLiteral("/../test-data/") + program.fileName());
}

// Points MRV_DATA_DIR elsewhere while it lives.
class DataDirSwitch
{
public:
    explicit DataDirSwitch(const QString &path)
        : m_previous(qgetenv("MRV_DATA_DIR"))
        , m_hadPrevious(qEnvironmentVariableIsSet("MRV_DATA_DIR"))
    {
        qputenv("MRV_DATA_DIR", QFile::encodeName(path));
    }
    ~DataDirSwitch()
    {
        // Puts back the earlier value, or unsets the variable if it was not set before.
        if (m_hadPrevious)
            qputenv("MRV_DATA_DIR", m_previous);
        else
            qunsetenv("MRV_DATA_DIR");
    }
    DataDirSwitch(const DataDirSwitch &) = delete;
    DataDirSwitch &operator=(const DataDirSwitch &) = delete;

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

void copyTree(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite an existing file, so any old target is removed first.
        QFile::remove(target);
        if (!QFile::copy(source, target))
            throw std::runtime_error("cannot copy " + source.toStdString() + " to " + target.toStdString());
    }
}

// Copies of other builds are of no further use.
void removeOtherBuilds(const QString &folder, const QString &name, const QString &kept)
{
    // A wildcard with one '?' per stamp character, for example "demo-" followed by 16 '?', so that
    // it matches every stamp for this name.
    const QString stampedName = QStringLiteral("%1-%2").arg(name, QString(buildStamp().size(), QLatin1Char('?')));
    for (const QString &entry : QDir(folder).entryList({stampedName}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry != kept)
            QDir(QDir(folder).filePath(entry)).removeRecursively();
    }
}

// The folder that holds what `build` made, made now when there is none. Two
// processes may make it at the same time: the first to finish keeps its own.
QString keptCopy(const QString &name, const std::function<void()> &build)
{
    const QString folder = keptCopiesFolder();
    const QString keptName = QStringLiteral("%1-%2").arg(name, buildStamp());
    const QString kept = QDir(folder).filePath(keptName);
    // A copy already kept for this stamp is used without building again.
    if (QFileInfo(kept).isDir())
        return kept;
    QDir().mkpath(folder);
    // Made inside the same folder, so that the rename below stays on one file system.
    QTemporaryDir work(QDir(folder).filePath(name + QStringLiteral(".XXXXXX")));
    if (!work.isValid())
        throw std::runtime_error("cannot make a folder in " + folder.toStdString());
    {
        // The scope ends before the rename, so MRV_DATA_DIR is restored first.
        const DataDirSwitch inWork(work.path());
        build();
    }
    // The rename fails when another process has already kept its copy; in that case that copy is
    // used, and this one is removed with the temporary folder.
    if (QDir().rename(work.path(), kept)) {
        work.setAutoRemove(false);
        removeOtherBuilds(folder, name, keptName);
    } else if (!QFileInfo(kept).isDir()) {
        throw std::runtime_error("cannot keep " + kept.toStdString());
    }
    return kept;
}

} // namespace

void seedDataDir(const QString &name, const std::function<void()> &build)
{
    const QString dataDir = platform::dataDir();
    // An existing database is never overwritten.
    if (QFileInfo::exists(QDir(dataDir).filePath(kDatabase)))
        throw std::logic_error("the data directory holds a network database already");
    copyTree(keptCopy(name, build), dataDir);
}

QString shippedInterfaceFolder()
{
    return QStringLiteral(MRV_SOURCE_DIR "/data/interface");
}

void ensureDemoNetwork(lns::ObjectServer &server, const QString &variant,
                       const std::function<void(lns::ObjectServer &)> &complete)
{
    // Seeds only a closed server whose data directory has no database yet; in every case the
    // network is then ensured on the server itself.
    if (!server.IsOpen() && !QFileInfo::exists(QDir(platform::dataDir()).filePath(kDatabase))) {
        seedDataDir(variant, [&complete] {
            lns::ObjectServer builder;
            lns::ensureDemoNetwork(builder, shippedInterfaceFolder());
            complete(builder);
            builder.Close();
        });
    }
    lns::ensureDemoNetwork(server, shippedInterfaceFolder());
}

lns::System addDemoDevices(lns::ObjectServer &builder, const QStringList &names)
{
    // Opens the demo network and its first system, and adds each name as a device of the demo
    // device's template.
    builder.Open();
    lns::Network network = builder.Networks().Item(lns::kDemoNetworkName);
    network.Open();
    lns::System system = network.Systems().Item(1);
    system.Open();
    lns::AppDevices devices = system.Subsystems().Item(lns::kDemoSubsystemName).AppDevices();
    const lns::DeviceTemplate demoType = devices.Item(lns::kDemoDeviceName).deviceTemplate();
    for (const QString &name : names)
        devices.Add(name, demoType);
    return system;
}

void ensureDemoNetwork(lns::ObjectServer &server, const QStringList &furtherDevices)
{
    // For example, {"a","b"} gives "demo+a+b", and an empty list gives "demo"; each variant is
    // kept separately.
    const QString variant = (QStringList{QStringLiteral("demo")} + furtherDevices).join(QLatin1Char('+'));
    ensureDemoNetwork(server, variant, [&furtherDevices](lns::ObjectServer &builder) {
        if (!furtherDevices.isEmpty())
            addDemoDevices(builder, furtherDevices);
    });
}

} // namespace testsupport
