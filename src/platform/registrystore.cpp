/*
 * Stores registry keys and string values in a text file in regedit's export format, one file per
 * root. Every query loads and parses the file, reusing a cached parse when the bytes are
 * unchanged. Every change goes through change(), which takes a lock file, reloads, edits the
 * parsed Content and writes it back atomically. Content holds the sections in file order with an
 * index by folded path. Lines it cannot read, foreign headers and non-string values are kept as
 * text and written back, as are the encoding, byte order mark and line ends.
 */
#include "registrystore.h"

#include "atomicfile.h"
#include "datadir.h"
#include "filelock.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace platform {

namespace {

const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");
// Byte order marks detected at load and written back at save.
const QByteArray kUtf16Bom("\xFF\xFE", 2);
const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

// A key path below the root, without leading or trailing backslashes; nullopt
// when it is empty or holds an empty or blank key name, which no key has.
// File headers and callers' paths both pass through here, so a subkey's name
// always forms a path that finds that subkey again.
std::optional<QString> keyPathOf(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char('\\'))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char('\\'))
        --last;
    const QString path = text.mid(first, last - first);
    if (path.isEmpty())
        return std::nullopt;
    for (const QStringView name : QStringView(path).split(QLatin1Char('\\'))) {
        if (name.trimmed().isEmpty())
            return std::nullopt;
    }
    return path;
}

QString folded(const QString &path)
{
    return path.toCaseFolded();
}

QString parentOf(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('\\'));
    // A top-level key has no parent and gives an empty text, which ends every walk up the tree.
    return cut < 0 ? QString() : path.left(cut);
}

QString escaped(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    out.replace(QLatin1String("\""), QLatin1String("\\\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Reads a quoted, backslash-escaped text starting at line[pos] == '"'.
// On success pos points past the closing quote.
std::optional<QString> readQuoted(const QString &line, qsizetype &pos)
{
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        const QChar ch = line[pos];
        // A backslash takes the next character literally. A text without a closing quote gives
        // nullopt.
        if (ch == QLatin1Char('\\') && pos + 1 < line.size()) {
            out.append(line[++pos]);
        } else if (ch == QLatin1Char('"')) {
            ++pos;
            return out;
        } else {
            out.append(ch);
        }
    }
    return std::nullopt;
}

// A value's line continues on the next one when it ends in a backslash, as
// regedit writes long binary values; headers and comments never continue.
bool continuesOnNextLine(const QString &logicalLine, QStringView physicalLine)
{
    // Only the physical line's trimmed end is tested, so trailing blanks after the backslash still
    // continue the line.
    return physicalLine.trimmed().endsWith(QLatin1Char('\\')) && !logicalLine.startsWith(QLatin1Char('['))
           && !logicalLine.startsWith(QLatin1Char(';'));
}

// The file's lines with each value's continuation lines joined to it by '\n'.
// A long binary value runs over thousands of lines, so each one is appended
// in place rather than copying what was joined so far.
QStringList logicalLines(const QString &text)
{
    QStringList out;
    QString pending;
    bool continuing = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Removes the CR of CRLF files, so lines end alike whatever the file's line ends.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (continuing) {
            pending += QLatin1Char('\n');
            pending += line;
        } else {
            // Only the first physical line is trimmed; continuation lines keep their leading
            // blanks.
            pending = line.trimmed().toString();
        }
        continuing = continuesOnNextLine(pending, line);
        if (!continuing)
            out.append(pending);
    }
    // A file whose last line ends in a backslash keeps that value instead of losing it.
    if (continuing)
        out.append(pending);
    return out;
}

void appendLine(QString &text, const QString &line, const QString &lineEnd)
{
    QString copy = line;
    // Line breaks inside a joined value are turned back into the file's line end, so CRLF files
    // stay CRLF within continuations too.
    if (lineEnd != QLatin1String("\n"))
        copy.replace(QLatin1Char('\n'), lineEnd);
    text += copy + lineEnd;
}

} // namespace

