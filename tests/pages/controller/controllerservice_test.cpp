/*
 * Tests the controller service exchange: the sequence numbering of service requests, the hex
 * layout of a request, and how a reply is judged and decoded into 24 input states and a
 * state-and-timer reply. A reply counts only when its first byte echoes the exchange's current
 * sequence number. The fixture-based tests run the exchange against the simulated device, checking
 * the request written, each reply taken or refused, and that the sequence number keeps rising
 * across controllers.
 */
#include "pages/controller/controllerservice.h"

#include "datapointsfixture.h"
#include "lns/devicesimulation.h"

#include <gtest/gtest.h>

namespace {

using mrv::ControllerServiceExchange;

// From 0 the sequence goes 2, 4, …, 254 (index 126), then 1, 3, …, 253 (index 253), then wraps to
// 1; 0 and 255 are never sent.
TEST(ServiceSequence, RunsThroughTheEvenNumbersThenTheOddOnesAgainAndAgain)
{
    QList<qint16> sent;
    qint16 sequence = 0;
    for (int request = 1; request <= 255; ++request) {
        sequence = mrv::nextServiceSequence(sequence);
        sent.append(sequence);
    }
    EXPECT_EQ(sent.at(0), 2);
    EXPECT_EQ(sent.at(126), 254);
    EXPECT_EQ(sent.at(127), 1);
    EXPECT_EQ(sent.at(253), 253);
    EXPECT_EQ(sent.at(254), 1);
    EXPECT_FALSE(sent.contains(0));
    EXPECT_FALSE(sent.contains(255));
}

TEST(ServiceRequest, CarriesSequenceControllerAndCommand)
{
    // Bytes are sequence, controller, command, followed by two zero bytes: (4, 5, 6) gives "04 05
    // 06 00 00".
    EXPECT_EQ(mrv::serviceRequestHex(4, 5, 6), QStringLiteral("0405060000"));
    EXPECT_EQ(mrv::serviceRequestHex(0, 5, 0), QStringLiteral("0005000000"));
}

// Replies to a fresh exchange, whose sequence number is still 0.
struct ReplyCase
{
    const char *name;
    qint16 command;
    const char *reply;
    bool accepted;
    QList<qint32> inputs; // inputs 0 to 23 afterwards
    // Set only for an accepted command-0 reply, which is kept whole; input commands leave it
    // empty.
    const char *automateReply;
};

void PrintTo(const ReplyCase &c, std::ostream *os)
{
    *os << c.name;
}

class ServiceReplies : public ::testing::TestWithParam<ReplyCase>
{
};

QList<qint32> allInputs(const ControllerServiceExchange &exchange)
{
    QList<qint32> inputs;
    for (int input = 0; input < 24; ++input)
        inputs.append(exchange.inputState(input));
    return inputs;
}

// Places states from input first onward in 24 zeros; first plus the number of states must not
// exceed 24.
QList<qint32> inputsWith(int first, QList<qint32> states)
{
    QList<qint32> inputs(24, 0);
    for (int k = 0; k < states.size(); ++k)
        inputs[first + k] = states.at(k);
    return inputs;
}

TEST_P(ServiceReplies, AreTakenOnlyWhenTheyEchoTheSequenceNumber)
{
    const ReplyCase &c = GetParam();
    ControllerServiceExchange exchange;
    exchange.ProcessServiceReply(c.command, QString::fromLatin1(c.reply));
    EXPECT_EQ(exchange.bServiceReplyValid(), c.accepted);
    EXPECT_EQ(allInputs(exchange), c.inputs);
    EXPECT_EQ(exchange.strAutomateReply(), QString::fromLatin1(c.automateReply));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ServiceReplies,
    ::testing::Values(
        ReplyCase{"FirstGroup", 4, "000004E41B", true, inputsWith(0, {3, 2, 1, 0, 0, 1, 2, 3}), ""},
        ReplyCase{"LastGroupOnly", 6, "000006FF40", true, inputsWith(16, {3, 3, 3, 3, 1, 0, 0, 0}), ""},
        ReplyCase{"StateAndTimer", 0, "00000005FF", true, inputsWith(0, {}), "00000005FF"},
        ReplyCase{"OtherSequence", 4, "020004E41B", false, inputsWith(0, {}), ""},
        ReplyCase{"FirstByteNotHex", 0, "ZZ00000507", false, inputsWith(0, {}), ""}),
    [](const auto &info) { return std::string(info.param.name); });

// The exchange against the demo device's controllers.
class ServiceExchange : public DataPointTest
{
protected:
    lns::DeviceSimulation device() const { return office.simulation(); }
    // Bound to the fixture's form, which receives the error marks checked below.
    ControllerServiceExchange exchange{&form};
};

TEST_F(ServiceExchange, ReadsTheLiveStateOfTheController)
{
    lns::ControllerState state;
    state.outputState = 7;
    state.autoTimer = 9;
    state.inputStates[0] = 3;
    state.inputStates[9] = 2;
    state.inputStates[23] = 1;
    device().setController(2, state);
    exchange.InitServiceNvItems(object(kBlindController0 + 2));

    const ControllerServiceExchange::LiveRefresh refresh = exchange.refreshLiveState();

    EXPECT_TRUE(refresh.inputsValid);
    EXPECT_TRUE(refresh.stateValid);
    EXPECT_EQ(exchange.inputState(0), 3);
    EXPECT_EQ(exchange.inputState(9), 2);
    EXPECT_EQ(exchange.inputState(23), 1);
    EXPECT_EQ(exchange.inputState(1), 0);
    // four requests: 2, 4, 6, then 8 for the state
    EXPECT_EQ(exchange.strAutomateReply(), QStringLiteral("0802000709"));
    EXPECT_EQ(deviceValue(office, mrv::kServiceRequestNvIndex), QStringLiteral("0802000000"));
    // One 200 ms pause for each of the four requests.
    EXPECT_EQ(seams.sleeper.pauses, QList<int>(4, 200));
}

TEST_F(ServiceExchange, NamesTheLightControllerAndTheCommandInTheRequest)
{
    exchange.InitServiceNvItems(object(24)); // the second light controller
    EXPECT_EQ(exchange.iControllerNumber(), 5);
    exchange.ReadServiceCommand(mrv::kServiceInputs0To7);
    exchange.ReadServiceCommand(mrv::kServiceInputs16To23);
    // Sequence 4 after two requests, controller 5, command 6 for inputs 16 to 23.
    EXPECT_EQ(deviceValue(office, mrv::kServiceRequestNvIndex), QStringLiteral("0405060000"));
    EXPECT_TRUE(exchange.bServiceReplyValid());
}

TEST_F(ServiceExchange, RefusesTheReplyToAnEarlierRequest)
{
    exchange.InitServiceNvItems(object(kBlindController0));
    exchange.ReadServiceCommand(mrv::kServiceStateAndTimer);
    ASSERT_EQ(exchange.strAutomateReply(), QStringLiteral("0200000000"));

    lns::ControllerState state;
    state.outputState = 12;
    device().setController(0, state);
    device().failNext(lns::DeviceOperation::NvWrite);
    // Clears the flag left by the first read so the check below reflects only the second one.
    exchange.setServiceReplyValid(false);
    exchange.ReadServiceCommand(mrv::kServiceStateAndTimer);

    // nvoService still answers request 2 while request 4 was meant
    EXPECT_EQ(exchange.iServiceSequence(), 4);
    EXPECT_FALSE(exchange.bServiceReplyValid());
    EXPECT_EQ(exchange.strAutomateReply(), QStringLiteral("0200000000"));
    EXPECT_EQ(ui.notices(), 1);
}

TEST_F(ServiceExchange, WithoutAnAnswerShowsNoLiveValues)
{
    exchange.InitServiceNvItems(object(kBlindController0));
    device().setUnreachable(true);
    const ControllerServiceExchange::LiveRefresh refresh = exchange.refreshLiveState();
    EXPECT_FALSE(refresh.inputsValid);
    EXPECT_FALSE(refresh.stateValid);
    EXPECT_EQ(exchange.strAutomateReply(), QString());
    // The failed exchange does not mark the item as changed.
    EXPECT_FALSE(exchange.items().Item(1).Changed());
    EXPECT_TRUE(form.errorMarks.contains(true));
}

TEST_F(ServiceExchange, KeepsCountingAcrossControllers)
{
    exchange.InitServiceNvItems(object(kBlindController0));
    exchange.ReadServiceCommand(mrv::kServiceStateAndTimer);
    exchange.InitServiceNvItems(object(23));
    exchange.ReadServiceCommand(mrv::kServiceStateAndTimer);
    // InitServiceNvItems keeps the sequence, so the second request carries 04, addressed to
    // controller 4.
    EXPECT_EQ(exchange.strAutomateReply(), QStringLiteral("0404000000"));
}

} // namespace
