#include "pairwise.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace testsupport {

namespace {

// One value of one dimension beside one value of a later dimension.
using Pair = std::tuple<int, int, int, int>;

bool fits(const Choices &row, const std::function<bool(const Choices &)> &allowed)
{
    return !allowed || allowed(row);
}

// The pairs of a row not yet covered that a value would add.
int gain(const Choices &row, int dimension, int value, const std::set<Pair> &uncovered)
{
    int pairs = 0;
    for (int other = 0; other < int(row.size()); ++other) {
        if (other == dimension || row[other] < 0)
            continue;
        const Pair pair = other < dimension ? Pair{other, row[other], dimension, value}
                                            : Pair{dimension, value, other, row[other]};
        pairs += int(uncovered.count(pair));
    }
    return pairs;
}

} // namespace

std::vector<Choices> allPairs(const std::vector<int> &sizes, const std::function<bool(const Choices &)> &allowed)
{
    const int dimensions = int(sizes.size());
    std::set<Pair> uncovered;
    for (int first = 0; first < dimensions; ++first) {
        for (int second = first + 1; second < dimensions; ++second) {
            for (int a = 0; a < sizes[first]; ++a) {
                for (int b = 0; b < sizes[second]; ++b) {
                    Choices row(dimensions, -1);
                    row[first] = a;
                    row[second] = b;
                    if (fits(row, allowed))
                        uncovered.insert({first, a, second, b});
                }
            }
        }
    }
    std::vector<Choices> rows;
    while (!uncovered.empty()) {
        const auto [first, a, second, b] = *uncovered.begin();
        Choices row(dimensions, -1);
        row[first] = a;
        row[second] = b;
        // The other dimensions, each with the allowed value that covers the
        // most pairs still open; the values take turns where that ties.
        for (int dimension = 0; dimension < dimensions; ++dimension) {
            if (row[dimension] >= 0)
                continue;
            int best = -1;
            int bestGain = -1;
            for (int step = 0; step < sizes[dimension]; ++step) {
                const int value = (step + int(rows.size())) % sizes[dimension];
                row[dimension] = value;
                const int pairs = fits(row, allowed) ? gain(row, dimension, value, uncovered) : -1;
                if (pairs > bestGain) {
                    best = value;
                    bestGain = pairs;
                }
            }
            row[dimension] = best;
        }
        // A pair that no allowed row completes is left out.
        if (std::find(row.begin(), row.end(), -1) != row.end()) {
            uncovered.erase(uncovered.begin());
            continue;
        }
        for (int i = 0; i < dimensions; ++i) {
            for (int j = i + 1; j < dimensions; ++j)
                uncovered.erase({i, row[i], j, row[j]});
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace testsupport
