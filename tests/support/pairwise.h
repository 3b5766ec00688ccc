#pragma once

#include <functional>
#include <vector>

namespace testsupport {

// A row of choices: the index of the value chosen in each dimension.
using Choices = std::vector<int>;

// Rows of choices, one value per dimension (sizes gives how many values
// each dimension has), such that every pair of values of any two dimensions
// meets in some row: the test cases that combine every two choices at least
// once, far fewer than all combinations. `allowed` is asked about whole
// rows only, and refuses those that cannot be run: every row made is one it
// allows, and pairs that no allowed row holds are left out. The same sizes
// give the same rows.
std::vector<Choices> allPairs(const std::vector<int> &sizes,
                              const std::function<bool(const Choices &)> &allowed = {});

} // namespace testsupport
