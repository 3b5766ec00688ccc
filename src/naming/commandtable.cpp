/*
 * Fills and searches the one process-wide command table. Record 0 offers "Configure" on the device
 * template itself, records 1 to 22 offer it on each named LonMark object of that template, and
 * record 23 is cleared. InitCommandTable must run before MatchCommand; until then every record is
 * default-built with command id 0.
 */
#include "commandtable.h"

#include "texts/plugininfo.h"

namespace mrv {

namespace {

// The LonMark objects of the device template on which "Configure" is offered,
// in the order of records 1 to 22.
const std::array<const char *, 22> kObjectNames = {
    "BlindsSwitch[0]",   "BlindsSwitch[1]",   "BlindsSwitch[2]",   "BlindsSwitch[3]",
    "LightSwitch[0]",    "LightSwitch[1]",    "LightSwitch[2]",    "LightSwitch[3]",
    "BlindController0",  "BlindController1",  "BlindController2",  "BlindController3",
    "LightController0",  "LightController1",  "BlindsActuator[0]", "BlindsActuator[1]",
    "BlindsActuator[2]", "BlindsActuator[3]", "LightActuator[0]",  "LightActuator[1]",
    "LightActuator[2]",  "LightActuator[3]",
};

CommandTableEntry configureEntry(qint32 classId, qint32 registerAt, const QString &objectName)
{
    // Every record shares the component name, description, program id and template name, and
    // AskDefaultCommand stays false; only the class, the registration level and the object name
    // vary.
    return CommandTableEntry{kCommandConfigure, classId,          kComponentName, kComponentDescription, false,
                             registerAt,        kDeviceProgramId, kTemplateName,  objectName};
}

} // namespace

CommandTable &gCommandTable()
{
    static CommandTable table;
    return table;
}

void InitCommandTable()
{
    CommandTable &table = gCommandTable();
    table[0] = configureEntry(kClassAppDevice, 3, QString());
    // Record i + 1 takes name i, so "BlindsSwitch[0]" is record 1 and "LightActuator[3]" is record
    // 22.
    for (std::size_t i = 0; i < kObjectNames.size(); ++i)
        table[i + 1] = configureEntry(kClassLonMarkObject, 4, QString::fromLatin1(kObjectNames[i]));
    table[kCommandTableUsed] = CommandTableEntry{};
}

CommandMatch MatchCommand(qint32 commandId, qint16 objectClassId)
{
    CommandMatch match;
    const CommandTable &table = gCommandTable();
    // Only records 0 to 22 are searched. commandKnown lets the caller tell an unknown command from
    // a known one sent for another class: command 13 with class 3 gives record -1 but commandKnown
    // true.
    for (int i = 0; i < kCommandTableUsed; ++i) {
        if (table[i].CommandId != commandId)
            continue;
        match.commandKnown = true;
        if (table[i].ObjectClassId == objectClassId) {
            match.record = i;
            return match;
        }
    }
    return match;
}

} // namespace mrv
