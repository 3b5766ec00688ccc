#include "monkey.h"

#include <iostream>

namespace {

using monkey::MonkeyTest;

// The seeds every test run takes, 1500 inputs each: among them those that
// once met a close request behind a click and a command polled during its
// own send. scripts/monkey takes other seeds and longer runs through the
// environment.
const QList<quint32> kSuiteSeeds = {1, 2, 4, 9, 10, 13};
constexpr int kSuiteInputs = 1500;

class Monkey : public MonkeyTest, public ::testing::WithParamInterface<quint32>
{
};

TEST_P(Monkey, LeavesEveryTickedObjectWithTheWholeCommandWhateverTheUserDoes)
{
    const quint32 seed = GetParam();
    const int inputs = monkey::eventsFromEnvironment(kSuiteInputs);
    EXPECT_TRUE(runSeed(seed, inputs));
    std::cout << "seed " << seed << ": " << tally().summary().toStdString() << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::ValuesIn(monkey::seedsFromEnvironment(kSuiteSeeds)),
                         [](const ::testing::TestParamInfo<quint32> &seed) {
                             return "seed" + std::to_string(seed.param);
                         });

} // namespace
