#pragma once

#include "datapoints/recordreaders.h"
#include "lns/lns.h"

#include <QMap>
#include <QString>

#include <optional>

namespace mrv {

// How the network database remembers controller descriptions: the record
// "TARVIN_Matrix" on a controller object names the description it runs, and
// one record "TARVIN_Matrix_<n>" (n = 1 to 100) on the system per description
// holds its key, its input list and its output list. The description loader
// and the configuration import both write them through this one module.

inline const QString kObjectRecordName = QStringLiteral("TARVIN_Matrix");
inline constexpr int kMaxSystemRecords = 100;

// A description as the records keep it.
struct DescriptionRecord
{
    QString key;        // program ID, profile number, name, revision, "1.0", each followed by "\"
    QString inputList;  // 24 entries of five "\"-terminated fields
    QString outputList; // 24 entries of seven "\"-terminated fields
    bool operator==(const DescriptionRecord &) const = default;
};

// The key of a description; every part is followed by "\".
QString DescriptionKey(const QString &programId, const QString &controllerType, const QString &name,
                       const QString &revision);
// Field n (1 to 5) of a key.
QString keyField(const QString &key, int n);
// "TARVIN_Matrix_<n>".
QString systemRecordName(int number);

// Whether the record readers can read the description: a key of five fields
// whose last is "1.0", 24 inputs of five fields and 24 outputs of seven,
// every field non-empty and ended by a backslash.
bool isReadableDescription(const DescriptionRecord &description);

enum class RecordedState { NotRecorded, RecordedEqual, Conflict };

// How the system's records hold the description: every record whose name
// begins with "TARVIN_Matrix" and is longer, with the same key, must carry
// the same lists. A record whose lists the readers cannot read was cut off
// while it was written; it holds no description and is passed over.
RecordedState CheckRecordedDescriptions(const ExtensionList &systemRecords, const DescriptionRecord &description);

// The system records numbered 1 to 100, by number; of two records of one
// name the first counts.
QMap<int, DescriptionRecord> numberedDescriptions(const ExtensionList &systemRecords);

// The description with that key among the numbered records, lowest number
// first; a record that holds no description (see FirstFreeDescriptionNumber)
// is passed over.
std::optional<DescriptionRecord> recordedDescription(const QMap<int, DescriptionRecord> &records,
                                                     const QString &key);

// Where a description belongs among the numbered records: already recorded
// with the same lists, recorded under its key with other lists (a conflict),
// a free number (missing or holding no description), or no free number at
// all.
struct DescriptionPlace
{
    enum Kind { Recorded, Free, Conflict, Full } kind = Full;
    int number = 0;
};
DescriptionPlace placeDescription(const QMap<int, DescriptionRecord> &records, const DescriptionRecord &description);

// The first number 1 to 100 whose system record is missing or holds no
// description: an empty Value1, or lists the readers cannot read (a record
// cut off while it was written, which the next recording writes over); 0
// when all are taken.
int FirstFreeDescriptionNumber(const ExtensionList &systemRecords);

// The texts of every record of a collection, in collection order. Throws
// lns::Error when the Object Server fails.
ExtensionList readExtensionList(const lns::Extensions &extensions);

// Writes the system record of that number (reusing a record of that name,
// adding it when missing) in one transaction: it lands whole or not at all.
// Throws lns::Error, also for a description the readers could not read,
// which is never written.
void writeSystemDescription(const lns::System &system, int number, const DescriptionRecord &description);
// Writes the description under the first free number and gives the number.
// Throws lns::Error, also when no number is free.
int RecordDescriptionOnSystem(const lns::System &system, const DescriptionRecord &description);
// Points the controller's "TARVIN_Matrix" record at the key, adding the
// record when the object has none, in one transaction. Throws lns::Error.
void RecordDescriptionOnObject(const lns::LonMarkObject &controller, const QString &key);

} // namespace mrv
