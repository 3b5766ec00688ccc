/*
 * Tests the readers that take input and output-state descriptions out of extension records. A
 * system's records named TARVIN_Matrix_1 to TARVIN_Matrix_100 carry a key in Value1, inputs in
 * Value2 and output states in Value3. The readers take the lowest-numbered record whose key
 * matches exactly, read the token of the asked slot, and fall back to fixed values when no record,
 * token or number fits. Description builds such records; the later tests cover the object's
 * TARVIN_Matrix record, the hall record, input-state bits and field-descriptor codes.
 */
#include "datapoints/recordreaders.h"

#include "codecenvironment.h"
#include "conversions/mutils.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

// The keys differ in one name and one number, so a record built with kOtherKey is never found by
// kKey.
const QString kKey = "9FF3A1050A060400\\22003\\Jalousie\\2\\1.0\\";
const QString kOtherKey = "9FF3A1050A060400\\22003\\Markise\\1\\1.0\\";

// A controller description as the loader writes it: 24 inputs of five tokens
// and 24 output states of seven, each token ended by "\".
struct Description
{
    QStringList inputs[24];
    QStringList outputs[24];

    Description()
    {
        for (int i = 0; i < 24; ++i) {
            // Input tokens are a name, two tokens the tests do not read, a type of i % 17 (0 to
            // 16) and an in-use "1"; output tokens are a name, two unread tokens, a type of i % 3,
            // back colour 255, text token "1" and in-use "1".
            inputs[i] = {QStringLiteral("In%1").arg(i), "3", "4", QString::number(i % 17), "1"};
            outputs[i] = {QStringLiteral("Out%1").arg(i), "5", "6", QString::number(i % 3), "255", "1", "1"};
        }
    }

    static QString joined(const QStringList *entries)
    {
        QString value;
        for (int i = 0; i < 24; ++i)
            value += entries[i].join('\\') + '\\';
        return value;
    }

    ExtensionTexts record(int n, const QString &key) const
    {
        // The record number n goes into the name and the key into Value1.
        return {QStringLiteral("TARVIN_Matrix_%1").arg(n), key, joined(inputs), joined(outputs)};
    }
};

class RecordReaders : public ::testing::Test
{
protected:
    testsupport::CodecEnvironment env;
    Description description;
};

TEST_F(RecordReaders, ReadNamesTypesAndColoursOfAFoundDescription)
{
    // Output 2 gets text token "0", which reads as black text, while output 3 keeps "1" and reads
    // as white.
    description.outputs[2][4] = "255";
    description.outputs[2][5] = "0";
    const ExtensionList system = {description.record(1, kKey)};

    EXPECT_EQ(FindMatrixDescription(system, kKey), kKey);
    EXPECT_EQ(GetInputStateField(system, 0, kKey), "In0");
    EXPECT_EQ(GetInputStateField(system, 23, kKey), "In23");
    EXPECT_EQ(GetOutputStateField(system, 23, kKey), "Out23");
    // Input 16 has type 16 % 17 = 16, the top of the input range; output 23 has 23 % 3 = 2.
    EXPECT_EQ(GetInputStateType(system, 16, kKey), 16);
    EXPECT_EQ(GetOutputStateType(system, 23, kKey), 2);
    EXPECT_EQ(GetOutputStateBackColor(system, 2, kKey), 255);
    EXPECT_EQ(GetOutputStateTextColor(system, 2, kKey), kBlackTextColor);
    EXPECT_EQ(GetOutputStateTextColor(system, 3, kKey), kWhiteTextColor);
}

TEST_F(RecordReaders, FallBackWithoutAnyDescription)
{
    // An empty list and a list whose only record has another key both give the fallbacks: "255"
    // texts, type 255, kFallbackBackColor and black text.
    for (const ExtensionList &system : {ExtensionList{}, ExtensionList{description.record(1, kOtherKey)}}) {
        EXPECT_EQ(FindMatrixDescription(system, kKey), "");
        EXPECT_EQ(GetInputStateField(system, 0, kKey), "255");
        EXPECT_EQ(GetOutputStateField(system, 0, kKey), "255");
        EXPECT_EQ(GetInputStateType(system, 0, kKey), 255);
        EXPECT_EQ(GetOutputStateType(system, 0, kKey), 255);
        EXPECT_EQ(GetOutputStateBackColor(system, 0, kKey), kFallbackBackColor);
        EXPECT_EQ(GetOutputStateTextColor(system, 0, kKey), kBlackTextColor);
    }
}

