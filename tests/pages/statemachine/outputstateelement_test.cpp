/*
 * Checks how an output state element, the hex text of one state's bytes, is decoded into the
 * action, values and texts the output state page shows, and how it is encoded back for a given
 * state number. It also checks how typed texts map to spin positions and back under both decimal
 * separators, how the target selector steps over states not in use, and which controls each output
 * type and action shows. Each table row runs under SCOPED_TRACE, so a failing row names itself.
 */
#include "pages/statemachine/outputstateelement.h"

#include "../../datapoints/codecenvironment.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

// Drops the spaces so the tables can group bytes by field: "05 00 01 C8 0000 01 00 0A" becomes 18
// hex digits, which is 9 bytes.
QString element(const char *hex)
{
    return QString::fromLatin1(hex).remove(QLatin1Char(' '));
}

class OutputStateElementTest : public ::testing::Test
{
protected:
    // Gives each test the environment the decode, encode and text functions run in, for as long as
    // the test lasts.
    testsupport::CodecEnvironment env;
};

// An element read for output state 5, the texts it shows and what the page
// writes back without an edit.
TEST_F(OutputStateElementTest, ElementsReadAreWrittenBackAsTheRulesSay)
{
    // Each row is decoded as read, its texts are checked, and it is then encoded for state 5;
    // written is what that encode must give.
    const struct
    {
        const char *name;
        qint16 type;
        const char *read;
        OutputAction action;
        const char *first, *second, *third; // function/value, setting/state, rotation
        const char *written;
    } cases[] = {
        {"blind drive", OutputType::Blind, "05 00 01 C8 0000 01 00 0A", OutputAction::Drive, "SET_ON", "100", "0",
         "05 00 01 C8 0000 01 00 0A"},
        {"blind half percent and half degree keep their steps", OutputType::Blind, "05 00 05 65 0FB9 00 00 00",
         OutputAction::Drive, "SET_STATE", "50.5", "80.5", "05 00 05 65 0FB9 00 00 00"},
        {"blind negative rotation", OutputType::Blind, "05 00 02 00 B9E2 00 00 00", OutputAction::Drive, "SET_DOWN",
         "0", "-359", "05 00 02 00 B9E2 00 00 00"},
        {"blind invalid values", OutputType::Blind, "05 00 FF FF 7FFF 00 00 FF", OutputAction::Drive, "Invalid",
         "Invalid", "Invalid", "05 00 FF FF 7FFF 00 00 FF"},
        {"rotation below -359 degrees is invalid", OutputType::Blind, "05 00 04 00 B9D8 00 00 00",
         OutputAction::Drive, "SET_STOP", "0", "Invalid", "05 00 04 00 7FFF 00 00 00"},
        {"function without a name is invalid", OutputType::Blind, "05 00 07 00 0000 00 00 00", OutputAction::Drive,
         "Invalid", "0", "0", "05 00 FF 00 0000 00 00 00"},
        {"light drive", OutputType::Light, "05 00 65 01 0000 01 00 FE", OutputAction::Drive, "50.5", "ON", "",
         "05 00 65 01 0000 01 00 FE"},
        {"light drive writes 0000 into bytes 4 and 5", OutputType::Light, "05 00 00 00 1234 00 00 00",
         OutputAction::Drive, "0", "OFF", "", "05 00 00 00 0000 00 00 00"},
        {"learn scene", OutputType::Blind, "05 64 03 00 0000 00 00 00", OutputAction::LearnScene, "SET_UP", "0", "0",
         "05 64 03 00 0000 00 00 00"},
        {"learn scene without a valid target", OutputType::Light, "05 64 1E 00 0000 00 00 00",
         OutputAction::LearnScene, "15", "OFF", "", "05 64 18 00 0000 00 00 00"},
        {"slat tracking sets the mark", OutputType::Blind, "05 02 00 00 0000 00 00 00", OutputAction::Slat2,
         "SET_OFF", "0", "0", "05 02 00 00 0000 00 01 00"},
        {"an unknown action is no action", OutputType::Blind, "05 05 00 00 0000 00 00 00", OutputAction::None,
         "SET_OFF", "0", "0", "05 FF 00 00 0000 00 00 00"},
        {"action 80 too", OutputType::Light, "05 80 00 00 0000 00 00 00", OutputAction::None, "0", "OFF", "",
         "05 FF 00 00 0000 00 00 00"},
        {"a state not in use is written with its number", OutputType::Blind, "FF 00 00 00 0000 00 00 00",
         OutputAction::Drive, "SET_OFF", "0", "0", "05 00 00 00 0000 00 00 00"},
        {"raw value", OutputType::Raw, "05 00 12AB34CD 01 00 00", OutputAction::Drive, "", "", "",
         "05 00 12AB34CD 01 00 00"},
        {"raw value under learn scene writes the target", OutputType::Raw, "05 64 02 AB34CD 00 00 00",
         OutputAction::LearnScene, "", "", "", "05 64 02 000000 00 00 00"},
        // The page sends the value bytes of an unused type as read.
        {"unused output type shows no value", OutputType::NotInUse, "05 00 DEADBEEF 00 00 00",
         OutputAction::Drive, "", "", "", "05 00 00000000 00 00 00"},
        {"unused output type under learn scene", OutputType::NotInUse, "05 64 04 ADBEEF 00 00 00",
         OutputAction::LearnScene, "", "", "", "05 64 04 000000 00 00 00"},
    };
    // Rows that write something other than what they read show the rules at work. "rotation below
    // -359" reads B9D8, shows Invalid and writes 7FFF; "function without a name" reads 07 and
    // writes FF; an unknown action is written as FF.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString read = element(c.read);
        const auto v = DecodeOutputState(read, c.type);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->action, c.action);
        // A light element has no function, setting or rotation, so its first two texts are read
        // from the Value and State tags, and its third text is never checked.
        const bool light = c.type == OutputType::Light;
        EXPECT_EQ(v->edit(light ? OutputTag::Value : OutputTag::Function).text, c.first);
        EXPECT_EQ(v->edit(light ? OutputTag::State : OutputTag::Setting).text, c.second);
        if (!light) {
            EXPECT_EQ(v->edit(OutputTag::Rotation).text, c.third);
        }
        // The state number comes from the call, not from the element, so the row read with FF in
        // its first byte is written back with 05.
        EXPECT_EQ(EncodeOutputState(*v, 5, c.type), element(c.written));
    }
}

