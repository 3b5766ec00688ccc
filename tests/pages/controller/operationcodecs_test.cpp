/*
 * Tests the controller page's conversions between spin-box values, display texts and hex strings,
 * across each tag and controller kind. Each parameterized suite takes a table of cases and runs
 * every case once per decimal separator. LocalCodecs hands a test its case and a CodecEnvironment
 * built from the separator. Expected number texts go through env.local before they are compared.
 * The plain tests cover the setting and switch encoders, the small encoders, a too-short setting
 * text, a literal-separator check and describeControllerState.
 */
#include "pages/controller/operationcodecs.h"

#include "codecenvironment.h"
#include "conversions/mutils.h"

#include <gtest/gtest.h>

#include <tuple>

using mrv::ControllerKind;
namespace tag = mrv::tag;

namespace {

constexpr ControllerKind kBlind = ControllerKind::Blind;
constexpr ControllerKind kLight = ControllerKind::Light;

// The texts of CodecEnvironment: "text <n>" and "Invalid".
const char *const kOff = "text 85";
const char *const kOn = "text 86";
const char *const kInvalid = "Invalid";

// Every case runs with "." and with "," as the decimal separator; texts are
// written with ".".
template <class Case>
class LocalCodecs : public ::testing::TestWithParam<std::tuple<Case, QString>>
{
protected:
    const Case &c() const { return std::get<0>(this->GetParam()); }
    // Constructed from the separator half of the parameter for each test instance, and alive for
    // the whole test body.
    testsupport::CodecEnvironment env{std::get<1>(this->GetParam())};
};

// Crossed with each table below, so every case runs twice.
const auto kSeparators = ::testing::Values(QStringLiteral("."), QStringLiteral(","));

// A spin-box value, the controller kind and tag it is read under, and the text expected for it.
struct ToTextCase
{
    const char *name;
    ControllerKind kind;
    qint16 tag;
    qint32 spinValue;
    const char *text;
};

// gtest prints the parameter through PrintTo; printing only the name keeps failure messages short.
void PrintTo(const ToTextCase &c, std::ostream *os)
{
    *os << c.name;
}

// Builds names such as "WindWhole_Point" and "WindWhole_Comma"; gtest accepts only letters, digits
// and underscores here, and names must be unique, so case names in a table must differ.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<std::tuple<Case, QString>> &info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == QLatin1String(".") ? "_Point" : "_Comma");
}

using SpinValueToText = LocalCodecs<ToTextCase>;

TEST_P(SpinValueToText, ShowsTheSpinValueAsTheTagSays)
{
    // The expected text is passed through env.local, so one table serves both separators.
    EXPECT_EQ(mrv::SpinValueToText(c().kind, c().spinValue, c().tag), env.local(QString::fromUtf8(c().text)));
}

