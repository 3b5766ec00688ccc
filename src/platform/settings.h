#pragma once

#include <QString>

namespace platform {

// Per-user settings: settings.ini (INI format) in the data directory.
// The program keeps its options in the section "Optionen".
// The section of the program's own options.
inline const QString kOptionsSection = QStringLiteral("Optionen");

QString settingValue(const QString &section, const QString &key, const QString &defaultValue = QString());
// False when the settings file could not be written; the value is then lost.
bool setSettingValue(const QString &section, const QString &key, const QString &value);
// Where the settings live, for messages.
QString settingsFilePath();

} // namespace platform
