/*
 * Reads and writes the description records kept in lns extension records. On the system, records
 * named by a prefix and a number from 1 to kMaxSystemRecords hold a key and two
 * backslash-terminated lists; on a controller object, one record holds the key. Readers build an
 * ExtensionList with readExtensionList and turn it into a map by number with numberedDescriptions.
 * From that map they look up a key or place a new description through placeDescription or
 * firstFreeNumber. A record whose key is empty or whose lists have the wrong field count holds
 * nothing, so its number is handed out again, and every write is wrapped in inOneTransaction.
 */
#include "descriptionrecords.h"

#include "conversions/mutils.h"

#include <QStringList>

#include <algorithm>

namespace mrv {

namespace {

const QString kSystemRecordPrefix = QStringLiteral("TARVIN_Matrix_");
const QString kSeparator = QStringLiteral("\\");
// These are the field counts the readers expect: 5 in a key, and 24 entries of 5 and of 7 in the
// lists, which makes 120 and 168 fields.
constexpr int kKeyFields = 5;
constexpr int kInputFields = 24 * 5;
constexpr int kOutputFields = 24 * 7;

// Fields each ended by a backslash, none empty, exactly `count` of them.
bool hasFields(const QString &value, int count)
{
    // The last backslash is dropped and the rest split: "a\b\" gives two fields, while "a\\b\" (an
    // empty field) and "a\b" (no final backslash) are refused.
    if (!value.endsWith(QLatin1Char('\\')))
        return false;
    const QStringList fields = value.chopped(1).split(QLatin1Char('\\'));
    return fields.size() == count && !fields.contains(QString());
}

// Whether the lists hold what the readers need. A record written by the
// loader or the import always does; one whose lists do not was cut off
// while it was being written, holds no description and counts as free.
bool holdsDescription(const QString &key, const QString &inputList, const QString &outputList)
{
    return !key.isEmpty() && hasFields(inputList, kInputFields) && hasFields(outputList, kOutputFields);
}

bool holdsDescription(const DescriptionRecord &record)
{
    return holdsDescription(record.key, record.inputList, record.outputList);
}

// The number n of a record named "TARVIN_Matrix_<n>" with n 1 to 100 in
// decimal without leading zeros; 0 for any other name.
int systemRecordNumber(const QString &name)
{
    if (!name.startsWith(kSystemRecordPrefix))
        return 0;
    const QStringView digits = QStringView(name).mid(kSystemRecordPrefix.size());
    // After the prefix, only 1 to 3 digits without a leading zero are taken. The round trip
    // through QString::number also refuses a sign that toInt accepts, so "7" gives 7, while "07",
    // "+7" and "101" give 0.
    if (digits.isEmpty() || digits.size() > 3 || digits.front() == QLatin1Char('0'))
        return 0;
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok && number >= 1 && number <= kMaxSystemRecords && QString::number(number) == digits ? number : 0;
}

// The first number whose record is missing or holds no description; 0 when
// all are taken.
int firstFreeNumber(const QMap<int, DescriptionRecord> &records)
{
    // Numbers are tried from 1 up, so a gap or a broken record is reused before any higher number.
    for (int n = 1; n <= kMaxSystemRecords; ++n) {
        const auto it = records.constFind(n);
        if (it == records.cend() || !holdsDescription(*it))
            return n;
    }
    return 0;
}

// The first record of that exact name, added when there is none.
lns::ExtensionRecord recordToWrite(lns::Extensions extensions, const QString &name)
{
    const int count = extensions.Count();
    // Items are read by 1-based index, and only an exact, case-sensitive name match is reused.
    for (int i = 1; i <= count; ++i) {
        lns::ExtensionRecord record = extensions.Item(i);
        if (record.Name() == name)
            return record;
    }
    return extensions.Add(name);
}

} // namespace

QString DescriptionKey(const QString &programId, const QString &controllerType, const QString &name,
                       const QString &revision)
{
    // The key ends with its separator: programId "P", type "T", name "N" and revision "R" give
    // "P\T\N\R\1.0\".
    return QStringList{programId, controllerType, name, revision, QStringLiteral("1.0")}.join(kSeparator) + kSeparator;
}

QString keyField(const QString &key, int n)
{
    return GetToken(key, n, kSeparator);
}

QString systemRecordName(int number)
{
    return kSystemRecordPrefix + QString::number(number);
}

bool isReadableDescription(const DescriptionRecord &description)
{
    // This is stricter than holdsDescription: the key must also have five fields, ending in "1.0".
    // writeSystemDescription asks for this before it writes.
    return hasFields(description.key, kKeyFields) && description.key.endsWith(QStringLiteral("\\1.0\\"))
           && hasFields(description.inputList, kInputFields) && hasFields(description.outputList, kOutputFields);
}

RecordedState CheckRecordedDescriptions(const ExtensionList &systemRecords, const DescriptionRecord &description)
{
    // Here a system record is any name longer than the object record's name that starts with it;
    // unlike numberedDescriptions, the number after the prefix is not checked.
    constexpr int kPrefixLength = 13; // "TARVIN_Matrix"
    bool recorded = false;
    for (const ExtensionTexts &record : systemRecords) {
        if (record.Name.size() <= kPrefixLength || !record.Name.startsWith(kObjectRecordName)
            || record.Value1 != description.key || !holdsDescription(record.Value1, record.Value2, record.Value3))
            continue;
        // A readable record with the key but other lists gives Conflict at once, even after an
        // equal one. RecordedEqual needs every readable record with the key to match.
        if (record.Value2 != description.inputList || record.Value3 != description.outputList)
            return RecordedState::Conflict;
        recorded = true;
    }
    return recorded ? RecordedState::RecordedEqual : RecordedState::NotRecorded;
}

QMap<int, DescriptionRecord> numberedDescriptions(const ExtensionList &systemRecords)
{
    QMap<int, DescriptionRecord> records;
    for (const ExtensionTexts &record : systemRecords) {
        const int number = systemRecordNumber(record.Name);
        // Of two records with one number, the first wins. Records in the map may still hold no
        // description; recordedDescription and placeDescription pass over those.
        if (number > 0 && !records.contains(number))
            records.insert(number, {record.Value1, record.Value2, record.Value3});
    }
    return records;
}

std::optional<DescriptionRecord> recordedDescription(const QMap<int, DescriptionRecord> &records,
                                                     const QString &key)
{
    // QMap runs in ascending number order, so the lowest-numbered matching record is returned.
    for (const DescriptionRecord &record : records) {
        if (record.key == key && holdsDescription(record))
            return record;
    }
    return std::nullopt;
}

DescriptionPlace placeDescription(const QMap<int, DescriptionRecord> &records, const DescriptionRecord &description)
{
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        // The first readable record with the key decides alone: equal lists give Recorded, other
        // lists give Conflict, both with its number. A free number is sought only when there is no
        // such record.
        if (it->key == description.key && holdsDescription(*it))
            return {*it == description ? DescriptionPlace::Recorded : DescriptionPlace::Conflict, it.key()};
    }
    const int free = firstFreeNumber(records);
    return {free == 0 ? DescriptionPlace::Full : DescriptionPlace::Free, free};
}

