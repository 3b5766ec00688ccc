/*
 * Turns device NV indexes and input-source selectors into names or texts, and reads the parts of
 * tree node keys; the member-index search takes a reader function, so it runs without the Object
 * Server.
 */
#include "nvtable.h"

#include "conversions/mutils.h"
#include "datapoints/localenumbers.h"
#include "texts/textservice.h"

#include <array>

namespace mrv {

namespace {

// Indexed by device NV index: position 0 is nviRequest, position 61 is nvoSetpointLi1.
const std::array<const char *, 62> kNvNames = {
    "nviRequest",       "nviTimeSet",       "nvoStatus",        "nvoFileDirectory",
    "nviSwitchFb_1",    "nviSwitchFb_2",    "nviSwitchFb_3",    "nviSwitchFb_4",
    "nvoSwitch_1",      "nvoSwitch_2",      "nvoSwitch_3",      "nvoSwitch_4",
    "nvoSblndSwitch_1", "nvoSblndSwitch_2", "nvoSblndSwitch_3", "nvoSblndSwitch_4",
    "nviSetpointPos_1", "nviSetpointPos_2", "nviSetpointPos_3", "nviSetpointPos_4",
    "nvoSetpointFb_1",  "nvoSetpointFb_2",  "nvoSetpointFb_3",  "nvoSetpointFb_4",
    "nviLampValue_1",   "nviLampValue_2",   "nviLampValue_3",   "nviLampValue_4",
    "nvoLampValueFb_1", "nvoLampValueFb_2", "nvoLampValueFb_3", "nvoLampValueFb_4",
    "nviLuxAstro0",     "nviLuxAstro1",     "nviWindSpeed0",    "nviWindSpeed1",
    "nviScene0",        "nviScene1",        "nviOccup0",        "nviOccup1",
    "nviTerminalLoad0", "nviTerminalLoad1", "nviService",       "nvoService",
    "nviManSwitch",     "nviFeedback",      "nvoSetPoint",
    "nviManSwitch1",    "nviFeedback1",     "nvoSetPoint1",
    "nviManSwitch2",    "nviFeedback2",     "nvoSetPoint2",
    "nviManSwitch3",    "nviFeedback3",     "nvoSetPoint3",
    "nviManSwitchLi",   "nviFeedbackLi",    "nvoSetpointLi",
    "nviManSwitchLi1",  "nviFeedbackLi1",   "nvoSetpointLi1",
};

// Text numbers of the input sources that are not network variables.
struct SourceTexts
{
    int selector;
    int storedSelector; // the same source as the device stores it
    int blindText;
    int lightText;
};
// Selector 62 has one number for both forms; 63 to 65 pair with the stored 100 to 102. The last
// two fields are GetText numbers for blind and light controllers.
const std::array<SourceTexts, 4> kSourceTexts = {SourceTexts{62, 62, 71, 71}, SourceTexts{63, 100, 72, 110},
                                                 SourceTexts{64, 101, 74, 112}, SourceTexts{65, 102, 73, 111}};

// Instance (2 digits) plus index (3 digits) at the key's end.
constexpr qsizetype kKeyTailLength = 5;

} // namespace

QString GetNvName(int selector, bool lightController)
{
    if (selector >= 0 && selector < int(kNvNames.size()))
        return QString::fromLatin1(kNvNames[selector]);
    // Selector 100 matches the second entry's stored number and gives GetText(110) for a light
    // controller, GetText(72) otherwise.
    for (const SourceTexts &source : kSourceTexts) {
        if (selector == source.selector || selector == source.storedSelector)
            return GetText(lightController ? source.lightText : source.blindText);
    }
    return invalidText();
}

std::optional<int> GetNvByLonmarkMemberIndex(int count, const std::function<int(int item)> &memberIndexOf,
                                             int member)
{
    // The first match wins; a count of 0 or less never calls memberIndexOf.
    for (int item = 1; item <= count; ++item) {
        if (memberIndexOf(item) == member)
            return item;
    }
    return std::nullopt;
}

QString GetKeyHeadTail(const QString &key)
{
    if (key.size() < kKeyTailLength)
        throw ConversionError("tree node key too short: " + key.toStdString());
    // For keys of five to seven characters head and tail overlap: "ABCDE" gives "ABCABCDE".
    return key.left(3) + key.right(kKeyTailLength);
}

qint16 GetKeyIndexDigits(const QString &key)
{
    if (key.size() < kKeyTailLength)
        throw ConversionError("tree node key too short: " + key.toStdString());
    // For "BCoInOut01019" (13 characters) these are characters 8 and 9, "01", giving 1.
    const QString digits = key.mid(key.size() - kKeyTailLength, 2);
    // Checked by hand because toShort would also take a sign, as in "-1".
    if (digits[0] < u'0' || digits[0] > u'9' || digits[1] < u'0' || digits[1] > u'9')
        throw ConversionError("tree node key without an instance: " + key.toStdString());
    return static_cast<qint16>(digits.toShort());
}

} // namespace mrv
