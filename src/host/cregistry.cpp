/*
 * Wraps registry access for the plug-in: per-user settings under the plug-in's own applet key,
 * machine-wide values by full path, enumeration of machine subkeys, and deletion of key trees.
 * Each registry call builds a new store on its root. Writes record 0 or kWriteFailed in
 * m_lastError, and reads give "" when the store returns no value.
 */
#include "cregistry.h"

#include "platform/registrystore.h"
#include "texts/plugininfo.h"

namespace mrv {

using platform::RegistryRoot;
using platform::RegistryStore;

QString CRegistry::FindFirstMachineKey(const QString &keyPath)
{
    // Takes a snapshot of the subkey names, so GetNextMachineKey walks that list even if the
    // registry changes later. Call this first to reset the position.
    m_enumeratedKeys = RegistryStore(RegistryRoot::LocalMachine).subkeys(keyPath);
    m_nextIndex = 0;
    return GetNextMachineKey();
}

QString CRegistry::GetNextMachineKey()
{
    // Before any enumeration or after the last name, the result is "".
    if (m_nextIndex < 0 || m_nextIndex >= m_enumeratedKeys.size())
        return {};
    // Each name is cut to at most 260 characters.
    return m_enumeratedKeys[m_nextIndex++].left(260);
}

QString CRegistry::appKeyPath(const QString &section)
{
    // Settings read and written through this path live under the current user's root.
    return QStringLiteral("SOFTWARE\\LonWorks\\LCA\\Applets\\") + kPlugInName + QLatin1Char('\\') + section;
}

QString CRegistry::AppSetting(const QString &section, const QString &valueName) const
{
    return RegistryStore(RegistryRoot::CurrentUser).stringValue(appKeyPath(section), valueName).value_or(QString());
}

void CRegistry::AppSetting(const QString &section, const QString &valueName, const QString &text)
{
    const bool written = RegistryStore(RegistryRoot::CurrentUser).setStringValue(appKeyPath(section), valueName, text);
    m_lastError = written ? 0 : kWriteFailed;
}

QString CRegistry::MachineSetting(const QString &keyPath, const QString &valueName) const
{
    return RegistryStore(RegistryRoot::LocalMachine).stringValue(keyPath, valueName).value_or(QString());
}

void CRegistry::MachineSetting(const QString &keyPath, const QString &valueName, const QString &text)
{
    const bool written = RegistryStore(RegistryRoot::LocalMachine).setStringValue(keyPath, valueName, text);
    m_lastError = written ? 0 : kWriteFailed;
}

bool CRegistry::MachineSettings(const QString &keyPath, const QList<QPair<QString, QString>> &values)
{
    // Writes all the pairs in one store call, and both returns and records the outcome.
    const bool written = RegistryStore(RegistryRoot::LocalMachine).setStringValues(keyPath, values);
    m_lastError = written ? 0 : kWriteFailed;
    return written;
}

void CRegistry::DeleteMachineKey(const QString &keyPath, bool &success)
{
    // The key and every key below it go in one save: the delete ends on any
    // file, and a file that cannot be saved stays as it was.
    success = RegistryStore(RegistryRoot::LocalMachine).deleteKeyTree(keyPath);
}

} // namespace mrv
