#pragma once

#include "datapoints/recordreaders.h"
#include "lns/lns.h"

#include <QMap>
#include <QString>

#include <optional>

namespace mrv {

// The controller description records as the configuration files carry them:
// a controller object's record "TARVIN_Matrix" names the description by its
// key, and the system records "TARVIN_Matrix_1" to "TARVIN_Matrix_100" hold
// each description's key, input list and output list.

inline constexpr int kMaxSystemDescriptions = 100;
inline const QString kObjectDescriptionName = QStringLiteral("TARVIN_Matrix");

struct ControllerDescription
{
    QString key;
    QString inputs;
    QString outputs;
    bool operator==(const ControllerDescription &) const = default;
};

// "TARVIN_Matrix_" and the number.
QString systemDescriptionName(int number);

// Whether the record readers can read the description: a key of five fields
// whose last is "1.0", 24 inputs of five fields and 24 outputs of seven,
// every field non-empty and ended by a backslash.
bool isReadableDescription(const ControllerDescription &description);

// The system records numbered 1 to 100 that exist, by number. Throws
// lns::Error when the system's records cannot be read.
QMap<int, ControllerDescription> readSystemDescriptions(const lns::System &system);

// The description of the system with that key, if the system records one.
std::optional<ControllerDescription> recordedDescription(const QMap<int, ControllerDescription> &records,
                                                         const QString &key);

// Where a description belongs among the system records: already recorded
// with the same lists, recorded under its key with other lists (a conflict),
// a free number (missing or with an empty key), or no free number at all.
struct DescriptionPlace
{
    enum Kind { Recorded, Free, Conflict, Full } kind = Full;
    int number = 0;
};
DescriptionPlace placeDescription(const QMap<int, ControllerDescription> &records,
                                  const ControllerDescription &description);

// Writes the system record (adding it when missing) and then the object's
// record; the object's record is not touched when the system's fails.
// Throws lns::Error.
void writeSystemDescription(const lns::System &system, int number, const ControllerDescription &description);
void writeObjectDescriptionKey(const lns::LonMarkObject &object, const QString &key);

} // namespace mrv
