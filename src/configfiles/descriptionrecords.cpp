/*
 * Reads, checks, places and writes the controller description records kept as LNS extension
 * records. readSystemDescriptions collects the system's numbered records into a map by number, and
 * recordedDescription and placeDescription then search that map without touching the database.
 * writeSystemDescription and writeObjectDescriptionKey write through recordNamed, which finds a
 * record by name or adds it. isReadableDescription checks only the shape of the three texts, not
 * what the fields say.
 */
#include "descriptionrecords.h"

namespace mrv {

namespace {

constexpr int kKeyFields = 5;
constexpr int kInputFields = 24 * 5;
constexpr int kOutputFields = 24 * 7;

// Fields each ended by a backslash, none empty, exactly `count` of them.
bool hasFields(const QString &value, int count)
{
    // The trailing backslash is required before chopping, so "a\b" is refused while "a\b\" gives
    // two fields; two backslashes in a row make an empty field and fail.
    if (!value.endsWith(QLatin1Char('\\')))
        return false;
    const QStringList fields = value.chopped(1).split(QLatin1Char('\\'));
    return fields.size() == count && !fields.contains(QString());
}

// Extension collections count from 1; the first record of that name is returned, and a new one is
// added only when none has it.
lns::ExtensionRecord recordNamed(lns::Extensions extensions, const QString &name)
{
    const int count = extensions.Count();
    for (int i = 1; i <= count; ++i) {
        const lns::ExtensionRecord record = extensions.Item(i);
        if (record.Name() == name)
            return record;
    }
    return extensions.Add(name);
}

} // namespace

QString systemDescriptionName(int number)
{
    return QStringLiteral("TARVIN_Matrix_%1").arg(number);
}

bool isReadableDescription(const ControllerDescription &description)
{
    return hasFields(description.key, kKeyFields) && description.key.endsWith(QStringLiteral("\\1.0\\"))
           && hasFields(description.inputs, kInputFields) && hasFields(description.outputs, kOutputFields);
}

QMap<int, ControllerDescription> readSystemDescriptions(const lns::System &system)
{
    QMap<int, ControllerDescription> records;
    const lns::Extensions extensions = system.Extensions();
    const int count = extensions.Count();
    for (int i = 1; i <= count; ++i) {
        const lns::ExtensionRecord record = extensions.Item(i);
        const QString name = record.Name();
        // Only names for 1 to kMaxSystemDescriptions match; when two records carry the same name,
        // the first in collection order is kept.
        for (int n = 1; n <= kMaxSystemDescriptions; ++n) {
            if (name == systemDescriptionName(n) && !records.contains(n)) {
                records.insert(n, {record.Value1(), record.Value2(), record.Value3()});
                break;
            }
        }
    }
    return records;
}

std::optional<ControllerDescription> recordedDescription(const QMap<int, ControllerDescription> &records,
                                                         const QString &key)
{
    // QMap iterates by ascending number, so the lowest-numbered record with the key wins.
    for (const ControllerDescription &record : records) {
        if (record.key == key)
            return record;
    }
    return std::nullopt;
}

DescriptionPlace placeDescription(const QMap<int, ControllerDescription> &records,
                                  const ControllerDescription &description)
{
    // A key already present decides the answer before any free number is looked at: Recorded when
    // all three texts match, Conflict otherwise, with that record's number.
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (it->key == description.key)
            return {*it == description ? DescriptionPlace::Recorded : DescriptionPlace::Conflict, it.key()};
    }
    // Otherwise the lowest number that is missing or has an empty key is used; with 1 and 3
    // recorded the answer is Free 2, and Full carries number 0.
    for (int n = 1; n <= kMaxSystemDescriptions; ++n) {
        if (!records.contains(n) || records[n].key.isEmpty())
            return {DescriptionPlace::Free, n};
    }
    return {DescriptionPlace::Full, 0};
}

void writeSystemDescription(const lns::System &system, int number, const ControllerDescription &description)
{
    lns::ExtensionRecord record = recordNamed(system.Extensions(), systemDescriptionName(number));
    record.setValue1(description.key);
    record.setValue2(description.inputs);
    record.setValue3(description.outputs);
}

void writeObjectDescriptionKey(const lns::LonMarkObject &object, const QString &key)
{
    recordNamed(object.Extensions(), kObjectDescriptionName).setValue1(key);
}

} // namespace mrv
