/*
 * Checks the helpers that build description keys, read a description's input and output lists, and
 * place a description among numbered system records. readable() builds a complete description.
 * cutOff() rebuilds one as an interrupted write leaves it. systemRecord() wraps a description into
 * the extension-text form named by systemRecordName(), which CheckRecordedDescriptions and
 * FirstFreeDescriptionNumber read. numberedDescriptions turns such records into a
 * number-to-description map, the input placeDescription takes.
 */
#include "datapoints/descriptionrecords.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

// A description the readers can read: 24 inputs of five fields, 24 outputs
// of seven.
DescriptionRecord readable(const QString &name)
{
    // The lists start empty and are filled below; DescriptionKey adds a fifth part, "1.0", after
    // the four given, as the key test shows.
    DescriptionRecord d{DescriptionKey("9FF3A1050A060400", "22003", name, "1"), {}, {}};
    for (int i = 0; i < 24; ++i) {
        // Each input is a name plus four values, each part closed by a backslash, five fields in
        // all; each output below has a name plus six values, seven fields.
        d.inputList += QStringLiteral("In %1\\1\\2\\3\\1\\").arg(i);
        d.outputList += QStringLiteral("Out %1\\1\\2\\0\\255\\0\\1\\").arg(i);
    }
    return d;
}

// The shared description every comparison below is made against.
const DescriptionRecord kDescription = readable("Blind");

// The record as a write cut off after its key, or after its inputs, left it.
DescriptionRecord cutOff(const DescriptionRecord &d, bool withInputs)
{
    // The key always stays and the output list is always empty; the inputs stay only when
    // withInputs is true.
    return {d.key, withInputs ? d.inputList : QString(), QString()};
}

ExtensionTexts systemRecord(int number, const DescriptionRecord &d)
{
    return {systemRecordName(number), d.key, d.inputList, d.outputList};
}

TEST(DescriptionKey, JoinsThePartsEachFollowedByABackslash)
{
    // The four parts come first, then "1.0", each closed by a backslash.
    EXPECT_EQ(DescriptionKey("9FF3A1050A060400", "22005", "Light", "3"),
              QStringLiteral("9FF3A1050A060400\\22005\\Light\\3\\1.0\\"));
}

TEST(RecordedDescriptions, TellNewEqualAndConflictingDescriptions)
{
    // Same key with one output name changed, so a matching record with these lists conflicts.
    DescriptionRecord otherNames = kDescription;
    otherNames.outputList.replace(QStringLiteral("Out 5"), QStringLiteral("Down"));
    DescriptionRecord otherKey = kDescription;
    // Only the key changes, so a record of it is ignored as another description.
    otherKey.key.replace(QStringLiteral("Blind"), QStringLiteral("Other"));
    const struct
    {
        const char *name;
        ExtensionList records;
        RecordedState expected;
    } cases[] = {
        {"no records", {}, RecordedState::NotRecorded},
        {"another key", {systemRecord(1, otherKey)}, RecordedState::NotRecorded},
        {"equal lists", {systemRecord(1, kDescription)}, RecordedState::RecordedEqual},
        {"one output name differs", {systemRecord(2, otherNames)}, RecordedState::Conflict},
        {"conflict behind an equal record", {systemRecord(1, kDescription), systemRecord(4, otherNames)},
         RecordedState::Conflict},
        {"number beyond 100 takes part", {systemRecord(150, otherNames)}, RecordedState::Conflict},
        {"the object record's name is no system record",
         {{QStringLiteral("TARVIN_Matrix"), kDescription.key, QString(), QString()}}, RecordedState::NotRecorded},
        {"cut off after its key", {systemRecord(1, cutOff(kDescription, false))}, RecordedState::NotRecorded},
        {"cut off after its inputs", {systemRecord(1, cutOff(kDescription, true))}, RecordedState::NotRecorded},
        {"cut off beside an equal record", {systemRecord(1, cutOff(kDescription, false)), systemRecord(2, kDescription)},
         RecordedState::RecordedEqual},
    };
    // A case's name is printed only when its check fails.
    for (const auto &c : cases)
        EXPECT_EQ(CheckRecordedDescriptions(c.records, kDescription), c.expected) << c.name;
}

