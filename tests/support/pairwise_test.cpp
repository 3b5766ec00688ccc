// The pair generator the window tests' tables are made with: every row it
// makes can be run, and every two values that some runnable row combines
// meet in one of its rows.
#include "pairwise.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using testsupport::Choices;
using Allowed = std::function<bool(const Choices &)>;
using Pair = std::tuple<int, int, int, int>;

struct PairsCase
{
    const char *name;
    std::vector<int> sizes;
    Allowed allowed;
};

void PrintTo(const PairsCase &c, std::ostream *os)
{
    *os << c.name;
}

// Every whole row, counted through like a number whose digits have the
// dimensions' sizes.
std::vector<Choices> everyRow(const std::vector<int> &sizes)
{
    std::vector<Choices> rows;
    Choices row(sizes.size(), 0);
    while (true) {
        rows.push_back(row);
        std::size_t dimension = 0;
        while (dimension < row.size() && ++row[dimension] == sizes[dimension])
            row[dimension++] = 0;
        if (dimension == row.size())
            return rows;
    }
}

std::set<Pair> pairsOf(const Choices &row)
{
    std::set<Pair> pairs;
    for (int i = 0; i < int(row.size()); ++i) {
        for (int j = i + 1; j < int(row.size()); ++j)
            pairs.insert({i, row[i], j, row[j]});
    }
    return pairs;
}

std::string shown(const Choices &row)
{
    std::string text;
    for (const int value : row)
        text += std::to_string(value) + " ";
    return text;
}

class AllPairs : public testing::TestWithParam<PairsCase>
{
};

TEST_P(AllPairs, CombineEveryTwoValuesThatSomeRunnableRowCombines)
{
    const PairsCase &c = GetParam();
    const auto runnable = [&c](const Choices &row) { return !c.allowed || c.allowed(row); };
    const std::vector<Choices> rows = testsupport::allPairs(c.sizes, c.allowed);

    std::set<Pair> met;
    for (const Choices &row : rows) {
        ASSERT_EQ(row.size(), c.sizes.size());
        for (std::size_t d = 0; d < row.size(); ++d)
            ASSERT_TRUE(row[d] >= 0 && row[d] < c.sizes[d]) << shown(row);
        EXPECT_TRUE(runnable(row)) << "a row that cannot be run: " << shown(row);
        const std::set<Pair> pairs = pairsOf(row);
        met.insert(pairs.begin(), pairs.end());
    }
    std::set<Pair> runnablePairs;
    for (const Choices &row : everyRow(c.sizes)) {
        if (runnable(row)) {
            const std::set<Pair> pairs = pairsOf(row);
            runnablePairs.insert(pairs.begin(), pairs.end());
        }
    }
    for (const auto &[first, a, second, b] : runnablePairs) {
        EXPECT_TRUE(met.count({first, a, second, b})) << "value " << a << " of dimension " << first
                                                      << " never meets value " << b << " of dimension " << second
                                                      << ", though a runnable row combines them";
    }
    EXPECT_EQ(testsupport::allPairs(c.sizes, c.allowed), rows) << "the same sizes gave other rows";
}

INSTANTIATE_TEST_SUITE_P(
    Table, AllPairs,
    testing::Values(PairsCase{"EveryRowRunnable", {3, 4, 2, 2, 3}, {}},
                    // A value that needs two others in its row, as a moment
                    // between two locks needs a page and a count of objects
                    // that take two.
                    PairsCase{"AValueThatNeedsValuesOfTwoOtherDimensions",
                              {2, 4, 2, 2, 2, 2, 2},
                              [](const Choices &row) { return row[1] != 1 || (row[0] == 0 && row[3] == 1); }},
                    // Two values that never go together, and a value the
                    // last dimension has only beside one of the first's.
                    PairsCase{"PairsThatCannotBeRun",
                              {4, 3, 3},
                              [](const Choices &row) {
                                  return !(row[0] == 1 && row[1] == 2) && (row[2] != 2 || row[0] == 3);
                              }}),
    [](const testing::TestParamInfo<PairsCase> &info) { return std::string(info.param.name); });

} // namespace
