#include "settings.h"

#include "datadir.h"
#include "filelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QSettings>
#include <QTemporaryFile>

#include <cstdio>
#include <optional>
#include <utility>

namespace platform {

namespace {

QString settingsKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

// Changes that could not be saved yet, by their full key; they belong to
// the settings file they were meant for.
QMap<QString, QString> &unsaved()
{
    static QString path;
    static QMap<QString, QString> changes;
    if (path != settingsFilePath()) {
        path = settingsFilePath();
        changes.clear();
    }
    return changes;
}

SettingsNotice &notice()
{
    static SettingsNotice current;
    return current;
}

struct HeldNotice
{
    int holders = 0;
    std::optional<SettingsSaved> pending;
};

HeldNotice &heldNotice()
{
    static HeldNotice held;
    return held;
}

bool &waitForLock()
{
    static bool wait = true;
    return wait;
}

void tell(SettingsSaved saved)
{
    if (heldNotice().holders > 0) {
        heldNotice().pending = saved;
        return;
    }
    if (notice())
        notice()(saved, SettingsNoticeTime::AtTheChange);
}

// Qt's own write of an INI file waits for its lock without end. The
// settings are written instead into a copy beside the file, which takes the
// file's place while this program holds the file's lock: other programs
// that use the same lock see the file before or after, never half of it.
bool writeUnder(const QLockFile &, const QString &path, const QMap<QString, QString> &changes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QTemporaryFile copy(path + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        return false;
    QFile current(path);
    if (current.open(QIODevice::ReadOnly)) {
        if (copy.write(current.readAll()) < 0)
            return false;
        copy.setPermissions(current.permissions());
    } else if (current.exists()) {
        return false;
    }
    copy.close();
    {
        QSettings settings(copy.fileName(), QSettings::IniFormat);
        for (auto change = changes.cbegin(); change != changes.cend(); ++change)
            settings.setValue(change.key(), change.value());
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
    }
    if (std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    copy.setAutoRemove(false); // it is the settings file now
    return true;
}

SettingsSaved save(const QMap<QString, QString> &changes)
{
    const QString path = settingsFilePath();
    QLockFile lock(path + QStringLiteral(".lock"));
    switch (takeLock(lock, waitForLock() ? kFileLockWaitMs : 0)) {
    case LockTaken::HeldByAnotherProgram: return SettingsSaved::HeldByAnotherProgram;
    case LockTaken::CannotBeMade: return SettingsSaved::NotWritable;
    case LockTaken::Taken: break;
    }
    return writeUnder(lock, path, changes) ? SettingsSaved::Saved : SettingsSaved::NotWritable;
}

} // namespace

QString settingValue(const QString &section, const QString &key, const QString &defaultValue)
{
    const QString name = settingsKey(section, key);
    if (const auto change = unsaved().constFind(name); change != unsaved().cend())
        return *change;
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    return settings.value(name, defaultValue).toString();
}

SettingsSaved setSettingValues(const QString &section, const QList<std::pair<QString, QString>> &values)
{
    QMap<QString, QString> changes = unsaved();
    {
        const QSettings settings(settingsFilePath(), QSettings::IniFormat);
        for (const auto &[key, value] : values) {
            const QString name = settingsKey(section, key);
            // Writing the file again for a value it holds already costs a
            // flush to disk.
            if (settings.contains(name) && settings.value(name).toString() == value)
                changes.remove(name);
            else
                changes.insert(name, value);
        }
    }
    const bool waited = !unsaved().isEmpty();
    const SettingsSaved result = changes.isEmpty() ? SettingsSaved::Saved : save(changes);
    unsaved() = result == SettingsSaved::Saved ? QMap<QString, QString>() : changes;
    if (result != SettingsSaved::Saved || waited)
        tell(result);
    return result;
}

bool setSettingValue(const QString &section, const QString &key, const QString &value)
{
    return setSettingValues(section, {{key, value}}) == SettingsSaved::Saved;
}

bool settingsWaiting()
{
    return !unsaved().isEmpty();
}

void setSettingsWaitForLock(bool wait)
{
    waitForLock() = wait;
}

void setSettingsNotice(SettingsNotice notice)
{
    platform::notice() = std::move(notice);
}

SettingsNoticeAfterWork::SettingsNoticeAfterWork()
{
    ++heldNotice().holders;
}

SettingsNoticeAfterWork::~SettingsNoticeAfterWork()
{
    HeldNotice &held = heldNotice();
    if (--held.holders > 0)
        return;
    const std::optional<SettingsSaved> pending = std::exchange(held.pending, std::nullopt);
    if (!pending || !notice())
        return;
    try {
        notice()(*pending, SettingsNoticeTime::AfterTheWork);
    } catch (...) {
        // the notice is the window's; nothing of the settings depends on it
    }
}

void SettingsNoticeAfterWork::drop()
{
    heldNotice().pending.reset();
}

QString settingsFilePath()
{
    return dataPath(QStringLiteral("settings.ini"));
}

} // namespace platform
