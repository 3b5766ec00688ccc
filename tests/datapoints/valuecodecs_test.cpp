/*
 * Checks the text-to-hex and hex-to-text value codecs against a table of cases. Every case runs
 * twice, once with "." and once with "," as the decimal separator: CodecEnvironment sets that
 * notation, and its local() rewrites both the input and the expected text into it. Further tests
 * cover the other notation, the exceptions thrown for unreadable hex and numbers too large to
 * convert, and the scene, setting-function, occupancy and third-field helpers.
 */
#include "datapoints/valuecodecs.h"

#include "codecenvironment.h"
#include "conversions/mutils.h"

#include <gtest/gtest.h>

#include <tuple>

using mrv::ConversionError;

namespace {

using Codec = QString (*)(const QString &);

// One conversion of a text, written with "." as the decimal separator; the
// suite runs every case with "." and with ",".
struct CodecCase
{
    // Used as the test's name and printed by PrintTo.
    const char *name;
    Codec codec;
    QString input;
    QString expected;
};

void PrintTo(const CodecCase &c, std::ostream *os)
{
    *os << c.name;
}

// The second tuple element is the decimal separator, which CodecEnvironment applies for the whole
// test.
class TextCodecs : public ::testing::TestWithParam<std::tuple<CodecCase, QString>>
{
protected:
    const CodecCase &codecCase() const { return std::get<0>(GetParam()); }
    testsupport::CodecEnvironment env{std::get<1>(GetParam())};
};

TEST_P(TextCodecs, ConvertInTheUsersNotation)
{
    const CodecCase &c = codecCase();
    // Both sides are rewritten, so each expected text is compared in the same notation as its
    // input.
    EXPECT_EQ(c.codec(env.local(c.input)), env.local(c.expected));
}

// Worked values from the cases below. Tenths: "200" becomes 2000, shown as 07D0, while "12.5"
// rounds half to even to 12 and gives 120 (0078). Position: 131.07 maps to FFFF (65535), which is
// 500 steps per unit, so 2.468 gives 1234 (04D2). Angle: 360 gives 18000 (4650), which is 0.02 per
// step, and -359.98 gives -17999 in two's complement (B9B1).
const CodecCase kCodecCases[] = {
    // wind speed
    {"TenthsZero", mrv::EncodeTenthsHex4, "0", "0000"},
    {"TenthsHighest", mrv::EncodeTenthsHex4, "200", "07D0"},
    {"TenthsAboveRange", mrv::EncodeTenthsHex4, "201", "FFFF"},
    {"TenthsNegative", mrv::EncodeTenthsHex4, "-1", "FFFF"},
    {"TenthsInvalidText", mrv::EncodeTenthsHex4, "Invalid", "FFFF"},
    {"TenthsNotANumber", mrv::EncodeTenthsHex4, "abc", "FFFF"},
    {"TenthsHalfToEvenDown", mrv::EncodeTenthsHex4, "12.5", "0078"},
    {"TenthsHalfToEvenUp", mrv::EncodeTenthsHex4, "13.5", "008C"},
    {"TenthsRoundsIntoRange", mrv::EncodeTenthsHex4, "200.4", "07D0"},
    {"TenthsBlanksAround", mrv::EncodeTenthsHex4, " 10 ", "0064"},
    {"TenthsDecodeTen", mrv::DecodeTenthsHex4, "0064", "10"},
    {"TenthsDecodeDropsRemainder", mrv::DecodeTenthsHex4, "07D9", "200"},
    {"TenthsDecodeOutOfRange", mrv::DecodeTenthsHex4, "07DA", "2010"},
    {"TenthsDecodeInvalid", mrv::DecodeTenthsHex4, "FFFF", "Invalid"},
    {"TenthsDecodeLowerCaseInvalid", mrv::DecodeTenthsHex4, "ffff", "65535"},
    // brightness
    {"PositionZero", mrv::EncodePositionHex4, "0", "0000"},
    {"PositionHighest", mrv::EncodePositionHex4, "131.07", "FFFF"},
    {"PositionAboveRange", mrv::EncodePositionHex4, "131.08", "0000"},
    {"PositionBoundInSinglePrecision", mrv::EncodePositionHex4, "131.0700074", "FFFF"},
    {"PositionNegative", mrv::EncodePositionHex4, "-0.5", "0000"},
    {"PositionScaled", mrv::EncodePositionHex4, "2.468", "04D2"},
    {"PositionHalfToEven", mrv::EncodePositionHex4, "0.001", "0000"},
    {"PositionHalfToEvenUp", mrv::EncodePositionHex4, "0.003", "0002"},
    {"PositionInvalidText", mrv::EncodePositionHex4, "Invalid", "FFFF"},
    {"PositionNotANumber", mrv::EncodePositionHex4, "bright", "0000"},
    {"PositionDecode", mrv::DecodePositionHex12, "04D200000000", "2.468"},
    {"PositionDecodeLowerCase", mrv::DecodePositionHex12, "ffff00000000", "Invalid"},
    {"PositionDecodeHighest", mrv::DecodePositionHex12, "FFFE00000000", "131.068"},
    {"PositionDecodeShort", mrv::DecodePositionHex12, "04D20000000", "Invalid"},
    {"PositionDecodeLong", mrv::DecodePositionHex12, "04D2000000000", "Invalid"},
    // sun position
    {"AngleHighest", mrv::EncodeAngleHex4, "360", "4650"},
    {"AngleMinus360Outside", mrv::EncodeAngleHex4, "-360", "0000"},
    {"AngleAbove", mrv::EncodeAngleHex4, "360.01", "0000"},
    {"AngleBoundInSinglePrecision", mrv::EncodeAngleHex4, "360.00001", "4650"},
    {"AngleSmallNegative", mrv::EncodeAngleHex4, "-0.02", "FFFF"},
    {"AngleLowest", mrv::EncodeAngleHex4, "-359.98", "B9B1"},
    {"AngleHalfToEven", mrv::EncodeAngleHex4, "0.01", "0000"},
    {"AngleInvalidText", mrv::EncodeAngleHex4, "Invalid", "7FFF"},
    {"AngleNotANumber", mrv::EncodeAngleHex4, "north", "0000"},
    {"ElevationZero", mrv::DecodeAngle1Hex12, "FFFF00000000", "0"},
    {"ElevationLowest", mrv::DecodeAngle1Hex12, "0000B9B10000", "-359.98"},
    {"ElevationOutsideShowsRaw", mrv::DecodeAngle1Hex12, "0000B9B00000", "47536"},
    {"ElevationAboveShowsRaw", mrv::DecodeAngle1Hex12, "000046510000", "18001"},
    {"ElevationSmallNegative", mrv::DecodeAngle1Hex12, "0000FFFF0000", "-0.02"},
    {"ElevationInvalid", mrv::DecodeAngle1Hex12, "00007fff0000", "Invalid"},
    {"ElevationNegativeMarker", mrv::DecodeAngle1Hex12, "000080000000", "32768"},
    {"ElevationShort", mrv::DecodeAngle1Hex12, "00000000000", "Invalid"},
    {"AzimuthHighest", mrv::DecodeAngle2Hex12, "000000004650", "360"},
    {"AzimuthFraction", mrv::DecodeAngle2Hex12, "000000000BB9", "60.02"},
    {"AzimuthInvalid", mrv::DecodeAngle2Hex12, "000000007FFF", "Invalid"},
    {"AzimuthLong", mrv::DecodeAngle2Hex12, "0000000000000", "Invalid"},
    // setting
    {"SettingOn", mrv::MapHexToSNVTsetting, "01C80000", "SET_ON 100.0 0.00"},
    {"SettingAllInvalid", mrv::MapHexToSNVTsetting, "FFFF7FFF", "SET_NUL 127.5 655.34"},
    {"SettingUnknownFunction", mrv::MapHexToSNVTsetting, "06000000", "SET_NUL 0.0 0.00"},
    {"SettingNegativeRotation", mrv::MapHexToSNVTsetting, "0365FFCE", "SET_UP 50.5 -1.00"},
    {"SettingToHex", mrv::MapSNVTsettingToHex, "set_up 50 -1", "0364FFCE"},
    {"SettingToHexClampsTo200", mrv::MapSNVTsettingToHex, "SET_ON 150 0", "01C80000"},
    {"SettingToHexNegativeIsZero", mrv::MapSNVTsettingToHex, "SET_OFF -3 0", "00000000"},
    {"SettingToHexKeeps255", mrv::MapSNVTsettingToHex, "SET_NUL 127.5 0", "FFFF0000"},
    {"SettingToHexHalvesToEven", mrv::MapSNVTsettingToHex, "SET_STOP 0.25 0.01", "04000000"},
    {"SettingToHexFractions", mrv::MapSNVTsettingToHex, "SET_STATE 12.5 -359.98", "0519B9B1"},
    {"SettingToHexOtherSeparator", mrv::MapSNVTsettingToHex, "SET_DOWN/10/1", "02140032"},
    {"SettingToHexNoValues", mrv::MapSNVTsettingToHex, "SET_ON", ""},
    {"SettingToHexOneValue", mrv::MapSNVTsettingToHex, "SET_ON 50", ""},
    {"SettingToHexEmptySetting", mrv::MapSNVTsettingToHex, "SET_ON  0", ""},
    {"SettingToHexNotANumber", mrv::MapSNVTsettingToHex, "SET_OFF x 0", ""},
    {"SettingToHexRotationTooLarge", mrv::MapSNVTsettingToHex, "SET_ON 0 700", ""},
    {"SettingToHexUnknownName", mrv::MapSNVTsettingToHex, "SET_MAX 0 0", ""},
    // switch
    {"SwitchOn", mrv::SwitchHexToText, "C801", "100, text 86"},
    {"SwitchOff", mrv::SwitchHexToText, "0000", "0, text 85"},
    {"SwitchLowerCase", mrv::SwitchHexToText, "c801", "Invalid"},
    {"SwitchOther", mrv::SwitchHexToText, "6401", "Invalid"},
    // scene
    {"SceneRecall", mrv::SceneHexToText, "0005", "SC_RECALL 5"},
    {"SceneLearn", mrv::SceneHexToText, "01FF", "SC_LEARN 255"},
    {"SceneNul", mrv::SceneHexToText, "FF00", "SC_NUL 0"},
    {"SceneOtherCommand", mrv::SceneHexToText, "0203", "2 3"},
    {"SceneLowerCaseNul", mrv::SceneHexToText, "ff00", "255 0"},
    {"SceneToHexLearn", mrv::SceneTextToHex, "sc_learn 12", "010C"},
    {"SceneToHexRecall", mrv::SceneTextToHex, "SC_RECALL 0", "0000"},
    {"SceneToHexNul", mrv::SceneTextToHex, "SC_NUL-255", "FFFF"},
    {"SceneToHexHalfToEven", mrv::SceneTextToHex, "SC_RECALL 2.5", "0002"},
    {"SceneToHexNoName", mrv::SceneTextToHex, "RECALL 5", ""},
};

// Combine runs every case with both separators, and the separator adds _Point or _Comma to the
// test name.
INSTANTIATE_TEST_SUITE_P(Cases, TextCodecs,
                         ::testing::Combine(::testing::ValuesIn(kCodecCases), ::testing::Values(".", ",")),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name)
                                 + (std::get<1>(info.param) == "." ? "_Point" : "_Comma");
                         });

