/*
 * Converts between the raw bytes of a variable and the text forms in which values are given out
 * and taken in. Each format has a formatter that turns bytes into text and a parser that checks
 * the text against the expected byte length and throws Error on any mismatch. The TAB-separated
 * forms share fieldsOf for splitting and counting. Object request codes map to names through one
 * table, with code 255 handled apart from it.
 */
#include "valueformats.h"

#include "error.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace lns {

namespace {

// The position in the array is the request code, 0 to 17; code 255 (RQ_NUL) is not in the table.
constexpr std::array<const char *, 18> kRequestNames = {
    "RQ_NORMAL",         "RQ_DISABLED",     "RQ_UPDATE_STATUS",        "RQ_SELF_TEST",
    "RQ_UPDATE_ALARM",   "RQ_REPORT_MASK",  "RQ_OVERRIDE",             "RQ_ENABLE",
    "RQ_RMV_OVERRIDE",   "RQ_CLEAR_STATUS", "RQ_CLEAR_ALARM",          "RQ_ALARM_NOTIFY_ENABLED",
    "RQ_ALARM_NOTIFY_DISABLED", "RQ_MANUAL_CTRL", "RQ_REMOTE_CTRL",    "RQ_PROGRAM",
    "RQ_CLEAR_RESET",    "RQ_RESET",
};

// Splits on TAB and requires one field per byte, so two fields with a byteLength of 3 throw. Empty
// text still gives one empty field, so a byteLength of 0 never matches.
QStringList fieldsOf(const QString &text, int byteLength, const char *format)
{
    const QStringList fields = text.split(QLatin1Char('\t'));
    if (fields.size() != byteLength) {
        throw Error(QStringLiteral("The %1 value \"%2\" has %3 field(s); the variable has %4 byte(s).")
                        .arg(QLatin1String(format), text)
                        .arg(fields.size())
                        .arg(byteLength));
    }
    return fields;
}

} // namespace

QString formatRawHex(const QByteArray &bytes)
{
    QStringList fields;
    // The quint8 cast keeps bytes at 0x80 and above positive; base 16 without padding gives 'a'
    // for 0x0A and 'ff' for 0xFF.
    for (const char byte : bytes)
        fields << QString::number(quint8(byte), 16);
    return fields.join(QLatin1Char('\t'));
}

QByteArray parseRawHex(const QString &text, int byteLength)
{
    static const QRegularExpression field(QStringLiteral("^[0-9A-Fa-f]{1,2}$"));
    QByteArray bytes;
    for (const QString &part : fieldsOf(text, byteLength, "RAW_HEX")) {
        const QString digits = part.trimmed();
        // Each trimmed field must be one or two hex digits, so ' 0A ' is read as 10 but '100' is
        // refused.
        if (!field.match(digits).hasMatch())
            throw Error(QStringLiteral("\"%1\" in the RAW_HEX value \"%2\" is not a byte in hex.").arg(part, text));
        bytes.append(char(digits.toUInt(nullptr, 16)));
    }
    return bytes;
}

QString formatPackedHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray parsePackedHex(const QString &text, int byteLength)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
    const QString digits = text.trimmed();
    // Requires exactly two digits per byte: a byteLength of 2 takes '0a1F' and refuses '0A1'.
    if (!hex.match(digits).hasMatch() || digits.size() != 2 * byteLength) {
        throw Error(QStringLiteral("The value \"%1\" is not %2 byte(s) of packed hex.").arg(text).arg(byteLength));
    }
    return QByteArray::fromHex(digits.toLatin1());
}

QString formatRawDecimal(const QByteArray &bytes)
{
    QStringList fields;
    for (const char byte : bytes)
        fields << QString::number(quint8(byte));
    return fields.join(QLatin1Char('\t'));
}