TEST_F(RecordReaders, UseTheLowestNumberedRecordWithTheKey)
{
    Description third;
    third.inputs[0][0] = "Third";
    // Record 3 comes first in the list, but record 1 with the same key wins, so the field is
    // "In0", not "Third".
    const ExtensionList system = {third.record(3, kKey), description.record(2, kOtherKey), description.record(1, kKey)};
    EXPECT_EQ(GetInputStateField(system, 0, kKey), "In0");
}

TEST_F(RecordReaders, LookOnlyAtNumbersOneToAHundred)
{
    // Number 101, number 0 and the bare name without a number all lie outside 1 to 100 and are not
    // found; 100 is still found.
    const ExtensionList beyond = {description.record(101, kKey), description.record(0, kKey),
                                  {"TARVIN_Matrix", kKey, description.record(1, kKey).Value2, ""}};
    EXPECT_EQ(FindMatrixDescription(beyond, kKey), "");
    EXPECT_EQ(FindMatrixDescription({description.record(100, kKey)}, kKey), kKey);
}

TEST_F(RecordReaders, CompareKeysExactly)
{
    QString upper = kKey;
    upper.replace("Jalousie", "JALOUSIE");
    // Keys are compared case-sensitively.
    EXPECT_EQ(FindMatrixDescription({description.record(1, kKey)}, upper), "");
}

TEST_F(RecordReaders, InputNotInUseHasNoType)
{
    // Both "0" and "01" make the input report 255, so the in-use token is compared as text, not
    // read as a number.
    description.inputs[4][4] = "0";
    description.inputs[5][4] = "01";
    const ExtensionList system = {description.record(1, kKey)};
    EXPECT_EQ(GetInputStateType(system, 3, kKey), 3);
    EXPECT_EQ(GetInputStateType(system, 4, kKey), 255);
    EXPECT_EQ(GetInputStateType(system, 5, kKey), 255);
}

TEST_F(RecordReaders, OutputNotInUseKeepsItsTypeUnlessMarked255)
{
    // An output's seventh token removes its type only when it is "255"; "0" still gives type 1 % 3
    // = 1.
    description.outputs[1][6] = "0";
    description.outputs[2][6] = "255";
    const ExtensionList system = {description.record(1, kKey)};
    EXPECT_EQ(GetOutputStateType(system, 1, kKey), 1);
    EXPECT_EQ(GetOutputStateType(system, 2, kKey), 255);
}

struct TypeCase
{
    const char *name;
    QString token;
    qint16 inputType;
    qint16 outputType;
};

void PrintTo(const TypeCase &c, std::ostream *os)
{
    *os << c.name;
}

class StateTypes : public ::testing::TestWithParam<TypeCase>
{
protected:
    testsupport::CodecEnvironment env;
};

TEST_P(StateTypes, AcceptOnlyNumbersInTheirRange)
{
    Description description;
    // The fourth token is the type in both lists; per the cases below, inputs accept 0 to 16 and
    // outputs 0 to 2, "2.5" rounds half to even to 2, and negatives or text give 255.
    description.inputs[7][3] = GetParam().token;
    description.outputs[7][3] = GetParam().token;
    const ExtensionList system = {description.record(1, kKey)};
    EXPECT_EQ(GetInputStateType(system, 7, kKey), GetParam().inputType);
    EXPECT_EQ(GetOutputStateType(system, 7, kKey), GetParam().outputType);
}

