/*
 * Tests the codec between an input-state element, held as a hex string, and the values the page
 * edits. DecodeInputState takes hex, input type and light-controller flag and yields per-tag text
 * and spin pairs plus type options such as timer kind, window rule and units. EncodeInputState
 * writes these back for a type and mode, copying from a read element the bytes the values do not
 * hold. parseInputStateElement exposes the raw fields for checks, and the mode, day, selector,
 * timer and layout helpers are tested on their own.
 */
#include "pages/statemachine/inputstateelement.h"
#include "pages/statemachine/inputstatelayout.h"

#include "../../datapoints/codecenvironment.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

class InputStateElementTest : public ::testing::Test
{
protected:
    testsupport::CodecEnvironment env;
};

// Spaces only group the fields for the eye; the codec takes the digits run together. Read by hex
// digit, the checks here put the selector at 0-1, value 1 at 4-11, value 2 at 12-19, value 3 at
// 20-27, the receive heartbeat at 32-35 and the flags at 36-37.
QString element(const char *hex)
{
    return QString::fromLatin1(hex).remove(QLatin1Char(' '));
}

// Selector FF and 36 zeros make 38 digits, the length of each spaced element below once its spaces
// go (2+2+24+2+2+4+2).
const QString kDefault = QStringLiteral("FF") + QString(36, QLatin1Char('0'));

// Decoding this default and then encoding it is not the identity. The second byte comes back as E0
// where it was 00, which the test name calls writing length undefined, while length still decodes
// as spin -1.
TEST_F(InputStateElementTest, DefaultGenericElementShowsInvalidSourceAndLengthAndWritesLengthUndefined)
{
    const auto v = DecodeInputState(kDefault, InputType::Generic, false);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->edit(InputTag::Selector).text, "Invalid");
    EXPECT_EQ(v->edit(InputTag::Selector).spin, -1);
    EXPECT_EQ(v->edit(InputTag::Length).spin, -1);
    EXPECT_EQ(v->edit(InputTag::Index).spin, 0);
    EXPECT_EQ(v->edit(InputTag::Value1).text, "0");
    EXPECT_EQ(v->edit(InputTag::Mode).text, "text 57");
    EXPECT_EQ(v->edit(InputTag::Delay).text, "0");
    EXPECT_EQ(v->edit(InputTag::Fade).text, "0");
    // The default is passed as the read element so that encode can copy from it the bytes no edit
    // carries.
    EXPECT_EQ(EncodeInputState(*v, InputType::Generic, 0, kDefault).hex,
              element("FF E0 000000000000000000000000 00 00 0000 00"));
}

