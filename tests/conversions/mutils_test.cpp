/*
 * Checks the mrv conversions between bytes, hex text, tab-separated fields, fixed-width integers
 * and single floats. Each function is called directly and compared with literal results, and table
 * cases run through parameterized suites that share PrintTo overloads and a naming function. Bad
 * input is expected to throw ConversionError. Round-trip tests tie each writer to its reader, so a
 * change to one side shows up in the other.
 */
#include "conversions/mutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using mrv::ConversionError;

namespace {

// The static_cast keeps the low eight bits, so values above 127 such as 171 and 255 can be written
// as plain ints.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int v : values)
        result.append(static_cast<char>(v));
    return result;
}

// BytesToHex skips index 0, so {9,1,2,171,255} gives "0102ABFF" without the 9, and a one-byte
// array gives an empty string.
TEST(BytesToHex, LeavesOutPositionZero)
{
    EXPECT_EQ(mrv::BytesToHex(bytes({9, 1, 2, 171, 255})), "0102ABFF");
    EXPECT_EQ(mrv::BytesToHex(bytes({9})), "");
    EXPECT_EQ(mrv::BytesToHex({}), "");
}

// Pairs are read from index 0, and an odd trailing digit is ignored, so "0102A" gives only two
// bytes.
TEST(HexToBytes, ReadsPairsFromPositionZeroInEitherCase)
{
    EXPECT_EQ(mrv::HexToBytes("0102ABFF"), bytes({1, 2, 171, 255}));
    EXPECT_EQ(mrv::HexToBytes("0102abff"), bytes({1, 2, 171, 255}));
    EXPECT_EQ(mrv::HexToBytes("0102A"), bytes({1, 2}));
    EXPECT_EQ(mrv::HexToBytes(""), QByteArray());
}

// Any pair holding a non-hex character, including a sign or a space, throws rather than being
// partly read.
TEST(HexToBytes, RefusesAPairThatIsNotHex)
{
    EXPECT_THROW(mrv::HexToBytes("01G2"), ConversionError);
    EXPECT_THROW(mrv::HexToBytes("01-1"), ConversionError);
    EXPECT_THROW(mrv::HexToBytes("01 1"), ConversionError);
}

// Unlike BytesToHex, this keeps index 0, and it writes upper case even when the input was lower
// case.
TEST(ByteArrayToHex, KeepsEveryByteAndRoundTripsWithHexToBytes)
{
    EXPECT_EQ(mrv::ByteArrayToHex(bytes({9, 1, 2, 171, 255})), "090102ABFF");
    EXPECT_EQ(mrv::ByteArrayToHex(bytes({0})), "00");
    EXPECT_EQ(mrv::ByteArrayToHex({}), "");
    for (const QString hex : {"00", "0102ABFF", "FF00FF00"})
        EXPECT_EQ(mrv::ByteArrayToHex(mrv::HexToBytes(hex)), hex);
    EXPECT_EQ(mrv::ByteArrayToHex(mrv::HexToBytes("ab0c")), "AB0C") << "the system's own upper case";
}

// A zero byte is put in front because BytesToHex drops position zero.
TEST(HexToBytes, RoundTripsWithBytesToHex)
{
    const QString hex = "00017F80FF";
    EXPECT_EQ(mrv::BytesToHex(QByteArray(1, '\0') + mrv::HexToBytes(hex)), hex);
}