TEST(RecordedDescriptions, FirstFreeNumberFillsGapsAndEmptyRecords)
{
    EXPECT_EQ(FirstFreeDescriptionNumber({}), 1);
    // Numbers 1 and 3 are used, so the gap at 2 is the first free one.
    EXPECT_EQ(FirstFreeDescriptionNumber({systemRecord(1, kDescription), systemRecord(3, kDescription)}), 2);
    ExtensionList emptyFirst{systemRecord(1, kDescription)};
    // A record whose Value1 is emptied counts as free, so 1 is returned although a record is named
    // 1.
    emptyFirst[0].Value1.clear();
    EXPECT_EQ(FirstFreeDescriptionNumber(emptyFirst), 1);
    EXPECT_EQ(FirstFreeDescriptionNumber({systemRecord(1, kDescription), systemRecord(2, cutOff(kDescription, true))}), 2)
        << "a record cut off while it was written is free";
    ExtensionList full;
    for (int n = 1; n <= 100; ++n)
        full.append(systemRecord(n, kDescription));
    // With all of 1 to 100 used, 0 means nothing is free.
    EXPECT_EQ(FirstFreeDescriptionNumber(full), 0);
    full.removeAt(99);
    full.append(systemRecord(150, kDescription));
    // Dropping number 100 frees it; a record at 150 lies outside the range handed out, although it
    // still takes part in the conflict check.
    EXPECT_EQ(FirstFreeDescriptionNumber(full), 100);
}

TEST(ReadableDescription, EveryFieldPresentAndNotEmpty)
{
    EXPECT_TRUE(isReadableDescription(readable("Blind")));
    DescriptionRecord emptyName = readable("Blind");
    // Only the first input loses its name: it becomes an empty field.
    emptyName.inputList.replace(QStringLiteral("In 0\\"), QStringLiteral("\\"));
    DescriptionRecord oneOutputShort = readable("Blind");
    // Dropping the closing "1\" leaves the last output one field short.
    oneOutputShort.outputList.chop(2);
    DescriptionRecord otherVersion = readable("Blind");
    otherVersion.key.replace(QStringLiteral("1.0"), QStringLiteral("2.0"));
    for (const DescriptionRecord &d : {emptyName, oneOutputShort, otherVersion, DescriptionRecord{}})
        EXPECT_FALSE(isReadableDescription(d)) << d.key.toStdString();
}

TEST(NumberedDescriptions, OnlyNumbers1To100WrittenPlainlyFirstOfEachName)
{
    const DescriptionRecord first = readable("First");
    const DescriptionRecord second = readable("Second");
    // Number 2 appears twice, and only the first record is kept. 101, the zero-padded "_02", "_0"
    // and the bare name are all left out, so only 2 and 100 remain.
    const ExtensionList records{systemRecord(2, first), systemRecord(2, second), systemRecord(101, second),
                                {QStringLiteral("TARVIN_Matrix_02"), second.key, {}, {}},
                                {QStringLiteral("TARVIN_Matrix_0"), second.key, {}, {}},
                                {QStringLiteral("TARVIN_Matrix"), second.key, {}, {}}, systemRecord(100, second)};
    const QMap<int, DescriptionRecord> numbered = numberedDescriptions(records);
    EXPECT_EQ(numbered.keys(), (QList<int>{2, 100}));
    EXPECT_EQ(numbered.value(2), first);
}

TEST(PlaceDescription, RecordedConflictFreeOrFull)
{
    const DescriptionRecord d = readable("Blind");
    DescriptionRecord otherLists = d;
    otherLists.outputList.replace(QStringLiteral("Out 3"), QStringLiteral("Out three"));
    QMap<int, DescriptionRecord> full;
    for (int n = 1; n <= 100; ++n)
        full.insert(n, readable(QStringLiteral("T%1").arg(n)));
    const struct
    {
        const char *name;
        QMap<int, DescriptionRecord> records;
        DescriptionPlace::Kind kind;
        int number;
    } cases[] = {
        {"nothing recorded", {}, DescriptionPlace::Free, 1},
        {"recorded at 3", {{1, readable("One")}, {3, d}}, DescriptionPlace::Recorded, 3},
        {"same key, other lists", {{4, otherLists}}, DescriptionPlace::Conflict, 4},
        {"gap at 2", {{1, readable("One")}, {3, readable("Three")}}, DescriptionPlace::Free, 2},
        {"empty key counts as free", {{1, DescriptionRecord{}}}, DescriptionPlace::Free, 1},
        {"its own record cut off counts as free", {{1, readable("One")}, {2, cutOff(d, false)}},
         DescriptionPlace::Free, 2},
        {"all 100 taken", full, DescriptionPlace::Full, 0},
    };
    for (const auto &c : cases) {
        const DescriptionPlace place = placeDescription(c.records, d);
        EXPECT_EQ(place.kind, c.kind) << c.name;
        EXPECT_EQ(place.number, c.number) << c.name;
    }
}

} // namespace