// Element, type, the texts of selector, value 1 and value 2 as decoded;
// encoded again the element comes back unchanged.
TEST_F(InputStateElementTest, EveryInputTypeDecodesAndEncodesBackUnchanged)
{
    // One or more rows per input type spell out the decoded selector, value 1 and value 2 texts.
    // An empty text means the type shows nothing in that edit.
    const struct
    {
        const char *name;
        qint16 type;
        bool light;
        const char *hex;
        const char *selector, *value1, *value2;
    } cases[] = {
        {"generic, signed 2 bytes at 3, mode 3, delay in minutes", InputType::Generic, false,
         "22 53 42C80000 C0A00000 00000000 0A 05 0078 34", "nviWindSpeed0", "100", "-5"},
        {"generic on the light controller's feedback source", InputType::Generic, true,
         "65 40 3F800000 00000000 00000000 00 00 0000 00", "text 112", "1", "0"},
        {"wind 5.0 and 12.5 m/s on nviWindSpeed1, kept mode 2", InputType::Wind, false,
         "23 40 42480000 42FA0000 00000000 05 00 003C 21", "nviWindSpeed1", "5", "12.5"},
        {"terminal load 10 % and invalid", InputType::TerminalLoad, false,
         "29 40 44FA0000 46FFFE00 00000000 00 00 0000 00", "nviTerminalLoad1", "10", "Invalid"},
        {"terminal load, second type alike", InputType::TerminalLoadAlike, false,
         "28 40 44FA0000 44FA0000 00000000 01 02 0000 05", "nviTerminalLoad0", "10", "10"},
        {"time point at 12:00:00, third value 01:00:00", InputType::TimeOfDay, false,
         "3E 00 4728C000 4728CA00 45610000 00 00 0000 16", "text 71", "", ""},
        {"scene 12 learnt on nviScene0, heartbeat bytes kept", InputType::Scene, false,
         "24 40 43860000 43860000 00000000 00 00 1234 00", "nviScene0", "Learn", "12"},
        {"occupancy bypass on nviOccup1", InputType::Occupancy, false,
         "27 40 40000000 00000000 00000000 03 04 0000 30", "nviOccup1", "BYPASS", ""},
        {"brightness 1 and 131 klx", InputType::Brightness, false,
         "20 40 43FA0000 477FDC00 00000000 00 00 0000 00", "nviLuxAstro0", "1", "131"},
        {"third value only, 23:59:59", InputType::TimeValue3, false,
         "3E 00 00000000 00000000 47A8BF80 00 00 0000 50", "text 71", "", ""},
        {"internal source, kept mode 7", InputType::Internal, false,
         "64 16 437F0000 00000000 00000000 00 00 0000 70", "text 72", "", ""},
        {"internal source on a light controller", InputType::Internal, true,
         "64 16 437F0000 00000000 00000000 00 00 0000 00", "text 110", "", ""},
        {"day of week Monday to Sunday, third invalid", InputType::DayOfWeek, false,
         "3E 00 00000000 40C00000 40E00000 00 00 0000 40", "text 71", "text 64", "text 70"},
        {"auto timer in minutes", InputType::AutoTimer, false,
         "FE 00 00000000 00000000 00000000 00 00 0000 01", "", "", ""},
        {"window contact, non-zero means open, on nvoSwitch_4", InputType::WindowContact, false,
         "0B 40 477FFF00 3F800000 00000000 02 01 0000 25", "nvoSwitch_4", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString hex = element(c.hex);
        const auto v = DecodeInputState(hex, c.type, c.light);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->edit(InputTag::Selector).text, c.selector);
        EXPECT_EQ(v->edit(InputTag::Value1).text, c.value1);
        EXPECT_EQ(v->edit(InputTag::Value2).text, c.value2);
        // The mode is read from the raw element and handed to encode, so a kept mode such as 2 or
        // 7 in the row names reaches the written element. Equality with the input then shows that
        // decode lost nothing encode needs.
        const int keptMode = parseInputStateElement(hex)->mode();
        EXPECT_EQ(EncodeInputState(*v, c.type, keptMode, hex).hex, hex);
    }
}

TEST_F(InputStateElementTest, TypeSpecificOptionsAreDecoded)
{
    // The types here are given as bare numbers. times holds the three pickers; the third decodes
    // to 01:00:00, which the timer test below writes as 3600 in value 3.
    const auto timer = DecodeInputState(element("3E00 4728C000 4728CA00 45610000 0000 0000 16"), 4, false);
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->timer, TimerKind::TimePoint);
    EXPECT_EQ(timer->times[0], QTime(12, 0, 0));
    EXPECT_EQ(timer->times[2], QTime(1, 0, 0));

    const auto window = DecodeInputState(element("0B40 477FFF00 3F800000 00000000 0201 0000 25"), 13, false);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->window, WindowRule::NonZeroMeansOpen);
    EXPECT_EQ(window->delayUnit, 1);
    EXPECT_EQ(window->fadeUnit, 1);
    EXPECT_EQ(window->edit(InputTag::RecHeartbeat).spin, 0);

    const auto closed = DecodeInputState(element("0840 00000000 00000000 00000000 0000 0000 00"), 13, false);
    EXPECT_EQ(closed->window, WindowRule::ZeroMeansOpen);

    const auto autoTimer = DecodeInputState(element("FE00 00000000 00000000 00000000 0000 0000 03"), 12, false);
    EXPECT_EQ(autoTimer->fadeUnit, 3);
}

TEST_F(InputStateElementTest, WritingAnElementKeepsTheReceiveHeartbeatAsRead)
{
    // A description file may set bytes 16-17; the page never shows them.
    const QString read = element("23 40 42480000 42FA0000 00000000 05 00 0E10 00");
    auto v = DecodeInputState(read, InputType::Wind, false);
    // Only value 2 changes, and the expected string differs from the read one only in digits
    // 12-19.
    v->edit(InputTag::Value2) = {QStringLiteral("20"), 200};
    EXPECT_EQ(EncodeInputState(*v, InputType::Wind, 0, read).hex,
              element("23 40 42480000 43480000 00000000 05 00 0E10 00"));
    // Bytes 16-17 are hex digits 32-35, hence mid(32, 4). With the read element passed they keep
    // 0E10; with an empty string they fall back to 0000.
    EXPECT_EQ(EncodeInputState(*v, InputType::Wind, 0, QString()).hex.mid(32, 4), "0000");
}

