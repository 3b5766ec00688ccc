#pragma once

#include <functional>
#include <vector>

namespace testsupport {

// A row of choices: the index of the value chosen in each dimension, -1
// where none is chosen yet.
using Choices = std::vector<int>;

// Rows of choices, one value per dimension (sizes gives how many values
// each dimension has), such that every pair of values of any two dimensions
// meets in some row: the test cases that combine every two choices at least
// once, far fewer than all combinations. `allowed` refuses rows, complete or
// not, that cannot be run; pairs that no allowed row holds are left out.
// The same sizes give the same rows.
std::vector<Choices> allPairs(const std::vector<int> &sizes,
                              const std::function<bool(const Choices &)> &allowed = {});

} // namespace testsupport
