#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace platform {

// A profile file read once, answering any number of lookups with the same
// rules as profileString, so that a caller reading many keys parses the file
// only once.
class ProfileFile
{
public:
    // The file's bytes (Windows-1252); nullopt when it cannot be read.
    static std::optional<ProfileFile> load(const QString &filePath);
    static ProfileFile fromBytes(const QByteArray &cp1252);

    QString value(const QString &section, const QString &key, const QString &defaultValue, int bufferSize) const;

private:
    // Folded section name -> folded key -> value; only the first section of
    // a name and the first key of a name within it count.
    QHash<QString, QHash<QString, QString>> m_sections;
};

// Reads one value of an INI-style profile file (Windows-1252) the way the
// Windows profile-string call does: section and key match without regard to
// case and surrounding blanks, the first matching section and key win, the
// value is the trimmed text after the first '=' with one pair of enclosing
// quotes removed, and the result is cut to bufferSize - 1 characters.
// A missing file, section or key gives defaultValue.
QString profileString(const QString &filePath, const QString &section, const QString &key,
                      const QString &defaultValue, int bufferSize);

} // namespace platform