struct TextCase
{
    const char *name;
    QString input;
    QString expected;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

// Used as the name generator for both TextCase suites.
std::string caseName(const ::testing::TestParamInfo<TextCase> &info)
{
    return info.param.name;
}

class NormalizeHexString : public ::testing::TestWithParam<TextCase>
{
};

// Each tab-separated field becomes two upper-case digits. Short fields get a leading zero and long
// fields keep their last two digits. An empty field, including one after a trailing tab, becomes
// "00". Empty text gives "00".
TEST_P(NormalizeHexString, GivesContinuousUpperCaseHex)
{
    EXPECT_EQ(mrv::NormalizeHexString(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeHexString,
    ::testing::Values(TextCase{"MixedFields", "1a\t0\tff", "1A00FF"},
                      TextCase{"TrailingTabAddsAByte", "1a\t0\t", "1A0000"},
                      TextCase{"EmptyFieldInBetween", "1\t\t2", "010002"},
                      TextCase{"NoTabKeepsLastTwo", "1A2B", "2B"},
                      TextCase{"LongFieldKeepsLastTwo", "abc\t5", "BC05"},
                      TextCase{"EmptyText", "", "00"},
                      TextCase{"SingleDigit", "7", "07"}),
    caseName);

class HexToTabbed : public ::testing::TestWithParam<TextCase>
{
};

// Each pair is written in lower case without a leading zero, with tabs between pairs. An odd
// trailing digit is dropped, and text shorter than a pair comes back lower-cased, so "F" gives
// "f".
TEST_P(HexToTabbed, WritesLowerCaseFieldsWithoutLeadingZero)
{
    EXPECT_EQ(mrv::HexToTabbed(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HexToTabbed,
                         ::testing::Values(TextCase{"FourBytes", "0A10FF00", "a\t10\tff\t0"},
                                           TextCase{"OneByte", "0B", "b"},
                                           TextCase{"TrailingOddDigitDropped", "0A1", "a"},
                                           TextCase{"ShortTextLowerCased", "F", "f"},
                                           TextCase{"EmptyText", "", ""}),
                         caseName);

// This holds because NormalizeHexString pads each field back to two digits, for example
// "a\t10\tff\t0" returns to "0A10FF00".
TEST(HexToTabbed, RoundTripsThroughNormalizeHexString)
{
    for (const QString hex : {"0A10FF00", "00", "7FFF", "0102ABFF"})
        EXPECT_EQ(mrv::NormalizeHexString(mrv::HexToTabbed(hex)), hex) << hex.toStdString();
}

// An odd trailing digit is dropped. A lone digit comes back lower-cased as hex rather than as a
// decimal value. A non-hex pair throws.
TEST(HexToTabbedDecimal, WritesDecimalBytes)
{
    EXPECT_EQ(mrv::HexToTabbedDecimal("0A10FF00"), "10\t16\t255\t0");
    EXPECT_EQ(mrv::HexToTabbedDecimal("0a10ff0"), "10\t16\t255");
    EXPECT_EQ(mrv::HexToTabbedDecimal("A"), "a");
    EXPECT_THROW(mrv::HexToTabbedDecimal("0AZZ"), ConversionError);
}

// Values outside the width wrap to their low bits: 256 gives "00", 0x12345 gives "2345", and -60
// gives "FFFFFFC4".
TEST(FixedWidthHex, KeepsTheLowBitsInTwosComplement)
{
    EXPECT_EQ(mrv::ByteToHex2(5), "05");
    EXPECT_EQ(mrv::ByteToHex2(254), "FE");
    EXPECT_EQ(mrv::ByteToHex2(256), "00");
    EXPECT_EQ(mrv::ByteToHex2(-1), "FF");
    EXPECT_EQ(mrv::IntToHex4(300), "012C");
    EXPECT_EQ(mrv::IntToHex4(-1), "FFFF");
    EXPECT_EQ(mrv::IntToHex4(0x12345), "2345");
    EXPECT_EQ(mrv::LongToHex8(-1), "FFFFFFFF");
    EXPECT_EQ(mrv::LongToHex8(-60), "FFFFFFC4");
    EXPECT_EQ(mrv::LongToHex8(0xABC), "00000ABC");
}

struct AngleCase
{
    const char *name;
    qint32 value;
    QString clamped;
    QString checked;
};

void PrintTo(const AngleCase &c, std::ostream *os)
{
    *os << c.name;
}

class AngleToHex4 : public ::testing::TestWithParam<AngleCase>
{
};

// Inside -17999..18000, both functions write the 16-bit two's complement. Outside that range,
// Clamped gives the nearest end ("B9B1" for -17999, "4650" for 18000) while Checked gives "7FFF".
// 32767 itself passes through both unchanged as "7FFF".
TEST_P(AngleToHex4, ClampsOrMarksInvalid)
{
    EXPECT_EQ(mrv::AngleToHex4Clamped(GetParam().value), GetParam().clamped);
    EXPECT_EQ(mrv::AngleToHex4Checked(GetParam().value), GetParam().checked);
}

INSTANTIATE_TEST_SUITE_P(Cases, AngleToHex4,
                         ::testing::Values(AngleCase{"FarBelow", -20000, "B9B1", "7FFF"},
                                           AngleCase{"JustBelow", -18000, "B9B1", "7FFF"},
                                           AngleCase{"Lowest", -17999, "B9B1", "B9B1"},
                                           AngleCase{"MinusOne", -1, "FFFF", "FFFF"},
                                           AngleCase{"Zero", 0, "0000", "0000"},
                                           AngleCase{"Highest", 18000, "4650", "4650"},
                                           AngleCase{"JustAbove", 18001, "4650", "7FFF"},
                                           AngleCase{"FarAbove", 20000, "4650", "7FFF"},
                                           AngleCase{"InvalidMarker", 32767, "7FFF", "7FFF"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct SingleCase
{
    const char *name;
    float value;
    QString hex;
};

void PrintTo(const SingleCase &c, std::ostream *os)
{
    *os << c.name;
}

class SingleHex : public ::testing::TestWithParam<SingleCase>
{
};

// Each case is checked in both directions: the float's bit pattern is written as eight upper-case
// digits and read back to the same value.
TEST_P(SingleHex, ConvertsBothWays)
{
    EXPECT_EQ(mrv::SingleToHex8(GetParam().value), GetParam().hex);
    EXPECT_EQ(mrv::Hex8ToSingle(GetParam().hex), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleHex,
                         ::testing::Values(SingleCase{"Zero", 0.0f, "00000000"},
                                           SingleCase{"One", 1.0f, "3F800000"},
                                           SingleCase{"MinusTwoAndAHalf", -2.5f, "C0200000"},
                                           SingleCase{"Tenth", 0.1f, "3DCCCCCD"},
                                           SingleCase{"SmallestNormal", std::numeric_limits<float>::min(), "00800000"},
                                           SingleCase{"Largest", std::numeric_limits<float>::max(), "7F7FFFFF"},
                                           SingleCase{"NegativeLarge", -123456.75f, "C7F12060"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The sign bit of negative zero is not kept, so this value does not round-trip bit for bit.
TEST(SingleHex, NegativeZeroIsWrittenAsZero)
{
    EXPECT_EQ(mrv::SingleToHex8(-0.0f), "00000000");
}

TEST(SingleHex, ReadsLowerCase)
{
    EXPECT_EQ(mrv::Hex8ToSingle("c0200000"), -2.5f);
}

TEST(SingleHex, SubnormalsRoundTrip)
{
    const float tiny = std::numeric_limits<float>::denorm_min() * 3;
    EXPECT_EQ(mrv::Hex8ToSingle(mrv::SingleToHex8(tiny)), tiny);
}

// Infinity, not-a-number, a non-hex digit, or fewer than eight digits each throw.
TEST(SingleHex, RefusesPatternsWithoutAValue)
{
    EXPECT_THROW(mrv::Hex8ToSingle("7F800000"), ConversionError); // infinity
    EXPECT_THROW(mrv::Hex8ToSingle("FFC00000"), ConversionError); // not a number
    EXPECT_THROW(mrv::Hex8ToSingle("3F80000G"), ConversionError);
    EXPECT_THROW(mrv::Hex8ToSingle("3F80"), ConversionError);
}

// The result is zero-padded to three digits, and 1234 keeps only "234".
TEST(FormatNumber3, KeepsTheLastThreeDigits)
{
    EXPECT_EQ(mrv::FormatNumber3(0), "000");
    EXPECT_EQ(mrv::FormatNumber3(5), "005");
    EXPECT_EQ(mrv::FormatNumber3(123), "123");
    EXPECT_EQ(mrv::FormatNumber3(1234), "234");
}

// Mixed case is accepted and up to eight digits fit. Empty text, a sign, an 0x prefix, a space on
// either side or a ninth digit throw.
TEST(HexToUInt, AcceptsOnlyPlainDigits)
{
    EXPECT_EQ(mrv::hexToUInt(u"ffFF"), 0xFFFFu);
    EXPECT_EQ(mrv::hexToUInt(u"FFFFFFFF"), 0xFFFFFFFFu);
    for (const char16_t *bad : {u"", u"+1", u"-1", u"0x1", u" 1", u"1 ", u"123456789"})
        EXPECT_THROW(mrv::hexToUInt(bad), ConversionError) << QString::fromUtf16(bad).toStdString();
}

} // namespace
