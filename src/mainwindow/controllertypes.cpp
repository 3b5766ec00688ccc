/*
 * Turns controller description records into ControllerTypeEntry values and collects them into a
 * list. Each record holds backslash-separated tokens. Value1 is a header with program id, profile
 * id, type name, revision and format version at tokens 1 to 5. Value2 holds the input states in
 * groups of five tokens, and Value3 the output states in groups of seven. AddControllerTypes
 * filters the records by name, skips headers it has already loaded and replaces the list's
 * placeholder entry with the first type; the caller keeps the loaded count across calls.
 */
#include "controllertypes.h"

#include "conversions/mutils.h"

namespace mrv {

namespace {

const QString kDelimiter = QStringLiteral("\\");
// AddControllerTypes adds no type once this many are loaded.
constexpr int kMaxTypes = 1000; // type numbers are written with three digits

QString token(const QString &text, int n)
{
    return GetToken(text, n, kDelimiter);
}

// The decimal number of a token; 0 when it is empty or no number.
qint32 numberToken(const QString &text, int n)
{
    // The token is trimmed first, so blanks around a number still read; toInt gives 0 for anything
    // it cannot parse.
    return token(text, n).trimmed().toInt();
}

ControllerStateEntry readInputState(const QString &value, int i)
{
    // State i starts at token 5*i+1: state 0 uses tokens 1 to 5 and state 1 uses tokens 6 to 10.
    // Token 0 is never read.
    const int first = 5 * i + 1;
    ControllerStateEntry state;
    state.StateName = token(value, first);
    state.Picture = static_cast<qint16>(numberToken(value, first + 1));
    state.SelectedPicture = static_cast<qint16>(numberToken(value, first + 2));
    state.StateType = static_cast<qint16>(numberToken(value, first + 3));
    // The fifth token is the in-use flag. Any value but 1, including an empty token, overrides the
    // type just read with kNotInUse.
    if (numberToken(value, first + 4) != 1)
        state.StateType = ControllerStateEntry::kNotInUse;
    return state;
}

ControllerStateEntry readOutputState(const QString &value, int i)
{
    // Seven tokens per output state: state 2 starts at token 15, and its flag is token 21.
    const int first = 7 * i + 1;
    ControllerStateEntry state;
    state.StateName = token(value, first);
    state.Picture = static_cast<qint16>(numberToken(value, first + 1));
    state.SelectedPicture = static_cast<qint16>(numberToken(value, first + 2));
    state.StateType = static_cast<qint16>(numberToken(value, first + 3));
    state.BackColor = numberToken(value, first + 4);
    state.TextColor = static_cast<qint16>(numberToken(value, first + 5));
    if (numberToken(value, first + 6) != 1)
        state.StateType = ControllerStateEntry::kNotInUse;
    return state;
}

} // namespace

std::optional<ControllerTypeEntry> ReadControllerType(const ExtensionTexts &record)
{
    const QString &header = record.Value1;
    // Only format version "1.0" is read; any other header yields no entry.
    if (token(header, 5) != QLatin1String("1.0"))
        return std::nullopt;
    ControllerTypeEntry type;
    type.TypeKey = header;
    type.ProgramId = token(header, 1);
    type.ProfileId = token(header, 2);
    type.ProfileKey = header;
    // A type name "X" with revision "3" gives the caption "X Rev.3".
    type.TypeCaption = token(header, 3) + QStringLiteral(" Rev.") + token(header, 4);
    type.TypeRevision = static_cast<qint16>(numberToken(header, 4));
    for (int i = 0; i < ControllerTypeEntry::kStates; ++i) {
        type.InputStates[i] = readInputState(record.Value2, i);
        type.OutputStates[i] = readOutputState(record.Value3, i);
    }
    return type;
}

void AddControllerTypes(const ExtensionList &systemRecords, QList<ControllerTypeEntry> &types, int &loaded)
{
    for (const ExtensionTexts &record : systemRecords) {
        // Records past the limit are skipped, and the loop still runs to the end.
        if (!record.Name.startsWith(QLatin1String("TARVIN_Matrix")) || loaded >= kMaxTypes)
            continue;
        // Only the first loaded entries are compared, so the placeholder before the first load
        // never counts as a match. For a repeated header, the first record read wins.
        const bool known = std::any_of(types.cbegin(), types.cbegin() + loaded,
                                       [&](const ControllerTypeEntry &t) { return t.TypeKey == record.Value1; });
        if (known)
            continue;
        const auto type = ReadControllerType(record);
        if (!type)
            continue;
        // A count of zero means the list still holds only what the caller put there, so it is
        // cleared just before the first append.
        if (loaded == 0)
            types.clear(); // the empty entry that stands for "no type"
        types.append(*type);
        ++loaded;
    }
}

} // namespace mrv
