/*
 * Builds the demo network so that repeated runs are harmless. The network, subsystem, template and
 * device are each looked up by name or program ID and made only when missing. The shipped .XIF is
 * parsed for its program ID. It is then copied with its companion file into a folder under the
 * data directory, and that folder becomes the system's interface-file path, so the template import
 * reads the copy. Every failure comes out as lns::Error, and a template left empty by a failed
 * import is removed before the error goes on.
 */
#include "demonetwork.h"
#include "openscope.h"

#include "device.h"
#include "error.h"
#include "interfacefile.h"
#include "network.h"
#include "objectserver.h"
#include "system.h"
#include "templates.h"

#include "platform/atomicfile.h"
#include "platform/datadir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lns {

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    return file.readAll();
}

// Copies a file unless the target holds the same bytes already.
void copyIfDifferent(const QString &from, const QString &to)
{
    const QByteArray bytes = readFile(from);
    QFile existing(to);
    // An existing target with equal bytes is left untouched, so a second run writes nothing; a
    // target that cannot be opened counts as different and is written.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return;
    // writeFileAtomically reports failure through its return value, which is turned into an
    // lns::Error here.
    if (!platform::writeFileAtomically(to, bytes))
        throw Error(QStringLiteral("%1 cannot be written.").arg(to));
}

QString shippedXifIn(const QString &folder)
{
    // With several .XIF files in the folder, the first in name order is taken.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.XIF")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw Error(QStringLiteral("There is no device interface file in %1.").arg(folder));
    return QDir(folder).filePath(files.first());
}

template <class Collection>
bool hasItem(const Collection &collection, const QString &name)
{
    // Collections count their items from 1 to Count(), so the loop bound is inclusive.
    for (int i = 1; i <= collection.Count(); ++i) {
        if (collection.Item(i).Name() == name)
            return true;
    }
    return false;
}

// A new template, or the empty one an import that failed before this program
// removed such leftovers has left behind.
DeviceTemplate templateToFill(DeviceTemplates &templates, const QString &name)
{
    // Only a same-named template with an empty program ID is reused; one that holds an import is
    // left alone and Add is asked for a new template.
    if (hasItem(templates, name) && templates.Item(name).ProgramId().isEmpty())
        return templates.Item(name);
    return templates.Add(name);
}


} // namespace

QString shippedInterfaceFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/interface");
}

bool ensureDemoNetwork(ObjectServer &server, const QString &interfaceFolder)
{
    const QString shippedXif = shippedXifIn(interfaceFolder);
    const QString xifName = QFileInfo(shippedXif).fileName();
    // Only the program ID is needed at this step, and unlike readInterfaceFile this reads the
    // shipped text without checking its companion file.
    const QString programId = parseInterfaceText(readFile(shippedXif), xifName).programId;

    // The scope is held to the end of the function, across the copying, the import and the making
    // of the device.
    OpenScope scope(server);
    Networks networks = server.Networks();
    const Network network = hasItem(networks, kDemoNetworkName) ? networks.Item(kDemoNetworkName)
                                                                 : networks.Add(kDemoNetworkName);
    System system = scope.open(network);

    // dataPath is given a file path inside the folder, and absolutePath keeps only its folder; for
    // a file Device.XIF this is the lns/import/Demo folder of the data directory.
    const QString importFolder = QFileInfo(platform::dataPath(QStringLiteral("lns/import/%1/%2").arg(kDemoNetworkName, xifName)))
                                     .absolutePath();
    const QString xif = QDir(importFolder).filePath(xifName);
    copyIfDifferent(shippedXif, xif);
    copyIfDifferent(companionPathOf(shippedXif), companionPathOf(xif));
    // Set only on change, so a run that finds everything in place writes nothing to the system.
    if (system.InterfaceFilePath() != importFolder)
        system.setInterfaceFilePath(importFolder);

    Subsystems subsystems = system.Subsystems();
    const Subsystem subsystem = hasItem(subsystems, kDemoSubsystemName) ? subsystems.Item(kDemoSubsystemName)
                                                                         : subsystems.Add(kDemoSubsystemName);

    DeviceTemplates templates = system.TemplateLibrary().deviceTemplates();
    DeviceTemplate deviceTemplate;
    try {
        // A template that already carries the shipped program ID is taken as is; its absence
        // arrives as lns::Error and leads to the import.
        deviceTemplate = templates.ItemByProgramId(programId);
    } catch (const Error &) {
        // The template is named after the file without its extension, e.g. Device.XIF gives
        // Device.
        deviceTemplate = templateToFill(templates, QFileInfo(xifName).completeBaseName());
        try {
            deviceTemplate.ImportInterfaceFile(xif);
        } catch (const Error &) {
            // An empty template would stand in the way of every later run.
            templates.Remove(deviceTemplate.Name());
            throw;
        }
    }

    AppDevices devices = subsystem.AppDevices();
    // The template work above has already run, so a run that finds the device still ensures the
    // template; false then only means no device was made now.
    if (hasItem(devices, kDemoDeviceName))
        return false;
    devices.Add(kDemoDeviceName, deviceTemplate);
    return true;
}

} // namespace lns