// Each root has its own file below the data directory.
RegistryStore::RegistryStore(RegistryRoot root)
    : m_filePath(dataPath(root == RegistryRoot::LocalMachine ? QStringLiteral("registry/machine.reg")
                                                             : QStringLiteral("registry/user.reg")))
    , m_rootName(rootName(root))
{
}

// A store opened on an explicit file always writes and accepts HKEY_LOCAL_MACHINE headers.
RegistryStore::RegistryStore(const QString &filePath)
    : m_filePath(filePath)
    , m_rootName(rootName(RegistryRoot::LocalMachine))
{
}

QString RegistryStore::rootName(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                              : QStringLiteral("HKEY_CURRENT_USER");
}

qsizetype RegistryStore::Content::find(const QString &path) const
{
    // Returns -1 for a key that is not present; the lookup ignores case.
    return keyIndex.value(folded(path), -1);
}

void RegistryStore::Content::reindex()
{
    keyIndex.clear();
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (sections[i].isKey())
            keyIndex.insert(folded(sections[i].path), i);
    }
}

qsizetype RegistryStore::Content::add(const QString &path)
{
    // Walks up until an existing ancestor is found. For example, adding A\B\C when only A exists
    // appends A\B and then A\B\C, and returns the index of A\B\C.
    QStringList missing{path};
    for (QString parent = parentOf(path); !parent.isEmpty() && find(parent) < 0; parent = parentOf(parent))
        missing.prepend(parent);
    for (const QString &key : missing) {
        sections.append(Section{key, {}, {}, {}});
        keyIndex.insert(folded(key), sections.size() - 1);
    }
    return sections.size() - 1;
}

QStringList RegistryStore::Content::childNames(const QString &path) const
{
    QStringList names;
    // An unknown key gives the same empty list as a key without subkeys.
    if (find(path) < 0)
        return names;
    const QString parent = folded(path);
    for (const Section &section : sections) {
        // Only direct children match, compared by folded parent path, and the names keep the case
        // they were stored in.
        if (section.isKey() && folded(parentOf(section.path)) == parent)
            names.append(section.path.mid(section.path.lastIndexOf(QLatin1Char('\\')) + 1));
    }
    return names;
}

std::optional<RegistryStore::Value> RegistryStore::parseValueLine(const QString &line)
{
    qsizetype pos = 0;
    Value value;
    // '@' is the default value, stored with an empty name.
    if (line.startsWith(QLatin1Char('@'))) {
        pos = 1;
    } else {
        const auto name = readQuoted(line, pos);
        if (!name)
            return std::nullopt;
        value.name = *name;
    }
    if (pos >= line.size() || line[pos] != QLatin1Char('='))
        return std::nullopt;
    ++pos;
    const qsizetype dataStart = pos;
    const auto text = readQuoted(line, pos);
    // A string is one line; anything else is kept as raw text, continuation lines included.
    if (text && pos == line.size() && !line.contains(QLatin1Char('\n'))) {
        value.data = *text;
    } else {
        // For example, "N"=dword:00000001 fails readQuoted and is kept raw as dword:00000001.
        // "N"="a" followed by trailing text is kept raw too.
        value.isString = false;
        value.data = line.mid(dataStart);
    }
    return value;
}

RegistryStore::Section RegistryStore::parseHeader(const QString &line) const
{
    const Section kept{{}, line, {}, {}};
    // "[-...]" is regedit's instruction to delete a key, not a key.
    if (!line.endsWith(QLatin1Char(']')) || line.startsWith(QLatin1String("[-")))
        return kept;
    // The header is kept verbatim as a non-key section whenever it names no key of this store's
    // root.
    const QString inner = line.mid(1, line.size() - 2);
    const qsizetype slash = inner.indexOf(QLatin1Char('\\'));
    // The root must match m_rootName ignoring case. A header with only a root and no backslash is
    // kept as text.
    if (slash < 0 || inner.left(slash).compare(m_rootName, Qt::CaseInsensitive) != 0)
        return kept;
    const auto path = keyPathOf(inner.mid(slash + 1));
    // An invalid path such as "[HKEY_LOCAL_MACHINE\\]" is also kept as text.
    return path ? Section{*path, {}, {}, {}} : kept;
}

