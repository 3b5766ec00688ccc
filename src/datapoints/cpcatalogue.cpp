/*
 * Holds a fixed table of configuration-property kinds, each with a name, an identity whose first
 * field is its holder class, and the range of holders it lives on. Lookups index the table by
 * CpKind, so the table's order and the enum's must match. The helpers map a slat-tracking table
 * number to its kind and a holder instance to a network-variable item, and throw on input outside
 * the table.
 */
#include "cpcatalogue.h"

#include <array>
#include <stdexcept>

namespace mrv {

namespace {

// Holders by LonMark object Index and by device NV index.
constexpr CpHolders kLightSwitches{1, 4};
constexpr CpHolders kBlindActuators{9, 4};
constexpr CpHolders kBlindActuator0{9, 1};
constexpr CpHolders kCentralObject{17, 1};
constexpr CpHolders kControllers{18, 6};
constexpr CpHolders kBlindControllers{18, 4};
constexpr CpHolders kLightSwitchFeedbacks{4, 4};   // nviSwitchFb_1 to _4
constexpr CpHolders kLightSwitchOutputs{8, 4};     // nvoSwitch_1 to _4
// Spans indices 8 to 15, covering the four light-switch outputs (8 to 11) and the four
// blind-switch outputs (12 to 15) together.
constexpr CpHolders kSwitchOutputs{8, 8};          // nvoSwitch_1 to _4, nvoSblndSwitch_1 to _4
constexpr CpHolders kBlindSwitchOutputs{12, 4};    // nvoSblndSwitch_1 to _4

// Short names for the holder classes in the identities below.
constexpr int NV = kCpClassNetworkVariable;
constexpr int OBJ = kCpClassLonMarkObject;

// In the order of CpKind.
constexpr std::array kCatalogue{
    CpCatalogueEntry{"KeyCommands", {NV, 1, 3, 4}, kBlindSwitchOutputs},
    CpCatalogueEntry{"SlatAngleSettings", {OBJ, 2, 1, 5}, kBlindActuators},
    CpCatalogueEntry{"SlatAngleLimits", {OBJ, 2, 1, 23}, kBlindActuators},
    CpCatalogueEntry{"RunTimes", {OBJ, 3, 1, 4}, kBlindActuators},
    CpCatalogueEntry{"DeltaSettings", {OBJ, 4, 1, 2}, kBlindActuators},
    CpCatalogueEntry{"ManualOperationTiming", {OBJ, 5, 1, 7}, kBlindActuators},
    CpCatalogueEntry{"SwitchBehaviour", {OBJ, 6, 1, 1}, kLightSwitches},
    CpCatalogueEntry{"ContactType", {OBJ, 8, 1, 1}, kLightSwitches},
    CpCatalogueEntry{"ContactSetAssignment", {OBJ, 10, 6, 1}, kBlindActuator0},
    CpCatalogueEntry{"SendHeartbeat", {NV, 11, 1, 1}, kSwitchOutputs},
    CpCatalogueEntry{"FeedbackTimeout", {NV, 12, 1, 1}, kLightSwitchFeedbacks},
    CpCatalogueEntry{"SendAfterReset", {NV, 13, 1, 1}, kLightSwitchOutputs},
    CpCatalogueEntry{"LampSendAfterReset", {OBJ, 13, 4, 1}, kCentralObject},
    CpCatalogueEntry{"RunTimeCorrections", {OBJ, 15, 1, 4}, kBlindActuators},
    CpCatalogueEntry{"AnnualShade", {OBJ, 16, 1, 144}, kControllers},
    CpCatalogueEntry{"FacadeOrientation", {OBJ, 17, 1, 2}, kBlindControllers},
    CpCatalogueEntry{"SlatTrackingTable1", {OBJ, 18, 10, 4}, kCentralObject},
    CpCatalogueEntry{"SlatTrackingTable2", {OBJ, 19, 10, 4}, kCentralObject},
    CpCatalogueEntry{"SlatTrackingTable3", {OBJ, 20, 10, 4}, kCentralObject},
    CpCatalogueEntry{"SlatTrackingTable4", {OBJ, 21, 10, 4}, kCentralObject},
    CpCatalogueEntry{"TransitCondition", {OBJ, 22, 200, 8}, kControllers},
    CpCatalogueEntry{"InputState", {OBJ, 23, 24, 19}, kControllers},
    CpCatalogueEntry{"OutputState", {OBJ, 26, 24, 9}, kControllers},
    CpCatalogueEntry{"LampDefaultValue", {OBJ, 27, 4, 2}, kCentralObject},
    CpCatalogueEntry{"RecHeartbeat", {OBJ, 28, 4, 2}, kControllers},
    CpCatalogueEntry{"SummerTime", {OBJ, 154, 1, 15}, kCentralObject},
};

// A CpKind added without an entry, or an entry added without a kind, fails the build here.
static_assert(kCatalogue.size() == static_cast<std::size_t>(CpKind::SummerTime) + 1);

} // namespace

std::span<const CpCatalogueEntry> cpCatalogue()
{
    return kCatalogue;
}

const CpCatalogueEntry &cpCatalogueEntry(CpKind kind)
{
    // kind must be a declared CpKind, because its value is the entry's position in the table.
    return kCatalogue[static_cast<std::size_t>(kind)];
}

CpKind slatTrackingTable(int table)
{
    if (table < 1 || table > 4)
        throw std::out_of_range("there are slat-tracking tables 1 to 4, not " + std::to_string(table));
    // The four tables are consecutive kinds, so table 3 gives SlatTrackingTable1 + 2, which is
    // SlatTrackingTable3.
    return static_cast<CpKind>(static_cast<int>(CpKind::SlatTrackingTable1) + table - 1);
}

int cpHolderNvItem(CpKind kind, int instance)
{
    const CpCatalogueEntry &entry = cpCatalogueEntry(kind);
    // Only KeyCommands, SendHeartbeat, FeedbackTimeout and SendAfterReset pass this check; the
    // rest are held by LonMark objects.
    if (entry.identity.ClassIdType != kCpClassNetworkVariable)
        throw std::invalid_argument(std::string(entry.name) + " is not held by network variables");
    // Valid instances run from 0 to count - 1, for example 0 to 7 for SendHeartbeat.
    if (instance < 0 || instance >= entry.holders.count)
        throw std::out_of_range(std::string(entry.name) + " has no holder " + std::to_string(instance));
    // For KeyCommands, with holders {12, 4}, instance 0 gives 13 and instance 3 gives 16.
    return entry.holders.first + instance + 1;
}

} // namespace mrv