QByteArray parseRawDecimal(const QString &text, int byteLength)
{
    QByteArray bytes;
    for (const QString &part : fieldsOf(text, byteLength, "RAW")) {
        bool ok = false;
        const uint value = part.trimmed().toUInt(&ok, 10);
        // toUInt fails on a sign or on any non-digit, and values above 255 are refused, so each
        // field fits one byte.
        if (!ok || value > 255)
            throw Error(QStringLiteral("\"%1\" in the RAW value \"%2\" is not a byte from 0 to 255.").arg(part, text));
        bytes.append(char(value));
    }
    return bytes;
}

QString objectRequestName(int code)
{
    if (code == 255)
        return QStringLiteral("RQ_NUL");
    if (code >= 0 && code < int(kRequestNames.size()))
        return QString::fromLatin1(kRequestNames[code]);
    return QString();
}

int objectRequestCode(const QString &name)
{
    if (name == QLatin1String("RQ_NUL"))
        return 255;
    for (int code = 0; code < int(kRequestNames.size()); ++code) {
        if (name == QLatin1String(kRequestNames[code]))
            return code;
    }
    return -1;
}

QString formatObjectRequest(const QByteArray &bytes)
{
    if (bytes.size() != 3)
        throw Error(QStringLiteral("An object request has 3 bytes, not %1.").arg(bytes.size()));
    // The index is big-endian: bytes 01 02 05 give index 258 and code 5, printed as
    // '258,RQ_REPORT_MASK'. A code without a name prints as its number.
    const int index = (quint8(bytes[0]) << 8) | quint8(bytes[1]);
    const int code = quint8(bytes[2]);
    const QString name = objectRequestName(code);
    return QStringLiteral("%1,%2").arg(index).arg(name.isEmpty() ? QString::number(code) : name);
}

QByteArray parseObjectRequest(const QString &text)
{
    // Needs exactly one comma and an index up to 65535. The request is tried as a number first and
    // then as a name, so '258,5' and '258,RQ_REPORT_MASK' both give 01 02 05. An unknown name
    // yields -1 and is refused, as are numbers above 255.
    const QStringList parts = text.split(QLatin1Char(','));
    bool indexOk = false;
    const uint index = parts.value(0).trimmed().toUInt(&indexOk);
    if (parts.size() != 2 || !indexOk || index > 0xFFFF)
        throw Error(QStringLiteral("\"%1\" is not an object request (\"<object index>,<request>\").").arg(text));
    const QString request = parts.at(1).trimmed();
    bool codeOk = false;
    int code = int(request.toUInt(&codeOk));
    if (!codeOk)
        code = objectRequestCode(request);
    if (code < 0 || code > 255)
        throw Error(QStringLiteral("\"%1\" is not an object request the device knows.").arg(request));
    QByteArray bytes;
    bytes.append(char(index >> 8)).append(char(index & 0xFF)).append(char(code));
    return bytes;
}

QString formatObjectStatus(const QByteArray &bytes)
{
    if (bytes.size() < 3)
        throw Error(QStringLiteral("An object status has 6 bytes, not %1.").arg(bytes.size()));
    const int index = (quint8(bytes[0]) << 8) | quint8(bytes[1]);
    const quint8 flags = quint8(bytes[2]);
    // Only the first three bytes are read. The flags print in the order 0x80, 0x20, 0x40, so flag
    // byte 0x20 for index 3 gives '3,0,1,0'.
    return QStringLiteral("%1,%2,%3,%4")
        .arg(index)
        .arg((flags & 0x80) ? 1 : 0)
        .arg((flags & 0x20) ? 1 : 0)
        .arg((flags & 0x40) ? 1 : 0);
}

QByteArray objectStatusBytes(int objectIndex, bool invalidId, bool invalidRequest, bool disabled)
{
    // Starts from six zero bytes and sets only the first three: index 258 with disabled set gives
    // 01 02 20 00 00 00.
    QByteArray bytes(6, '\0');
    bytes[0] = char((objectIndex >> 8) & 0xFF);
    bytes[1] = char(objectIndex & 0xFF);
    bytes[2] = char((invalidId ? 0x80 : 0) | (invalidRequest ? 0x40 : 0) | (disabled ? 0x20 : 0));
    return bytes;
}

} // namespace lns
