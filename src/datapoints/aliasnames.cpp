/*
 * Holds the host's alias table in one function-local static list and builds the slash-joined key
 * under which a device or LonMark object is looked up in it.
 */
#include "aliasnames.h"

namespace mrv {

namespace {
constexpr int kLonMarkObjectClass = 28;
const QChar kPathSeparator(u'/');
} // namespace

QList<AliasEntry> &gAliasNames()
{
    static QList<AliasEntry> table;
    return table;
}

QString GetAliasKey(const QString &networkName, const AliasObjectNames &object)
{
    // Class 28 adds the device level: network "N", subsystem "S", device "D", object "O" gives
    // "N/S/D/O"; other classes give "N/S/O".
    const QString name = object.classId == kLonMarkObjectClass
        ? object.deviceName + kPathSeparator + object.name
        : object.name;
    return networkName + kPathSeparator + object.subsystemPath + kPathSeparator + name;
}

QString GetAliasSuffixForPath(const QString &objectPath)
{
    for (const AliasEntry &entry : gAliasNames()) {
        if (entry.objectName == objectPath)
            return QStringLiteral(" (") + entry.aliasName + QLatin1Char(')');
    }
    return {};
}

QString GetAliasSuffixForObject(const QString &networkName, const AliasObjectNames &object)
{
    return GetAliasSuffixForPath(GetAliasKey(networkName, object));
}

} // namespace mrv