// Every registry call reads its file anew, so that a change made by another
// process is seen at once. Parsing a large file is what costs, so the parsed
// content of the bytes last read or written for each file is kept and reused
// while the file holds exactly those bytes.
struct RegistryStore::ParsedFile
{
    QByteArray bytes;
    Content content;
};

QHash<QString, RegistryStore::ParsedFile> &RegistryStore::parsedFiles()
{
    // Keyed by file path and shared by every store in the process; it is accessed only under
    // parsedFilesMutex.
    static QHash<QString, ParsedFile> files;
    return files;
}

QMutex &RegistryStore::parsedFilesMutex()
{
    static QMutex mutex;
    return mutex;
}

std::optional<RegistryStore::Content> RegistryStore::parsedBefore(const QString &filePath, const QByteArray &bytes)
{
    const QMutexLocker lock(&parsedFilesMutex());
    const auto it = parsedFiles().constFind(filePath);
    if (it == parsedFiles().cend() || it->bytes != bytes)
        return std::nullopt;
    // Returns a copy, so a caller editing its Content never changes the cache.
    return it->content;
}

void RegistryStore::rememberParsed(const QString &filePath, const QByteArray &bytes, const Content &content)
{
    const QMutexLocker lock(&parsedFilesMutex());
    parsedFiles().insert(filePath, ParsedFile{bytes, content});
}

std::optional<RegistryStore::Content> RegistryStore::load() const
{
    Content content;
    QFile file(m_filePath);
    // A missing file reads as empty content, so the first change creates it.
    if (!file.exists())
        return content;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("The registry file %1 cannot be read: %2").arg(m_filePath, file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // An error during the read also fails the load rather than parsing partial bytes.
    if (file.error() != QFileDevice::NoError) {
        qWarning().noquote() << QStringLiteral("The registry file %1 cannot be read: %2").arg(m_filePath, file.errorString());
        return std::nullopt;
    }
    if (const auto parsed = parsedBefore(m_filePath, bytes))
        return parsed;
    // The cache is keyed by the bytes as read, byte order mark included, before the mark is
    // removed below.
    const QByteArray fileBytes = bytes;
    content.utf16 = bytes.startsWith(kUtf16Bom);
    content.byteOrderMark = content.utf16 || bytes.startsWith(kUtf8Bom);
    if (content.byteOrderMark)
        bytes.remove(0, content.utf16 ? kUtf16Bom.size() : kUtf8Bom.size());
    // A stateless decoder reports invalid sequences through hasError. The nullopt returned then
    // makes change() fail, so the file is not overwritten.
    QStringDecoder decode(content.utf16 ? QStringConverter::Utf16LE : QStringConverter::Utf8,
                          QStringConverter::Flag::Stateless);
    const QString text = decode(bytes);
    if (decode.hasError()) {
        qWarning().noquote() << QStringLiteral("The registry file %1 is neither UTF-8 nor UTF-16 text; it is left as it is.")
                                    .arg(m_filePath);
        return std::nullopt;
    }
    // The file counts as CRLF when any line ends that way, and save then writes every line with
    // CRLF.
    content.crlf = text.contains(QLatin1String("\r\n"));

    qsizetype current = -1;
    for (const QString &line : logicalLines(text)) {
        // Empty lines and the file header are not stored; save writes a fresh header.
        if (line.isEmpty() || line == kHeader)
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const Section section = parseHeader(line);
            // A header repeating an existing key in any case sends its values to the earlier
            // section. A non-key header always starts a new section.
            current = section.isKey() ? content.find(section.path) : -1;
            if (current < 0) {
                content.sections.append(section);
                current = content.sections.size() - 1;
                if (section.isKey())
                    content.keyIndex.insert(folded(section.path), current);
            }
            continue;
        }
        // Lines before any header are written back directly after the file header.
        if (current < 0) {
            content.unreadLines.append(line);
            continue;
        }
        Section &section = content.sections[current];
        // Inside a non-key section every line is kept verbatim.
        const auto value = section.isKey() ? parseValueLine(line) : std::nullopt;
        if (value)
            section.values.append(*value);
        else
            section.unreadLines.append(line);
    }
    // Runs before caching, so a cached parse already includes the added parents.
    addMissingParents(content);
    rememberParsed(m_filePath, fileBytes, content);
    return content;
}

