#pragma once

#include <QString>

#include <array>

namespace mrv {

// One command the plug-in registers with the host and accepts from it, for
// one kind of object.
struct CommandTableEntry
{
    qint32 CommandId = 0;
    qint32 ObjectClassId = 0;
    QString ComponentName;
    QString ComponentDescription;
    bool AskDefaultCommand = false;
    // 1 Object Server, 2 system, 3 device template, 4 LonMark object of the template
    qint32 RegisterAt = 0;
    QString ProgramId;
    QString TemplateName;
    QString LonMarkObjectName;
};

inline constexpr int kCommandConfigure = 13;
inline constexpr int kCommandRegister = 50;
inline constexpr int kClassAppDevice = 7;
inline constexpr int kClassLonMarkObject = 28;

// Records 0 to 22 are in use; record 23 stays empty and is never matched.
inline constexpr int kCommandTableSize = 24;
inline constexpr int kCommandTableUsed = 23;
using CommandTable = std::array<CommandTableEntry, kCommandTableSize>;

CommandTable &gCommandTable();
void InitCommandTable();

struct CommandMatch
{
    int record = -1;          // index of the first matching record, -1 for none
    bool commandKnown = false; // some record has the command id at all
};
// The first record (0 to 22) with this command id and object class.
CommandMatch MatchCommand(qint32 commandId, qint16 objectClassId);

} // namespace mrv