// Worked steps from these rows: a terminal-load step is 0.005 (-200 gives -1, -32768 gives
// -163.84). A lux step is 0.002, an angle step is 0.02 (18000 gives 360), and a switch or setting
// step is 0.5 (101 gives 50.5). 32767, 65535 and 18001 are each tag's invalid value. 32768 lies
// past that and is shown as a plain number. A tag the controller kind does not know gives an empty
// text.
const ToTextCase kToTextCases[] = {
    {"WindWhole", kBlind, tag::kWind0, 200, "200"},
    {"WindBelowRange", kBlind, tag::kWind1, -1, kInvalid},
    {"WindAboveRange", kLight, tag::kWind0, 201, kInvalid},
    {"OccupancyBypass", kBlind, tag::kOccupancy0, 2, "BYPASS"},
    {"OccupancyInvalid", kBlind, tag::kOccupancy1, 255, kInvalid},
    {"OccupancyOther", kLight, tag::kOccupancy0, 7, "7"},
    {"TerminalLoadNegative", kBlind, tag::kTerminalLoad0, -200, "-1"},
    {"TerminalLoadFraction", kBlind, tag::kTerminalLoad1, 1, "0.005"},
    {"TerminalLoadLowest", kLight, tag::kTerminalLoad0, -32768, "-163.84"},
    {"TerminalLoadInvalid", kBlind, tag::kTerminalLoad0, 32767, kInvalid},
    {"TerminalLoadBeyond", kBlind, tag::kTerminalLoad0, 32768, "32768"},
    {"SwitchValueHalf", kLight, tag::kSwitchValue, 101, "50.5"},
    {"SwitchValueAboveRange", kLight, tag::kFeedbackValue, 201, kInvalid},
    {"SwitchStateOff", kLight, tag::kSwitchState, 0, kOff},
    {"SwitchStateOn", kLight, tag::kFeedbackState, 1, kOn},
    {"SwitchStateOther", kLight, tag::kSwitchState, 2, kInvalid},
    {"LuxSmallest", kBlind, tag::kLux0, 1, "0.002"},
    {"LuxHighest", kLight, tag::kLux1, 65534, "131.068"},
    {"LuxBeyond", kBlind, tag::kLux0, 65535, kInvalid},
    {"ElevationNegative", kBlind, tag::kElevation0, -1, "-0.02"},
    {"AzimuthHighest", kLight, tag::kAzimuth1, 18000, "360"},
    {"AngleInvalidPosition", kBlind, tag::kAzimuth0, 18001, kInvalid},
    {"ElevationLowest", kBlind, tag::kElevation1, -17999, "-359.98"},
    {"FunctionUp", kBlind, tag::kFunction, 3, "SET_UP"},
    {"FunctionInvalid", kBlind, tag::kFunctionFeedback, 255, kInvalid},
    {"FunctionOther", kBlind, tag::kFunction, 9, "9"},
    {"SettingInvalidPosition", kBlind, tag::kSetting, -1, kInvalid},
    {"SettingHalf", kBlind, tag::kSettingFeedback, 101, "50.5"},
    {"RotationInvalidPosition", kBlind, tag::kRotation, 18001, kInvalid},
    {"RotationEighty", kBlind, tag::kRotationFeedback, 4000, "80"},
    {"LightPageKnowsNoBlindTag", kLight, tag::kFunction, 3, ""},
    {"BlindPageKnowsNoLightTag", kBlind, tag::kSwitchState, 1, ""},
    {"UnknownTag", kBlind, 99, 3, ""},
};

INSTANTIATE_TEST_SUITE_P(Tags, SpinValueToText, ::testing::Combine(::testing::ValuesIn(kToTextCases), kSeparators),
                         caseName<ToTextCase>);

// The reverse direction: a text, read under a kind and tag, and the spin value expected from it.
struct ToSpinCase
{
    const char *name;
    ControllerKind kind;
    qint16 tag;
    const char *text;
    qint32 spinValue;
};

void PrintTo(const ToSpinCase &c, std::ostream *os)
{
    *os << c.name;
}

using TextToSpinValue = LocalCodecs<ToSpinCase>;

TEST_P(TextToSpinValue, TakesTheTextAsTheTagSays)
{
    // The input text, not the result, goes through env.local here, since the result is a plain
    // number.
    EXPECT_EQ(mrv::TextToSpinValue(c().kind, env.local(QString::fromUtf8(c().text)), c().tag), c().spinValue);
}

