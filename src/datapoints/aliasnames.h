#pragma once

#include <QList>
#include <QString>

namespace mrv {

// A display name that the host gave an LNS object path.
struct AliasEntry
{
    QString objectName;
    QString aliasName;
};

// The host's aliases in the order it sent them; only ever appended to.
QList<AliasEntry> &gAliasNames();

// What the alias key of a device or LonMark object is built from; the caller
// reads these names from the Object Server.
struct AliasObjectNames
{
    int classId = 0;       // 28 for a LonMark object; anything else is a device
    QString name;          // the object's Name
    QString deviceName;    // a LonMark object's device Name
    QString subsystemPath; // Path of the device's first subsystem
};

// "network/subsystem path/device" or "network/subsystem path/device/object".
QString GetAliasKey(const QString &networkName, const AliasObjectNames &object);

// " (alias)" of the first entry whose objectName is exactly the key, or "".
QString GetAliasSuffixForPath(const QString &objectPath);
QString GetAliasSuffixForObject(const QString &networkName, const AliasObjectNames &object);

} // namespace mrv
