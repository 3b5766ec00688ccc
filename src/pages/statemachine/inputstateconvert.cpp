/*
 * Converts between the spin values the input-state page stores and the texts it shows, for one
 * edit tag and one input type at a time. The two public functions dispatch first on the tag, and
 * value tags then branch on the type. Each direction uses invalidText() for a field's invalid code
 * and returns out-of-range numbers for text it cannot accept: 256 for fades and delays, 65536 for
 * wind values, and -2 or another sentinel elsewhere. A selector is stored as an offset into the
 * type's source range from sourcesOf, except for Generic inputs, which use the whole
 * network-variable name table.
 */
#include "inputstateconvert.h"

#include "datapoints/localenumbers.h"
#include "datapoints/nvtable.h"
#include "datapoints/recordreaders.h"
#include "datapoints/valuecodecs.h"
#include "pages/statemachine/inputstateelement.h"

#include <cmath>
#include <optional>

namespace mrv {

namespace {

// The sources an input type can watch: count selectors from base.
struct SourceRange
{
    int base = 0;
    int count = 0;
};

// For a type without a source range, selectorFromText returns 0 and the public selector text is
// empty.
std::optional<SourceRange> sourcesOf(qint16 type)
{
    switch (type) {
    case InputType::Wind:
        return SourceRange{34, 2};
    case InputType::TerminalLoad:
    case InputType::TerminalLoadAlike:
        return SourceRange{40, 2};
    case InputType::Scene:
    case InputType::SceneAlike:
        return SourceRange{36, 2};
    case InputType::Occupancy:
        return SourceRange{38, 2};
    case InputType::Brightness:
        return SourceRange{32, 2};
    case InputType::WindowContact:
        // Window contacts watch four sources from 8, so offset 3 shows the name of selector 11.
        return SourceRange{8, 4};
    case InputType::TimeOfDay:
    case InputType::TimeValue3:
    case InputType::DayOfWeek:
        return SourceRange{62, 1};
    case InputType::Internal:
        return SourceRange{100, 1};
    default:
        return std::nullopt;
    }
}

bool isInvalidText(const QString &text)
{
    return text == invalidText();
}

// The typed number in single precision, as the page reads it.
std::optional<float> typedSingle(const QString &text)
{
    const std::optional<double> number = readNumber(text);
    if (!number)
        return std::nullopt;
    return static_cast<float>(*number);
}

// Scales first, then rounds: a half step typed stays a half step.
qint32 scaledRounded(float number, float factor)
{
    // Wind 0.25 scales to 2.5, which rounds half-even to 2; rounding first would give 0.
    return static_cast<qint32>(roundHalfEven(static_cast<double>(number * factor)));
}

std::optional<qint32> wholeNumber(const QString &text)
{
    const std::optional<double> number = readNumber(text);
    // The floor test refuses fractions, and the 2e9 bound keeps the cast within qint32.
    if (!number || std::floor(*number) != *number || std::fabs(*number) > 2e9)
        return std::nullopt;
    return static_cast<qint32>(*number);
}

QString numberText(qint32 value)
{
    return QString::number(value);
}

QString scaledText(qint32 value, float divisor)
{
    return singleToText(static_cast<float>(value) / divisor);
}

QString selectorToText(qint32 v, qint16 type, bool light)
{
    if (type == InputType::Generic)
        return GetNvName(v, light);
    const std::optional<SourceRange> sources = sourcesOf(type);
    // A negative offset or one past the type's count has no source and shows as invalid.
    if (!sources || v < 0 || v >= sources->count)
        return invalidText();
    return GetNvName(sources->base + v, light);
}

qint32 selectorFromText(const QString &text, qint16 type, bool light)
{
    if (type == InputType::Generic)
        return NvSelectorFromName(text, light);
    const std::optional<SourceRange> sources = sourcesOf(type);
    if (!sources)
        return 0;
    for (int n = 0; n < sources->count; ++n) {
        if (text == GetNvName(sources->base + n, light))
            return n;
    }
    // Only a wind source refuses a wrong name; the others show it invalid.
    if (type == InputType::Wind && !isInvalidText(text))
        return -2;
    // A name that matches no source becomes -1, the same code an invalid text gives.
    return -1;
}

bool isValueTag(qint16 tag)
{
    return tag == InputTag::Value1 || tag == InputTag::Value2 || tag == InputTag::Value3;
}

bool isFirstTwoValues(qint16 tag)
{
    return tag == InputTag::Value1 || tag == InputTag::Value2;
}

QString valueToText(qint32 v, qint16 tag, qint16 type)
{
    // For a Generic value, -100000001 is the invalid code; any other number is shown as it stands.
    if (type == InputType::Generic && isValueTag(tag))
        return v == -100000001 ? invalidText() : numberText(v);
    if (type == InputType::DayOfWeek && isValueTag(tag))
        return v == 7 ? invalidText() : DayValueToText(static_cast<float>(v));
    if (!isFirstTwoValues(tag))
        return {};
    switch (type) {
    case InputType::Wind:
        return scaledText(v, 10);
    case InputType::TerminalLoad:
    case InputType::TerminalLoadAlike:
        // Terminal load is stored at 200 steps per unit, so 300 shows as 1.5, and 32767 is its
        // invalid code.
        return v == 32767 ? invalidText() : scaledText(v, 200);
    case InputType::Scene:
    case InputType::SceneAlike:
        if (tag == InputTag::Value1)
            return v == 0 ? QStringLiteral("Recall") : v == 1 ? QStringLiteral("Learn") : invalidText();
        return v == -1 ? invalidText() : numberText(v);
    case InputType::Occupancy:
        return tag == InputTag::Value1 ? OccupancyName(v) : QString();
    case InputType::Brightness:
        return v == -1 ? invalidText() : scaledText(v, 500);
    default:
        return {};
    }
}

qint32 valueFromText(const QString &text, qint16 tag, qint16 type)
{
    const std::optional<float> number = typedSingle(text);
    if (type == InputType::Generic && isValueTag(tag)) {
        if (isInvalidText(text))
            return -100000001;
        if (number && *number >= -100000000.0f && *number <= 100000000.0f)
            return static_cast<qint32>(roundHalfEven(*number));
        // Numbers beyond plus or minus 100000000, or text that is no number, give -100000002, kept
        // apart from the invalid code -100000001.
        return -100000002;
    }
    if (type == InputType::DayOfWeek && isValueTag(tag)) {
        const qint32 day = DayValueFromText(text);
        return day == 255 ? 7 : day;
    }
    if (!isFirstTwoValues(tag))
        return 0;
    switch (type) {
    case InputType::Wind:
        if (isInvalidText(text))
            return 65535;
        // Typed 12.5 is stored as 125; negative numbers, numbers above 6553.5 and non-numbers give
        // 65536.
        return number && *number >= 0 && *number <= 6553.5f ? scaledRounded(*number, 10) : 65536;
    case InputType::TerminalLoad:
    case InputType::TerminalLoadAlike:
        if (isInvalidText(text))
            return 32767;
        // The typed range scales by 200 to about -32768..32766; anything outside it gives 32768.
        return number && *number >= -163.84f && *number <= 163.83f ? scaledRounded(*number, 200) : 32768;
    case InputType::Scene:
    case InputType::SceneAlike:
        if (tag == InputTag::Value1)
            return text == QLatin1String("Learn") ? 1 : text == QLatin1String("Recall") ? 0 : -1;
        if (isInvalidText(text))
            return -1;
        return number && *number >= 0 && *number <= 255 ? static_cast<qint32>(roundHalfEven(*number)) : -2;
    case InputType::Occupancy:
        return tag == InputTag::Value1 ? OccupancyCode(text) : 0;
    case InputType::Brightness: {
        if (isInvalidText(text))
            return -1;
        if (!number)
            return -2;
        const float scaled = *number * 500.0f;
        // The range is checked after scaling, so the largest accepted reading is 131, since 131 ×
        // 500 = 65500.
        return scaled >= 0 && scaled <= 65500 ? static_cast<qint32>(roundHalfEven(scaled)) : -2;
    }
    default:
        return 0;
    }
}

} // namespace

QString InputStateSpinValueToText(qint32 v, qint16 tag, qint16 type, bool light)
{
    switch (tag) {
    case InputTag::Selector:
        return sourcesOf(type) || type == InputType::Generic ? selectorToText(v, type, light) : QString();
    case InputTag::Fade:
    case InputTag::Delay:
        return v == 255 ? invalidText() : numberText(v);
    case InputTag::Length:
        // Stored lengths are shown through LengthToCode; typed text goes back through
        // CodeToLength.
        return v == -1 ? invalidText() : numberText(LengthToCode(v));
    case InputTag::Index:
        return v == -1 ? invalidText() : numberText(LimitByteIndex(v));
    case InputTag::Mode:
        return v == -1 ? invalidText() : ModeToText(ModeFromSpin(v));
    case InputTag::RecHeartbeat:
        return v == 65535 ? invalidText() : numberText(v);
    default:
        return valueToText(v, tag, type);
    }
}

qint32 InputStateTextToSpinValue(const QString &text, qint16 tag, qint16 type, bool light)
{
    switch (tag) {
    case InputTag::Selector:
        return selectorFromText(text, type, light);
    case InputTag::Fade:
    case InputTag::Delay: {
        if (isInvalidText(text))
            return 255;
        const std::optional<float> number = typedSingle(text);
        return number && *number >= 0 && *number <= 255 ? static_cast<qint32>(roundHalfEven(*number)) : 256;
    }
    case InputTag::Length: {
        const std::optional<double> number = readNumber(text);
        if (!number || std::fabs(*number) > 2e9)
            return -1;
        return CodeToLength(static_cast<qint32>(roundHalfEven(*number)));
    }
    case InputTag::Index: {
        const std::optional<qint32> index = wholeNumber(text);
        // Only whole numbers 0 to 6 are accepted; "2.5" or "7" gives -1.
        return index && *index >= 0 && *index <= 6 ? *index : -1;
    }
    case InputTag::Mode:
        return SpinFromMode(ModeFromText(text));
    case InputTag::RecHeartbeat: {
        const std::optional<qint32> seconds = wholeNumber(text);
        // Whole seconds from 0 to 65534 are kept; anything else becomes 65535, which shows as
        // invalid.
        return seconds && *seconds >= 0 && *seconds <= 65534 ? *seconds : 65535;
    }
    default:
        return valueFromText(text, tag, type);
    }
}

} // namespace mrv
