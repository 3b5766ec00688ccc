/*
 * Tests the conversions behind the actuator's setting command page: typed text to spin values and
 * back, spin values to command bytes, and device bytes to display text. Each direction depends on
 * the current decimal separator and on the invalid text, which each fixture takes from
 * GetText(992) before use. TearDown puts the separator back to a point so later tests start from
 * the default.
 */
#include "pages/actuator/actrinout.h"
#include "platform/locale.h"
#include "texts/textservice.h"
#include "datapoints/localenumbers.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

// A typed text, the separator it is typed with, and the spin value it gives.
struct TypedCase
{
    // tag picks the field, one of kSettingFunctionTag, kSettingValueTag or kSettingRotationTag;
    // value is what SettingFieldValue must return.
    qint16 tag;
    const char *separator;
    const char *text;
    qint32 value;
};

// Names a case by tag and text in gtest output, since the struct has no printer of its own.
void PrintTo(const TypedCase &c, std::ostream *os)
{
    *os << "tag " << c.tag << ", \"" << c.text << "\"";
}

class TypedSettingFields : public testing::TestWithParam<TypedCase>
{
protected:
    void SetUp() override
    {
        textService().gTextInvalid = GetText(992);
        // The separator is set per case, so comma and point rows share one table.
        platform::setDecimalSeparator(QString::fromLatin1(GetParam().separator));
    }
    void TearDown() override { platform::setDecimalSeparator(QStringLiteral(".")); }
};

TEST_P(TypedSettingFields, GiveTheirSpinValue)
{
    const TypedCase c = GetParam();
    EXPECT_EQ(SettingFieldValue(c.tag, QString::fromUtf8(c.text)), c.value) << c.text;
}

// Function names run from SET_OFF at 0 to SET_STATE at 5 and must match in case. A setting is
// stored in half percent up to 100, so 100 gives 200 and 12,25 gives 24. A rotation is stored in
// fiftieths of a degree from -359.98 to 360, so 126 gives 6300. A rejected entry gives -2, or
// 18002 for a rotation, next to the invalid positions -1 and 18001. 0,01 gives 0 and 0,03 gives 2.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedSettingFields,
    testing::Values(TypedCase{kSettingFunctionTag, ".", "SET_UP", 3}, TypedCase{kSettingFunctionTag, ".", "SET_OFF", 0},
                    TypedCase{kSettingFunctionTag, ".", "SET_STATE", 5},
                    TypedCase{kSettingFunctionTag, ".", "set_up", -2}, TypedCase{kSettingFunctionTag, ".", "7", -2},
                    TypedCase{kSettingValueTag, ".", "100", 200}, TypedCase{kSettingValueTag, ".", "0.5", 1},
                    TypedCase{kSettingValueTag, ",", "0,5", 1}, TypedCase{kSettingValueTag, ",", "12,25", 24},
                    TypedCase{kSettingValueTag, ".", "100.5", -2}, TypedCase{kSettingValueTag, ".", "-1", -2},
                    TypedCase{kSettingValueTag, ".", "abc", -2}, TypedCase{kSettingRotationTag, ".", "360", 18000},
                    TypedCase{kSettingRotationTag, ".", "-359.98", -17999},
                    TypedCase{kSettingRotationTag, ",", "-359,98", -17999},
                    TypedCase{kSettingRotationTag, ".", "360.02", 18002},
                    TypedCase{kSettingRotationTag, ".", "-360", 18002}, TypedCase{kSettingRotationTag, ".", "126", 6300},
                    TypedCase{kSettingRotationTag, ",", "0,01", 0}, TypedCase{kSettingRotationTag, ",", "0,03", 2}));

class SettingCodecs : public testing::Test
{
protected:
    void SetUp() override { textService().gTextInvalid = GetText(992); }
    void TearDown() override { platform::setDecimalSeparator(QStringLiteral(".")); }
};

