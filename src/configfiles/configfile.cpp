/*
 * Builds and parses the text of device configuration files: a four-line header, object blocks that
 * open with a Lonmark object line, optional matrix extension and NV sections, and property lines
 * keyed by type index, dimension and byte length. Writing ends each line with CRLF, encodes the
 * text as CP1252 and writes the file atomically, and reading undoes that encoding. ConfigFileLines
 * checks the header and end marker once, then hands out [first, last) line ranges, each search
 * bounded by its block and by the end marker.
 */
#include "configfile.h"

#include "texts/plugininfo.h"
#include "platform/atomicfile.h"
#include "platform/cp1252.h"

namespace mrv {

namespace {

// The warning, product, version and begin-marker lines; every block search starts past them.
constexpr int kHeaderLineCount = 4;
const QString kObjectPrefix = QStringLiteral("Lonmark object [");
const QString kNvPrefix = QStringLiteral("NV [");
const QString kCrLf = QStringLiteral("\r\n");

// Trims only the space character, not tabs or other white space: "  0A 1B " gives "0A 1B".
QString withoutSurroundingSpaces(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first).toString();
}

} // namespace

QString configProductLine()
{
    return kPlugInName + QStringLiteral(" Gerätekonfigurationsdatei");
}

QString configVersionLine()
{
    return QStringLiteral("Version %1.%2").arg(kConfigMajorVersion).arg(kConfigMinorVersion);
}

QStringList configHeaderLines()
{
    return {kConfigWarningLine, configProductLine(), configVersionLine(), kConfigBeginMarker};
}

QString deviceLine(const QString &deviceName)
{
    return QStringLiteral("Device [") + deviceName + QLatin1Char(']');
}

QString objectLinePrefix(const QString &programmaticName)
{
    // The closing bracket is part of the prefix, so a search for "ab" does not stop at the line of
    // an object named "abc".
    return kObjectPrefix + programmaticName + QLatin1Char(']');
}

QString objectLine(const QString &programmaticName, const QString &name)
{
    return objectLinePrefix(programmaticName) + QStringLiteral(" [") + name + QLatin1Char(']');
}

QString nvLinePrefix(const QString &programmaticName)
{
    return kNvPrefix + programmaticName + QLatin1Char(']');
}

QString nvLine(const QString &programmaticName, const QString &name)
{
    return nvLinePrefix(programmaticName) + QStringLiteral(" [") + name + QLatin1Char(']');
}

// For type index 12, dimension 2 and 4 bytes the key is "[12 2 4]"; cpLine adds one space and the
// hex value.
QString cpKey(int typeIndex, int dimension, int byteLength)
{
    return QStringLiteral("[%1 %2 %3]").arg(typeIndex).arg(dimension).arg(byteLength);
}

QString cpLine(int typeIndex, int dimension, int byteLength, const QString &hexValue)
{
    return cpKey(typeIndex, dimension, byteLength) + QLatin1Char(' ') + hexValue;
}

QStringList matrixExtensionLines(const QString &value1, const QString &value2, const QString &value3)
{
    return {kMatrixExtensionLine, QStringLiteral("[1] ") + value1, QStringLiteral("[2] ") + value2,
            QStringLiteral("[3] ") + value3};
}

QByteArray encodeConfigFile(const QStringList &lines)
{
    QString text;
    // Every line, the last one included, ends in CRLF.
    for (const QString &line : lines)
        text += line + kCrLf;
    return platform::encodeCp1252(text);
}

