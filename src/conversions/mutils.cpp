/*
 * Converts between raw value texts and numbers, bytes and the tabbed forms, built on two helpers:
 * hexToUInt, which checks every digit before parsing, and lastDigits, which pads with zeros and
 * keeps the rightmost characters. Every conversion that parses hex goes through hexToUInt, so a
 * bad character surfaces as ConversionError rather than as a silent zero.
 */
#include "mutils.h"

#include <QStringList>

#include <algorithm>
#include <bit>

namespace mrv {

namespace {

const QChar kTab(u'\t');

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Pads on the left with '0' to width, then keeps the last width characters: "a" at width 2 gives
// "0a", and "123" gives "23".
QString lastDigits(QString digits, int width)
{
    return digits.rightJustified(width, QLatin1Char('0')).right(width);
}

QString upperHex(quint64 value, int width)
{
    return lastDigits(QString::number(value, 16).toUpper(), width);
}

// The complete digit pairs of a lower-cased text, each written by writePair,
// joined with TAB; a text of fewer than two characters comes back unchanged.
template<typename WritePair>
QString tabbedPairs(const QString &hex, WritePair writePair)
{
    const QString lower = hex.toLower();
    if (lower.size() < 2)
        return lower;
    QStringList fields;
    for (qsizetype i = 0; i + 1 < lower.size(); i += 2)
        fields.append(writePair(QStringView(lower).mid(i, 2)));
    return fields.join(kTab);
}

} // namespace

quint32 hexToUInt(QStringView hex)
{
    // Only plain digits: QString's own parser would also take a sign, blanks or "0x".
    const bool digitsOnly = std::all_of(hex.begin(), hex.end(), [](QChar c) { return isHexDigit(c); });
    // At most 8 digits, so the value fits in quint32 and toUInt cannot overflow.
    if (hex.isEmpty() || hex.size() > 8 || !digitsOnly)
        throw ConversionError("not a hex number: " + hex.toString().toStdString());
    return hex.toUInt(nullptr, 16);
}

QString BytesToHex(const QByteArray &bytes)
{
    // A single byte or an empty array gives "", since position 0 is skipped.
    return bytes.size() < 2 ? QString() : QString::fromLatin1(bytes.mid(1).toHex().toUpper());
}

QString ByteArrayToHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray HexToBytes(const QString &hex)
{
    QByteArray bytes;
    // Stops before a trailing odd digit; a pair that is not hex throws from hexToUInt, so no
    // partial result comes back.
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        bytes.append(static_cast<char>(hexToUInt(QStringView(hex).mid(i, 2))));
    return bytes;
}

QString NormalizeHexString(const QString &tabbedHex)
{
    QString result;
    // Each field is padded or cut to two digits: the fields "a", "1f" and "" give "0A1F00".
    for (const QString &field : tabbedHex.split(kTab))
        result += lastDigits(field, 2);
    return result.toUpper();
}

QString HexToTabbed(const QString &hex)
{
    return tabbedPairs(hex, [](QStringView pair) {
        // Drops one leading zero per pair: "0A1F" gives "a", TAB, "1f", and "00" becomes "0".
        return pair.startsWith(u'0') ? pair.mid(1).toString() : pair.toString();
    });
}

QString HexToTabbedDecimal(const QString &hex)
{
    return tabbedPairs(hex, [](QStringView pair) { return QString::number(hexToUInt(pair)); });
}

QString ByteToHex2(qint16 value)
{
    // The cast keeps the low bits before formatting, so -1 gives "FF" and 256 gives "00".
    return upperHex(static_cast<quint8>(value), 2);
}

QString IntToHex4(qint32 value)
{
    return upperHex(static_cast<quint16>(value), 4);
}

QString LongToHex8(qint32 value)
{
    return upperHex(static_cast<quint32>(value), 8);
}

namespace {
constexpr qint32 kAngleMin = -17999;
constexpr qint32 kAngleMax = 18000;
constexpr qint32 kAngleInvalid = 32767;
} // namespace

QString AngleToHex4Clamped(qint32 value)
{
    // 32767 is let through as the invalid marker; 20000 becomes 18000, "4650", and -20000 becomes
    // -17999, "B9B1".
    if (value < kAngleMin)
        value = kAngleMin;
    else if (value > kAngleMax && value != kAngleInvalid)
        value = kAngleMax;
    return IntToHex4(value);
}

QString AngleToHex4Checked(qint32 value)
{
    if (value < kAngleMin || value > kAngleMax)
        value = kAngleInvalid;
    return IntToHex4(value);
}

QString SingleToHex8(float value)
{
    // -0.0f compares equal to 0.0f, so negative zero's sign bit is not written.
    if (value == 0.0f)
        return QStringLiteral("00000000");
    return upperHex(std::bit_cast<quint32>(value), 8);
}

float Hex8ToSingle(const QString &hex)
{
    if (hex.size() < 8)
        throw ConversionError("not a single-precision pattern: " + hex.toStdString());
    const quint32 bits = hexToUInt(QStringView(hex).left(8));
    // An exponent of all ones means infinity or not-a-number and is refused; zero and denormal
    // patterns are accepted.
    if ((bits & 0x7F800000u) == 0x7F800000u)
        throw ConversionError("no single-precision value: " + hex.toStdString());
    return std::bit_cast<float>(bits);
}

QString FormatNumber3(qint16 value)
{
    return lastDigits(QString::number(value), 3);
}

QString GetToken(const QString &text, int n, const QString &delimiter)
{
    if (n < 1 || delimiter.isEmpty())
        return {};
    qsizetype pos = 0;
    for (int counter = 1;; ++counter) {
        const qsizetype at = text.indexOf(delimiter, pos);
        // indexOf gives -1 when no delimiter remains and pos itself when the token is empty;
        // "a;b;" with ";" gives "b" for n 2 and "" for n 3.
        if (at <= pos) // no delimiter left, or an empty token: the list ends here
            return {};
        if (counter == n)
            return text.mid(pos, at - pos);
        pos = at + delimiter.size();
    }
}

} // namespace mrv
