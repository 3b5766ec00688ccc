/*
 * Checks the receive-heartbeat helpers against the shared output-state name table. It covers the
 * next-state list built from the table, conversions between state numbers, names and list
 * positions, decoding and encoding of the two-byte element, parsing of time-out text, and the page
 * logic that rewrites only the edited byte of each element. SetUp refills the global table before
 * every test, so names never carry over from one test to the next.
 */
#include "pages/statemachine/outputstatenames.h"
#include "pages/statemachine/recheartbeat.h"

#include "../../datapoints/codecenvironment.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

// States 0 to 2 not in use; 3, 5 and 23 in use, 7 and 9 share a name.
class RecHeartbeatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every state first gets the fill text "255". The expectations treat states left with it
        // as not in use: nextStateChoices skips them.
        gOutputStateNames().fill(QStringLiteral("255"));
        gOutputStateNames()[3] = QStringLiteral("Three");
        gOutputStateNames()[5] = QStringLiteral("Five");
        gOutputStateNames()[7] = QStringLiteral("Twin");
        gOutputStateNames()[9] = QStringLiteral("Twin");
        gOutputStateNames()[23] = QStringLiteral("Last");
    }
    testsupport::CodecEnvironment env;
};

// The page's logic needs a host; these tests never reach it.
class NoHost final : public PageHost
{
public:
    void SetStatusBarText(const QString &) override {}
    void SetProgressbarRange(int, int) override {}
    void SetProgressbarValue(int) override {}
    void ShowStatusError(bool) override {}
    QList<lns::LonMarkObject> GetSelectedObjects() override { return {}; }
};

TEST_F(RecHeartbeatTest, NamesAndListPositions)
{
    // Only the five named states appear, in state order, with the shared name listed twice, and
    // "Invalid" comes last.
    EXPECT_EQ(nextStateChoices(), (QStringList{"Three", "Five", "Twin", "Twin", "Last", "Invalid"}));
    // When a name is shared by states 7 and 9, the lookup returns 9.
    EXPECT_EQ(StateIndexFromName("Twin"), 9);
    EXPECT_EQ(StateIndexFromName("Five"), 5);
    EXPECT_EQ(StateIndexFromName("Invalid"), 255);
    EXPECT_EQ(StateIndexToListIndex(3), 0);
    // A state below the first used one, or a negative state, has no list position and gives -1.
    EXPECT_EQ(StateIndexToListIndex(1), -1);
    EXPECT_EQ(StateIndexToListIndex(4), 0); // an unused state selects the used one below
    EXPECT_EQ(StateIndexToListIndex(23), 4);
    EXPECT_EQ(StateIndexToListIndex(-1), -1);
}

TEST_F(RecHeartbeatTest, ElementsDecodeAndEncode)
{
    // The first byte is 255 minus the time-out: FE gives 1, 0A gives 245, 78 (120) gives 135, 00
    // gives 255 and FF means Invalid. The second byte is the next state. 18 hex is 24, which is
    // beyond the table, so it shows as Invalid and is written back as FF.
    const struct
    {
        const char *hex;
        const char *timeout;
        int listIndex;
        const char *nextText;
        const char *written;
    } cases[] = {
        {"FFFF", "Invalid", 5, "Invalid", "FFFF"},
        {"FE05", "1", 1, "Five", "FE05"},
        {"0017", "255", 4, "Last", "0017"},
        {"0A18", "245", 5, "Invalid", "0AFF"},
        {"7809", "135", 3, "Twin", "7809"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hex);
        const auto shown = DecodeRecHeartbeat(c.hex);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->timeoutText, c.timeout);
        EXPECT_EQ(shown->listIndex, c.listIndex);
        EXPECT_EQ(nextStateChoices().at(shown->listIndex), c.nextText);
        EXPECT_EQ(EncodeRecHeartbeat(shown->timeoutSpin, c.nextText), c.written);
    }
    // A value shorter than four digits, or one with non-hex digits, is not decoded. An empty
    // next-state text encodes as FFFF.
    EXPECT_FALSE(DecodeRecHeartbeat("F"));
    EXPECT_FALSE(DecodeRecHeartbeat("ZZZZ"));
    EXPECT_EQ(EncodeRecHeartbeat(0, QString()), "FFFF");
}