// The invalid text maps to each field's invalid position and back: -1 for the function and
// setting, 18001 for the rotation.
TEST_F(SettingCodecs, TheInvalidTextIsEachFieldsInvalidPosition)
{
    EXPECT_EQ(SettingFieldValue(kSettingFunctionTag, invalidText()), -1);
    EXPECT_EQ(SettingFieldValue(kSettingValueTag, invalidText()), -1);
    EXPECT_EQ(SettingFieldValue(kSettingRotationTag, invalidText()), 18001);
    EXPECT_EQ(SettingFieldText(kSettingFunctionTag, -1), invalidText());
    EXPECT_EQ(SettingFieldText(kSettingValueTag, -1), invalidText());
    EXPECT_EQ(SettingFieldText(kSettingRotationTag, 18001), invalidText());
}

TEST_F(SettingCodecs, CommandsEncodeInvalidPositionsAsNotSet)
{
    struct Case
    {
        qint32 function, setting, rotation;
        const char *hex;
    };
    // An invalid position goes out as FF, or as 7FFF for the rotation. Other values pack as a
    // function byte, a setting byte and a signed 16-bit rotation, so 18000 becomes 4650 and -6300
    // becomes E764.
    for (const Case &c : {Case{3, -1, 18001, "03FF7FFF"}, Case{5, -1, 6300, "05FF189C"},
                          Case{5, -1, -6300, "05FFE764"}, Case{1, 200, 18000, "01C84650"},
                          Case{0, 1, -17999, "0001B9B1"}, Case{-1, -1, 18001, "FFFF7FFF"}})
        EXPECT_EQ(SettingCommandHex(c.function, c.setting, c.rotation), c.hex) << c.hex;
}

TEST_F(SettingCodecs, ReadBytesShowAsNamesNumbersOrTheInvalidText)
{
    // A setting shows as half its byte, 101 giving 50,5, and a rotation as its value in fiftieths,
    // both with the comma set here. FF and 7FFF show the invalid text. Values past the known names
    // or ranges show as the plain number, as 9, 230 and 20000 do.
    platform::setDecimalSeparator(QStringLiteral(","));
    EXPECT_EQ(SettingFunctionText(4), "SET_STOP");
    EXPECT_EQ(SettingFunctionText(0xFF), invalidText());
    EXPECT_EQ(SettingFunctionText(9), "9");
    EXPECT_EQ(SettingValueText(101), "50,5");
    EXPECT_EQ(SettingValueText(0xFF), invalidText());
    EXPECT_EQ(SettingValueText(230), "230");
    EXPECT_EQ(SettingRotationText(-17999), "-359,98");
    EXPECT_EQ(SettingRotationText(0x7FFF), invalidText());
    EXPECT_EQ(SettingRotationText(20000), "20000");
}

TEST_F(SettingCodecs, FeedbackShowsAllThreeFieldsInTheLocale)
{
    // Unlike the single-field texts, the feedback shows FF and 7FFF as values: SET_NUL, 255 halved
    // to 127.5, and 32767 fiftieths as 655.34. Spaces between hex bytes are accepted, and text
    // that is not hex comes back unchanged.
    EXPECT_EQ(SettingFeedbackText("FFFF7FFF"), "SET_NUL 127.5 655.34");
    platform::setDecimalSeparator(QStringLiteral(","));
    EXPECT_EQ(SettingFeedbackText("FFFF7FFF"), "SET_NUL 127,5 655,34");
    EXPECT_EQ(SettingFeedbackText("05 65 18 9C"), "SET_STATE 50,5 126,00");
    EXPECT_EQ(SettingFeedbackText("SET_UP 1 2"), "SET_UP 1 2");
}

TEST_F(SettingCodecs, SlatAngleLimitsAreSignedBytes)
{
    // Only the first two bytes count: the maximum is the first as a signed byte and the minimum
    // the second, so 4b gives 75 and A6 gives -90.
    const DriveAngleLimits factory = SlatAnglesOf("4b0005180518003900000000140302583c0a28012c000a");
    EXPECT_EQ(factory.maximum, 75);
    EXPECT_EQ(factory.minimum, 0);
    const DriveAngleLimits signedAngles = SlatAnglesOf("5AA6");
    EXPECT_EQ(signedAngles.maximum, 90);
    EXPECT_EQ(signedAngles.minimum, -90);
}

} // namespace
