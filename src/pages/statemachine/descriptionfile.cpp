/*
 * Reads a controller description file as a profile of sections and numbered keys, checks its
 * entries field by field, and turns the numeric ones into the hex strings of device elements. An
 * entry is a row of fields, each ended by its delimiter: a backslash in the name sections, a comma
 * in the rest. firstFaultyEntry checks one entry at a time and reports the first entry that is too
 * long or has a field out of range, with the range that field must lie in. Only when every entry
 * passes does it check that transitions lead to output states in use. EncodeDescriptionEntry gives
 * an empty string for any entry it cannot encode, and descriptionRecord gathers the file's
 * identity and its two name lists.
 */
#include "descriptionfile.h"

#include "conversions/mutils.h"
#include "platform/regularfile.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace mrv {

namespace {

// Numbers in a description file are written in the file's own notation, a
// point as decimal separator, whatever the user's locale says.
std::optional<double> fileNumber(const QString &field)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString text = field.trimmed();
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // A number too large for a double, such as "1e400", converts to infinity and is refused here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The field as a 32-bit integer, rounded half to even.
std::optional<qint64> fileInteger(const QString &field)
{
    const std::optional<double> value = fileNumber(field);
    if (!value)
        return std::nullopt;
    // In the default rounding mode nearbyint rounds halves to even: 2.5 gives 2, 3.5 gives 4 and
    // -0.5 gives 0.
    const double rounded = std::nearbyint(*value);
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint64>(rounded);
}

bool isSingle(const QString &field)
{
    const std::optional<double> value = fileNumber(field);
    // Precision is not checked: 0.1 passes although a float cannot hold it exactly. Only a
    // magnitude above FLT_MAX, such as 1e39, fails.
    return value && std::fabs(*value) <= FLT_MAX;
}

// What a numeric field may hold: an integer in [low, high] after rounding,
// or any number a single-precision float can hold.
struct FieldRange
{
    qint64 low = 0;
    qint64 high = 0;
    bool single = false;

