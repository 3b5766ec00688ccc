/*
 * Decodes the elements of a controller's transition table from hex into from-state, to-state and
 * condition digits, and holds the program's single table of them. A function-local static gives
 * one shared table, built on first use. It also turns an output-state number into its name and
 * colours, or into a red "undefined" caption for numbers the tables cannot index.
 */
#include "transitions.h"

#include "conversions/mutils.h"
#include "datapoints/recordreaders.h"
#include "texts/textservice.h"

#include <QRegularExpression>

namespace mrv {

namespace {

constexpr int kElementDigits = 16;
constexpr int kTextUndefined = 11;
constexpr int kTextNumber = 53;

bool isPackedHex(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{16}$"));
    return hex.match(text).hasMatch();
}

} // namespace

TransitionTable &gTransitions()
{
    static TransitionTable table;
    return table;
}

TransitionEntry decodeTransition(const QString &value)
{
    // A value longer than sixteen characters goes through NormalizeHexString first; a shorter one
    // is tested as it stands and so decodes as not in use.
    const QString hex = value.size() > kElementDigits ? NormalizeHexString(value) : value;
    TransitionEntry entry;
    if (!isPackedHex(hex))
        return entry;
    // The first byte is the from-state and the last the to-state; the twelve digits between them,
    // positions 2 to 13, are the conditions.
    entry.FromState = static_cast<qint16>(hexToUInt(QStringView(hex).left(2)));
    entry.ToState = static_cast<qint16>(hexToUInt(QStringView(hex).right(2)));
    entry.ConditionHex = hex.mid(2, kElementDigits - 4).toUpper();
    return entry;
}

int conditionCode(const TransitionEntry &entry, int input)
{
    try {
        // A condition text GetInputStateBits cannot convert counts as no condition.
        return GetInputStateBits(entry.ConditionHex, input);
    } catch (const ConversionError &) {
        return 0;
    }
}

OutputStateLooks OutputStateLooks::current()
{
    return {gOutputStateNames(), gOutputStateBackColors(), gOutputStateTextColors()};
}

std::optional<StateLook> OutputStateLooks::look(int state) const
{
    // 255 is tested before the range check, so it yields no look rather than an unknown state.
    if (state == kStateNotInUse)
        return std::nullopt;
    if (state < 0 || state >= kOutputStateCount)
        return unknownState(state);
    return StateLook{names[state], backColors[state], textColors[state]};
}

StateLook unknownState(int state)
{
    const QString text = GetText(kTextUndefined) + QStringLiteral(",  ") + GetText(kTextNumber) + QStringLiteral(": ")
        + QString::number(state);
    return {text, kWhiteColor, kRedColor};
}

} // namespace mrv
