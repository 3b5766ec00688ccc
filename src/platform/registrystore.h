#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

// The registry stand-in: one text file per root in the regedit export layout
// (registry/machine.reg and registry/user.reg below the data directory).
// Key and value names match without regard to case and keep the spelling they
// were created with. Every call reads the file afresh and every change is
// saved atomically, so a change that cannot be saved leaves the file as it was.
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

    static QString rootName(RegistryRoot root);

private:
    struct Value
    {
        QString name; // empty for the default value
        bool isString = true;
        QString data; // the text of a string value, the raw text otherwise
    };
    struct Key
    {
        QString path; // below the root, e.g. SOFTWARE\LonWorks
        QList<Value> values;
        QStringList unreadLines; // kept as they stand, so a save loses nothing
    };
    struct Content
    {
        QStringList unreadLines; // before the first key
        QList<Key> keys;
    };

    Content load() const;
    bool save(const Content &content) const;
    static std::optional<Value> parseValueLine(const QString &line);
    static qsizetype findKey(const QList<Key> &keys, const QString &path);
    // The direct subkeys' names; empty when the key is missing.
    static QStringList childNames(const QList<Key> &keys, const QString &path);
    static void addMissingParents(QList<Key> &keys);

    QString m_filePath;
    QString m_rootName;
};

} // namespace platform
