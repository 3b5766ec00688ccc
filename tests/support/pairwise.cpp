#include "pairwise.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace testsupport {

namespace {

using Allowed = std::function<bool(const Choices &)>;

// One value of one dimension beside one value of a later dimension.
using Pair = std::tuple<int, int, int, int>;

// Whether some whole row that `allowed` lets run agrees with the row's
// choices so far: the dimensions still open are tried value by value. The
// row is handed back as it came.
bool completes(Choices &row, const std::vector<int> &sizes, const Allowed &allowed)
{
    const auto open = std::find(row.begin(), row.end(), -1);
    if (open == row.end())
        return !allowed || allowed(row);
    const int dimension = int(open - row.begin());
    bool found = false;
    for (int value = 0; value < sizes[dimension] && !found; ++value) {
        row[dimension] = value;
        found = completes(row, sizes, allowed);
    }
    row[dimension] = -1;
    return found;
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

std::vector<Choices> allPairs(const std::vector<int> &sizes, const Allowed &allowed)
{
    const int dimensions = int(sizes.size());
    // The pairs that some allowed row holds; the others are left out.
    std::set<Pair> uncovered;
    for (int first = 0; first < dimensions; ++first) {
        for (int second = first + 1; second < dimensions; ++second) {
            for (int a = 0; a < sizes[first]; ++a) {
                for (int b = 0; b < sizes[second]; ++b) {
                    Choices row(dimensions, -1);
                    row[first] = a;
                    row[second] = b;
                    if (completes(row, sizes, allowed))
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
        // The other dimensions, each with the value that covers the most
        // pairs still open and leaves the row one that some allowed row
        // completes; the values take turns where that ties. The pair began
        // such a row, so each dimension has such a value.
        for (int dimension = 0; dimension < dimensions; ++dimension) {
            if (row[dimension] >= 0)
                continue;
            int best = -1;
            int bestGain = -1;
            for (int step = 0; step < sizes[dimension]; ++step) {
                const int value = (step + int(rows.size())) % sizes[dimension];
                row[dimension] = value;
                const int pairs = completes(row, sizes, allowed) ? gain(row, dimension, value, uncovered) : -1;
                if (pairs > bestGain) {
                    best = value;
                    bestGain = pairs;
                }
            }
            row[dimension] = best;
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
