#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace platform {

// Per-user settings: settings.ini (INI format) in the data directory.
// The program keeps its options in the section "Optionen".
// The section of the program's own options.
inline const QString kOptionsSection = QStringLiteral("Optionen");

QString settingValue(const QString &section, const QString &key, const QString &defaultValue = QString());

// What became of a change of the settings.
enum class SettingsSaved { Saved, HeldByAnotherProgram, NotWritable };

// Changes settings in one write of the file. Another program holding the
// settings file's lock is waited for as long as the registry waits for its
// lock, at most; a change that could not be saved stays in force for this
// run (settingValue gives it) and is saved with the next change that can be.
// Every change that could not be saved is told to the notice, and so is the
// save that takes the changes waiting since (SettingsSaved::Saved).
SettingsSaved setSettingValues(const QString &section, const QList<std::pair<QString, QString>> &values);
// False when the value could not be saved.
bool setSettingValue(const QString &section, const QString &key, const QString &value);

// Whether changes wait to be saved: the file was held when they were made.
bool settingsWaiting();

// Whether a change waits for another program's lock on the settings file.
// The program stops waiting when it ends with changes that could not be
// saved: a later save at its end would only hold it up. On by default.
void setSettingsWaitForLock(bool wait);

// When the notice is told: at the change, or at the end of a piece of work
// (an export, an import) during which it was held back.
enum class SettingsNoticeTime { AtTheChange, AfterTheWork };

// The window that tells the user installs it; nullptr removes it.
using SettingsNotice = std::function<void(SettingsSaved, SettingsNoticeTime)>;
void setSettingsNotice(SettingsNotice notice);

// While one lives, the notice is held back; when the last one ends, the
// notice is told once of the last change made meanwhile that it would have
// been told of, so that it follows what the work said at its end. drop()
// forgets it: whoever holds it back tells the user in its own way.
class SettingsNoticeAfterWork
{
public:
    SettingsNoticeAfterWork();
    ~SettingsNoticeAfterWork();
    SettingsNoticeAfterWork(const SettingsNoticeAfterWork &) = delete;
    SettingsNoticeAfterWork &operator=(const SettingsNoticeAfterWork &) = delete;
    void drop();
};

// Where the settings live, for messages.
QString settingsFilePath();

} // namespace platform