TEST_F(OutputStateElementTest, EditedValuesAreEncoded)
{
    auto v = DecodeOutputState(element("05 00 00 00 0000 00 00 00"), OutputType::Blind);
    v->action = OutputAction::LearnScene;
    // Target 24 is written as 18 hex in the third byte, and manual sets the byte after the 0000
    // field to 01.
    v->target = 24;
    v->manual = true;
    EXPECT_EQ(EncodeOutputState(*v, 7, OutputType::Blind), element("07 64 18 00 0000 01 00 00"));

    v->action = OutputAction::Drive;
    // 20000 is clamped to 18000, the position of 360 degrees, and written as 4650 hex.
    v->edit(OutputTag::Rotation).spin = 20000; // kept within the range
    // A delay of -1 means Invalid and is written as FF in the last byte.
    v->edit(OutputTag::Delay).spin = -1;
    EXPECT_EQ(EncodeOutputState(*v, 7, OutputType::Blind), element("07 00 00 00 4650 01 00 FF"));

    v->action = OutputAction::Drive;
    v->rawValue = QStringLiteral("12AB34C");
    // Seven hex digits are one short of the eight a raw value needs, so nothing is encoded and the
    // result is empty.
    EXPECT_EQ(EncodeOutputState(*v, 7, OutputType::Raw), "");
    // Lower-case digits are accepted and are written in upper case.
    v->rawValue = QStringLiteral("12ab34cd");
    EXPECT_EQ(EncodeOutputState(*v, 7, OutputType::Raw), element("07 00 12AB34CD 01 00 FF"));
}

