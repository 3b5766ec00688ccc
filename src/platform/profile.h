#pragma once

#include <QString>

namespace platform {

// Reads one value of an INI-style profile file (Windows-1252) the way the
// Windows profile-string call does: section and key match without regard to
// case and surrounding blanks, the first matching section and key win, the
// value is the trimmed text after the first '=' with one pair of enclosing
// quotes removed, and the result is cut to bufferSize - 1 characters.
// A missing file, section or key gives defaultValue.
QString profileString(const QString &filePath, const QString &section, const QString &key,
                      const QString &defaultValue, int bufferSize);

} // namespace platform