TEST_F(RecHeartbeatTest, TimeoutConversions)
{
    // Each case runs once per separator, with its '.' replaced. Whole numbers 1 to 255 pass
    // through unchanged. 0, negatives, 256 and non-numbers give 257, and "Invalid" gives 256. Both
    // 1.5 and 2.5 give 2, so halves round to the even number.
    for (const char *separator : {".", ","}) {
        platform::setDecimalSeparator(QString::fromLatin1(separator));
        const struct
        {
            const char *text;
            qint32 spin;
        } cases[] = {{"1", 1}, {"255", 255}, {"0", 257},      {"256", 257},       {"1.5", 2},
                     {"2.5", 2}, {"abc", 257}, {"Invalid", 256}, {"-1", 257}};
        for (const auto &c : cases)
            EXPECT_EQ(RecHeartbeatTextToSpinValue(QString::fromLatin1(c.text).replace('.', separator)), c.spin)
                << separator << " " << c.text;
    }
    // 256 turns back into "Invalid"; any other spin value shown becomes its number.
    EXPECT_EQ(RecHeartbeatSpinValueToText(256), "Invalid");
    EXPECT_EQ(RecHeartbeatSpinValueToText(12), "12");
}

TEST_F(RecHeartbeatTest, OnlyTheFieldsTheUserTouchedAreRewritten)
{
    NoHost host;
    RecHeartbeatPage page(host, {});
    QList<int> shown;
    page.shown = [&](int element, const RecHeartbeatShown &) { shown.append(element); };
    // Next state 1 is not in use: shown as nothing selected.
    const QStringList read{"FE01", "F002", "1E04", "FFFF"};
    for (int e = 0; e < 4; ++e)
        page.DisplayValue(read[e], 1, e);
    page.DisplayValue("FE01", 1, 4);
    page.DisplayValue("FE01", 2, 0);
    // The callback reports only elements 0 to 3 of item 1. Element 4 and item 2 are passed in but
    // never reported as shown.
    EXPECT_EQ(shown, (QList<int>{0, 1, 2, 3}));

    // The time-out 20 is stored as 255 - 20 = 235, which is EB, in the first byte of element 1.
    page.setTimeout(1, 20);         // the time-out only: the next state stays 02
    page.setNextState(2, "Twin");   // the next state only: the time-out stays
    // Element 0 is written back exactly as read, FE01, even though its next state 1 is not in use.
    EXPECT_EQ(page.GetDisplayedValueAsHex(1, 0), "FE01");
    EXPECT_EQ(page.GetDisplayedValueAsHex(1, 1), "EB02");
    EXPECT_EQ(page.GetDisplayedValueAsHex(1, 2), "1E09");
    EXPECT_EQ(page.GetDisplayedValueAsHex(1, 3), "FFFF");
    // Item 2 was given a value, yet it still yields nothing to send.
    EXPECT_EQ(page.GetDisplayedValueAsHex(2, 0), "");

    // A field neither read nor edited has no value to send.
    RecHeartbeatPage unread(host, {});
    EXPECT_EQ(unread.GetDisplayedValueAsHex(1, 0), "");
    unread.setTimeout(0, 20);
    // Setting only the time-out on an unread element still gives nothing. EB09 appears only once
    // the next state is set as well.
    EXPECT_EQ(unread.GetDisplayedValueAsHex(1, 0), "");
    unread.setNextState(0, "Twin");
    EXPECT_EQ(unread.GetDisplayedValueAsHex(1, 0), "EB09");
}

} // namespace