// In these rows, text reading the invalid word gives -1 for most tags, and unusable text gives -2.
// Terminal load and angles instead give their invalid value (32767, 18001) or a number past their
// range (32768, 18002). "0.25" switch value is 0.5 steps and rounds half to even, so it gives 0.
// "131.07" lux is 65535 steps, which equals the invalid value. Tags unknown to the kind give 0.
const ToSpinCase kToSpinCases[] = {
    {"WindRounded", kBlind, tag::kWind0, "12.5", 12},
    {"WindHighest", kLight, tag::kWind1, "200", 200},
    {"WindInvalidText", kBlind, tag::kWind0, kInvalid, -1},
    {"WindAboveRange", kBlind, tag::kWind0, "200.1", -2},
    {"WindNotANumber", kBlind, tag::kWind1, "fast", -2},
    {"OccupancyStandby", kBlind, tag::kOccupancy0, "STANDBY", 3},
    {"OccupancyInvalidText", kLight, tag::kOccupancy1, kInvalid, -1},
    {"OccupancyCaseMatters", kBlind, tag::kOccupancy0, "standby", -2},
    {"TerminalLoadNegative", kBlind, tag::kTerminalLoad0, "-1", -200},
    {"TerminalLoadHighest", kBlind, tag::kTerminalLoad1, "163.83", 32766},
    {"TerminalLoadLowest", kLight, tag::kTerminalLoad0, "-163.84", -32768},
    {"TerminalLoadInvalidText", kBlind, tag::kTerminalLoad0, kInvalid, 32767},
    {"TerminalLoadAboveRange", kBlind, tag::kTerminalLoad0, "163.84", 32768},
    {"SwitchValueHalfPercent", kLight, tag::kSwitchValue, "50.5", 101},
    {"SwitchValueHalfToEven", kLight, tag::kFeedbackValue, "0.25", 0},
    {"SwitchValueAboveRange", kLight, tag::kSwitchValue, "100.5", -2},
    {"SwitchValueInvalidText", kLight, tag::kSwitchValue, kInvalid, -1},
    {"SwitchStateOn", kLight, tag::kSwitchState, kOn, 1},
    {"SwitchStateOff", kLight, tag::kFeedbackState, kOff, 0},
    {"SwitchStateInvalidText", kLight, tag::kSwitchState, kInvalid, -1},
    {"SwitchStateOther", kLight, tag::kSwitchState, "on", -2},
    {"LuxJustInRange", kBlind, tag::kLux0, "131.06", 65530},
    {"LuxEdgeScalesBeyondRange", kBlind, tag::kLux1, "131.07", 65535},
    {"LuxAboveRange", kLight, tag::kLux0, "131.08", -2},
    {"LuxInvalidText", kBlind, tag::kLux0, kInvalid, -1},
    {"ElevationNegative", kBlind, tag::kElevation0, "-0.02", -1},
    {"AzimuthHighest", kLight, tag::kAzimuth1, "360", 18000},
    {"AngleBelowRange", kBlind, tag::kAzimuth0, "-360", 18002},
    {"AngleInvalidText", kBlind, tag::kElevation1, kInvalid, 18001},
    {"FunctionStop", kBlind, tag::kFunction, "SET_STOP", 4},
    {"FunctionState", kBlind, tag::kFunctionFeedback, "SET_STATE", 5},
    {"FunctionNul", kBlind, tag::kFunction, "SET_NUL", -1},
    {"FunctionInvalidText", kBlind, tag::kFunction, kInvalid, -1},
    {"FunctionLowerCase", kBlind, tag::kFunction, "set_up", -2},
    {"SettingHalfPercent", kBlind, tag::kSetting, "50.5", 101},
    {"SettingAboveRange", kBlind, tag::kSettingFeedback, "101", -2},
    {"RotationEighty", kBlind, tag::kRotation, "80", 4000},
    {"RotationAboveRange", kBlind, tag::kRotationFeedback, "360.02", 18002},
    {"LightPageKnowsNoBlindTag", kLight, tag::kSetting, "50", 0},
    {"BlindPageKnowsNoLightTag", kBlind, tag::kSwitchValue, "50", 0},
    {"UnknownTag", kLight, 99, "50", 0},
};

INSTANTIATE_TEST_SUITE_P(Tags, TextToSpinValue, ::testing::Combine(::testing::ValuesIn(kToSpinCases), kSeparators),
                         caseName<ToSpinCase>);

TEST(TextToSpinValueNotation, TheOtherSeparatorIsNoNumber)
{
    // The texts below skip env.local, so they reach the conversion exactly as written while "," is
    // the separator.
    testsupport::CodecEnvironment env(QStringLiteral(","));
    // With "," in force, the "." form is not read as a number and gives -2.
    EXPECT_EQ(mrv::TextToSpinValue(kBlind, QStringLiteral("50.5"), tag::kSetting), -2);
    EXPECT_EQ(mrv::TextToSpinValue(kBlind, QStringLiteral("50,5"), tag::kSetting), 101);
}

