/*
 * Checks the LNS-backed record lists: objectRecords, systemRecords and deviceRecords turn a
 * controller object, the system or an object's device into extension lists that the record readers
 * then search. The fixture supplies the system, its devices and their objects.
 */
#include "datapointsfixture.h"

#include "datapoints/lnsrecords.h"
#include "texts/plugininfo.h"

namespace {

using LnsRecordsTest = DataPointTest;

TEST_F(LnsRecordsTest, TheReadersFindTheDescriptionOfAControllerObject)
{
    const lns::LonMarkObject controller = object(kBlindController0);
    // The object's TARVIN_Matrix record carries the key; the system's TARVIN_Matrix_2 record with
    // the same key carries the description, inputs in Value2 and output states in Value3.
    controller.Extensions().Add("TARVIN_Matrix").setValue1("KEY\\");
    lns::ExtensionRecord description = system.Extensions().Add("TARVIN_Matrix_2");
    description.setValue1("KEY\\");
    description.setValue2("Wind\\a\\b\\3\\1\\");
    description.setValue3("Up\\a\\b\\1\\255\\16777215\\0\\");

    const std::optional<mrv::ExtensionTexts> record = mrv::GetMatrixExtension(mrv::objectRecords(controller));
    ASSERT_TRUE(record);
    const mrv::ExtensionList records = mrv::systemRecords(system);
    EXPECT_EQ(mrv::GetInputStateField(records, 0, record->Value1), "Wind");
    EXPECT_EQ(mrv::GetInputStateType(records, 0, record->Value1), 3);
    // Output 0's fifth token gives back colour 255 and its sixth token 16777215 reads as white
    // text.
    EXPECT_EQ(mrv::GetOutputStateBackColor(records, 0, record->Value1), 255);
    EXPECT_EQ(mrv::GetOutputStateTextColor(records, 0, record->Value1), mrv::kWhiteTextColor);
}

TEST_F(LnsRecordsTest, HoldersThatCannotBeReachedGiveNoRecords)
{
    // Default-constructed holders cannot be reached, so each list comes back empty instead of
    // failing.
    EXPECT_TRUE(mrv::objectRecords(lns::LonMarkObject()).isEmpty());
    EXPECT_TRUE(mrv::systemRecords(lns::System()).isEmpty());
    EXPECT_TRUE(mrv::deviceRecords(lns::LonMarkObject()).isEmpty());
    EXPECT_FALSE(mrv::GetMatrixExtension(mrv::objectRecords(object(kBlindController0))));
    // With no description to search, the input field falls back to "255".
    EXPECT_EQ(mrv::GetInputStateField(mrv::systemRecords(lns::System()), 0, "KEY\\"), "255");
}

TEST_F(LnsRecordsTest, TheHallRecordIsReadFromTheObjectsDevice)
{
    // The hall record goes on office only, so the one-argument object() must resolve on office for
    // "north" to come back.
    office.Extensions().Add(mrv::GetHallExtensionName()).setValue2("north");
    EXPECT_EQ(mrv::GetExtensionValue(mrv::deviceRecords(object(kBlindActuator0)), 2), "north");
    EXPECT_EQ(mrv::GetExtensionValue(mrv::deviceRecords(object(hall, kBlindActuator0)), 2), "")
        << "the other device has none";
}

} // namespace
