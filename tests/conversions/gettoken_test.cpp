/*
 * Table-driven tests of mrv::GetToken, each TokenCase giving a text, a 1-based token number, a
 * delimiter and the expected token. The cases require that a token counts only when a delimiter
 * follows it, so "a\b\c" has no third token. An empty token ends the list, so later numbers also
 * give an empty result. Numbers below one, a missing delimiter or an empty delimiter give an empty
 * result too.
 */
#include "conversions/mutils.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TokenCase
{
    const char *name;
    QString text;
    int n;
    QString delimiter;
    QString expected;
};

// Together with the naming lambda below, this makes gtest print and name each case by its name
// field.
void PrintTo(const TokenCase &c, std::ostream *os)
{
    *os << c.name;
}

class GetTokenTest : public ::testing::TestWithParam<TokenCase>
{
};

TEST_P(GetTokenTest, FindsTheNthTerminatedToken)
{
    const TokenCase &c = GetParam();
    EXPECT_EQ(mrv::GetToken(c.text, c.n, c.delimiter), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetTokenTest,
    ::testing::Values(TokenCase{"First", "a\\b\\c\\", 1, "\\", "a"},
                      TokenCase{"Third", "a\\b\\c\\", 3, "\\", "c"},
                      TokenCase{"PastTheEnd", "a\\b\\c\\", 4, "\\", ""},
                      TokenCase{"LastTokenWithoutDelimiter", "a\\b\\c", 3, "\\", ""},
                      TokenCase{"EmptyTokenEndsTheList", "a\\\\c\\", 2, "\\", ""},
                      TokenCase{"NothingAfterAnEmptyToken", "a\\\\c\\", 3, "\\", ""},
                      TokenCase{"NumberBelowOne", "a\\", 0, "\\", ""},
                      TokenCase{"MultiCharacterDelimiter", "Abbrechen//45", 1, "//", "Abbrechen"},
                      TokenCase{"DelimiterAtTheStart", "//45", 1, "//", ""},
                      TokenCase{"NoDelimiter", "Abbrechen", 1, "//", ""},
                      TokenCase{"EmptyDelimiter", "abc", 1, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