// A raw SNVT_setting value, its texts and whether it is out of range.
struct SettingCase
{
    const char *name;
    const char *hex;
    const char *function;
    const char *setting;
    const char *rotation;
    bool outOfRange;
};

void PrintTo(const SettingCase &c, std::ostream *os)
{
    *os << c.name;
}

using SettingValues = LocalCodecs<SettingCase>;

TEST_P(SettingValues, DecodeIntoThreeTexts)
{
    // The function text is compared as is, without env.local, since it is a keyword or a whole
    // number.
    const mrv::SettingTexts texts = mrv::decodeSetting(QString::fromLatin1(c().hex));
    EXPECT_EQ(texts.function, QString::fromUtf8(c().function));
    EXPECT_EQ(texts.setting, env.local(QString::fromUtf8(c().setting)));
    EXPECT_EQ(texts.rotation, env.local(QString::fromUtf8(c().rotation)));
    EXPECT_EQ(texts.outOfRange, c().outOfRange);
}

// "03640FA0" splits into function 03 (SET_UP), setting 0x64 = 100 half-steps (50) and rotation
// 0x0FA0 = 4000 × 0.02 (80). In "0101FFFF" the rotation 0xFFFF reads as signed -1, so -0.02.
// "FFFF7FFF" gives the invalid word for each part without being out of range. Values past range
// still decode as numbers, with outOfRange set.
const SettingCase kSettingCases[] = {
    {"UpHalfWayEighty", "03640FA0", "SET_UP", "50", "80", false},
    {"AllInvalid", "FFFF7FFF", kInvalid, kInvalid, kInvalid, false},
    {"SettingBeyond", "02C90000", "SET_DOWN", "201", "0", true},
    {"FunctionBeyond", "06000000", "6", "0", "0", true},
    {"RotationBeyond", "00004651", "SET_OFF", "0", "18001", true},
    {"NegativeRotation", "0101FFFF", "SET_ON", "0.5", "-0.02", false},
};

INSTANTIATE_TEST_SUITE_P(Bytes, SettingValues, ::testing::Combine(::testing::ValuesIn(kSettingCases), kSeparators),
                         caseName<SettingCase>);

TEST(SettingEncoding, WritesTheThreeSpinValues)
{
    EXPECT_EQ(mrv::encodeSetting(3, 100, 4000), QStringLiteral("03640FA0"));
    EXPECT_EQ(mrv::encodeSetting(-1, -1, 18001), QStringLiteral("FFFF7FFF"));
    // -18000 is written as 7FFF, the same bytes as the invalid rotation 18001 above.
    EXPECT_EQ(mrv::encodeSetting(0, 0, -18000), QStringLiteral("00007FFF"));
}

TEST(SettingDecoding, RefusesATextTooShort)
{
    testsupport::CodecEnvironment env;
    // Four hex digits instead of eight make decodeSetting throw ConversionError.
    EXPECT_THROW(mrv::decodeSetting(QStringLiteral("0364")), mrv::ConversionError);
}

struct SwitchCase
{
    const char *name;
    const char *hex;
    const char *value;
    const char *state;
    bool outOfRange;
};

void PrintTo(const SwitchCase &c, std::ostream *os)
{
    *os << c.name;
}

using SwitchValues = LocalCodecs<SwitchCase>;

TEST_P(SwitchValues, DecodeIntoValueAndState)
{
    const mrv::SwitchTexts texts = mrv::decodeSwitch(QString::fromLatin1(c().hex));
    EXPECT_EQ(texts.value, env.local(QString::fromUtf8(c().value)));
    EXPECT_EQ(texts.state, QString::fromUtf8(c().state));
    EXPECT_EQ(texts.outOfRange, c().outOfRange);
}

// "C801" is value 0xC8 = 200 half-steps (100) and state 01 (kOn). A value or state past its range
// is shown as a plain number, with outOfRange set.
const SwitchCase kSwitchCases[] = {
    {"FullOn", "C801", "100", kOn, false},
    {"HalfOff", "6400", "50", kOff, false},
    {"Invalid", "FFFF", kInvalid, kInvalid, false},
    {"ValueBeyond", "C900", "201", kOff, true},
    {"StateBeyond", "0002", "0", "2", true},
};

