#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <stdexcept>

namespace mrv {

// Raw value texts are continuous upper-case hex, two digits per byte, bytes in
// network order, multi-byte numbers big-endian. These conversions keep no
// state; the ones that can meet a text that is not hex throw ConversionError
// and leave the handling to the page operation that called them.

// A value text that does not convert; the caller's own handling takes over.
class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The whole text read as an unsigned hex number, either case. Throws for an
// empty text, a character that is not a hex digit, or more than 8 digits.
quint32 hexToUInt(QStringView hex);

// The bytes from position 1 to the end, two upper-case digits each. Position 0
// is not part of the value: callers fill their arrays from position 1.
QString BytesToHex(const QByteArray &bytes);
// One byte per complete digit pair, from position 0; a trailing odd digit is
// ignored. Throws when a pair is not hex.
QByteArray HexToBytes(const QString &hex);
// Every byte from position 0, two upper-case digits each: the inverse of
// HexToBytes. Pages that take a value apart with HexToBytes give it back with
// this, so that no byte is lost.
QString ByteArrayToHex(const QByteArray &bytes);

// The Object Server's tabbed hex text (fields of one or two digits, either
// case, separated by TAB) as a raw value text. Each field keeps its last two
// characters, an empty field counts as "00"; a text without TAB is one field.
QString NormalizeHexString(const QString &tabbedHex);
// A raw value text as tabbed hex: lower case, no leading zero. A trailing odd
// digit is dropped; a text of fewer than two characters comes back lower-cased.
QString HexToTabbed(const QString &hex);
// A raw value text as TAB-separated decimal bytes. Throws when a pair is not
// hex; a text of fewer than two characters comes back lower-cased.
QString HexToTabbedDecimal(const QString &hex);

// The low 8, 16 or 32 bits of the value, two's complement, upper-case hex.
QString ByteToHex2(qint16 value);
QString IntToHex4(qint32 value);
QString LongToHex8(qint32 value);

// Angle fields: signed 16 bits in 0.02 degree, -17999 to 18000, 32767 invalid.
// Clamped keeps a value inside the range (32767 passes); Checked turns a value
// outside it into the invalid marker "7FFF".
QString AngleToHex4Clamped(qint32 value);
QString AngleToHex4Checked(qint32 value);

// The IEEE 754 single-precision bit pattern, most significant byte first.
// Zero of either sign gives "00000000".
QString SingleToHex8(float value);
// The inverse of SingleToHex8. Throws when the first 8 characters are not hex
// or the exponent field is 255 (infinity and not-a-number).
float Hex8ToSingle(const QString &hex);

// The last three characters of the decimal form padded with zeros: 5 -> "005".
QString FormatNumber3(qint16 value);

// The n-th token (counted from 1) of a text whose tokens each end with
// delimiter. A token is found only when it and every token before it are
// non-empty and followed by the delimiter; anything else gives "".
QString GetToken(const QString &text, int n, const QString &delimiter);

} // namespace mrv