// Texts in the other notation are no numbers.
TEST(NumberNotation, ATextWithTheOtherSeparatorIsNoNumber)
{
    testsupport::CodecEnvironment comma(",");
    // With "," in force, "12.5" is unreadable, so each codec gives its own fallback: FFFF, 0000 or
    // an empty string.
    EXPECT_EQ(mrv::EncodeTenthsHex4("12.5"), "FFFF");
    EXPECT_EQ(mrv::EncodePositionHex4("2.468"), "0000");
    EXPECT_EQ(mrv::MapSNVTsettingToHex("SET_ON 50.5 0"), "");
    EXPECT_EQ(mrv::EncodeTenthsHex4("12,5"), "0078");
}

TEST(NumberNotation, ACommaIsNoNumberWhereThePointSeparates)
{
    testsupport::CodecEnvironment point(".");
    EXPECT_EQ(mrv::EncodeTenthsHex4("12,5"), "FFFF");
    EXPECT_EQ(mrv::EncodeAngleHex4("1,5"), "0000");
}

// Hex texts that are too short or contain a non-hex digit throw instead of giving a fallback text.
TEST(ValueDecoders, ThrowForTextsThatAreNotHex)
{
    testsupport::CodecEnvironment env;
    EXPECT_THROW(mrv::DecodeTenthsHex4("00G4"), ConversionError);
    EXPECT_THROW(mrv::DecodeTenthsHex4(""), ConversionError);
    EXPECT_THROW(mrv::DecodePositionHex12("XXXX00000000"), ConversionError);
    EXPECT_THROW(mrv::DecodeAngle1Hex12("0000ZZZZ0000"), ConversionError);
    EXPECT_THROW(mrv::MapHexToSNVTsetting("01C800"), ConversionError);
    EXPECT_THROW(mrv::MapHexToSNVTsetting("01C8000G"), ConversionError);
    EXPECT_THROW(mrv::SceneHexToText("00"), ConversionError);
    EXPECT_THROW(mrv::SceneHexToText("0G05"), ConversionError);
}