INSTANTIATE_TEST_SUITE_P(Bytes, SwitchValues, ::testing::Combine(::testing::ValuesIn(kSwitchCases), kSeparators),
                         caseName<SwitchCase>);

TEST(SmallEncoders, WriteTheSpinValuesOrTheInvalidValue)
{
    EXPECT_EQ(mrv::encodeSwitch(200, 1), QStringLiteral("C801"));
    EXPECT_EQ(mrv::encodeSwitch(-1, -1), QStringLiteral("FFFF"));
    // A value and state both past their range are written as the invalid FFFF.
    EXPECT_EQ(mrv::encodeSwitch(201, 2), QStringLiteral("FFFF"));
    EXPECT_EQ(mrv::encodeOccupancy(2), QStringLiteral("02"));
    EXPECT_EQ(mrv::encodeOccupancy(-1), QStringLiteral("FF"));
    // -200 is written in 16-bit two's complement, FF38.
    EXPECT_EQ(mrv::encodeTerminalLoad(-200), QStringLiteral("FF38"));
    EXPECT_EQ(mrv::encodeTerminalLoad(32767), QStringLiteral("7FFF"));
    EXPECT_EQ(mrv::trailingSceneNumber(QStringLiteral("SC_LEARN 12")), 12);
    // A last word that is not a number gives no scene number rather than 0.
    EXPECT_EQ(mrv::trailingSceneNumber(QStringLiteral("SC_LEARN x")), std::nullopt);
}

// The system's description "Key\" names output state 5 "Closed" in white on
// blue; the states before it are not in use and carry the name "255".
mrv::ExtensionList descriptionRecords()
{
    QString outputs;
    // Five records of seven fields each fill states 0 to 4, so the "Closed" record that follows is
    // state 5.
    for (int state = 0; state < 5; ++state)
        outputs += QStringLiteral("255\\1\\1\\0\\1\\0\\255\\");
    outputs += QStringLiteral("Closed\\1\\1\\1\\16711680\\1\\1\\");
    return {mrv::ExtensionTexts{QStringLiteral("TARVIN_Matrix_1"), QStringLiteral("Key\\"), QString(), outputs}};
}

TEST(ControllerStateDisplay, ShowsTheStateNamedByTheDescriptionInItsColours)
{
    testsupport::CodecEnvironment env;
    const mrv::ExtensionList object = {mrv::ExtensionTexts{QStringLiteral("TARVIN_Matrix"), QStringLiteral("Key\\"), {}, {}}};
    const mrv::ControllerStateDisplay display =
        mrv::describeControllerState(QStringLiteral("0000000507"), object, descriptionRecords());
    EXPECT_EQ(display.caption, QStringLiteral("Closed"));
    EXPECT_EQ(display.backColor, 16711680);
    EXPECT_EQ(display.textColor, mrv::kWhiteTextColor);
    EXPECT_EQ(display.timer, QStringLiteral("7"));
}

TEST(ControllerStateDisplay, ShowsAnUnnamedStateAsANumberInRedOnWhite)
{
    testsupport::CodecEnvironment env;
    const QString unnamed = QStringLiteral("text 11,  text 53: 5");
    // no description record on the object
    mrv::ControllerStateDisplay display = mrv::describeControllerState(QStringLiteral("00000005FF"), {}, descriptionRecords());
    EXPECT_EQ(display.caption, unnamed);
    EXPECT_EQ(display.backColor, 0xFFFFFF);
    EXPECT_EQ(display.textColor, 0x0000FF);
    EXPECT_EQ(display.timer, QStringLiteral("255"));
    // a description without a name for the state
    const mrv::ExtensionList object = {mrv::ExtensionTexts{QStringLiteral("TARVIN_Matrix"), QStringLiteral("Key\\"), {}, {}}};
    // State 3 falls on a record named "255", which is treated as unnamed, so the caption carries
    // the number 3.
    display = mrv::describeControllerState(QStringLiteral("0000000300"), object, descriptionRecords());
    EXPECT_EQ(display.caption, QStringLiteral("text 11,  text 53: 3"));
}

} // namespace