// A key listed without its parents has them all the same; they go just before it.
void RegistryStore::addMissingParents(Content &content)
{
    QList<Section> sections;
    sections.reserve(content.sections.size());
    for (Section &section : content.sections) {
        if (section.isKey()) {
            QStringList missing;
            // Parents added earlier in this pass are already in keyIndex, so a parent shared by
            // two keys is added only once.
            for (QString parent = parentOf(section.path);
                 !parent.isEmpty() && !content.keyIndex.contains(folded(parent)); parent = parentOf(parent)) {
                missing.prepend(parent);
            }
            for (const QString &parent : missing) {
                content.keyIndex.insert(folded(parent), -1); // known from here on; positions follow below
                sections.append(Section{parent, {}, {}, {}});
            }
        }
        sections.append(std::move(section));
    }
    content.sections = std::move(sections);
    // The sections were rebuilt in a new order, so the positions in the index are recomputed.
    content.reindex();
}

bool RegistryStore::save(const Content &content) const
{
    const QString lineEnd = content.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    appendLine(text, kHeader, lineEnd);
    for (const QString &line : content.unreadLines)
        appendLine(text, line, lineEnd);
    for (const Section &section : content.sections) {
        // A blank line goes before each section.
        text += lineEnd;
        // Key headers are rebuilt from m_rootName and the path, so a root read in another case is
        // written in m_rootName's spelling.
        appendLine(text, section.isKey() ? QStringLiteral("[%1\\%2]").arg(m_rootName, section.path) : section.keptHeader,
                   lineEnd);
        for (const Value &value : section.values) {
            const QString name = value.name.isEmpty() ? QStringLiteral("@") : escaped(value.name);
            // Non-string data is written as it was read, without escaping.
            appendLine(text, name + QLatin1Char('=') + (value.isString ? escaped(value.data) : value.data), lineEnd);
        }
        for (const QString &line : section.unreadLines)
            appendLine(text, line, lineEnd);
    }
    QStringEncoder encode(content.utf16 ? QStringConverter::Utf16LE : QStringConverter::Utf8);
    // The byte order mark is written only when the loaded file had one.
    QByteArray bytes = content.byteOrderMark ? (content.utf16 ? kUtf16Bom : kUtf8Bom) : QByteArray();
    bytes += encode(text);
    if (!writeFileAtomically(m_filePath, bytes))
        return false;
    // Caching the written bytes lets the next load skip parsing while the file is unchanged.
    rememberParsed(m_filePath, bytes, content);
    return true;
}

bool RegistryStore::keyExists(const QString &keyPath) const
{
    const auto path = keyPathOf(keyPath);
    // An invalid path never loads the file and reads as absent.
    const auto content = path ? load() : std::nullopt;
    return content && content->find(*path) >= 0;
}

QStringList RegistryStore::subkeys(const QString &keyPath) const
{
    const auto path = keyPathOf(keyPath);
    const auto content = path ? load() : std::nullopt;
    return content ? content->childNames(*path) : QStringList();
}

std::optional<QString> RegistryStore::stringValue(const QString &keyPath, const QString &name) const
{
    const auto path = keyPathOf(keyPath);
    const auto content = path ? load() : std::nullopt;
    const qsizetype at = content ? content->find(*path) : -1;
    if (at < 0)
        return std::nullopt;
    for (const Value &value : content->sections[at].values) {
        // The name match ignores case, and the empty name matches the default value. The first
        // match decides, and a non-string value gives nullopt.
        if (value.name.compare(name, Qt::CaseInsensitive) == 0)
            return value.isString ? std::optional<QString>(value.data) : std::nullopt;
    }
    return std::nullopt;
}

