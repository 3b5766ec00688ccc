/*
 * Reads controller descriptions, hall records and condition bytes from extension records already
 * copied into ExtensionLists. Each description reader looks up the description by key among the
 * numbered system records, cuts backslash-terminated tokens from Value2 or Value3, and turns them
 * into names, colours and types, with fallbacks where a description or token is missing.
 */
#include "recordreaders.h"

#include "conversions/mutils.h"
#include "datapoints/localenumbers.h"
#include "texts/plugininfo.h"

#include <cstdint>

namespace mrv {

namespace {

const QString kMatrixRecord = QStringLiteral("TARVIN_Matrix");
const QString kTokenEnd = QStringLiteral("\\");
const QString kNotInUse = QStringLiteral("255");
constexpr int kFirstDescription = 1;
constexpr int kLastDescription = 100;
constexpr int kInputTokens = 5;
constexpr int kOutputTokens = 7;
constexpr qint16 kNoType = 255;
constexpr int kMaxInputType = 16;
constexpr int kMaxOutputType = 2;

// The first record of that name wins; GetExtensionValue takes the last.
const ExtensionTexts *recordNamed(const ExtensionList &records, const QString &name)
{
    for (const ExtensionTexts &record : records) {
        if (record.Name == name)
            return &record;
    }
    return nullptr;
}

const ExtensionTexts *findDescription(const ExtensionList &systemRecords, const QString &key)
{
    // Names _1 to _100 are tried in turn, each with a scan of the whole list; the first whose
    // Value1 equals the key wins, hiding any later duplicate.
    for (int n = kFirstDescription; n <= kLastDescription; ++n) {
        const ExtensionTexts *record = recordNamed(systemRecords, kMatrixRecord + QLatin1Char('_') + QString::number(n));
        if (record && record->Value1 == key)
            return record;
    }
    return nullptr;
}

// Token `field` (1-based) of input state i, "" when there is none.
QString inputToken(const ExtensionTexts &description, int i, int field)
{
    // States are counted from 0: field 4 of input state 2 is token 5 x 2 + 4 = 14.
    return GetToken(description.Value2, kInputTokens * i + field, kTokenEnd);
}

QString outputToken(const ExtensionTexts &description, int i, int field)
{
    return GetToken(description.Value3, kOutputTokens * i + field, kTokenEnd);
}

// A numeric token as a whole number within the 32-bit range.
std::optional<qint32> wholeNumber(const QString &token)
{
    const std::optional<double> value = readNumber(token);
    if (!value)
        return std::nullopt;
    // A half goes to the even neighbour, 2.5 to 2; the range test comes before the cast, since
    // converting an out-of-range double to an integer is undefined.
    const double whole = roundHalfEven(*value);
    if (whole < INT32_MIN || whole > INT32_MAX)
        return std::nullopt;
    return static_cast<qint32>(whole);
}

qint16 typeWithin(const QString &token, int highest)
{
    const std::optional<qint32> type = wholeNumber(token);
    // A token that is out of range or not numeric gives 255: with highest 16, "16" stays and "17"
    // does not.
    return type && *type >= 0 && *type <= highest ? static_cast<qint16>(*type) : kNoType;
}

} // namespace

std::optional<ExtensionTexts> GetMatrixExtension(const ExtensionList &objectRecords)
{
    const ExtensionTexts *record = recordNamed(objectRecords, kMatrixRecord);
    return record ? std::optional(*record) : std::nullopt;
}

QString FindMatrixDescription(const ExtensionList &systemRecords, const QString &key)
{
    const ExtensionTexts *description = findDescription(systemRecords, key);
    return description ? description->Value1 : QString();
}

QString GetInputStateField(const ExtensionList &systemRecords, int i, const QString &key)
{
    const ExtensionTexts *description = findDescription(systemRecords, key);
    return description ? inputToken(*description, i, 1) : kNotInUse;
}

QString GetOutputStateField(const ExtensionList &systemRecords, int i, const QString &key)
{
    const ExtensionTexts *description = findDescription(systemRecords, key);
    return description ? outputToken(*description, i, 1) : kNotInUse;
}

qint32 GetOutputStateBackColor(const ExtensionList &systemRecords, int i, const QString &key)
{
    const ExtensionTexts *description = findDescription(systemRecords, key);
    if (!description)
        return kFallbackBackColor;
    const std::optional<qint32> colour = wholeNumber(outputToken(*description, i, 5));
    // Token 5; a value of 0 is treated like a missing one and also gives the fallback.
    return colour && *colour != 0 ? *colour : kFallbackBackColor;
}

qint32 GetOutputStateTextColor(const ExtensionList &systemRecords, int i, const QString &key)
{
    const ExtensionTexts *description = findDescription(systemRecords, key);
    const QString token = description ? outputToken(*description, i, 6) : QString();
    // Token 6: only the text "0" or a non-numeric token gives black; another spelling of zero such
    // as "00", or "-1", gives white.
    if (!readNumber(token) || token == QLatin1String("0"))
        return kBlackTextColor;
    return kWhiteTextColor;
}

qint16 GetInputStateType(const ExtensionList &systemRecords, int i, const QString &key)
{
    const ExtensionTexts *description = findDescription(systemRecords, key);
    // Token 5 must read exactly "1", not merely 1 in value, for token 4 to count.
    if (!description || inputToken(*description, i, 5) != QLatin1String("1"))
        return kNoType;
    return typeWithin(inputToken(*description, i, 4), kMaxInputType);
}

qint16 GetOutputStateType(const ExtensionList &systemRecords, int i, const QString &key)
{
    const ExtensionTexts *description = findDescription(systemRecords, key);
    // Token 7 equal to "255" marks the output unused; an empty token passes this test and ends as
    // 255 in typeWithin.
    if (!description || outputToken(*description, i, 7) == kNotInUse)
        return kNoType;
    return typeWithin(outputToken(*description, i, 4), kMaxOutputType);
}

qint16 GetInputStateBits(const QString &conditionHex, int i)
{
    // Four inputs per byte: input 5 is in byte 1 (characters 2 and 3) with shift 4. For i = 1 and
    // byte A4, (0xA4 >> 4) & 3 is 2.
    const qsizetype pos = 2 * qsizetype(i / 4);
    if (i < 0 || conditionHex.size() < pos + 2)
        throw ConversionError("no condition byte for input " + std::to_string(i));
    const quint32 byte = hexToUInt(QStringView(conditionHex).mid(pos, 2));
    const int shift = 6 - 2 * (i % 4);
    return static_cast<qint16>((byte >> shift) & 0x3);
}

QString GetHallExtensionName()
{
    return QStringLiteral("TARVIN_") + kDeviceProgramId + QStringLiteral("_HALL");
}

QString GetExtensionValue(const ExtensionList &deviceRecords, int field)
{
    const QString hallName = GetHallExtensionName();
    QString value;
    for (const ExtensionTexts &record : deviceRecords) {
        if (record.Name != hallName)
            continue;
        // No break: a later hall record overwrites the value, and a field outside 1 to 3 leaves it
        // "".
        if (field == 1)
            value = record.Value1;
        else if (field == 2)
            value = record.Value2;
        else if (field == 3)
            value = record.Value3;
    }
    return value;
}

qint32 LengthToCode(qint32 selection)
{
    switch (selection) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    // LengthToCode(2) is 4 and CodeToLength(4) is 2, but 3 becomes 7 and 7 comes back as -1.
    default: return 7;
    }
}

qint32 CodeToLength(qint32 code)
{
    switch (code) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return -1;
    }
}

qint32 LimitByteIndex(qint32 byteIndex)
{
    // 7 and -1 both become 15.
    return byteIndex >= 0 && byteIndex <= 6 ? byteIndex : 15;
}

qint16 &gAutoTimerUnit()
{
    // A single function-local static is shared by every caller and set up on the first call;
    // callers write through the returned reference.
    static qint16 unit = -1;
    return unit;
}

} // namespace mrv
