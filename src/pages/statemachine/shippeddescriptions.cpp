/*
 * Loads the shipped description files into those of the demo device's blind and light controllers
 * that run none yet, using one DescriptionLoader per group, and counts the controllers recorded.
 * Each group is a run of consecutive LonMark objects. A group whose controllers all run a
 * description opens no file.
 */
#include "shippeddescriptions.h"

#include "pages/statemachine/descriptionloader.h"

#include "lns/demonetwork.h"
#include "lns/openscope.h"

#include <QDir>

namespace mrv {

namespace {

struct ControllerGroup
{
    QString file;
    int firstPosition; // in the device's LonMark objects
    int count;
};

bool runsDescription(const lns::LonMarkObject &controller)
{
    return GetMatrixExtension(readExtensionList(controller.Extensions())).has_value();
}

int loadGroup(const lns::System &system, const lns::LonMarkObjects &objects, const ControllerGroup &group,
              const QString &folder)
{
    QList<lns::LonMarkObject> targets;
    for (int position = group.firstPosition; position < group.firstPosition + group.count; ++position) {
        const lns::LonMarkObject controller = objects.Item(position);
        if (!runsDescription(controller))
            targets.append(controller);
    }
    if (targets.isEmpty())
        return 0;
    const QString path = QDir(folder).filePath(group.file);
    // The loader is shown on the group's first target at the group's first position, then filled
    // from the file; an empty FilePath afterwards means the file was not taken.
    DescriptionLoader loader(nullptr, system);
    loader.ShowForm(targets.first(), true, true, group.firstPosition);
    loader.LoadDescriptionFile(path);
    if (loader.FilePath().isEmpty())
        throw lns::Error(QStringLiteral("%1 is no description of these controllers.").arg(path));
    const DescriptionWriteResult result = loader.Write(targets);
    // Anything but Written throws. The loader's refusal is appended, and the database error's
    // number is used when there is one, else kFailure.
    if (result.status != DescriptionWriteResult::Status::Written) {
        const QString failed = QStringLiteral("%1 could not be loaded into every controller.").arg(path);
        throw lns::Error(result.refusal.isEmpty() ? failed : failed + QLatin1Char(' ') + result.refusal,
                         result.databaseError ? result.databaseError->number() : lns::Error::kFailure);
    }
    return static_cast<int>(result.recorded.size());
}

} // namespace

int loadShippedDescriptions(lns::ObjectServer &server, const QString &folder)
{
    lns::OpenScope scope(server);
    const lns::System system = scope.open(server.Networks().Item(lns::kDemoNetworkName));
    const lns::AppDevice device =
        system.Subsystems().Item(lns::kDemoSubsystemName).AppDevices().Item(lns::kDemoDeviceName);
    const lns::LonMarkObjects objects = device.Interface().lonmarkObjects();
    // Blind controllers sit at positions 19 to 22 and light controllers at 23 and 24; a throw in
    // the light group leaves the blind group loaded.
    const ControllerGroup groups[] = {{kShippedBlindDescription, 19, 4}, {kShippedLightDescription, 23, 2}};
    int loaded = 0;
    for (const ControllerGroup &group : groups)
        loaded += loadGroup(system, objects, group, folder);
    return loaded;
}

} // namespace mrv
