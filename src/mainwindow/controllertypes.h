#pragma once

#include "datapoints/recordreaders.h"

#include <QList>
#include <QString>

#include <array>

namespace mrv {

// One input or output state of a controller description.
struct ControllerStateEntry
{
    static constexpr qint16 kNotInUse = 255;

    QString StateName;
    qint16 Picture = 0;
    qint16 SelectedPicture = 0;
    qint16 StateType = 0; // 255: not in use
    qint32 BackColor = 0; // output states only
    qint16 TextColor = 0; // output states only
};

// One controller type as the description records in the network database give it.
struct ControllerTypeEntry
{
    static constexpr int kStates = 24;

    QString TypeKey;   // the whole header
    QString ProgramId;
    QString ProfileId; // "22003" blind controller, "22005" light controller
    QString ProfileKey;
    QString TypeCaption; // type name, " Rev." and revision
    qint16 TypeRevision = 0;
    std::array<ControllerStateEntry, kStates> InputStates;
    std::array<ControllerStateEntry, kStates> OutputStates;
};

// Reads one description record; nullopt when its header has no fifth token
// "1.0".
std::optional<ControllerTypeEntry> ReadControllerType(const ExtensionTexts &record);

// Adds the types of one system's records to the list: only records whose
// name begins with "TARVIN_Matrix", each header once (the first one read).
// The list starts as one empty entry; the first type loaded replaces it.
void AddControllerTypes(const ExtensionList &systemRecords, QList<ControllerTypeEntry> &types, int &loaded);

} // namespace mrv
