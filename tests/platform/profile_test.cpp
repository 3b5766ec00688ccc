/*
 * Checks platform::profileString against a sample INI fixture through a table of cases, each
 * giving a section, a key, a buffer size and the expected text, with "dflt" passed as the default
 * every time. The cases cover several behaviours: matching ignores case and surrounding blanks,
 * comment lines and lines without "=" never match, quotes are stripped only in pairs, only the
 * first matching section is read, and results are cut to one less than the buffer size. A separate
 * test covers a missing file.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

namespace {

const QString kSample = QStringLiteral(MRV_FIXTURES_DIR "/profile/sample.ini");

struct ProfileCase
{
    const char *name;
    const char *section;
    const char *key;
    // Counted like a character buffer that needs room for a terminator. A size of 6 yields at most
    // 5 characters, so "Blind controller" comes back as "Blind", and size 3 cuts "dflt" to "df".
    int bufferSize;
    QString expected;
};

// Lets gtest name a failing case by its name instead of printing the struct's bytes.
void PrintTo(const ProfileCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProfileStringTest : public ::testing::TestWithParam<ProfileCase>
{
};

TEST_P(ProfileStringTest, ReadsLikeTheWindowsProfileCall)
{
    const ProfileCase &c = GetParam();
    EXPECT_EQ(platform::profileString(kSample, c.section, c.key, "dflt", c.bufferSize), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sample, ProfileStringTest,
    ::testing::Values(
        ProfileCase{"TrimmedQuotedValue", "General", "Name", 256, "Blind controller"},
        ProfileCase{"CaseAndBlanksIgnored", "  GENERAL ", " nAmE ", 256, "Blind controller"},
        ProfileCase{"CommentLineNeverMatches", "General", ";Rev", 256, "dflt"},
        ProfileCase{"LineWithoutEqualsNeverMatches", "General", "NoEquals", 256, "dflt"},
        ProfileCase{"EmptyValueIsNoDefault", "General", "Empty", 256, ""},
        ProfileCase{"SingleQuotesRemoved", "General", "Quoted", 256, "x"},
        ProfileCase{"UnpairedQuoteKept", "General", "Half", 256, "\"open"},
        ProfileCase{"OnlyTheFirstMatchingSectionIsRead", "General", "Other", 256, "dflt"},
        ProfileCase{"MissingSection", "Outputs", "Name", 256, "dflt"},
        ProfileCase{"CutToBufferMinusOne", "General", "Name", 6, "Blind"},
        ProfileCase{"DefaultCutToo", "General", "Missing", 3, "df"},
        ProfileCase{"Windows1252", "Inputs", "In1", 256, QStringLiteral("Windärts")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProfileString, MissingFileGivesTheDefault)
{
    EXPECT_EQ(platform::profileString("/nonexistent/x.ini", "General", "Name", "dflt", 256), "dflt");
}

} // namespace