int FirstFreeDescriptionNumber(const ExtensionList &systemRecords)
{
    return firstFreeNumber(numberedDescriptions(systemRecords));
}

ExtensionList readExtensionList(const lns::Extensions &extensions)
{
    ExtensionList records;
    const int count = extensions.Count();
    for (int i = 1; i <= count; ++i) {
        const lns::ExtensionRecord record = extensions.Item(i);
        records.append({record.Name(), record.Value1(), record.Value2(), record.Value3()});
    }
    return records;
}

void writeSystemDescription(const lns::System &system, int number, const DescriptionRecord &description)
{
    // The check comes before the transaction, so an unreadable description throws before any
    // record is touched.
    if (!isReadableDescription(description))
        throw lns::Error(QStringLiteral("The controller description %1 is incomplete.").arg(description.key));
    // One transaction: a record cut off after its key would name a
    // description without its states.
    lns::inOneTransaction(system, [&] {
        lns::ExtensionRecord record = recordToWrite(system.Extensions(), systemRecordName(number));
        record.setValue1(description.key);
        record.setValue2(description.inputList);
        record.setValue3(description.outputList);
    });
}

int RecordDescriptionOnSystem(const lns::System &system, const DescriptionRecord &description)
{
    int number = 0;
    // The free number is still free when the record is written.
    lns::inOneTransaction(system, [&] {
        // Reading and writing share one transaction, so the number chosen is the one written. When
        // every number is taken, the throw comes before writeSystemDescription is called.
        number = FirstFreeDescriptionNumber(readExtensionList(system.Extensions()));
        if (number == 0)
            throw lns::Error(
                QStringLiteral("The system holds %1 controller descriptions already.").arg(kMaxSystemRecords));
        writeSystemDescription(system, number, description);
    });
    return number;
}

void RecordDescriptionOnObject(const lns::LonMarkObject &controller, const QString &key)
{
    // Only Value1 of the object record is set; its other values are left as they are.
    lns::inOneTransaction(controller,
                          [&] { recordToWrite(controller.Extensions(), kObjectRecordName).setValue1(key); });
}

} // namespace mrv