struct TextCase
{
    const char *name;
    qint16 tag;
    const char *text; // numbers written with "."
    qint32 spin;
};

// Setting and value count in half percent (50.5 gives 101) and rotation in fiftieths of a degree
// (80.5 gives 4025). -1 stands for Invalid and -2 for a refused text, except for rotation, where
// those are real positions; there -17951 stands for Invalid and -17952 for refused. Halves round
// to even, so 0.25 gives 0 and 253.5 gives 254.
const TextCase kTextCases[] = {
    {"setting half percent", OutputTag::Setting, "50.5", 101},
    {"setting 100 %", OutputTag::Setting, "100", 200},
    {"setting 101 % is refused", OutputTag::Setting, "101", -2},
    {"setting quarter rounds to even", OutputTag::Setting, "0.25", 0},
    {"setting invalid", OutputTag::Setting, "Invalid", -1},
    {"value half percent", OutputTag::Value, "0.5", 1},
    {"value not a number", OutputTag::Value, "half", -2},
    {"rotation half degree", OutputTag::Rotation, "80.5", 4025},
    {"rotation 360", OutputTag::Rotation, "360", 18000},
    {"rotation -359", OutputTag::Rotation, "-359", -17950},
    {"rotation -359.5 is refused", OutputTag::Rotation, "-359.5", -17952},
    {"rotation invalid", OutputTag::Rotation, "Invalid", -17951},
    {"function name", OutputTag::Function, "SET_UP", 3},
    {"misspelt function is refused", OutputTag::Function, "SET_UPP", -2},
    {"function invalid", OutputTag::Function, "Invalid", -1},
    {"delay 254", OutputTag::Delay, "254", 254},
    {"delay 253.5 rounds to even", OutputTag::Delay, "253.5", 254},
    {"delay 255 is refused", OutputTag::Delay, "255", -2},
    {"delay invalid", OutputTag::Delay, "Invalid", -1},
    {"state on", OutputTag::State, "ON", 1},
    {"state in lower case is refused", OutputTag::State, "on", -2},
    {"state invalid", OutputTag::State, "Invalid", -1},
};

class OutputStateConvertTest : public ::testing::TestWithParam<const char *>
{
protected:
    // The decimal separator each instance runs under; env.local rewrites the "." texts of the
    // tables into that form.
    testsupport::CodecEnvironment env{QString::fromLatin1(GetParam())};
};

TEST_P(OutputStateConvertTest, TypedTextsGiveTheirPositions)
{
    for (const TextCase &c : kTextCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutputStateTextToSpinValue(env.local(QString::fromLatin1(c.text)), c.tag), c.spin);
    }
}

