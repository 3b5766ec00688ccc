/*
 * Writes the plug-in's registration values under a machine registry key and deletes them again.
 * RegisterPlugIn compares the version stored under that key with its own through ParseVersion. It
 * rewrites the values only when nothing is registered or the stored version is older. With
 * showMessages it reports through message boxes; without, only a write failure is printed, to
 * standard error. DeregisterPlugIn deletes the key and reports the outcome.
 */
#include "registration.h"

#include "host/cregistry.h"
#include "host/objectpath.h"
#include "platform/seams.h"
#include "texts/plugininfo.h"
#include "texts/producttitle.h"
#include "texts/textservice.h"

#include <QList>
#include <QPair>

#include <cstdio>

namespace mrv {

namespace {

qint16 leadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    // Counts leading digits after trimming: "12abc" gives 12, and text without leading digits
    // gives 0.
    while (digits < trimmed.size() && trimmed[digits].isDigit())
        ++digits;
    return static_cast<qint16>(trimmed.left(digits).toInt());
}

QString flagText(qint16 flag)
{
    // A flag outside -1..1 is turned into 1; -1 and 1 pass as they are.
    return QString::number(LimitValue(-1, 1, flag));
}

QList<QPair<QString, QString>> registrationValues()
{
    return {
        {QString(), kPlugInProgId},
        {QStringLiteral("Name"), kPlugInName},
        {QStringLiteral("Description"), kPlugInDescription},
        {QStringLiteral("Scope"), QStringLiteral(" 2")},
        {QStringLiteral("ManufacturerName"), kManufacturerName},
        {QStringLiteral("Version"), kPlugInVersion},
        {QStringLiteral("LcaVersion"), kLcaVersion},
        {QStringLiteral("Prelaunch"), flagText(-1)},
        {QStringLiteral("MultiObject"), flagText(1)},
        {QStringLiteral("SingleInstance"), flagText(-1)},
    };
}

void reportRegistrationFailure(bool showMessages)
{
    const QString text = QStringLiteral("The plug-in could not be registered: the registry key "
                                        "HKEY_LOCAL_MACHINE\\%1 could not be written.")
                             .arg(PlugInRegistryKey());
    if (showMessages)
        platform::msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Critical, ProductTitle());
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

} // namespace

QString PlugInRegistryKey()
{
    return QStringLiteral("SOFTWARE\\LonWorks\\LCA\\Plug-Ins\\") + kPlugInName;
}

void ParseVersion(const QString &text, qint16 &major, qint16 &minor)
{
    QString rest;
    const QString majorText = SplitFirst(text, QStringLiteral("."), rest);
    QString ignored;
    // Cuts the minor part at a blank and then at a further dot: "2.3.4 beta" leaves "3".
    rest = SplitFirst(rest, QStringLiteral(" "), ignored);
    rest = SplitFirst(rest, QStringLiteral("."), ignored);
    // A single minor digit counts as tens: "1.5" gives minor 50, and "1.1" and "1.10" compare
    // equal.
    if (rest.size() == 1)
        rest += QLatin1Char('0');
    major = leadingNumber(majorText);
    minor = leadingNumber(rest);
}

Version ParseVersion(const QString &text)
{
    Version version;
    ParseVersion(text, version.major, version.minor);
    return version;
}

qint16 LimitValue(qint16 low, qint16 high, qint16 &value)
{
    // The value is also changed in place, not only returned.
    if (value > high || value < low)
        value = 1;
    return value;
}

bool RegisterPlugIn(bool showMessages)
{
    CRegistry registry;
    const QString key = PlugInRegistryKey();
    // Registered means the key's default value is non-empty.
    const bool registered = !registry.MachineSetting(key, QString()).isEmpty();
    if (registered) {
        const Version installed = ParseVersion(registry.MachineSetting(key, QStringLiteral("Version")));
        const Version own = ParseVersion(kPlugInVersion);
        // An equal or newer installed version leaves the registry untouched and still counts as
        // success.
        if (installed >= own) {
            if (showMessages)
                ShowInformation(GetText(installed > own ? 624 : 625));
            return true;
        }
    }
    if (!registry.MachineSettings(key, registrationValues())) {
        reportRegistrationFailure(showMessages);
        return false;
    }
    if (showMessages)
        ShowInformation(GetText(registered ? 627 : 626, {QStringLiteral("%1"), kPlugInProgId}));
    return true;
}

bool DeregisterPlugIn(bool showMessages)
{
    bool deleted = false;
    CRegistry().DeleteMachineKey(PlugInRegistryKey(), deleted);
    // The failure message is shown even when showMessages is false; only the success message
    // depends on it.
    if (!deleted)
        ShowInformation(GetText(622, {QStringLiteral("%1"), ProductTitle()}));
    else if (showMessages)
        ShowInformation(GetText(621, {QStringLiteral("%1"), ProductTitle()}));
    return deleted;
}

} // namespace mrv
