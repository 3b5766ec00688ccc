/*
 * Tests the tables behind network-variable names, the search for a variable by LonMark member
 * index, the split of tree-node keys, and the alias suffixes kept in the global alias table.
 * GetNvName maps selectors 0 to 61 to fixed names and a few higher selectors to source texts, with
 * "Invalid" for the rest; the light flag changes the answer for some selectors, as 102 shows.
 */
#include "datapoints/aliasnames.h"
#include "datapoints/nvtable.h"

#include "codecenvironment.h"
#include "conversions/mutils.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace mrv;

namespace {

struct NameCase
{
    const char *name;
    int selector;
    bool light;
    QString expected;
};

// Lets gtest print the case name instead of the struct's raw bytes.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name;
}

class NvNames : public ::testing::TestWithParam<NameCase>
{
protected:
    testsupport::CodecEnvironment env;
};

TEST_P(NvNames, NameNetworkVariablesAndInputSources)
{
    EXPECT_EQ(GetNvName(GetParam().selector, GetParam().light), GetParam().expected);
}

// Selectors 62 to 65 and 100 to 102 name input sources; 65 and 102 without light share "text 73",
// while 102 with light gives "text 111". 66 to 99, 103 and negatives are in no table.
INSTANTIATE_TEST_SUITE_P(
    Cases, NvNames,
    ::testing::Values(NameCase{"First", 0, false, "nviRequest"},
                      NameCase{"FileDirectory", 3, false, "nvoFileDirectory"},
                      NameCase{"SwitchFeedback", 7, false, "nviSwitchFb_4"},
                      NameCase{"BlindSwitch", 12, false, "nvoSblndSwitch_1"},
                      NameCase{"SetpointFeedback", 20, true, "nvoSetpointFb_1"},
                      NameCase{"LampFeedback", 31, false, "nvoLampValueFb_4"},
                      NameCase{"LuxAstro", 33, false, "nviLuxAstro1"},
                      NameCase{"TerminalLoad", 41, false, "nviTerminalLoad1"},
                      NameCase{"ServiceOut", 43, false, "nvoService"},
                      NameCase{"FirstBlindController", 44, false, "nviManSwitch"},
                      NameCase{"BlindSetPointCapitalP", 46, false, "nvoSetPoint"},
                      NameCase{"LastBlindController", 55, false, "nvoSetPoint3"},
                      NameCase{"LightSetpointSmallP", 58, false, "nvoSetpointLi"},
                      NameCase{"Last", 61, false, "nvoSetpointLi1"},
                      NameCase{"Source62Blind", 62, false, "text 71"},
                      NameCase{"Source62Light", 62, true, "text 71"},
                      NameCase{"Source63Blind", 63, false, "text 72"},
                      NameCase{"Source100Light", 100, true, "text 110"},
                      NameCase{"Source64Blind", 64, false, "text 74"},
                      NameCase{"Source101Light", 101, true, "text 112"},
                      NameCase{"Source65Blind", 65, false, "text 73"},
                      NameCase{"Source102Blind", 102, false, "text 73"},
                      NameCase{"Source102Light", 102, true, "text 111"},
                      NameCase{"Gap66", 66, false, "Invalid"},
                      NameCase{"Gap99", 99, true, "Invalid"},
                      NameCase{"Beyond", 103, false, "Invalid"},
                      NameCase{"Negative", -1, false, "Invalid"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NvNameTable, HasADistinctNameForEveryIndex)
{
    testsupport::CodecEnvironment env;
    QStringList names;
    // All 62 selectors from 0 to 61 are collected, none with the light flag.
    for (int i = 0; i <= 61; ++i)
        names.append(GetNvName(i, false));
    // removeDuplicates returns how many entries it dropped, so 0 means every name differs.
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_FALSE(names.contains("Invalid"));
}

TEST(NvByLonmarkMemberIndex, FindsTheFirstMatchInCollectionOrder)
{
    const QList<int> members = {0, 3, 7, 3};
    // Items are numbered from 1, hence at(item - 1); the result is the item number of the first
    // match.
    const auto memberOf = [&](int item) { return members.at(item - 1); };
    // Member 3 is at items 2 and 4, and the first, 2, is returned; a missing member or a count of
    // 0 gives nullopt.
    EXPECT_EQ(GetNvByLonmarkMemberIndex(members.size(), memberOf, 3), 2);
    EXPECT_EQ(GetNvByLonmarkMemberIndex(members.size(), memberOf, 0), 1);
    EXPECT_EQ(GetNvByLonmarkMemberIndex(members.size(), memberOf, 5), std::nullopt);
    EXPECT_EQ(GetNvByLonmarkMemberIndex(0, memberOf, 0), std::nullopt);
}

// A variable that cannot be read is no answer that the object has none: a
// send would pass the target over as one without the variable.
TEST(NvByLonmarkMemberIndex, AFailingReadBeforeTheMatchIsPassedOn)
{
    // Item 3 throws; the match 12 at item 2 is found before it, while 14 at item 4 or no match at
    // all lets the exception out.
    const auto failsAtThree = [](int item) {
        if (item == 3)
            throw std::runtime_error("object server");
        return 10 + item;
    };
    EXPECT_EQ(GetNvByLonmarkMemberIndex(5, failsAtThree, 12), 2);
    EXPECT_THROW(GetNvByLonmarkMemberIndex(5, failsAtThree, 14), std::runtime_error);
    EXPECT_THROW(GetNvByLonmarkMemberIndex(5, failsAtThree, 99), std::runtime_error);
}

TEST(TreeNodeKey, SplitsIntoIdentityAndInstance)
{
    // For "BCoInOut01019" the letters between the head "BCo" and the last five digits are dropped,
    // and the index is the first two of those digits, "01" giving 1 and "23024" giving 23.
    // "Dev00001" has nothing between, so it comes back unchanged.
    EXPECT_EQ(GetKeyHeadTail("BCoInOut01019"), "BCo01019");
    EXPECT_EQ(GetKeyIndexDigits("BCoInOut01019"), 1);
    EXPECT_EQ(GetKeyIndexDigits("LCoInState23024"), 23);
    EXPECT_EQ(GetKeyHeadTail("Dev00001"), "Dev00001");
}

TEST(TreeNodeKey, ThrowsForKeysWithoutInstanceDigits)
{
    // Fewer than five trailing characters, or a non-digit or space among them, throws
    // ConversionError.
    EXPECT_THROW(GetKeyHeadTail("BCo1"), ConversionError);
    EXPECT_THROW(GetKeyIndexDigits("BCo1"), ConversionError);
    EXPECT_THROW(GetKeyIndexDigits("BCoInOutx1019"), ConversionError);
    EXPECT_THROW(GetKeyIndexDigits("BCoInOut 1019"), ConversionError);
}

class AliasLookup : public ::testing::Test
{
protected:
    // The alias table is global, so it is emptied before and after each test to keep entries from
    // crossing tests.
    void SetUp() override { gAliasNames().clear(); }
    void TearDown() override { gAliasNames().clear(); }

    // The device's third field is empty, so its key ends at its own name; the object's key adds
    // its name after its device "Room 1".
    const AliasObjectNames device{7, "Room 1", "", "Building/Floor 2"};
    const AliasObjectNames object{28, "BlindController0", "Room 1", "Building/Floor 2"};
};

TEST_F(AliasLookup, EmptyTableGivesNoSuffix)
{
    EXPECT_EQ(GetAliasSuffixForPath("Net/Building/Room 1"), "");
    EXPECT_EQ(GetAliasSuffixForObject("Net", device), "");
}

TEST_F(AliasLookup, KeysJoinNetworkSubsystemDeviceAndObject)
{
    EXPECT_EQ(GetAliasKey("Net", device), "Net/Building/Floor 2/Room 1");
    EXPECT_EQ(GetAliasKey("Net", object), "Net/Building/Floor 2/Room 1/BlindController0");
}

TEST_F(AliasLookup, TheFirstEntrySentWins)
{
    gAliasNames().append(AliasEntry{"Net/Building/Floor 2/Room 1", "East wing"});
    gAliasNames().append(AliasEntry{"Net/Building/Floor 2/Room 1/BlindController0", "Window"});
    gAliasNames().append(AliasEntry{"Net/Building/Floor 2/Room 1", "Later"});
    // The first entry with a matching key wins, so "Later" for the same path never shows; the
    // suffix is the alias in brackets after a space.
    EXPECT_EQ(GetAliasSuffixForObject("Net", device), " (East wing)");
    EXPECT_EQ(GetAliasSuffixForObject("Net", object), " (Window)");
    EXPECT_EQ(GetAliasSuffixForPath("Net/Building/Floor 2/Room 1"), " (East wing)");
}

TEST_F(AliasLookup, ComparesPathsExactly)
{
    gAliasNames().append(AliasEntry{"Net/Building/Floor 2/Room 1", "East wing"});
    // A change of case or a trailing space misses the entry, and another network name builds
    // another key.
    EXPECT_EQ(GetAliasSuffixForPath("net/building/floor 2/room 1"), "");
    EXPECT_EQ(GetAliasSuffixForPath("Net/Building/Floor 2/Room 1 "), "");
    EXPECT_EQ(GetAliasSuffixForObject("Other", device), "");
}

} // namespace
