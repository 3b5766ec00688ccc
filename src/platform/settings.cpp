#include "settings.h"

#include "datadir.h"

#include <QSettings>

namespace platform {

namespace {

QString settingsKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

} // namespace

QString settingValue(const QString &section, const QString &key, const QString &defaultValue)
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    return settings.value(settingsKey(section, key), defaultValue).toString();
}

bool setSettingValue(const QString &section, const QString &key, const QString &value)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    const QString name = settingsKey(section, key);
    // Writing the file again for a value it holds already costs a flush to disk.
    if (settings.contains(name) && settings.value(name).toString() == value)
        return true;
    settings.setValue(name, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString settingsFilePath()
{
    return dataPath(QStringLiteral("settings.ini"));
}

} // namespace platform
