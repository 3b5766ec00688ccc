#include "registrystore.h"

#include "atomicfile.h"
#include "datadir.h"

#include <QFile>

namespace platform {

namespace {

const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");

QString normalizedPath(const QString &path)
{
    QString p = path.trimmed();
    while (p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    while (p.startsWith(QLatin1Char('\\')))
        p.remove(0, 1);
    return p;
}

bool samePath(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString parentOf(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('\\'));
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

} // namespace

RegistryStore::RegistryStore(RegistryRoot root)
    : m_filePath(dataPath(root == RegistryRoot::LocalMachine ? QStringLiteral("registry/machine.reg")
                                                             : QStringLiteral("registry/user.reg")))
    , m_rootName(rootName(root))
{
}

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

std::optional<RegistryStore::Value> RegistryStore::parseValueLine(const QString &line)
{
    qsizetype pos = 0;
    Value value;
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
    if (const auto text = readQuoted(line, pos)) {
        value.data = *text;
    } else {
        value.isString = false;
        value.data = line.mid(pos);
    }
    return value;
}

RegistryStore::Content RegistryStore::load() const
{
    Content content;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return content;
    QList<Key> &keys = content.keys;
    qsizetype current = -1;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line == kHeader)
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            QString path = line.mid(1, line.size() - 2);
            const qsizetype slash = path.indexOf(QLatin1Char('\\'));
            path = slash < 0 ? QString() : normalizedPath(path.mid(slash + 1));
            current = findKey(keys, path);
            if (current < 0) {
                keys.append(Key{path, {}, {}});
                current = keys.size() - 1;
            }
            continue;
        }
        const auto value = current < 0 ? std::nullopt : parseValueLine(line);
        if (value)
            keys[current].values.append(*value);
        else
            (current < 0 ? content.unreadLines : keys[current].unreadLines).append(line);
    }
    addMissingParents(keys);
    return content;
}

bool RegistryStore::save(const Content &content) const
{
    QString text = kHeader + QStringLiteral("\n");
    for (const QString &line : content.unreadLines)
        text += line + QLatin1Char('\n');
    for (const Key &key : content.keys) {
        text += QStringLiteral("\n[%1\\%2]\n").arg(m_rootName, key.path);
        for (const Value &value : key.values) {
            text += value.name.isEmpty() ? QStringLiteral("@") : escaped(value.name);
            text += QLatin1Char('=');
            text += value.isString ? escaped(value.data) : value.data;
            text += QLatin1Char('\n');
        }
        for (const QString &line : key.unreadLines)
            text += line + QLatin1Char('\n');
    }
    return writeFileAtomically(m_filePath, text.toUtf8());
}

qsizetype RegistryStore::findKey(const QList<Key> &keys, const QString &path)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (samePath(keys[i].path, path))
            return i;
    }
    return -1;
}

void RegistryStore::addMissingParents(QList<Key> &keys)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const qsizetype at = i;
        for (QString parent = parentOf(keys[at].path); !parent.isEmpty() && findKey(keys, parent) < 0;
             parent = parentOf(parent)) {
            keys.insert(at, Key{parent, {}, {}});
            ++i;
        }
    }
}

bool RegistryStore::keyExists(const QString &keyPath) const
{
    return findKey(load().keys, normalizedPath(keyPath)) >= 0;
}

QStringList RegistryStore::subkeys(const QString &keyPath) const
{
    return childNames(load().keys, normalizedPath(keyPath));
}

QStringList RegistryStore::childNames(const QList<Key> &keys, const QString &path)
{
    QStringList names;
    if (findKey(keys, path) < 0)
        return names;
    for (const Key &key : keys) {
        if (samePath(parentOf(key.path), path) && !key.path.isEmpty())
            names.append(key.path.mid(key.path.lastIndexOf(QLatin1Char('\\')) + 1));
    }
    return names;
}

std::optional<QString> RegistryStore::stringValue(const QString &keyPath, const QString &name) const
{
    const QList<Key> keys = load().keys;
    const qsizetype at = findKey(keys, normalizedPath(keyPath));
    if (at < 0)
        return std::nullopt;
    for (const Value &value : keys[at].values) {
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
    const QString path = normalizedPath(keyPath);
    if (path.isEmpty())
        return false;
    Content content = load();
    QList<Key> &keys = content.keys;
    qsizetype at = findKey(keys, path);
    if (at < 0) {
        keys.append(Key{path, {}, {}});
        addMissingParents(keys);
        at = findKey(keys, path);
    }
    QList<Value> &values = keys[at].values;
    for (const auto &[name, text] : newValues) {
        auto it = std::find_if(values.begin(), values.end(), [&](const Value &v) {
            return v.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it == values.end())
            values.append(Value{name, true, text});
        else
            *it = Value{it->name, true, text};
    }
    return save(content);
}

bool RegistryStore::deleteKey(const QString &keyPath)
{
    const QString path = normalizedPath(keyPath);
    Content content = load();
    const qsizetype at = findKey(content.keys, path);
    if (path.isEmpty() || at < 0 || !childNames(content.keys, path).isEmpty())
        return false;
    content.keys.removeAt(at);
    return save(content);
}

} // namespace platform