// Positions past a tag's range show Invalid: a value of 201 half percent is over 100 %, and state
// 2 is neither on nor off.
TEST_P(OutputStateConvertTest, PositionsShowTheirTexts)
{
    const struct
    {
        qint16 tag;
        qint32 spin;
        const char *text;
    } cases[] = {
        {OutputTag::Setting, 101, "50.5"}, {OutputTag::Setting, -1, "Invalid"}, {OutputTag::Rotation, 4025, "80.5"},
        {OutputTag::Rotation, -17951, "Invalid"}, {OutputTag::Value, 201, "Invalid"}, {OutputTag::Value, 3, "1.5"},
        {OutputTag::State, 2, "Invalid"}, {OutputTag::Function, 3, "SET_UP"}, {OutputTag::Delay, 7, "7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OutputStateSpinValueToText(c.spin, c.tag), env.local(QString::fromLatin1(c.text))) << c.spin;
}

// Every conversion case runs once with "." and once with ",".
INSTANTIATE_TEST_SUITE_P(DecimalSeparators, OutputStateConvertTest, ::testing::Values(".", ","));

// States 3, 4 and 6 in use.
std::array<QString, 24> someStatesUsed()
{
    std::array<QString, 24> names;
    // "255" is the name of a state not in use; only the three names set below count as used.
    names.fill(QStringLiteral("255"));
    names[3] = QStringLiteral("Up");
    names[4] = QStringLiteral("Down");
    names[6] = QStringLiteral("Stop");
    return names;
}

// The direction of the move comes from comparing p with last. Example: p 5 after 4 is a move up,
// and since 5 is unused it settles on 6. Moving down past the lowest used state, or up past the
// highest, gives 24, meaning no target. Moving down from 24 lands on the highest used state.
TEST_F(OutputStateElementTest, TargetSelectorSkipsStatesNotInUse)
{
    const struct
    {
        const char *name;
        int p, last, settles;
    } cases[] = {
        {"up over an unused state", 5, 4, 6},
        {"down over an unused state", 5, 6, 4},
        {"a used state is taken", 4, 3, 4},
        {"down from the lowest used state", 2, 3, 24},
        {"up from the highest used state", 7, 6, 24},
        {"down from no target", 23, 24, 6},
        {"no target stays", 24, 6, 24},
        {"down to zero", 0, 1, 24},
    };
    const auto names = someStatesUsed();
    for (const auto &c : cases)
        EXPECT_EQ(SelectTarget(c.p, c.last, names), c.settles) << c.name;

    std::array<QString, 24> none;
    none.fill(QStringLiteral("255"));
    // With no state in use, every move ends at no target.
    EXPECT_EQ(SelectTarget(1, 0, none), 24);
    EXPECT_EQ(targetName(24, names), "Invalid");
    EXPECT_EQ(targetName(6, names), "Stop");
}

TEST_F(OutputStateElementTest, DelayUnitAndRawValueAndControls)
{
    // The delay unit sits in the two hex digits that follow 36 leading ones; only 00 and F1 name a
    // unit, and any other byte, or an empty element, shows Invalid.
    const QString head = QString(36, QLatin1Char('0'));
    EXPECT_EQ(delayUnitText(head + "00"), "text 16");
    EXPECT_EQ(delayUnitText(head + "F1"), "text 17");
    EXPECT_EQ(delayUnitText(head + "02"), "Invalid");
    EXPECT_EQ(delayUnitText(head + "03"), "Invalid");
    EXPECT_EQ(delayUnitText(QString()), "Invalid");

    // A hex text must have exactly the given number of digits, and every digit must be 0-9 or A-F
    // in either case.
    EXPECT_TRUE(ValidateHexText("12ab34CD", 8));
    EXPECT_FALSE(ValidateHexText("12AB34C", 8));
    EXPECT_FALSE(ValidateHexText("12AB34CG", 8));

    EXPECT_TRUE(outputStateControls(OutputType::Blind, OutputAction::Drive).setting);
    EXPECT_TRUE(outputStateControls(OutputType::Light, OutputAction::Drive).switchValue);
    EXPECT_FALSE(outputStateControls(OutputType::Light, OutputAction::Drive).slatTracking);
    EXPECT_TRUE(outputStateControls(OutputType::Raw, OutputAction::Drive).rawValue);
    // Under learn scene a raw output shows the target in place of the raw value.
    EXPECT_FALSE(outputStateControls(OutputType::Raw, OutputAction::LearnScene).rawValue);
    EXPECT_TRUE(outputStateControls(OutputType::Raw, OutputAction::LearnScene).target);
    const auto unused = outputStateControls(OutputType::NotInUse, OutputAction::Drive);
    EXPECT_FALSE(unused.setting || unused.switchValue || unused.rawValue || unused.target);
}

} // namespace
