/*
 * Checks the command table and the naming helpers. InitCommandTable fills the global table that
 * gCommandTable returns, so both table tests call it first, and MatchCommand looks up a command
 * and a class in that table. The naming tests cover the fixed names of class and command ids with
 * their fallback for unknown ids, the three-digit index format, and the filling of "&"
 * placeholders in a key.
 */
#include "naming/commandtable.h"
#include "naming/naming.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

TEST(CommandTable, MatchesByCommandAndClass)
{
    InitCommandTable();
    struct Case
    {
        qint32 command;
        qint16 classId;
        int record;
        bool known;
    };
    // A record of -1 means no record matched. commandKnown still reports whether any record
    // carries the command, as it does for 13 with class 0, and class 28 yields the first of
    // several equal records.
    const Case cases[] = {
        {13, 7, 0, true},   // the device
        {13, 28, 1, true},  // the first of the equal object records
        {13, 0, -1, true},  // command known, class not
        {50, 7, -1, false}, // "Register" is no record
        {0, 0, -1, false},  // the empty last record never matches
    };
    for (const Case &c : cases) {
        const CommandMatch match = MatchCommand(c.command, c.classId);
        EXPECT_EQ(match.record, c.record) << c.command << "/" << c.classId;
        EXPECT_EQ(match.commandKnown, c.known) << c.command << "/" << c.classId;
    }
}

TEST(CommandTable, OffersConfigureOnTheDeviceTemplateAndTwentyTwoObjects)
{
    InitCommandTable();
    const CommandTable &table = gCommandTable();
    EXPECT_EQ(table[0].RegisterAt, 3);
    EXPECT_EQ(table[0].LonMarkObjectName, "");
    EXPECT_EQ(table[1].LonMarkObjectName, "BlindsSwitch[0]");
    EXPECT_EQ(table[9].LonMarkObjectName, "BlindController0");
    EXPECT_EQ(table[14].LonMarkObjectName, "LightController1");
    EXPECT_EQ(table[22].LonMarkObjectName, "LightActuator[3]");
    // Only the used records carry the component, program id and template. Record 23 after them
    // stays empty, with command 0, and ends the table.
    for (int i = 0; i < kCommandTableUsed; ++i) {
        EXPECT_EQ(table[i].ComponentName, "MRV - Controller VANTO418");
        EXPECT_EQ(table[i].ProgramId, "9FF3A1050A060400");
        EXPECT_EQ(table[i].TemplateName, "61407300");
    }
    EXPECT_EQ(table[23].CommandId, 0);
    EXPECT_TRUE(table[23].ComponentName.isEmpty());
}

TEST(Naming, ClassAndCommandNames)
{
    EXPECT_EQ(ObjectClassIdToName(0), "Object Server");
    EXPECT_EQ(ObjectClassIdToName(28), "LonMark Object");
    EXPECT_EQ(ObjectClassIdToName(52), "Recovery Status");
    // An unknown id falls back to "Custom ID = " followed by the number. A non-negative number
    // gets a leading space where a negative one has its minus sign, so 49 shows two spaces and -3
    // shows one.
    EXPECT_EQ(ObjectClassIdToName(49), "Custom ID =  49");
    EXPECT_EQ(ObjectClassIdToName(53), "Custom ID =  53");
    EXPECT_EQ(ObjectClassIdToName(-3), "Custom ID = -3");
    EXPECT_EQ(CommandIdToName(13), "Configure");
    EXPECT_EQ(CommandIdToName(70), "Security Level");
    EXPECT_EQ(CommandIdToName(0), "Custom command 0");
    EXPECT_EQ(CommandIdToName(99), "Custom command 99");
}

TEST(Naming, FormatIndex3)
{
    EXPECT_EQ(FormatIndex3(0), "000");
    EXPECT_EQ(FormatIndex3(7), "007");
    EXPECT_EQ(FormatIndex3(999), "999");
    // Values outside 0 to 999 give an empty string rather than a shortened or longer number.
    EXPECT_EQ(FormatIndex3(1000), "");
    EXPECT_EQ(FormatIndex3(-1), "");
}

TEST(Naming, ExpandKeyIndex)
{
    // The placeholders take the index's last digits, padded with zeros: 123 put into two places
    // gives 23.
    EXPECT_EQ(ExpandKeyIndex("CTL&&", 3), "CTL03");
    EXPECT_EQ(ExpandKeyIndex("CTL&&", 123), "CTL23");
    EXPECT_EQ(ExpandKeyIndex("CTL&", 12), "CTL2");
    EXPECT_EQ(ExpandKeyIndex("CTL&&&", 7), "CTL007");
    // At most four trailing placeholders are filled, so a fifth "&" in front stays as it is.
    EXPECT_EQ(ExpandKeyIndex("CTL&&&&&", 5), "CTL&0005");
    EXPECT_EQ(ExpandKeyIndex("CTL", 5), "CTL");
}

} // namespace
