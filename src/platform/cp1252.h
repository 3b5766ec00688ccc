#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Windows-1252, the code page of the program's own text files. Bytes with no
// character in the code page map to the same code point, so nothing is lost.
QString decodeCp1252(const QByteArray &bytes);

// Characters outside the code page become '?'.
QByteArray encodeCp1252(const QString &text);

} // namespace platform