TEST(ValueEncoders, ThrowForNumbersBeyondTheirConversion)
{
    testsupport::CodecEnvironment env;
    // These numbers exceed what their conversion can hold, 1e39 being beyond the largest
    // single-precision value. 32767 is only out of range and gives 0000 without throwing.
    EXPECT_THROW(mrv::EncodeTenthsHex4("3000000000"), ConversionError);
    EXPECT_THROW(mrv::EncodePositionHex4("1e39"), ConversionError);
    EXPECT_THROW(mrv::EncodeAngleHex4("40000"), ConversionError);
    EXPECT_EQ(mrv::EncodeAngleHex4("32767"), "0000");
}

// A space or a colon may separate name and number, and 255.4 is still valid as it rounds to 255.
TEST(SceneText, ValidOnlyWithANameAndANumberFrom0To255)
{
    testsupport::CodecEnvironment env;
    EXPECT_TRUE(mrv::IsValidSceneText("SC_RECALL 255"));
    EXPECT_TRUE(mrv::IsValidSceneText("sc_nul 0"));
    EXPECT_TRUE(mrv::IsValidSceneText("SC_LEARN:7"));
    EXPECT_TRUE(mrv::IsValidSceneText("SC_RECALL 255.4"));
    EXPECT_FALSE(mrv::IsValidSceneText("SC_RECALL 256"));
    EXPECT_FALSE(mrv::IsValidSceneText("SC_RECALL -1"));
    EXPECT_FALSE(mrv::IsValidSceneText("SC_RECALL"));
    EXPECT_FALSE(mrv::IsValidSceneText("SC_RECALL "));
    EXPECT_FALSE(mrv::IsValidSceneText("SC_RECALL five"));
    EXPECT_FALSE(mrv::IsValidSceneText("RECALL 5"));
    EXPECT_FALSE(mrv::IsValidSceneText(""));
}

