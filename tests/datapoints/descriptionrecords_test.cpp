#include "datapoints/descriptionrecords.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

const DescriptionRecord kDescription{QStringLiteral("9FF3A1050A060400\\22003\\Blind\\1\\1.0\\"),
                                     QStringLiteral("Wind\\1\\2\\1\\1\\"), QStringLiteral("Up\\1\\2\\1\\0\\0\\1\\")};

ExtensionTexts systemRecord(int number, const DescriptionRecord &d)
{
    return {systemRecordName(number), d.key, d.inputList, d.outputList};
}

TEST(DescriptionKey, JoinsThePartsEachFollowedByABackslash)
{
    EXPECT_EQ(DescriptionKey("9FF3A1050A060400", "22005", "Light", "3"),
              QStringLiteral("9FF3A1050A060400\\22005\\Light\\3\\1.0\\"));
}

TEST(RecordedDescriptions, TellNewEqualAndConflictingDescriptions)
{
    DescriptionRecord otherNames = kDescription;
    otherNames.outputList.replace(QStringLiteral("Up"), QStringLiteral("Down"));
    DescriptionRecord otherKey = kDescription;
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
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckRecordedDescriptions(c.records, kDescription), c.expected) << c.name;
}

TEST(RecordedDescriptions, FirstFreeNumberFillsGapsAndEmptyRecords)
{
    EXPECT_EQ(FirstFreeDescriptionNumber({}), 1);
    EXPECT_EQ(FirstFreeDescriptionNumber({systemRecord(1, kDescription), systemRecord(3, kDescription)}), 2);
    ExtensionList emptyFirst{systemRecord(1, kDescription)};
    emptyFirst[0].Value1.clear();
    EXPECT_EQ(FirstFreeDescriptionNumber(emptyFirst), 1);
    ExtensionList full;
    for (int n = 1; n <= 100; ++n)
        full.append(systemRecord(n, kDescription));
    EXPECT_EQ(FirstFreeDescriptionNumber(full), 0);
    full.removeAt(99);
    full.append(systemRecord(150, kDescription));
    EXPECT_EQ(FirstFreeDescriptionNumber(full), 100);
}

} // namespace
