/*
 * Converts between Windows-1252 bytes and UTF-16 text one unit at a time. Only the 0x80..0x9F
 * range goes through a lookup table, in both directions. Every other byte maps to the code point
 * with the same number.
 */
#include "cp1252.h"

#include <array>

namespace platform {

namespace {

// 0x80..0x9F; zero marks a byte the code page leaves undefined.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t toUnicode(unsigned char byte)
{
    // A zero entry (for example at index 1, byte 0x81) falls through, so that byte decodes to
    // U+0081 itself.
    if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0)
        return kHighControls[byte - 0x80];
    return byte;
}

char toCp1252(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<char>(ch);
    // A linear search of 32 entries; ch is at least 0x80 here, so a zero entry never matches.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == ch)
            return static_cast<char>(0x80 + i);
    }
    // An unmapped C1 code point such as U+0081 is written back as byte 0x81, so a byte that
    // toUnicode passed through unchanged encodes to the same byte.
    if (ch >= 0x80 && ch <= 0x9F)
        return static_cast<char>(ch);
    return '?';
}

} // namespace

QString decodeCp1252(const QByteArray &bytes)
{
    QString text;
    // Each byte yields exactly one UTF-16 unit, so the size is known in advance.
    text.reserve(bytes.size());
    // The cast to unsigned char keeps bytes above 0x7F from turning negative where char is signed.
    for (char byte : bytes)
        text.append(QChar(toUnicode(static_cast<unsigned char>(byte))));
    return text;
}

QByteArray encodeCp1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text)
        bytes.append(toCp1252(ch.unicode()));
    return bytes;
}

} // namespace platform
