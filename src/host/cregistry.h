#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace mrv {

// String values in the machine-wide and per-user registry, and deletion of a
// machine key with everything below it. No operation raises or shows
// anything: reads give "" on any failure, writes leave an error code in
// lastError(), and DeleteMachineKey reports through its flag.
class CRegistry
{
public:
    static constexpr qint32 kWriteFailed = -2147220991;

    QString FindFirstMachineKey(const QString &keyPath);
    QString GetNextMachineKey();

    QString AppSetting(const QString &section, const QString &valueName) const;
    void AppSetting(const QString &section, const QString &valueName, const QString &text);

    QString MachineSetting(const QString &keyPath, const QString &valueName) const;
    void MachineSetting(const QString &keyPath, const QString &valueName, const QString &text);

    // Writes several values of one key in the given order, all or none.
    bool MachineSettings(const QString &keyPath, const QList<QPair<QString, QString>> &values);

    void DeleteMachineKey(const QString &keyPath, bool &success);

    // 0, or kWriteFailed after a write that could not be done.
    qint32 lastError() const { return m_lastError; }

private:
    static QString appKeyPath(const QString &section);

    QStringList m_enumeratedKeys; // the subkeys of the key FindFirstMachineKey opened
    qint32 m_nextIndex = 0;
    qint32 m_lastError = 0;
};

} // namespace mrv
