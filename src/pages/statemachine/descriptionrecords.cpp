/*
 * Keeps controller descriptions in extension records of the network database: each description
 * gets a numbered record on the system, holding its key and its input and output lists, and a
 * controller object gets one fixed-name record whose Value1 holds the key. readExtensionList
 * copies a collection into plain texts. FirstFreeDescriptionNumber and CheckRecordedDescriptions
 * work only on that copy. The write functions then look up or add the live record by name and set
 * its values.
 */
#include "descriptionrecords.h"

#include <QStringList>

namespace mrv {

namespace {

const QString kSystemRecordPrefix = QStringLiteral("TARVIN_Matrix_");

// The record of that exact name, or a null record.
lns::ExtensionRecord recordNamed(const lns::Extensions &extensions, const QString &name)
{
    // Collections are indexed from 1 to Count(). The first record with the exact name wins.
    for (int i = 1; i <= extensions.Count(); ++i) {
        lns::ExtensionRecord record = extensions.Item(i);
        if (record.Name() == name)
            return record;
    }
    return {};
}

// Reuses a record whose Value1 is empty: the collection holds each name once.
lns::ExtensionRecord recordToWrite(lns::Extensions extensions, const QString &name)
{
    const lns::ExtensionRecord existing = recordNamed(extensions, name);
    // Adding only when no record has the name keeps each name in the collection once.
    return existing.isNull() ? extensions.Add(name) : existing;
}

} // namespace

QString DescriptionKey(const QString &programId, const QString &controllerType, const QString &name,
                       const QString &revision)
{
    const QString separator = QStringLiteral("\\");
    // Example: ("A", "B", "C", "D") gives A\B\C\D\1.0\, so the key ends with the separator too.
    return QStringList{programId, controllerType, name, revision, QStringLiteral("1.0")}.join(separator) + separator;
}

QString systemRecordName(int number)
{
    return kSystemRecordPrefix + QString::number(number);
}

RecordedState CheckRecordedDescriptions(const ExtensionList &systemRecords, const DescriptionRecord &description)
{
    constexpr int kPrefixLength = 13; // "TARVIN_Matrix"
    bool recorded = false;
    for (const ExtensionTexts &record : systemRecords) {
        // A name of exactly the prefix's length is the object record, not a numbered one, so it is
        // skipped. Records with another key are ignored.
        if (record.Name.size() <= kPrefixLength || !record.Name.startsWith(kObjectRecordName)
            || record.Value1 != description.key)
            continue;
        // The first same-key record with different lists decides at once. Several equal records
        // still give RecordedEqual.
        if (record.Value2 != description.inputList || record.Value3 != description.outputList)
            return RecordedState::Conflict;
        recorded = true;
    }
    return recorded ? RecordedState::RecordedEqual : RecordedState::NotRecorded;
}

int FirstFreeDescriptionNumber(const ExtensionList &systemRecords)
{
    for (int n = 1; n <= kMaxSystemRecords; ++n) {
        const QString name = systemRecordName(n);
        // Example: _1 holds a key and _2 exists with an empty Value1, so 2 is returned. A number
        // with no record at all is free as well.
        const auto taken = std::any_of(systemRecords.cbegin(), systemRecords.cend(), [&](const ExtensionTexts &r) {
            return r.Name == name && !r.Value1.isEmpty();
        });
        if (!taken)
            return n;
    }
    return 0;
}

ExtensionList readExtensionList(const lns::Extensions &extensions)
{
    ExtensionList records;
    for (int i = 1; i <= extensions.Count(); ++i) {
        const lns::ExtensionRecord record = extensions.Item(i);
        records.append({record.Name(), record.Value1(), record.Value2(), record.Value3()});
    }
    return records;
}

int RecordDescriptionOnSystem(const lns::System &system, const DescriptionRecord &description)
{
    const lns::Extensions extensions = system.Extensions();
    // The number comes from a snapshot read before writing. recordToWrite then finds or adds the
    // record of that name.
    const int number = FirstFreeDescriptionNumber(readExtensionList(extensions));
    if (number == 0)
        throw lns::Error(QStringLiteral("The system holds %1 controller descriptions already.").arg(kMaxSystemRecords));
    lns::ExtensionRecord record = recordToWrite(extensions, systemRecordName(number));
    record.setValue1(description.key);
    record.setValue2(description.inputList);
    record.setValue3(description.outputList);
    return number;
}

void RecordDescriptionOnObject(const lns::LonMarkObject &controller, const QString &key)
{
    recordToWrite(controller.Extensions(), kObjectRecordName).setValue1(key);
}

} // namespace mrv
