/*
 * Checks both directions of the conversion between the text an input-state edit shows and the
 * integer position behind it, as chosen by edit tag and input type. Two case tables feed a
 * parameterised suite that runs once with '.' and once with ',' as decimal separator. A codec
 * environment built from the parameter rewrites each case's '.' notation into the local one before
 * comparing. A last test covers the light-controller flag, which changes how the internal source
 * is named.
 */
#include "pages/statemachine/inputstateconvert.h"
#include "pages/statemachine/inputstateelement.h"

#include "../../datapoints/codecenvironment.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

using namespace InputTag;

// One text-to-position case. A refused text gives a position distinct from the one 'Invalid'
// gives, so the two can be told apart. For wind, 6553.6 and -1 both give 65536 while 'Invalid'
// gives 65535. For generic values, out-of-range or non-numeric text gives -100000002 against
// -100000001.
struct TextCase
{
    const char *name;
    qint16 tag, type;
    const char *text; // numbers written with "."
    qint32 spin;
};

// Typed texts and the positions they give, in both decimal notations.
const TextCase kTextCases[] = {
    {"wind 12.5 m/s", Value1, InputType::Wind, "12.5", 125},
    {"wind 6553.5 is the invalid position", Value2, InputType::Wind, "6553.5", 65535},
    {"wind 6553.6 is refused", Value1, InputType::Wind, "6553.6", 65536},
    {"wind below zero is refused", Value1, InputType::Wind, "-1", 65536},
    {"wind invalid text", Value1, InputType::Wind, "Invalid", 65535},
    {"wind half tenth rounds to even", Value1, InputType::Wind, "0.25", 2},
    {"terminal load lowest", Value1, InputType::TerminalLoad, "-163.84", -32768},
    {"terminal load highest", Value2, InputType::TerminalLoadAlike, "163.83", 32766},
    {"terminal load beyond is refused", Value1, InputType::TerminalLoad, "163.84", 32768},
    {"terminal load invalid", Value1, InputType::TerminalLoad, "Invalid", 32767},
    {"terminal load half step rounds after scaling", Value1, InputType::TerminalLoad, "0.0625", 12},
    {"brightness 131 klx", Value1, InputType::Brightness, "131", 65500},
    {"brightness just above is refused", Value2, InputType::Brightness, "131.002", -2},
    {"brightness half unit rounds to even", Value1, InputType::Brightness, "0.005", 2},
    {"brightness invalid", Value1, InputType::Brightness, "Invalid", -1},
    {"generic value rounds half to even", Value1, InputType::Generic, "2.5", 2},
    {"generic value 3.5", Value3, InputType::Generic, "3.5", 4},
    {"generic value beyond the range", Value2, InputType::Generic, "100000010", -100000002},
    {"generic value not a number", Value2, InputType::Generic, "abc", -100000002},
    {"generic invalid", Value3, InputType::Generic, "Invalid", -100000001},
    {"scene command learn", Value1, InputType::Scene, "Learn", 1},
    {"scene command recall", Value1, InputType::SceneAlike, "Recall", 0},
    {"scene command other", Value1, InputType::Scene, "learn", -1},
    {"scene number half", Value2, InputType::Scene, "12.5", 12},
    {"scene number beyond", Value2, InputType::Scene, "256", -2},
    {"occupancy name", Value1, InputType::Occupancy, "STANDBY", 3},
    {"occupancy invalid", Value1, InputType::Occupancy, "Invalid", -1},
    {"occupancy other", Value1, InputType::Occupancy, "AWAY", -2},
    {"day of week Sunday", Value2, InputType::DayOfWeek, "text 70", 6},
    {"day of week other", Value3, InputType::DayOfWeek, "text 71", 7},
    {"delay 254", Delay, InputType::Wind, "254", 254},
    {"delay 255 is the invalid position", Delay, InputType::Wind, "255", 255},
    {"delay 254.6 rounds to 255", Delay, InputType::Wind, "254.6", 255},
    {"delay 256 is refused", Fade, InputType::Wind, "256", 256},
    {"delay invalid", Fade, InputType::Generic, "Invalid", 255},
    {"field length 1", Length, InputType::Generic, "1", 0},
    {"field length 4", Length, InputType::Generic, "4", 2},
    {"field length 3 is invalid", Length, InputType::Generic, "3", -1},
    {"field length not a number", Length, InputType::Generic, "x", -1},
    {"byte offset 6", Index, InputType::Generic, "6", 6},
    {"byte offset 7", Index, InputType::Generic, "7", -1},
    {"byte offset not whole", Index, InputType::Generic, "2.5", -1},
    {"mode text 63", Mode, InputType::Generic, "text 63", 3},
    {"mode invalid", Mode, InputType::Generic, "Invalid", -1},
    {"heartbeat 65534", RecHeartbeat, InputType::Generic, "65534", 65534},
    {"heartbeat beyond", RecHeartbeat, InputType::Generic, "65535", 65535},
    {"wind source by name", Selector, InputType::Wind, "nviWindSpeed1", 1},
    {"wind source of another variable is refused", Selector, InputType::Wind, "nviScene0", -2},
    {"wind source invalid", Selector, InputType::Wind, "Invalid", -1},
    {"terminal load source of another variable is invalid", Selector, InputType::TerminalLoad, "nviScene0", -1},
    {"window contact source", Selector, InputType::WindowContact, "nvoSwitch_3", 2},
    {"time source", Selector, InputType::TimeOfDay, "text 71", 0},
    {"internal source", Selector, InputType::Internal, "text 72", 0},
    {"generic source", Selector, InputType::Generic, "nvoService", 43},
    {"unknown generic source", Selector, InputType::Generic, "nvoNothing", -1},
    {"a value edit the type does not show", Value1, InputType::TimeOfDay, "12", 0},
};