TEST_F(InputStateElementTest, ExamplesOfWrittenElements)
{
    InputStateValues v;
    v.edit(InputTag::Selector).spin = 1;
    v.edit(InputTag::Value1) = {QStringLiteral("Learn"), 1};
    v.edit(InputTag::Value2) = {QStringLiteral("12"), 12};
    // No read element is passed, so each field comes from the values and the type alone. The same
    // selector spin 1 writes first byte 25 for a scene and 23 for wind, so the selector byte
    // depends on the type as well.
    EXPECT_TRUE(EncodeInputState(v, InputType::Scene, 0).hex.startsWith(element("25 40 43860000 43860000")));

    v.edit(InputTag::Value1).spin = 50;
    v.edit(InputTag::Value2).spin = 125;
    EXPECT_TRUE(EncodeInputState(v, InputType::Wind, 0).hex.startsWith(element("23 40 42480000 42FA0000")));

    // An invalid source writes FF, for every type but the auto timer.
    v.edit(InputTag::Selector).spin = -1;
    EXPECT_TRUE(EncodeInputState(v, InputType::Wind, 0).hex.startsWith("FF40"));
    EXPECT_TRUE(EncodeInputState(v, InputType::AutoTimer, 0).hex.startsWith("FE00"));

    // These types give a four-digit string of zeros rather than a 38-digit element.
    for (qint16 type : {qint16(14), qint16(16), InputType::NotInUse})
        EXPECT_EQ(EncodeInputState(v, type, 0).hex, "0000") << type;
}

// Begin, end or third picker and option; values 1 and 2 as written and the
// option they read back as.
TEST_F(InputStateElementTest, TimerOptionsWriteAndReadBack)
{
    const struct
    {
        const char *name;
        QTime begin, end;
        TimerKind kind;
        float value1, value2;
        TimerKind readBack;
    } cases[] = {
        {"time point", QTime(12, 0), QTime(0, 0), TimerKind::TimePoint, 43200, 43210, TimerKind::TimePoint},
        {"time point across midnight", QTime(23, 59, 55), QTime(0, 0), TimerKind::TimePoint, 86395, 5,
         TimerKind::TimePoint},
        {"short range is widened to 11 s", QTime(12, 0), QTime(12, 0, 5), TimerKind::TimeRange, 43200, 43211,
         TimerKind::TimeRange},
        {"range across midnight", QTime(23, 59, 55), QTime(0, 0, 3), TimerKind::TimeRange, 86395, 6,
         TimerKind::TimeRange},
        {"range of 11 s stays", QTime(10, 0), QTime(10, 0, 11), TimerKind::TimeRange, 36000, 36011,
         TimerKind::TimeRange},
        {"equal times in a range stay", QTime(10, 0), QTime(10, 0), TimerKind::TimeRange, 36000, 36000,
         TimerKind::Always},
        {"always is 0 to 0", QTime(10, 0), QTime(11, 0), TimerKind::Always, 0, 0, TimerKind::Always},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        InputStateValues v;
        // The third picker is 01:00 in each row, so value 3 is always 3600 s; selector 62 and
        // flags 0x16 do not change with the kind. Times become seconds of the day: 12:00 → 43200,
        // 23:59:55 → 86395.
        v.times = {c.begin, c.end, QTime(1, 0)};
        v.timer = c.kind;
        const QString hex = EncodeInputState(v, InputType::TimeOfDay, 0).hex;
        const auto e = parseInputStateElement(hex);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->value1, c.value1);
        // A point's end is begin + 10 s, and a range shorter than 11 s ends at begin + 11 s, both
        // modulo 86400: 86395 + 10 = 86405 → 5, and 86395 + 11 = 86406 → 6. Equal range times are
        // kept and read back as Always, the kind that 0 to 0 writes.
        EXPECT_EQ(e->value2, c.value2);
        EXPECT_EQ(e->value3, 3600.0f);
        EXPECT_EQ(e->selector, 62);
        EXPECT_EQ(e->flags, 0x16);
        EXPECT_EQ(DecodeInputState(hex, InputType::TimeOfDay, false)->timer, c.readBack);
    }
    // A difference of 10 s across midnight is a point and 11 s is a range. GetTimeRangeEnd widens
    // 86389 to 86389 + 11 = 86400, which wraps to 0.
    EXPECT_EQ(timerKindOf(86390, 0), TimerKind::TimePoint);
    EXPECT_EQ(timerKindOf(86389, 0), TimerKind::TimeRange);
    EXPECT_EQ(GetTimeRangeEnd(86389, 86390), 0.0f);
}

