/*
 * Turns a LonMark object's Index into its number among objects of its kind, finds its device's
 * central object, and reads or adds extension records by exact name. Each extension lookup scans
 * positions 1 to Count and stops at the first matching record.
 */
#include "pageservices.h"

#include "datapoints/lnsobjects.h"

namespace mrv {

namespace {

constexpr int kLightSwitch = 20012;
constexpr int kBlindSwitch = 20010;
constexpr int kBlindActuator = 20011;
constexpr int kLightActuator = 3040;
constexpr int kBlindController = 22003;
constexpr int kLightController = 22005;

// Gives the Index of the first object of the profile; both controller profiles share
// kFirstControllerIndex, and any other profile gives 0.
int firstIndexOfKind(int profile)
{
    switch (profile) {
    case kLightSwitch: return 1;
    case kBlindSwitch: return 5;
    case kBlindActuator: return 9;
    case kLightActuator: return 13;
    case kBlindController:
    case kLightController: return kFirstControllerIndex;
    default: return 0;
    }
}

// Positions run from 1 to Count inclusive; the first record whose name matches exactly wins, so
// later duplicates are never found.
std::optional<int> positionOf(const lns::Extensions &extensions, const QString &name)
{
    const int count = extensions.Count();
    for (int position = 1; position <= count; ++position) {
        if (extensions.Item(position).Name() == name)
            return position;
    }
    return std::nullopt;
}

} // namespace

lns::LonMarkObject centralObjectOf(const lns::LonMarkObject &object)
{
    return object.Parent().Item(kCentralObjectPosition);
}

int controllerNumber(const lns::LonMarkObject &controller)
{
    return controller.Index() - kFirstControllerIndex;
}

// A blind actuator at Index 11 gives 11 - 9 = 2.
int instanceNumber(const lns::LonMarkObject &object)
{
    return object.Index() - firstIndexOfKind(object.ProfileNumber());
}

void resetDeviceOf(const lns::LonMarkObject &object)
{
    deviceOf(object).Reset();
}

std::optional<QString> extensionValue1(const lns::Extensions &extensions, const QString &name)
{
    if (const auto position = positionOf(extensions, name))
        return extensions.Item(*position).Value1();
    return std::nullopt;
}

std::optional<QString> matrixRecordValue(const lns::LonMarkObject &object)
{
    return extensionValue1(object.Extensions(), QStringLiteral("TARVIN_Matrix"));
}

// When the name is missing, the record is added; nothing is added when it is already there.
lns::ExtensionRecord ensureExtension(lns::Extensions extensions, const QString &name)
{
    if (const auto position = positionOf(extensions, name))
        return extensions.Item(*position);
    return extensions.Add(name);
}

} // namespace mrv
