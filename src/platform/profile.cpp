#include "profile.h"

#include "cp1252.h"

#include <QFile>
#include <QStringList>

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
    return line.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QString cutToBuffer(const QString &text, int bufferSize)
{
    return text.left(qMax(0, bufferSize - 1));
}

std::optional<QString> findValue(const QStringList &lines, const QString &section, const QString &key)
{
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString line = lines[i++].trimmed();
        if (isSectionLine(line) && sectionName(line).compare(section.trimmed(), Qt::CaseInsensitive) == 0)
            break;
    }
    for (; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (isSectionLine(line))
            return std::nullopt;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1Char(';')) || eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return unquoted(line.mid(eq + 1).trimmed());
    }
    return std::nullopt;
}

} // namespace

QString profileString(const QString &filePath, const QString &section, const QString &key,
                      const QString &defaultValue, int bufferSize)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return cutToBuffer(defaultValue, bufferSize);
    QString text = decodeCp1252(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const auto value = findValue(text.split(QLatin1Char('\n')), section, key);
    return cutToBuffer(value.value_or(defaultValue), bufferSize);
}

} // namespace platform