TEST(SceneText, ToHexThrowsForANumberThatIsNotAScene)
{
    testsupport::CodecEnvironment env;
    EXPECT_THROW(mrv::SceneTextToHex("SC_RECALL 256"), ConversionError);
    EXPECT_THROW(mrv::SceneTextToHex("SC_RECALL"), ConversionError);
    EXPECT_THROW(mrv::SceneTextToHex("SC_LEARN x"), ConversionError);
}

TEST(SceneText, RoundTripsEveryCommandAndNumber)
{
    testsupport::CodecEnvironment env;
    // ByteToHex2 writes the number as two hex digits after the command, and converting to text and
    // back must give the same hex.
    for (const QString command : {"00", "01", "FF"}) {
        for (int number : {0, 1, 99, 255}) {
            const QString hex = command + mrv::ByteToHex2(static_cast<qint16>(number));
            EXPECT_EQ(mrv::SceneTextToHex(mrv::SceneHexToText(hex)), hex) << hex.toStdString();
        }
    }
}

TEST(SettingFunctionName, NamesCodesAndMarksInvalid)
{
    testsupport::CodecEnvironment env;
    EXPECT_EQ(mrv::SettingFunctionName(0), "SET_OFF");
    EXPECT_EQ(mrv::SettingFunctionName(5), "SET_STATE");
    // 255 marks an invalid function, and any other unknown code is shown as its number.
    EXPECT_EQ(mrv::SettingFunctionName(255), "Invalid");
    EXPECT_EQ(mrv::SettingFunctionName(6), "6");
    EXPECT_EQ(mrv::SettingFunctionName(-1), "-1");
}

TEST(Occupancy, NamesAndCodesMatchExactly)
{
    testsupport::CodecEnvironment env;
    const QStringList names = {"OCCUPIED", "UNOCCUPIED", "BYPASS", "STANDBY"};
    for (int code = 0; code < names.size(); ++code) {
        EXPECT_EQ(mrv::OccupancyName(code), names[code]);
        EXPECT_EQ(mrv::OccupancyCode(names[code]), code);
    }
    EXPECT_EQ(mrv::OccupancyName(255), "Invalid");
    EXPECT_EQ(mrv::OccupancyName(4), "4");
    // Names match exactly: the invalid text gives -1, while a name in the wrong case or an empty
    // text gives -2.
    EXPECT_EQ(mrv::OccupancyCode("Invalid"), -1);
    EXPECT_EQ(mrv::OccupancyCode("occupied"), -2);
    EXPECT_EQ(mrv::OccupancyCode(""), -2);
}

TEST(IsThirdFieldZero, ReadsTheDigitAfterTheSecondComma)
{
    // The first character after the second comma decides, which is why "07" counts as zero. A
    // blank or a missing character there throws.
    EXPECT_TRUE(mrv::IsThirdFieldZero("1,2,0"));
    EXPECT_FALSE(mrv::IsThirdFieldZero("1,2,3,0"));
    EXPECT_TRUE(mrv::IsThirdFieldZero("a,b,07"));
    EXPECT_TRUE(mrv::IsThirdFieldZero("x,0")); // one comma: the rest after it
    EXPECT_TRUE(mrv::IsThirdFieldZero("0"));   // no comma: the whole text
    EXPECT_THROW(mrv::IsThirdFieldZero("1,2, 0"), ConversionError);
    EXPECT_THROW(mrv::IsThirdFieldZero("1,2,"), ConversionError);
}

} // namespace