TEST_F(InputStateElementTest, AnInvalidGenericValueIsNotWritten)
{
    // The element keeps a generic value as a single and has no marker for an
    // invalid one: writing -100000000 instead would turn it valid.
    auto v = DecodeInputState(kDefault, InputType::Generic, false);
    v->edit(InputTag::Value2) = {QStringLiteral("Invalid"), -100000001};
    // invalidGenericValue names the tag that holds the invalid position. For a non-generic type it
    // finds none, and encode refuses the element with an empty string.
    EXPECT_EQ(invalidGenericValue(*v, InputType::Generic), InputTag::Value2);
    EXPECT_EQ(EncodeInputState(*v, InputType::Generic, 0).hex, "");
    EXPECT_FALSE(invalidGenericValue(*v, InputType::Wind));

    v->edit(InputTag::Value2) = {QStringLiteral("-100000000"), -100000000};
    EXPECT_EQ(EncodeInputState(*v, InputType::Generic, 0).hex.mid(12, 8), "CCBEBC20");
}

TEST_F(InputStateElementTest, AGenericValueOfEightDigitsIsShownWithSevenAndWrittenSo)
{
    const auto v = DecodeInputState(element("00 40 4B3C614E 00000000 00000000 00 00 0000 00"), 0, false);
    // A single keeps about seven significant decimal digits, so the eight-digit value shows with a
    // zero last digit. Encoding that text gives back the same single.
    EXPECT_EQ(v->edit(InputTag::Value1).text, "12345680");
    EXPECT_EQ(parseInputStateElement(EncodeInputState(*v, 0, 0).hex)->value1, 12345680.0f);
}

TEST_F(InputStateElementTest, AutoTimerEncodingGivesTheUnit)
{
    InputStateValues v;
    v.fadeUnit = 0;
    // autoTimerUnit copies fadeUnit, 0 and then 1 here, only for the auto timer; for wind it stays
    // empty.
    EXPECT_EQ(EncodeInputState(v, InputType::AutoTimer, 0).autoTimerUnit, 0);
    v.fadeUnit = 1;
    EXPECT_EQ(EncodeInputState(v, InputType::AutoTimer, 0).autoTimerUnit, 1);
    EXPECT_FALSE(EncodeInputState(v, InputType::Wind, 0).autoTimerUnit);
}

TEST_F(InputStateElementTest, ElementsThatCannotBeReadDecodeNothing)
{
    // Three inputs fail to decode: a four-digit string, the default with its last two digits made
    // non-hex, and a full-length element whose value 1 the decoder rejects.
    for (const QString &hex : {QStringLiteral("FF00"), kDefault.left(36) + "ZZ",
                               element("22 40 7F800000 00000000 00000000 00 00 0000 00")})
        EXPECT_FALSE(DecodeInputState(hex, InputType::Generic, false)) << hex.toStdString();
    // A time of day beyond the day.
    EXPECT_FALSE(DecodeInputState(element("3E00 47A8C000 00000000 00000000 0000 0000 16"), 4, false));
}

// Values no integer holds (1e10, 1e30, -1e30, -3e9) read as invalid, not as
// whatever a conversion of them happens to give.
TEST_F(InputStateElementTest, SceneAndOccupancyValuesBeyondAnyIntegerShowAsInvalid)
{
    const struct
    {
        const char *name;
        qint16 type;
        const char *hex;
        const char *value1, *value2;
    } cases[] = {
        {"scene 1e30", InputType::Scene, "24 40 7149F2CA 7149F2CA 00000000 00 00 0000 00", "Invalid", "Invalid"},
        {"scene -1e30", InputType::SceneAlike, "24 40 F149F2CA F149F2CA 00000000 00 00 0000 00", "Invalid",
         "Invalid"},
        {"scene number 1e10", InputType::Scene, "24 40 43860000 501502F9 00000000 00 00 0000 00", "Learn", "Invalid"},
        {"occupancy 1e30", InputType::Occupancy, "27 40 7149F2CA 00000000 00000000 00 00 0000 00", "Invalid", ""},
        {"occupancy -3e9", InputType::Occupancy, "27 40 CF32D05E 00000000 00000000 00 00 0000 00", "Invalid", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A scene's command can read Learn while only its number is invalid, so each value is
        // judged on its own.
        const auto v = DecodeInputState(element(c.hex), c.type, false);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->edit(InputTag::Value1).text, c.value1);
        EXPECT_EQ(v->edit(InputTag::Value2).text, c.value2);
    }
}

