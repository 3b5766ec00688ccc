/*
 * Checks the lns text forms of raw values in both directions: tab-separated hex or decimal bytes,
 * packed hex, and object requests and status. Malformed text must throw lns::Error.
 */
#include "lnsfixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each int is cut to one char, so bytes such as 0xFF can be written as plain numbers.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result.append(char(value));
    return result;
}

} // namespace

TEST(ValueFormats, RawHexIsWrittenLowerCaseWithoutLeadingZeros)
{
    // Each byte becomes lower-case hex with no leading zero, and the bytes are joined by tabs; an
    // empty array gives an empty string.
    EXPECT_EQ(lns::formatRawHex(bytes({0x0A, 0x10, 0xFF, 0x00})), "a\t10\tff\t0");
    EXPECT_EQ(lns::formatRawHex(bytes({0x07})), "7");
    EXPECT_EQ(lns::formatRawHex(QByteArray()), "");
}

TEST(ValueFormats, RawHexIsReadInEitherCaseWithOneOrTwoDigits)
{
    const struct
    {
        const char *name;
        const char *text;
        QByteArray expected;
    } cases[] = {
        {"lower case", "a\t10\tff\t0", bytes({0x0A, 0x10, 0xFF, 0x00})},
        {"upper case with zeros", "0A\t10\tFF\t00", bytes({0x0A, 0x10, 0xFF, 0x00})},
        {"mixed case", "Fe\tc8\t0\tB", bytes({0xFE, 0xC8, 0x00, 0x0B})},
        {"blanks around fields", " 1\t2 \t 3\t4", bytes({1, 2, 3, 4})},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lns::parseRawHex(QString::fromLatin1(c.text), 4), c.expected) << c.name;
}

TEST(ValueFormats, MalformedValuesAreRefused)
{
    // Each case breaks one rule: a wrong field count, three digits, a non-hex or empty field,
    // packed text of odd or wrong length, a decimal outside 0 to 255, or a request with no
    // "index," or with an unknown or lower-case name.
    const struct
    {
        const char *name;
        std::function<void()> parse;
    } cases[] = {
        {"too few hex fields", [] { lns::parseRawHex("1\t2\t3", 4); }},
        {"too many hex fields", [] { lns::parseRawHex("1\t2\t3\t4\t5", 4); }},
        {"three digits", [] { lns::parseRawHex("100\t2", 2); }},
        {"not hex", [] { lns::parseRawHex("g\t2", 2); }},
        {"empty field", [] { lns::parseRawHex("1\t\t3", 3); }},
        {"packed, odd length", [] { lns::parsePackedHex("ABC", 2); }},
        {"packed, wrong length", [] { lns::parsePackedHex("ABCD", 3); }},
        {"decimal above 255", [] { lns::parseRawDecimal("1\t256", 2); }},
        {"decimal negative", [] { lns::parseRawDecimal("-1\t2", 2); }},
        {"request without index", [] { lns::parseObjectRequest("RQ_ENABLE"); }},
        {"unknown request", [] { lns::parseObjectRequest("3,RQ_WHATEVER"); }},
        {"request in lower case", [] { lns::parseObjectRequest("3,rq_enable"); }},
    };
    for (const auto &c : cases)
        EXPECT_THROW(c.parse(), lns::Error) << c.name;
}

TEST(ValueFormats, PackedAndDecimalFormsRoundTrip)
{
    const QByteArray value = bytes({0x0A, 0x10, 0xFF, 0x00});
    // Packed hex keeps leading zeros and is written in upper case, while the parser takes any
    // case.
    EXPECT_EQ(lns::formatPackedHex(value), "0A10FF00");
    EXPECT_EQ(lns::parsePackedHex("0a10Ff00", 4), value);
    EXPECT_EQ(lns::formatRawDecimal(value), "10\t16\t255\t0");
    EXPECT_EQ(lns::parseRawDecimal("10\t16\t255\t0", 4), value);
}

TEST(ValueFormats, ObjectRequestsAndStatusHaveTheirTexts)
{
    // Worked: "10,RQ_UPDATE_STATUS" gives index 10 as the two bytes 0, 10, then code 2. " 300 , 7
    // " gives 300 = 0x012C as 1, 44, then code 7, with the blanks ignored. A code with no name,
    // such as 99, is written as a number.
    EXPECT_EQ(lns::parseObjectRequest("10,RQ_UPDATE_STATUS"), bytes({0, 10, 2}));
    EXPECT_EQ(lns::parseObjectRequest(" 300 , 7 "), bytes({1, 44, 7}));
    EXPECT_EQ(lns::formatObjectRequest(bytes({0, 17, 1})), "17,RQ_DISABLED");
    EXPECT_EQ(lns::formatObjectRequest(bytes({0, 17, 99})), "17,99");
    EXPECT_EQ(lns::objectRequestCode("RQ_NUL"), 255);

    EXPECT_EQ(lns::formatObjectStatus(lns::objectStatusBytes(17, false, false, false)), "17,0,0,0");
    EXPECT_EQ(lns::formatObjectStatus(lns::objectStatusBytes(17, false, false, true)), "17,0,1,0");
    EXPECT_EQ(lns::formatObjectStatus(lns::objectStatusBytes(99, true, false, false)), "99,1,0,0");
    // Index 258 = 0x0102 fills the first two bytes; with the last two flags set the third byte is
    // 0x60, and the status is six bytes long.
    EXPECT_EQ(lns::objectStatusBytes(258, false, true, true), bytes({1, 2, 0x60, 0, 0, 0}));
}
