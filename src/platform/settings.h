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
// Every change that could not be saved is told to the notice.
SettingsSaved setSettingValues(const QString &section, const QList<std::pair<QString, QString>> &values);
// False when the value could not be saved.
bool setSettingValue(const QString &section, const QString &key, const QString &value);

// The window that tells the user installs it; nullptr removes it.
using SettingsNotice = std::function<void(SettingsSaved)>;
void setSettingsNotice(SettingsNotice notice);

// Where the settings live, for messages.
QString settingsFilePath();

} // namespace platform
