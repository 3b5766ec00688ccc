#pragma once

#include "configfiles/configfile.h"
#include "datapoints/descriptionrecords.h"
#include "lns/lns.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace mrv {

// Properties with any of these flags are never restored: constant, set at
// manufacturing only, held by the device only.
inline constexpr int kNotImportedCpFlags = 0x04 | 0x10 | 0x80;

// One property's value as the file gives it: every element, ready to write.
struct PropertyWrite
{
    lns::ConfigProperty property;
    int dimension = 0;
    QByteArray bytes;
};

// What the import does to one LonMark object.
struct ObjectImport
{
    lns::LonMarkObject object;
    // The description the object's record is to name; with systemNumber > 0
    // the system record of that number is written first.
    std::optional<DescriptionRecord> description;
    int systemNumber = 0;
    QList<PropertyWrite> writes;
};

// Everything an import writes, worked out from the whole file before the
// first write. incomplete: some part of the device's configuration is not
// in the file or cannot be read from it, and stays as it is.
struct ImportPlan
{
    QList<ObjectImport> objects;
    bool incomplete = false;
    // What the user is told beside: parts of the file that were passed over.
    QStringList notes;
};

// Reads the file against every object of the collection and the system's
// description records. A property is taken only when all its element lines
// are there, inside its own section, and read as hex of its byte length.
// Writes nothing; throws lns::Error when the database cannot be read.
ImportPlan PlanImport(const ConfigFileLines &file, const lns::LonMarkObjects &objects,
                      QMap<int, DescriptionRecord> systemRecords);

// What writing one object's part of the plan came to.
struct ImportWrites
{
    int failures = 0; // properties or records that could not be written
};

// Writes one object's part of the plan: its description records, then its
// properties (WriteRawValues, then, when the device took the value,
// SetRawValuesFromDevice). Counts what the device or the records refused; the
// rest is written anyway. A network database that refuses a write
// (IsDatabaseRefusal) ends it with that lns::Error, for the caller to roll
// the whole import back.
ImportWrites ApplyObjectImport(const ObjectImport &import, const lns::System &system);

// Whether the error is the network database's refusal of any write (read-only,
// the disk full, another program holding it) rather than one value's.
bool IsDatabaseRefusal(const lns::Error &error);

} // namespace mrv
