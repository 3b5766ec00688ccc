#include "monkey.h"

#include <iostream>

namespace {

using monkey::MonkeyTest;

// The seeds ctest runs, 1500 inputs each. Among them are seeds whose runs
// bring a close request behind a click, a polled value arriving while its
// own command is being sent, and drive clicks waiting behind an access key
// that opens a menu (seed 7). MRV_MONKEY_SEEDS and MRV_MONKEY_EVENTS
// (scripts/monkey) choose other seeds and longer runs;
// MRV_MONKEY_CHECK_LAST_DRIVE_CLICK=0 leaves out the check that the device
// ends in the state of the user's last drive click.
const QList<quint32> kDefaultSeeds = {1, 2, 4, 7, 9, 10, 13};
constexpr int kDefaultInputs = 1500;

class Monkey : public MonkeyTest, public ::testing::WithParamInterface<quint32>
{
};

TEST_P(Monkey, LeavesEveryTickedObjectWithTheWholeCommandWhateverTheUserDoes)
{
    const quint32 seed = GetParam();
    const int inputs = monkey::eventsFromEnvironment(kDefaultInputs);
    EXPECT_TRUE(runSeed(seed, inputs));
    std::cout << "seed " << seed << ": " << tally().summary().toStdString() << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::ValuesIn(monkey::seedsFromEnvironment(kDefaultSeeds)),
                         [](const ::testing::TestParamInfo<quint32> &seed) {
                             return "seed" + std::to_string(seed.param);
                         });

} // namespace
