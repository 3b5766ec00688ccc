/*
 * Tests the locale-aware number helpers: rounding half to even, reading numbers in the user's
 * decimal notation, and writing singles and fixed decimals as text. The text tests run once with
 * "." and once with "," as the separator; CodecEnvironment sets it and env.local gives a text in
 * the active notation.
 */
#include "datapoints/localenumbers.h"

#include "codecenvironment.h"

#include <gtest/gtest.h>

#include <limits>

using namespace mrv;

namespace {

TEST(RoundHalfEven, TakesTheEvenNeighbourOfAHalf)
{
    // Halves go to the even neighbour in both signs, e.g. 2.5 to 2 and -1.5 to -2, while values
    // just off the half, like 2.4999 or 2.5001, round to the nearer whole.
    const QList<std::pair<double, double>> cases = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {-0.5, 0}, {-1.5, -2},
                                                    {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7}};
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(roundHalfEven(value), expected) << value;
}

class NumberTexts : public ::testing::TestWithParam<QString>
{
protected:
    testsupport::CodecEnvironment env{GetParam()};
};

TEST_P(NumberTexts, ReadTheUsersNotation)
{
    EXPECT_EQ(readNumber(env.local("12.5")), 12.5);
    EXPECT_EQ(readNumber(env.local(" -0.02 ")), -0.02);
    EXPECT_EQ(readNumber(env.local("+3")), 3);
    EXPECT_EQ(readNumber(env.local(".5")), 0.5);
    EXPECT_EQ(readNumber(env.local("5.")), 5);
    // "1e3" is passed unlocalised, so exponent form is read under both separators.
    EXPECT_EQ(readNumber("1e3"), 1000);
    // Empty and blank texts, embedded spaces, double signs, hex and a bare or trailing exponent
    // all give no value.
    for (const QString bad : {"", " ", "abc", "1 2", "--1", "0x10", "1e", "12a"})
        EXPECT_FALSE(readNumber(env.local(bad)).has_value()) << bad.toStdString();
    // The separator not in use is refused: "1,5" under point, "1.5" under comma.
    const QString other = env.local(".") == "." ? "1,5" : "1.5";
    EXPECT_FALSE(readNumber(other).has_value());
}

TEST_P(NumberTexts, WriteSinglesWithSevenSignificantDigits)
{
    EXPECT_EQ(singleToText(1234.0f / 500.0f), env.local("2.468"));
    EXPECT_EQ(singleToText(-0.02f), env.local("-0.02"));
    EXPECT_EQ(singleToText(100.0f), "100");
    EXPECT_EQ(singleToText(0.0f), "0");
    // Negative zero is written without a sign.
    EXPECT_EQ(singleToText(-0.0f), "0");
    EXPECT_EQ(singleToText(1.0f / 3.0f), env.local("0.3333333"));
    // 123456789 as a float is 123456792; seven significant digits make 1234568, written padded as
    // 123456800 with no exponent.
    EXPECT_EQ(singleToText(123456789.0f), "123456800");
    EXPECT_EQ(singleToText(0.00001f), env.local("0.00001"));
}

TEST_P(NumberTexts, WriteFixedDecimals)
{
    EXPECT_EQ(fixedToText(100, 1), env.local("100.0"));
    EXPECT_EQ(fixedToText(0.5, 2), env.local("0.50"));
    EXPECT_EQ(fixedToText(-1, 2), env.local("-1.00"));
}

INSTANTIATE_TEST_SUITE_P(Separators, NumberTexts, ::testing::Values(".", ","),
                         [](const auto &info) { return std::string(info.param == "." ? "Point" : "Comma"); });

} // namespace
