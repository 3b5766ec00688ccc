#pragma once

#include <QString>

namespace mrv {

// "SOFTWARE\LonWorks\LCA\Plug-Ins\" and the plug-in's name, below HKEY_LOCAL_MACHINE.
QString PlugInRegistryKey();

struct Version
{
    qint16 major = 0;
    qint16 minor = 0;
    auto operator<=>(const Version &) const = default;
};

// "1.1" and "1.10" both give (1, 10); "2.3 beta" gives (2, 30); "1.05" gives (1, 5).
void ParseVersion(const QString &text, qint16 &major, qint16 &minor);
Version ParseVersion(const QString &text);

// A value outside low..high becomes 1.
qint16 LimitValue(qint16 low, qint16 high, qint16 &value);

// Writes the plug-in's registration key unless the same or a newer version is
// registered. A registration that cannot be written is reported (a message,
// or stderr without messages), leaves the key as it was and gives false.
bool RegisterPlugIn(bool showMessages);

// Deletes the registration key; text 622 when there was none to delete.
bool DeregisterPlugIn(bool showMessages);

} // namespace mrv
