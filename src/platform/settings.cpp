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
    const QSettings settings(dataPath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    return settings.value(settingsKey(section, key), defaultValue).toString();
}

void setSettingValue(const QString &section, const QString &key, const QString &value)
{
    QSettings settings(dataPath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    settings.setValue(settingsKey(section, key), value);
    settings.sync();
}

} // namespace platform
