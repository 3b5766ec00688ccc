#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QMutex;

namespace platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

// The registry stand-in: one text file per root in the regedit export layout
// (registry/machine.reg and registry/user.reg below the data directory).
// Key and value names match without regard to case and keep the spelling they
// were created with. Every call reads the file once and every change is
// saved atomically, so a change that cannot be saved leaves the file as it was;
// a change reads and saves the file under a lock file beside it
// ("machine.reg.lock"), which other processes honour too.
// A file that exists but cannot be read or decoded fails every call and is
// never written. What the store does not understand (comments, sections of
// other roots, regedit's delete instructions, damaged headers and the lines
// below them) is kept as it stands and belongs to no key.
class RegistryStore
{
public:
    explicit RegistryStore(RegistryRoot root);
    explicit RegistryStore(const QString &filePath);

    QString filePath() const { return m_filePath; }

    bool keyExists(const QString &keyPath) const;
    // The names of the key's direct subkeys in file order; empty when the key is missing.
    QStringList subkeys(const QString &keyPath) const;
    // A string value; nullopt when the key or value is missing or is not a string.
    // The empty name addresses the key's default value.
    std::optional<QString> stringValue(const QString &keyPath, const QString &name) const;

    // Creates the key and its missing parents, then writes the value.
    bool setStringValue(const QString &keyPath, const QString &name, const QString &text);
    // The same for several values of one key, saved in one step: all or none.
    bool setStringValues(const QString &keyPath, const QList<QPair<QString, QString>> &values);
    // Deletes a key that has no subkeys; false when it is missing, has subkeys
    // or the file cannot be saved.
    bool deleteKey(const QString &keyPath);
    // Deletes a key with everything below it in one save; false when it is
    // missing or the file cannot be saved.
    bool deleteKeyTree(const QString &keyPath);

    static QString rootName(RegistryRoot root);

private:
    struct Value
    {
        QString name; // empty for the default value
        bool isString = true;
        QString data; // the text of a string value, the raw text otherwise (continuation lines included)
    };
    struct Section
    {
        QString path; // below the root, e.g. SOFTWARE\LonWorks; empty for a section kept as it stands
        QString keptHeader; // the header line of a section that is no key
        QList<Value> values;
        QStringList unreadLines; // kept as they stand, so a save loses nothing
        bool isKey() const { return keptHeader.isEmpty(); }
    };
    struct Content
    {
        QStringList unreadLines; // before the first section
        QList<Section> sections;
        QHash<QString, qsizetype> keyIndex; // case-folded path -> position in sections
        bool utf16 = false; // regedit's own export encoding, UTF-16LE
        bool byteOrderMark = false;
        bool crlf = false;

        qsizetype find(const QString &path) const;
        void reindex();
        // Appends the key after its missing parents; returns its position.
        qsizetype add(const QString &path);
        QStringList childNames(const QString &path) const;
    };

    std::optional<Content> load() const;
    // Loads, changes and saves the file under its cross-process lock, so that
    // two programs changing the registry at once keep both changes. The edit
    // gives false when there is nothing to save; false also when the lock is
    // not had in time or the file cannot be read or saved.
    bool change(const std::function<bool(Content &)> &edit) const;
    struct ParsedFile;
    static QHash<QString, ParsedFile> &parsedFiles();
    static QMutex &parsedFilesMutex();
    static std::optional<Content> parsedBefore(const QString &filePath, const QByteArray &bytes);
    static void rememberParsed(const QString &filePath, const QByteArray &bytes, const Content &content);
    bool save(const Content &content) const;
    Section parseHeader(const QString &line) const;
    static std::optional<Value> parseValueLine(const QString &line);
    static void addMissingParents(Content &content);

    QString m_filePath;
    QString m_rootName;
};

} // namespace platform