    // Integer ranges compare the rounded value, so with kByte "255.4" is admitted and "255.5" is
    // refused, because it rounds to 256.
    bool admits(const QString &field) const
    {
        if (single)
            return isSingle(field);
        const std::optional<qint64> value = fileInteger(field);
        return value && *value >= low && *value <= high;
    }
};

constexpr FieldRange kByte{0, 255};
// The input types the input state page knows; 14 and above it cannot show.
constexpr qint64 kLastInputType = 13;
// A from- or to-state of a transition that is not in use.
constexpr qint64 kUnusedState = 255;
constexpr FieldRange kTwoBits{0, 3};
constexpr FieldRange kFlag{0, 1};
constexpr FieldRange kSingle{0, 0, true};
constexpr FieldRange kAnyInt32{std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
// The highest back colour of an output state, &HFFFFFF.
constexpr qint64 kLastColour = 16777215;

// Walks an entry from the left, field by field; rule(i, field, earlier)
// decides whether field i may stand.
template <class Rule>
int checkFields(const QString &entry, QChar delimiter, int fieldCount, Rule rule)
{
    // Returns 0 when all fieldCount fields pass, or the 1-based number of the first field that is
    // missing or refused. fieldCount + 1 means text follows the last delimiter.
    QStringList earlier;
    qsizetype pos = 0;
    for (int i = 1; i <= fieldCount; ++i) {
        const qsizetype end = entry.indexOf(delimiter, pos);
        // The field has no closing delimiter. For "1,2" with two fields, field 1 is "1" but field
        // 2 has no comma after it, so the result is 2.
        if (end < 0)
            return i;
        const QString field = entry.mid(pos, end - pos);
        if (!rule(i, field, earlier))
            return i;
        earlier.append(field);
        pos = end + 1;
    }
    // After the last field the entry must end exactly. "1,2,x" with two fields returns 3.
    return pos == entry.size() ? 0 : fieldCount + 1;
}

int checkNumericFields(const QString &entry, const std::vector<FieldRange> &ranges)
{
    return checkFields(entry, QLatin1Char(','), static_cast<int>(ranges.size()),
                       [&](int i, const QString &field, const QStringList &) { return ranges[i - 1].admits(field); });
}

// Tree pictures 0 to 6; a state that is not used ("255") may carry any byte.
bool admitsPicture(const QString &field, const QStringList &earlier)
{
    // earlier.first() is field 1, the state's name. This is only called for fields 2 and 3, so
    // field 1 has always been collected.
    const FieldRange pictures = earlier.first() == QLatin1String("255") ? kByte : FieldRange{0, 6};
    return pictures.admits(field);
}

const std::vector<FieldRange> &inputStateRanges()
{
    // selector, length code (3 bits), signed flag, byte offset (4 bits),
    // three values, delay, fade, receive heartbeat (16 bits), mode (4 bits),
    // delay unit and fade unit (2 bits each).
    static const std::vector<FieldRange> ranges{
        kByte,  FieldRange{0, 7}, kFlag, FieldRange{0, 15},   kSingle,           kSingle,  kSingle,
        kByte,  kByte,            FieldRange{0, 65535},      FieldRange{0, 15}, kTwoBits, kTwoBits};
    return ranges;
}

const std::vector<FieldRange> &transitConditionRanges()
{
    // from state, the 2-bit conditions of inputs 0 to 23, to state.
    static const std::vector<FieldRange> ranges = [] {
        // 26 fields: the from state and the to state at the ends take a byte, and the 24 input
        // conditions between them take 2 bits each.
        std::vector<FieldRange> r(26, kTwoBits);
        r.front() = kByte;
        r.back() = kByte;
        return r;
    }();
    return ranges;
}

const std::vector<FieldRange> &outputStateRanges()
{
    // Field 5 is an angle that the encoding limits to its range itself.
    static const std::vector<FieldRange> ranges{kByte, kByte, kByte, kByte, kAnyInt32, kByte, kByte, kByte};
    return ranges;
}

const std::vector<FieldRange> &recHeartbeatRanges()
{
    static const std::vector<FieldRange> ranges{kByte, kByte};
    return ranges;
}

// The fields of an entry that holds exactly fieldCount delimited fields.
std::optional<QStringList> splitFields(const QString &entry, QChar delimiter, int fieldCount)
{
    // Asks for the closing delimiter, then drops it before splitting. "a,b," gives exactly
    // ["a","b"], while "a,b" or "a,b,c," do not match a count of 2.
    if (!entry.endsWith(delimiter))
        return std::nullopt;
    QStringList fields = entry.chopped(1).split(delimiter);
    if (fields.size() != fieldCount)
        return std::nullopt;
    return fields;
}

// A field that cannot take part in an encoding.
struct Unconvertible
{
};

// The fields of one entry as the encodings read them: numbers rounded half to
// even into the 16-bit integers the bytes are built from, or 32 bits where a
// field is wider.
class EncodedFields
{
public:
    explicit EncodedFields(QStringList fields)
        : m_fields(std::move(fields))
    {
    }

    // Field numbers are 1-based, as in the checks. Unconvertible is thrown rather than returned,
    // so one bad field ends the whole encoding through the catch in EncodeDescriptionEntry.
    qint32 int32(int n) const
    {
        const std::optional<qint64> value = fileInteger(m_fields.at(n - 1));
        if (!value)
            throw Unconvertible{};
        return static_cast<qint32>(*value);
    }
    qint16 int16(int n) const { return narrow(int32(n)); }
    // Also guards the packed bytes built from several fields: a sum beyond the 16-bit range is
    // refused, not wrapped.
    static qint16 narrow(qint32 value)
    {
        if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
            throw Unconvertible{};
        return static_cast<qint16>(value);
    }
    QString byte(int n) const { return ByteToHex2(int16(n)); }
    QString single(int n) const
    {
        const std::optional<double> value = fileNumber(m_fields.at(n - 1));
        if (!value || std::fabs(*value) > FLT_MAX)
            throw Unconvertible{};
        return SingleToHex8(static_cast<float>(*value));
    }
    const QString &text(int n) const { return m_fields.at(n - 1); }

private:
    QStringList m_fields;
};

QString encodeInputState(const EncodedFields &f)
{
    // Packs length, signed flag and byte offset into one byte. Length 3, signed 1 and offset 2
    // give 3*32 + 16 + 2 = 114.
    const qint32 descriptor = f.int16(2) * 32 + f.int16(3) * 16 + f.int16(4);
    // Mode 2, delay unit 1 and fade unit 3 give 2*16 + 1*4 + 3 = 39.
    const qint32 units = f.int16(11) * 16 + f.int16(12) * 4 + f.int16(13);
    return f.byte(1) + ByteToHex2(EncodedFields::narrow(descriptor)) + f.single(5) + f.single(6) + f.single(7)
           + f.byte(8) + f.byte(9) + IntToHex4(f.int32(10)) + ByteToHex2(EncodedFields::narrow(units));
}

QString encodeTransitCondition(const EncodedFields &f)
{
    QString hex = f.byte(1);
    // Each of the six bytes holds four 2-bit input conditions, the lowest-numbered input in the
    // top bits. For k = 0, fields 2 to 5 hold inputs 0 to 3, and conditions 1, 2, 3, 0 give 64 +
    // 32 + 12 + 0 = 108.
    for (int k = 0; k < 6; ++k) {
        const int first = 4 * k + 2;
        const qint32 conditions = f.int16(first) * 64 + f.int16(first + 1) * 16 + f.int16(first + 2) * 4 + f.int16(first + 3);
        hex += ByteToHex2(EncodedFields::narrow(conditions));
    }
    return hex + f.byte(26);
}

QString encodeOutputState(const EncodedFields &f)
{
    // Field 5 passes on any 32-bit integer, because AngleToHex4Clamped limits the angle to its
    // range.
    return f.byte(1) + f.byte(2) + f.byte(3) + f.byte(4) + AngleToHex4Clamped(f.int32(5)) + f.byte(6) + f.byte(7)
           + f.byte(8);
}

QString encodeRecHeartbeat(const EncodedFields &f)
{
    // A time-out beyond 0 to 254 means none.
    const std::optional<double> timeout = fileNumber(f.text(1));
    if (!timeout)
        throw Unconvertible{};
    // The unrounded number decides: 254.4 is in range and is encoded as 254 by byte(1), while
    // 254.6 or -0.3 become "FF".
    const QString first = *timeout >= 0 && *timeout <= 254 ? f.byte(1) : QStringLiteral("FF");
    return first + f.byte(2);
}

QChar delimiterOf(DescriptionSection section)
{
    const bool names = section == DescriptionSection::InputStateName || section == DescriptionSection::OutputStateName;
    return names ? QLatin1Char('\\') : QLatin1Char(',');
}

int fieldCountOf(DescriptionSection section)
{
    switch (section) {
    case DescriptionSection::InputState:
        return 13;
    case DescriptionSection::InputStateName:
        return 5;
    case DescriptionSection::TransitCondition:
        return 26;
    case DescriptionSection::OutputStateName:
        return 7;
    case DescriptionSection::OutputState:
        return 8;
    case DescriptionSection::RecHeartbeat:
        break;
    }
    // RecHeartbeat, and any value outside the listed sections, has two fields.
    return 2;
}

// The range a refused field of an entry must lie in; none for a name, a
// missing field or a field that takes any number.
std::optional<FieldRange> rangeOfField(DescriptionSection section, const QString &entry, int field)
{
    // Fields whose range is single precision report no range, because they take any float-sized
    // number.
    const auto numeric = [field](const std::vector<FieldRange> &ranges) -> std::optional<FieldRange> {
        if (field < 1 || field > static_cast<int>(ranges.size()) || ranges[field - 1].single)
            return std::nullopt;
        return ranges[field - 1];
    };
    // The entry is split on backslashes even for comma sections. The split is only read in the
    // name cases, where field 1 is the name and "255" marks a state not in use.
    const QStringList fields = entry.split(QLatin1Char('\\'));
    const bool unused = fields.first() == QLatin1String("255");
    switch (section) {
    case DescriptionSection::InputState:
        return numeric(inputStateRanges());
    case DescriptionSection::TransitCondition:
        return numeric(transitConditionRanges());
    case DescriptionSection::OutputState:
        return numeric(outputStateRanges());
    case DescriptionSection::RecHeartbeat:
        return numeric(recHeartbeatRanges());
    case DescriptionSection::InputStateName:
        switch (field) {
        case 2:
        case 3:
            return unused ? kByte : FieldRange{0, 6};
        case 4:
            // An input in use takes only the types a page shows.
            return fields.size() > 4 && fileInteger(fields.at(4)) == 1 ? FieldRange{0, kLastInputType} : kByte;
        case 5:
            return kFlag;
        default:
            return std::nullopt;
        }
    case DescriptionSection::OutputStateName:
        switch (field) {
        case 2:
        case 3:
            return unused ? kByte : FieldRange{0, 6};
        case 4:
            return kByte;
        case 5:
            return FieldRange{std::numeric_limits<qint32>::min(), kLastColour};
        case 6:
        case 7:
            return kFlag;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The fault at a field of an entry, with the range the field must lie in.
EntryFault faultAt(DescriptionSection section, int n, const QString &entry, int field)
{
    // Starts with no range, no allowed values and emptyName false; only the range and emptyName
    // are filled in below.
    EntryFault fault{section, n, field, 0, std::nullopt, {}, false};
    if (const std::optional<FieldRange> range = rangeOfField(section, entry, field))
        fault.range = std::make_pair(range->low, range->high);
    const bool names = section == DescriptionSection::InputStateName || section == DescriptionSection::OutputStateName;
    // A name entry that starts with its delimiter has an empty name, which is why field 1 was
    // refused.
    fault.emptyName = names && field == 1 && entry.startsWith(QLatin1Char('\\'));
    return fault;
}

} // namespace

QString sectionName(DescriptionSection section)
{
    switch (section) {
    case DescriptionSection::InputState:
        return QStringLiteral("InputState");
    case DescriptionSection::InputStateName:
        return QStringLiteral("InputStateName");
    case DescriptionSection::TransitCondition:
        return QStringLiteral("TransitCondition");
    case DescriptionSection::OutputStateName:
        return QStringLiteral("OutputStateName");
    case DescriptionSection::OutputState:
        return QStringLiteral("OutputState");
    case DescriptionSection::RecHeartbeat:
        break;
    }
    // Any section not listed above, and any value outside them, is named "RecHeartbeat".
    return QStringLiteral("RecHeartbeat");
}

int entryCount(DescriptionSection section)
{
    switch (section) {
    case DescriptionSection::TransitCondition:
        // Transitions have keys I0 to I199, heartbeats I0 to I3, and every other section has I0 to
        // I23.
        return 200;
    case DescriptionSection::RecHeartbeat:
        return 4;
    default:
        return 24;
    }
}

int CheckInputStateEntry(const QString &entry)
{
    return checkNumericFields(entry, inputStateRanges());
}

int CheckTransitConditionEntry(const QString &entry)
{
    return checkNumericFields(entry, transitConditionRanges());
}

int CheckOutputStateEntry(const QString &entry)
{
    return checkNumericFields(entry, outputStateRanges());
}

int CheckRecHeartbeatEntry(const QString &entry)
{
    return checkNumericFields(entry, recHeartbeatRanges());
}

int CheckInputStateNameEntry(const QString &entry)
{
    const int failed = checkFields(entry, QLatin1Char('\\'), 5, [](int i, const QString &field, const QStringList &earlier) {
        switch (i) {
        case 1:
            return !field.isEmpty();
        case 2:
        case 3:
            return admitsPicture(field, earlier);
        case 4:
            return kByte.admits(field);
        default:
            return kFlag.admits(field);
        }
    });
    // The split below reads fields 4 and 5 directly, so it may only run once all five fields have
    // passed.
    if (failed != 0)
        return failed;
    // An input in use must be of a type the pages know.
    const QStringList fields = entry.split(QLatin1Char('\\'));
    // With its five closing backslashes the entry splits into six parts, the last one empty, so
    // index 3 is the type and index 4 is the in-use flag. A type of 14 or above on an input in use
    // is reported at field 4.
    const bool inUse = fileInteger(fields.at(4)) == 1;
    return inUse && fileInteger(fields.at(3)) > kLastInputType ? 4 : 0;
}

int CheckOutputStateNameEntry(const QString &entry)
{
    return checkFields(entry, QLatin1Char('\\'), 7, [](int i, const QString &field, const QStringList &earlier) {
        switch (i) {
        case 1:
            return !field.isEmpty();
        case 2:
        case 3:
            return admitsPicture(field, earlier);
        case 4:
            return kByte.admits(field);
        case 5:
            // The back colour may go no higher than 0xFFFFFF but may be any negative 32-bit value.
            return FieldRange{std::numeric_limits<qint32>::min(), kLastColour}.admits(field);
        default:
            return kFlag.admits(field);
        }
    });
}

int CheckEntry(DescriptionSection section, const QString &entry)
{
    switch (section) {
    case DescriptionSection::InputState:
        return CheckInputStateEntry(entry);
    case DescriptionSection::InputStateName:
        return CheckInputStateNameEntry(entry);
    case DescriptionSection::TransitCondition:
        return CheckTransitConditionEntry(entry);
    case DescriptionSection::OutputStateName:
        return CheckOutputStateNameEntry(entry);
    case DescriptionSection::OutputState:
        return CheckOutputStateEntry(entry);
    case DescriptionSection::RecHeartbeat:
        break;
    }
    return CheckRecHeartbeatEntry(entry);
}

QString EncodeDescriptionEntry(DescriptionSection section, const QString &entry)
{
    // Name sections, and entries that have the wrong field count or no closing delimiter, give an
    // empty string. So do fields that fail to convert, through the catch below.
    const std::optional<QStringList> fields = splitFields(entry, delimiterOf(section), fieldCountOf(section));
    if (!fields)
        return {};
    const EncodedFields f(*fields);
    try {
        switch (section) {
        case DescriptionSection::InputState:
            return encodeInputState(f);
        case DescriptionSection::TransitCondition:
            return encodeTransitCondition(f);
        case DescriptionSection::OutputState:
            return encodeOutputState(f);
        case DescriptionSection::RecHeartbeat:
            return encodeRecHeartbeat(f);
        default:
            return {};
        }
    } catch (const Unconvertible &) {
        return {};
    }
}

DescriptionFile::DescriptionFile(platform::ProfileFile profile)
    : m_profile(std::move(profile))
{
}

std::optional<DescriptionFile> DescriptionFile::read(const QString &path)
{
    // A file the platform reader refuses, or one longer than kMaxFileSize, gives no description at
    // all.
    const std::optional<QByteArray> bytes = platform::readRegularFile(path, kMaxFileSize);
    if (!bytes)
        return std::nullopt;
    return fromBytes(*bytes);
}

DescriptionFile DescriptionFile::fromBytes(const QByteArray &bytes)
{
    return DescriptionFile(platform::ProfileFile::fromBytes(bytes));
}

QString DescriptionFile::value(const QString &section, const QString &key, int maxLength) const
{
    // Passes maxLength + 1 as the profile's limit. isLonger is what tells whether a value went
    // over maxLength.
    return m_profile.value(section, key, QString(), maxLength + 1);
}

QString DescriptionFile::entry(DescriptionSection section, int n) const
{
    return value(sectionName(section), QStringLiteral("I%1").arg(n), kRecordedLength);
}

bool DescriptionFile::isLonger(const QString &section, const QString &key, int maxLength) const
{
    // True when the value, read with a limit of maxLength + 2, still has more than maxLength
    // characters.
    return m_profile.value(section, key, QString(), maxLength + 2).size() > maxLength;
}

std::optional<EntryFault> DescriptionFile::firstFaultyEntry() const
{
    for (const DescriptionSection section : kCheckedSections) {
        for (int n = 0; n < entryCount(section); ++n) {
            // The length is checked before the fields, so an overlong entry is reported with
            // kRecordedLength and no field number.
            if (isLonger(sectionName(section), QStringLiteral("I%1").arg(n), kRecordedLength))
                return EntryFault{section, n, 0, kRecordedLength, std::nullopt, {}, false};
            const QString text = entry(section, n);
            if (const int field = CheckEntry(section, text))
                return faultAt(section, n, text, field);
        }
    }
    // Reached only when every checked entry passed its own check.
    return firstTransitionToUnknownState();
}

// Run once every entry passed its own check: each transition leads from and
// to output states the description has (in use), or is not in use (255).
std::optional<EntryFault> DescriptionFile::firstTransitionToUnknownState() const
{
    // 255 is always allowed, since it marks a transition end that is not in use.
    QSet<qint64> states{kUnusedState};
    for (int n = 0; n < entryCount(DescriptionSection::OutputStateName); ++n) {
        const QStringList fields = entry(DescriptionSection::OutputStateName, n).split(QLatin1Char('\\'));
        // fields.at(6) is field 7 of the output state name, the flag that puts output state n in
        // use. The entry index n is the state number.
        if (fileInteger(fields.at(6)) == 1)
            states.insert(n);
    }
    for (int n = 0; n < entryCount(DescriptionSection::TransitCondition); ++n) {
        const QStringList fields = entry(DescriptionSection::TransitCondition, n).split(QLatin1Char(','));
        for (const int field : {1, 26}) {
            // A from or to field that is not a whole number becomes -1, which is never in the set.
            // With output states 0 and 2 in use, a transition from state 1 is reported at field 1
            // with allowed values {0, 2, 255}.
            if (!states.contains(fileInteger(fields.at(field - 1)).value_or(-1))) {
                EntryFault fault{DescriptionSection::TransitCondition, n, field, 0, std::nullopt, {}, false};
                fault.allowedValues = states.values();
                std::sort(fault.allowedValues.begin(), fault.allowedValues.end());
                return fault;
            }
        }
    }
    return std::nullopt;
}

DescriptionRecord DescriptionFile::descriptionRecord() const
{
    const auto joined = [this](DescriptionSection section) {
        QString list;
        for (int n = 0; n < entryCount(section); ++n)
            list += entry(section, n);
        return list;
    };
    // The key comes from four profile values, and the name lists are the 24 name entries of each
    // kind joined in key order with nothing between them.
    return {DescriptionKey(value(QStringLiteral("Interface"), QStringLiteral("ProgId"), kRecordedLength),
                           value(QStringLiteral("Interface"), QStringLiteral("Controllertype"), kRecordedLength),
                           value(QStringLiteral("Information"), QStringLiteral("Controllername"), kRecordedLength),
                           value(QStringLiteral("Information"), QStringLiteral("Controllerrevision"), kRecordedLength)),
            joined(DescriptionSection::InputStateName), joined(DescriptionSection::OutputStateName)};
}

} // namespace mrv