INSTANTIATE_TEST_SUITE_P(Cases, StateTypes,
                         ::testing::Values(TypeCase{"Zero", "0", 0, 0},
                                           TypeCase{"Two", "2", 2, 2},
                                           TypeCase{"Three", "3", 3, 255},
                                           TypeCase{"Sixteen", "16", 16, 255},
                                           TypeCase{"Seventeen", "17", 255, 255},
                                           TypeCase{"Negative", "-1", 255, 255},
                                           TypeCase{"NotANumber", "x", 255, 255},
                                           TypeCase{"RoundedHalfToEven", "2.5", 2, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

struct ColourCase
{
    const char *name;
    QString back;
    QString text;
    qint32 backColour;
    qint32 textColour;
};

void PrintTo(const ColourCase &c, std::ostream *os)
{
    *os << c.name;
}

class OutputColours : public ::testing::TestWithParam<ColourCase>
{
protected:
    testsupport::CodecEnvironment env;
};

TEST_P(OutputColours, FallBackForTokensThatAreNoColour)
{
    Description description;
    description.outputs[9][4] = GetParam().back;
    description.outputs[9][5] = GetParam().text;
    const ExtensionList system = {description.record(1, kKey)};
    EXPECT_EQ(GetOutputStateBackColor(system, 9, kKey), GetParam().backColour);
    EXPECT_EQ(GetOutputStateTextColor(system, 9, kKey), GetParam().textColour);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputColours,
    ::testing::Values(ColourCase{"Plain", "16777215", "1", 0xFFFFFF, kWhiteTextColor},
                      ColourCase{"ZeroBackIsGrey", "0", "0", kFallbackBackColor, kBlackTextColor},
                      ColourCase{"DoubleZeroTextIsWhite", "255", "00", 255, kWhiteTextColor},
                      ColourCase{"NotNumbers", "red", "white", kFallbackBackColor, kBlackTextColor},
                      ColourCase{"BeyondLong", "99999999999", "2", kFallbackBackColor, kWhiteTextColor}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecordReaders, AShortRecordReadsEmptyBeyondItsEnd)
{
    ExtensionTexts shortRecord = description.record(1, kKey);
    // Value2 holds a full input "A" and an input "B" cut after three tokens; Value3 holds one
    // output of four tokens. Tokens past the end read empty, so B has type 255, input 2 has no
    // name, and X keeps type 1 but falls back for both colours.
    shortRecord.Value2 = "A\\1\\1\\4\\1\\B\\1\\1\\";
    shortRecord.Value3 = "X\\1\\1\\1\\";
    const ExtensionList system = {shortRecord};
    EXPECT_EQ(GetInputStateField(system, 1, kKey), "B");
    EXPECT_EQ(GetInputStateType(system, 0, kKey), 4);
    EXPECT_EQ(GetInputStateType(system, 1, kKey), 255);
    EXPECT_EQ(GetInputStateField(system, 2, kKey), "");
    EXPECT_EQ(GetOutputStateField(system, 0, kKey), "X");
    EXPECT_EQ(GetOutputStateType(system, 0, kKey), 1); // the in-use token is missing, not 255
    EXPECT_EQ(GetOutputStateBackColor(system, 0, kKey), kFallbackBackColor);
    EXPECT_EQ(GetOutputStateTextColor(system, 0, kKey), kBlackTextColor);
    EXPECT_EQ(GetOutputStateField(system, -1, kKey), "");
}

TEST_F(RecordReaders, AnEmptyTokenEndsTheRecord)
{
    // An empty name token ends the token list there, so input 2 and every later slot read empty,
    // with type 255.
    description.inputs[2][0] = "";
    const ExtensionList system = {description.record(1, kKey)};
    EXPECT_EQ(GetInputStateField(system, 1, kKey), "In1");
    EXPECT_EQ(GetInputStateField(system, 2, kKey), "");
    EXPECT_EQ(GetInputStateField(system, 3, kKey), "");
    EXPECT_EQ(GetInputStateType(system, 3, kKey), 255);
}

TEST_F(RecordReaders, ColoursFollowTheUsersNotation)
{
    // "12,4" is a number only in comma notation, where it rounds to 12; in point notation it is no
    // colour and falls back.
    description.outputs[0][4] = "12,4";
    const ExtensionList system = {description.record(1, kKey)};
    EXPECT_EQ(GetOutputStateBackColor(system, 0, kKey), kFallbackBackColor);
    platform::setDecimalSeparator(",");
    EXPECT_EQ(GetOutputStateBackColor(system, 0, kKey), 12);
}

TEST(MatrixExtension, IsTheObjectsRecordOfThatExactName)
{
    const ExtensionTexts matrix{"TARVIN_Matrix", kKey, "", ""};
    EXPECT_FALSE(GetMatrixExtension({}).has_value());
    // Only a record named exactly "TARVIN_Matrix" counts; numbered and lower-case names are
    // skipped, and of two matching records the first in the list is taken.
    EXPECT_FALSE(GetMatrixExtension({{"TARVIN_Matrix_1", kKey, "", ""}, {"tarvin_matrix", kKey, "", ""}}).has_value());
    const auto found = GetMatrixExtension({{"Other", "", "", ""}, matrix, {"TARVIN_Matrix", kOtherKey, "", ""}});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Value1, kKey);
}

TEST(HallRecord, TheLastRecordOfThatNameGivesTheField)
{
    EXPECT_EQ(GetHallExtensionName(), "TARVIN_9FF3A1050A060400_HALL");
    const QString hall = GetHallExtensionName();
    // The last record with the hall name gives the field; fields 1 to 3 pick Value1 to Value3, and
    // any other number gives "".
    const ExtensionList device = {{hall, "a1", "a2", "a3"}, {"Other", "o1", "o2", "o3"}, {hall, "b1", "b2", "b3"}};
    EXPECT_EQ(GetExtensionValue(device, 1), "b1");
    EXPECT_EQ(GetExtensionValue(device, 2), "b2");
    EXPECT_EQ(GetExtensionValue(device, 3), "b3");
    EXPECT_EQ(GetExtensionValue(device, 4), "");
    EXPECT_EQ(GetExtensionValue(device, 0), "");
    EXPECT_EQ(GetExtensionValue({{"Other", "o1", "", ""}}, 1), "");
}

TEST(InputStateBits, ReadTwoBitFieldsFromTheTop)
{
    // Each hex byte holds four inputs of two bits from the top: "C6" is 11 00 01 10, so inputs 0
    // to 3 read 3, 0, 1, 2. Input 4 is the top pair of the next byte, 40 giving 1, and lower-case
    // hex is read too.
    EXPECT_EQ(GetInputStateBits("C6", 0), 3);
    EXPECT_EQ(GetInputStateBits("C6", 1), 0);
    EXPECT_EQ(GetInputStateBits("C6", 2), 1);
    EXPECT_EQ(GetInputStateBits("C6", 3), 2);
    EXPECT_EQ(GetInputStateBits("C640", 4), 1);
    EXPECT_EQ(GetInputStateBits("c640", 7), 0);
    // Input 20 is the top pair of the sixth byte C3 (11 00 00 11), so 20 reads 3, 21 reads 0 and
    // 23 reads 3.
    EXPECT_EQ(GetInputStateBits("0000000000C3", 23), 3);
    EXPECT_EQ(GetInputStateBits("0000000000C3", 20), 3);
    EXPECT_EQ(GetInputStateBits("0000000000C3", 21), 0);
}

TEST(InputStateBits, ThrowWithoutAHexByteForTheInput)
{
    // Input 4 needs a second byte, "C" is half a byte, "GG" is no hex and a negative input has no
    // byte, so each throws.
    EXPECT_THROW(GetInputStateBits("C6", 4), ConversionError);
    EXPECT_THROW(GetInputStateBits("C", 0), ConversionError);
    EXPECT_THROW(GetInputStateBits("GG", 0), ConversionError);
    EXPECT_THROW(GetInputStateBits("C6", -1), ConversionError);
}

TEST(FieldDescriptorCodes, MapLengthsAndIndexes)
{
    // Selections 0, 1 and 2 map to codes 1, 2 and 4 and back; any other selection gives code 7,
    // and a code with no selection gives -1.
    const QList<std::pair<qint32, qint32>> lengthCodes = {{0, 1}, {1, 2}, {2, 4}};
    for (const auto &[selection, code] : lengthCodes) {
        EXPECT_EQ(LengthToCode(selection), code);
        EXPECT_EQ(CodeToLength(code), selection);
    }
    EXPECT_EQ(LengthToCode(3), 7);
    EXPECT_EQ(LengthToCode(-1), 7);
    EXPECT_EQ(CodeToLength(7), -1);
    EXPECT_EQ(CodeToLength(0), -1);
    // Byte indexes 0 to 6 pass through and anything else, above or below, becomes 15.
    EXPECT_EQ(LimitByteIndex(0), 0);
    EXPECT_EQ(LimitByteIndex(6), 6);
    EXPECT_EQ(LimitByteIndex(7), 15);
    EXPECT_EQ(LimitByteIndex(-1), 15);
}

} // namespace
