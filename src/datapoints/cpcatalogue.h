#pragma once

#include <span>

namespace mrv {

// The classes of what holds a configuration property.
inline constexpr int kCpClassDevice = 7;
inline constexpr int kCpClassNetworkVariable = 22;
inline constexpr int kCpClassLonMarkObject = 28;

// How a page names a configuration property: the class of its holder, its
// type index, its number of elements and the bytes per element. The first
// property of the holder with the same type index, dimension and byte length
// is the one.
struct CpIdentity
{
    int ClassIdType = kCpClassLonMarkObject;
    int TypeIndex = 0;
    int Dimension = 1;
    int ByteLength = 0;
};

// Where a property lives on the device: the LonMark objects with Index first
// to first + count - 1 (class 28), or the network variables with those device
// NV indexes (class 22).
struct CpHolders
{
    int first = 0;
    int count = 1;
};

struct CpCatalogueEntry
{
    const char *name; // as the device's interface file names it
    CpIdentity identity;
    CpHolders holders;
};

// Every configuration property that a page registers.
enum class CpKind {
    KeyCommands,
    SlatAngleSettings,
    SlatAngleLimits,
    RunTimes,
    DeltaSettings,
    ManualOperationTiming,
    SwitchBehaviour,
    ContactType,
    ContactSetAssignment,
    SendHeartbeat,
    FeedbackTimeout,
    SendAfterReset,
    LampSendAfterReset,
    RunTimeCorrections,
    AnnualShade,
    FacadeOrientation,
    SlatTrackingTable1,
    SlatTrackingTable2,
    SlatTrackingTable3,
    SlatTrackingTable4,
    TransitCondition,
    InputState,
    OutputState,
    LampDefaultValue,
    RecHeartbeat,
    SummerTime,
};

std::span<const CpCatalogueEntry> cpCatalogue();
const CpCatalogueEntry &cpCatalogueEntry(CpKind kind);
inline const CpIdentity &cpIdentity(CpKind kind)
{
    return cpCatalogueEntry(kind).identity;
}
// Slat-tracking table 1 to 4.
CpKind slatTrackingTable(int table);

// The item number DisplayedCpItems::Add takes for a property held by a
// network variable (class 22): the device NV index of the kind's holder
// `instance` (0-based, in the catalogue's holder order) plus 1. Throws
// std::invalid_argument for a kind held by objects and std::out_of_range
// for an instance the kind has not.
int cpHolderNvItem(CpKind kind, int instance);

// An item that matches no property and only holds its position on the page.
inline constexpr CpIdentity kCpPlaceholder{kCpClassLonMarkObject, 2, 1, 0};

} // namespace mrv