bool RegistryStore::setStringValue(const QString &keyPath, const QString &name, const QString &text)
{
    return setStringValues(keyPath, {{name, text}});
}

bool RegistryStore::setStringValues(const QString &keyPath, const QList<QPair<QString, QString>> &newValues)
{
    const auto path = keyPathOf(keyPath);
    if (!path)
        return false;
    return change([&](Content &content) {
        qsizetype at = content.find(*path);
        // Creates the key together with any missing parents.
        if (at < 0)
            at = content.add(*path);
        QList<Value> &values = content.sections[at].values;
        for (const auto &newValue : newValues) {
            const QString &name = newValue.first;
            auto it = std::find_if(values.begin(), values.end(), [&name](const Value &v) {
                return v.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            // A new name is appended. An existing one keeps its spelling and becomes a string
            // value, even if it held another type.
            if (it == values.end())
                values.append(Value{name, true, newValue.second});
            else
                *it = Value{it->name, true, newValue.second};
        }
        return true;
    });
}

bool RegistryStore::deleteKey(const QString &keyPath)
{
    const auto path = keyPathOf(keyPath);
    if (!path)
        return false;
    return change([&](Content &content) {
        const qsizetype at = content.find(*path);
        // Refuses a key that has subkeys; returning false makes change() skip saving.
        if (at < 0 || !content.childNames(*path).isEmpty())
            return false;
        content.sections.removeAt(at);
        // Removing a section shifts the later positions, so the index is rebuilt.
        content.reindex();
        return true;
    });
}

bool RegistryStore::deleteKeyTree(const QString &keyPath)
{
    const auto path = keyPathOf(keyPath);
    if (!path)
        return false;
    return change([&](Content &content) {
        if (content.find(*path) < 0)
            return false;
        const QString top = folded(*path);
        // The trailing backslash keeps a sibling such as A\Bc from being removed along with A\B.
        const QString below = top + QLatin1Char('\\');
        // Non-key sections are always kept.
        content.sections.removeIf([&](const Section &section) {
            if (!section.isKey())
                return false;
            const QString key = folded(section.path);
            return key == top || key.startsWith(below);
        });
        content.reindex();
        return true;
    });
}

namespace {

// Another program holding the lock is told apart from a lock file that could
// not be made at all, which waiting does not mend.
QString lockFailure(const QString &filePath, QLockFile::LockError error)
{
    const QString lockFile = filePath + QStringLiteral(".lock");
    switch (error) {
    case QLockFile::PermissionError:
        return QStringLiteral("The registry file %1 cannot be changed: its lock file %2 cannot be made in a folder "
                              "that cannot be written.")
            .arg(filePath, lockFile);
    case QLockFile::UnknownError:
        return QStringLiteral("The registry file %1 cannot be changed: its lock file %2 cannot be made (the disk may "
                              "be full or the path too long).")
            .arg(filePath, lockFile);
    case QLockFile::NoError:
    // Both remaining errors are reported as a lock held by another program.
    case QLockFile::LockFailedError: break;
    }
    return QStringLiteral("The registry file %1 is locked by another program.").arg(filePath);
}

} // namespace

bool RegistryStore::change(const std::function<bool(Content &)> &edit) const
{
    // A change takes milliseconds; a holder that keeps the lock longer than
    // this has hung, and the change fails rather than the program. A lock
    // left by a process that died is taken over at once.
    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    // The lock is released by QLockFile's destructor when the function returns, after the save.
    if (!lock.tryLock(kFileLockWaitMs)) {
        qWarning().noquote() << lockFailure(m_filePath, lock.error());
        return false;
    }
    auto content = load();
    // Short-circuits: if the load fails or the edit returns false, nothing is written.
    return content && edit(*content) && save(*content);
}

} // namespace platform
