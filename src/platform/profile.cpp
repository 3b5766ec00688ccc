/*
 * Parses INI-style text, decoded from Windows-1252, into a two-level hash keyed by case-folded
 * section and key names. Only the first occurrence of each name is kept. Lookups return a default
 * when nothing matches, and every result is cut to the buffer size. profileString loads and parses
 * the file on each call, while a ProfileFile lets a caller parse once and look up many times.
 */
#include "profile.h"

#include "cp1252.h"

#include <QFile>

#include <optional>

namespace platform {

namespace {

bool isSectionLine(const QString &line)
{
    return line.startsWith(QLatin1Char('['));
}

QString sectionName(const QString &line)
{
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    // With no ']' the rest of the line is taken, so "[ Main " gives "Main".
    return line.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

QString unquoted(const QString &value)
{
    // A value must hold at least two characters with the same quote at both ends. So "\"a\"" gives
    // a, while a lone "\"" or "\"a" stays as it is.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QString cutToBuffer(const QString &text, int bufferSize)
{
    // For example, bufferSize 5 keeps four characters; a size of 1 or less gives an empty text.
    return text.left(qMax(0, bufferSize - 1));
}

} // namespace

std::optional<ProfileFile> ProfileFile::load(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fromBytes(file.readAll());
}

ProfileFile ProfileFile::fromBytes(const QByteArray &cp1252)
{
    QString text = decodeCp1252(cp1252);
    // CRLF is replaced first so that it does not become two line breaks; a lone CR counts as a
    // line break too.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ProfileFile profile;
    // Null before the first section and inside a repeated section, so the key lines there are
    // skipped.
    QHash<QString, QString> *current = nullptr;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (isSectionLine(line)) {
            const QString name = sectionName(line).toCaseFolded();
            // A later section of a name already seen is never searched.
            current = profile.m_sections.contains(name) ? nullptr : &profile.m_sections[name];
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines starting with ';' and lines without '=' are ignored.
        if (!current || line.startsWith(QLatin1Char(';')) || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toCaseFolded();
        // A repeated key keeps its first value.
        if (!current->contains(key))
            current->insert(key, unquoted(line.mid(eq + 1).trimmed()));
    }
    return profile;
}

QString ProfileFile::value(const QString &section, const QString &key, const QString &defaultValue,
                           int bufferSize) const
{
    const auto found = m_sections.constFind(section.trimmed().toCaseFolded());
    if (found == m_sections.cend())
        return cutToBuffer(defaultValue, bufferSize);
    // A key missing from a section that exists also gives the default.
    return cutToBuffer(found->value(key.trimmed().toCaseFolded(), defaultValue), bufferSize);
}

QString profileString(const QString &filePath, const QString &section, const QString &key,
                      const QString &defaultValue, int bufferSize)
{
    const std::optional<ProfileFile> profile = ProfileFile::load(filePath);
    // An unreadable file gives the default, cut like any other value.
    if (!profile)
        return cutToBuffer(defaultValue, bufferSize);
    return profile->value(section, key, defaultValue, bufferSize);
}

} // namespace platform
