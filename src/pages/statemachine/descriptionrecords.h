#pragma once

#include "datapoints/recordreaders.h"
#include "lns/lns.h"

#include <QString>

namespace mrv {

// How the network database remembers controller descriptions: the record
// "TARVIN_Matrix" on a controller object names the description it runs, and
// one record "TARVIN_Matrix_<n>" (n = 1 to 100) on the system per description
// holds its key, its input list and its output list.

inline const QString kObjectRecordName = QStringLiteral("TARVIN_Matrix");
inline constexpr int kMaxSystemRecords = 100;

// A description as the records keep it.
struct DescriptionRecord
{
    QString key;        // program ID, profile number, name, revision, "1.0", each followed by "\"
    QString inputList;  // 24 entries of five "\"-terminated fields
    QString outputList; // 24 entries of seven "\"-terminated fields
};

// The key of a description; every part is followed by "\".
QString DescriptionKey(const QString &programId, const QString &controllerType, const QString &name,
                       const QString &revision);
// "TARVIN_Matrix_<n>".
QString systemRecordName(int number);

enum class RecordedState { NotRecorded, RecordedEqual, Conflict };

// How the system's records hold the description: every record whose name
// begins with "TARVIN_Matrix" and is longer, with the same key, must carry
// the same lists.
RecordedState CheckRecordedDescriptions(const ExtensionList &systemRecords, const DescriptionRecord &description);

// The first number 1 to 100 whose system record is missing or has an empty
// Value1; 0 when all are taken.
int FirstFreeDescriptionNumber(const ExtensionList &systemRecords);

// The texts of every record of a collection, in collection order. Throws
// lns::Error when the Object Server fails.
ExtensionList readExtensionList(const lns::Extensions &extensions);

// Writes the system record under the first free number, reusing a record of
// that name whose Value1 is empty; gives the number. Throws lns::Error, also
// when no number is free.
int RecordDescriptionOnSystem(const lns::System &system, const DescriptionRecord &description);
// Points the controller's "TARVIN_Matrix" record at the key, adding the
// record when the object has none. Throws lns::Error.
void RecordDescriptionOnObject(const lns::LonMarkObject &controller, const QString &key);

} // namespace mrv