QStringList decodeConfigFile(const QByteArray &bytes)
{
    // Splitting on LF alone also reads LF-only files; "a\r\nb\r\n" gives "a\r", "b\r" and an empty
    // last entry, which is dropped before the CRs are chopped.
    QStringList lines = platform::decodeCp1252(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

bool writeConfigFile(const QString &path, const QStringList &lines)
{
    return platform::writeFileAtomically(path, encodeConfigFile(lines));
}

bool isValidConfigFile(const QStringList &lines)
{
    return ConfigFileLines::fromLines(lines).has_value();
}

std::optional<ConfigFileLines> ConfigFileLines::fromLines(const QStringList &lines)
{
    // Only the major version must match, as text anywhere in the third line, so files of any minor
    // version are accepted.
    if (lines.size() <= kHeaderLineCount || lines[0] != kConfigWarningLine || lines[1] != configProductLine()
        || !lines[2].contains(QStringLiteral("Version %1.").arg(kConfigMajorVersion), Qt::CaseInsensitive)
        || lines[3] != kConfigBeginMarker)
        return std::nullopt;
    // Lines after the first end marker are never searched.
    const qsizetype end = lines.indexOf(kConfigEndMarker, kHeaderLineCount);
    if (end < 0)
        return std::nullopt;
    return ConfigFileLines(lines, static_cast<int>(end));
}

ConfigFileLines::ConfigFileLines(QStringList lines, int endLine)
    : m_lines(std::move(lines))
    , m_endLine(endLine)
{
}

int ConfigFileLines::firstLineStartingWith(const QString &prefix, int from, int to) const
{
    for (int i = from; i < to; ++i) {
        if (m_lines[i].startsWith(prefix))
            return i;
    }
    return -1;
}

// The first line in [from, to) that starts another object's block (or,
// with stopAtNv, another NV section); `to` when there is none.
int ConfigFileLines::sectionEnd(int from, int to, bool stopAtNv) const
{
    for (int i = from; i < to; ++i) {
        if (m_lines[i].startsWith(kObjectPrefix) || (stopAtNv && m_lines[i].startsWith(kNvPrefix)))
            return i;
    }
    return to;
}

ConfigFileLines::Range ConfigFileLines::objectBlock(const QString &programmaticName) const
{
    return objectBlock(programmaticName, kHeaderLineCount);
}

ConfigFileLines::Range ConfigFileLines::objectBlock(const QString &programmaticName, int from) const
{
    const int start = firstLineStartingWith(objectLinePrefix(programmaticName), qMax(from, kHeaderLineCount), m_endLine);
    if (start < 0)
        return {};
    return {start, sectionEnd(start + 1, m_endLine, false)};
}

ConfigFileLines::Range ConfigFileLines::objectProperties(const Range &block) const
{
    if (block.isEmpty())
        return {};
    // Skips the object line and, when present, the four matrix extension lines; the scan start is
    // clamped to the block end.
    const int first = block.first + 1 + (matrixExtension(block) ? 4 : 0);
    return {first, sectionEnd(qMin(first, block.last), block.last, true)};
}

ConfigFileLines::Range ConfigFileLines::nvProperties(const Range &block, const QString &programmaticName) const
{
    if (block.isEmpty())
        return {};
    // An NV's properties run until the next NV line, the next object line or the block end.
    const int start = firstLineStartingWith(nvLinePrefix(programmaticName), block.first + 1, block.last);
    if (start < 0)
        return {};
    return {start + 1, sectionEnd(start + 1, block.last, true)};
}

std::optional<QStringList> ConfigFileLines::matrixExtension(const Range &block) const
{
    const int n = block.first;
    // The line after the object line is compared on its first 25 characters only.
    if (block.isEmpty() || n + 1 >= block.last || m_lines[n + 1].left(25) != kMatrixExtensionLine)
        return std::nullopt;
    // A marker without all three value lines gives an empty list, which still counts as an
    // extension.
    if (n + 4 >= block.last)
        return QStringList();
    // mid(4) drops the "[1] " style prefix that matrixExtensionLines writes.
    return QStringList{m_lines[n + 2].mid(4), m_lines[n + 3].mid(4), m_lines[n + 4].mid(4)};
}

std::optional<QStringList> ConfigFileLines::propertyElements(const Range &range, const QString &key,
                                                             int dimension) const
{
    const int first = firstLineStartingWith(key, range.first, range.last);
    if (first < 0 || dimension < 1 || first + dimension > range.last)
        return std::nullopt;
    QStringList values;
    for (int i = first; i < first + dimension; ++i) {
        // A line with another key inside that run makes the whole property unreadable.
        if (!m_lines[i].startsWith(key))
            return std::nullopt;
        values.append(withoutSurroundingSpaces(QStringView(m_lines[i]).mid(key.size())));
    }
    return values;
}

} // namespace mrv