// One position-to-text case. A position past a selector's known sources shows 'Invalid', and an
// empty text marks a tag and type pair that yields no text.
struct SpinCase
{
    const char *name;
    qint16 tag, type;
    qint32 spin;
    const char *text;
};

// Worked scales: terminal load -32768 / 200 = -163.84, brightness 65500 / 500 = 131 and 1 / 500 =
// 0.002, wind 125 / 10 = 12.5. 32767 for terminal load and -100000001 for generic are the invalid
// positions.
const SpinCase kSpinCases[] = {
    {"wind", Value1, InputType::Wind, 125, "12.5"},
    {"terminal load", Value1, InputType::TerminalLoad, -32768, "-163.84"},
    {"terminal load invalid", Value2, InputType::TerminalLoad, 32767, "Invalid"},
    {"brightness", Value1, InputType::Brightness, 65500, "131"},
    {"brightness half step", Value2, InputType::Brightness, 1, "0.002"},
    {"generic", Value3, InputType::Generic, -7, "-7"},
    {"generic invalid", Value1, InputType::Generic, -100000001, "Invalid"},
    {"scene command", Value1, InputType::Scene, 1, "Learn"},
    {"scene number invalid", Value2, InputType::Scene, -1, "Invalid"},
    {"occupancy", Value1, InputType::Occupancy, 0, "OCCUPIED"},
    {"day", Value3, InputType::DayOfWeek, 0, "text 64"},
    {"day invalid", Value1, InputType::DayOfWeek, 7, "Invalid"},
    {"field length 4", Length, InputType::Generic, 2, "4"},
    {"byte offset", Index, InputType::Generic, 6, "6"},
    {"mode 3", Mode, InputType::Generic, 3, "text 63"},
    {"delay invalid", Delay, InputType::Generic, 255, "Invalid"},
    {"wind source", Selector, InputType::Wind, 1, "nviWindSpeed1"},
    {"wind source beyond", Selector, InputType::Wind, 2, "Invalid"},
    {"brightness source", Selector, InputType::Brightness, 0, "nviLuxAstro0"},
    {"generic special source", Selector, InputType::Generic, 65, "text 73"},
    {"a combination the page never shows", Value1, InputType::TimeOfDay, 5, ""},
};

class InputStateConvertTest : public ::testing::TestWithParam<const char *>
{
protected:
    // Constructed from GetParam before each test body. local() turns a case literal in '.'
    // notation into the form the routines meet under that separator, so one table serves both
    // runs.
    testsupport::CodecEnvironment env{QString::fromLatin1(GetParam())};
};

TEST_P(InputStateConvertTest, TypedTextsGiveTheirPositions)
{
    for (const TextCase &c : kTextCases) {
        SCOPED_TRACE(c.name);
        // Numeric texts are scaled and then rounded half to even, as the rounding rows trace: wind
        // 0.25 × 10 = 2.5 → 2, terminal load 0.0625 × 200 = 12.5 → 12, brightness 0.005 × 500 =
        // 2.5 → 2, generic 2.5 → 2 and 3.5 → 4. The false argument is the light-controller flag.
        EXPECT_EQ(InputStateTextToSpinValue(env.local(QString::fromLatin1(c.text)), c.tag, c.type, false), c.spin);
    }
}

TEST_P(InputStateConvertTest, PositionsShowTheirTexts)
{
    for (const SpinCase &c : kSpinCases) {
        SCOPED_TRACE(c.name);
        // The expected text is localised too, so under ',' the wind case must come out as 12,5 and
        // the terminal load case as -163,84.
        EXPECT_EQ(InputStateSpinValueToText(c.spin, c.tag, c.type, false), env.local(QString::fromLatin1(c.text)));
    }
}

// The two values become the parameter, giving instances 0 for '.' and 1 for ','.
INSTANTIATE_TEST_SUITE_P(DecimalSeparators, InputStateConvertTest, ::testing::Values(".", ","));

TEST(InputStateConvert, LightControllersNameTheirSpecialSources)
{
    testsupport::CodecEnvironment env;
    // With the flag true, position 0 of the internal source has its own name. The name the
    // parameterised table accepts with the flag false is refused as -1.
    EXPECT_EQ(InputStateSpinValueToText(0, Selector, InputType::Internal, true), "text 110");
    EXPECT_EQ(InputStateTextToSpinValue("text 110", Selector, InputType::Internal, true), 0);
    EXPECT_EQ(InputStateTextToSpinValue("text 72", Selector, InputType::Internal, true), -1);
}

} // namespace