TEST_F(InputStateElementTest, ModeAndDayRoutines)
{
    const struct
    {
        qint32 spin, mode;
        const char *text;
    } modes[] = {{0, 0, "text 57"}, {1, 2, "text 59"}, {2, 3, "text 60"}, {3, 7, "text 63"}};
    for (const auto &m : modes) {
        // Each row is checked both ways, so spin to mode and mode to text are inverse for the four
        // modes 0, 2, 3 and 7.
        EXPECT_EQ(ModeFromSpin(m.spin), m.mode);
        EXPECT_EQ(SpinFromMode(m.mode), m.spin);
        EXPECT_EQ(ModeToText(m.mode), m.text);
        EXPECT_EQ(ModeFromText(m.text), m.mode);
    }
    // Spin 4 maps to mode 255. Mode 1 has no spin (-1) yet shows 'Invalid', which reads back as 1,
    // while an unknown text gives 255.
    EXPECT_EQ(ModeFromSpin(4), 255);
    EXPECT_EQ(SpinFromMode(1), -1);
    EXPECT_EQ(ModeToText(1), "Invalid");
    EXPECT_EQ(ModeFromText("Invalid"), 1);
    EXPECT_EQ(ModeFromText("nothing"), 255);

    EXPECT_EQ(DayValueToText(6), "text 70");
    EXPECT_EQ(DayValueToText(6.5f), "Invalid");
    EXPECT_EQ(DayValueFromText("text 64"), 0);
    EXPECT_EQ(DayValueFromText("text 71"), 255);

    // The light flag decides which special source name maps to selector 63; an unknown name gives
    // -1.
    EXPECT_EQ(NvSelectorFromName("nviWindSpeed0", false), 34);
    EXPECT_EQ(NvSelectorFromName("text 72", false), 63);
    EXPECT_EQ(NvSelectorFromName("text 110", true), 63);
    EXPECT_EQ(NvSelectorFromName("nviNothing", false), -1);
}

// Which controls each input type shows, and with which ranges.
TEST_F(InputStateElementTest, LayoutPerInputType)
{
    const auto generic = inputStateLayout(InputType::Generic);
    // Generic shows the selector, length, index and signed box, with 65 as its highest selector
    // and -100000001 as its invalid value, the same position the convert tests use.
    EXPECT_TRUE(generic.selector.visible && generic.length.visible && generic.index.visible && generic.signedBox);
    EXPECT_EQ(generic.selector.maximum, 65);
    EXPECT_EQ(generic.value1.invalid, -100000001);
    EXPECT_TRUE(generic.mode.visible && generic.delayFrame && generic.fadeFrame);
    EXPECT_FALSE(generic.recHeartbeat.visible);
    EXPECT_EQ(generic.recHeartbeat.invalid, 65535);

    const auto terminal = inputStateLayout(InputType::TerminalLoad);
    EXPECT_EQ(terminal.value1.labelText, 54);
    EXPECT_EQ(terminal.value2.minimum, -32768);
    EXPECT_EQ((*terminal.units)[0], "%");

    const auto timer = inputStateLayout(InputType::TimeOfDay);
    EXPECT_TRUE(timer.timerOptions);
    EXPECT_EQ(timer.pickers, (std::array<bool, 3>{true, true, true}));
    // Time of day hides value 1 but keeps its label text, shows all three pickers and the timer
    // options, does not wrap the selector and has no delay frame.
    EXPECT_FALSE(timer.value1.visible);
    EXPECT_EQ(timer.value1.labelText, 1151);
    EXPECT_FALSE(timer.selector.wrap);
    EXPECT_FALSE(timer.delayFrame);

    const auto scene = inputStateLayout(InputType::Scene);
    EXPECT_FALSE(scene.value1.enabled);
    EXPECT_EQ(scene.value2.maximum, 255);

    const auto autoTimer = inputStateLayout(InputType::AutoTimer);
    EXPECT_TRUE(autoTimer.fadeFrame && autoTimer.setsFadeUnit);
    // The auto timer keeps the fade frame and sets the fade unit, in line with the encode test's
    // autoTimerUnit, yet shows no fade edit, no selector and no delay frame.
    EXPECT_FALSE(autoTimer.fadeEdit || autoTimer.selector.visible || autoTimer.delayFrame);

    const auto window = inputStateLayout(InputType::WindowContact);
    EXPECT_TRUE(window.windowOptions);
    EXPECT_EQ(window.selector.maximum, 3);

    const auto unused = inputStateLayout(InputType::NotInUse);
    EXPECT_FALSE(unused.selector.visible || unused.delayFrame || unused.fadeFrame);
    EXPECT_EQ((*unused.units)[0], "");
    EXPECT_FALSE(inputStateLayout(15).units);

    // A time point enables the begin and third pickers but not the end, which encode derives from
    // the begin; Always enables none.
    EXPECT_EQ(pickersEnabled(TimerKind::TimePoint), (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(pickersEnabled(TimerKind::Always), (std::array<bool, 3>{false, false, false}));
}

} // namespace
