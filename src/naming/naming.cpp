/*
 * Turns LNS class and command ids into English names through two static lookup tables, falling
 * back to a "Custom" text for ids not listed. It also formats numbers as three digits and replaces
 * the trailing "&" placeholder of catalogue keys by an instance number.
 */
#include "naming.h"

#include <QHash>

namespace mrv {

namespace {

const QHash<int, QString> &classNames()
{
    // Id 49 is not listed, so it gets the custom name like any other unknown class.
    static const QHash<int, QString> names = {
        {0, "Object Server"},
        {1, "Network"},
        {2, "Networks"},
        {3, "System"},
        {4, "Systems"},
        {5, "Subsystem"},
        {6, "Subsystems"},
        {7, "Application Device"},
        {8, "Application Devices"},
        {9, "Router"},
        {10, "Routers"},
        {11, "Router Side"},
        {12, "Channel"},
        {13, "Channels"},
        {14, "Network Interface"},
        {15, "Network Interfaces"},
        {16, "Subnet"},
        {17, "Subnets"},
        {18, "Connections"},
        {19, "Interface"},
        {20, "Interfaces"},
        {21, "Template Library"},
        {22, "Network Variable"},
        {23, "Network Variables"},
        {24, "Message Tag"},
        {25, "Message Tags"},
        {26, "Configuration Property"},
        {27, "Configuration Properties"},
        {28, "LonMark Object"},
        {29, "LonMark Objects"},
        {30, "Component Application"},
        {31, "Component Applications"},
        {32, "Hardware Template"},
        {33, "Hardware Templates"},
        {34, "Build Template"},
        {35, "Build Templates"},
        {36, "Device Template"},
        {37, "Device Templates"},
        {38, "Program Template"},
        {39, "Program Templates"},
        {40, "Network Service Device"},
        {41, "Network Service Devices"},
        {42, "Connection Description Template"},
        {43, "Connection Description Templates"},
        {44, "Error"},
        {45, "LonMark Alarm"},
        {46, "Object Status"},
        {47, "Network Variable Field"},
        {48, "Detail Info"},
        {50, "Extension"},
        {51, "Extensions"},
        {52, "Recovery Status"},
    };
    return names;
}

const QHash<int, QString> &commandNames()
{
    static const QHash<int, QString> names = {
        {1, "New"},       {2, "Edit Source"}, {10, "Build Image"}, {11, "Commission"},
        {12, "Load"},     {13, "Configure"},  {14, "Calibrate"},   {15, "Connect"},
        {20, "Browse"},   {21, "Monitor"},    {22, "Control"},     {23, "Report"},
        {30, "Online"},   {31, "Offline"},    {32, "Reset"},       {33, "Test"},
        {34, "Wink"},     {40, "Uninstall"},  {41, "Replace"},     {50, "Register"},
        {60, "Recover"},  {61, "Monitor Recovery"}, {70, "Security Level"},
    };
    return names;
}

} // namespace

QString ObjectClassIdToName(qint16 classId)
{
    // Example: class 28 gives "LonMark Object". Class 99 gives "Custom ID =  99", with two blanks,
    // because the number carries its own leading blank. Class -5 gives "Custom ID = -5".
    if (const auto it = classNames().find(classId); it != classNames().end())
        return *it;
    // A non-negative number is written with a leading blank, as the number formatting always did.
    const QString number = classId >= 0 ? QStringLiteral(" %1").arg(classId) : QString::number(classId);
    return QStringLiteral("Custom ID = ") + number;
}

QString CommandIdToName(qint32 commandId)
{
    if (const auto it = commandNames().find(commandId); it != commandNames().end())
        return *it;
    // Command 99 gives "Custom command 99"; a negative id keeps its minus sign.
    return QStringLiteral("Custom command ") + QString::number(commandId);
}

QString FormatIndex3(qint16 n)
{
    if (n < 0 || n > 999)
        return {};
    // Width 3 with '0' fill: 7 gives "007" and 999 gives "999". The range check keeps the result
    // at exactly three digits.
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString ExpandKeyIndex(const QString &key, qint16 n)
{
    // Four zeros in front give at least four digits to take from the right, even for n = 0.
    const QString digits = QStringLiteral("0000") + QString::number(n);
    // The widest run is tried first, so a whole "&&&" is replaced, not just its last "&". "LSe&&&"
    // with n 2 gives "LSe002". "Abc&&&&&" with n 12 gives "Abc&0012".
    for (int width = 4; width >= 1; --width) {
        if (key.endsWith(QString(width, QLatin1Char('&'))))
            return key.left(key.size() - width) + digits.right(width);
    }
    // A key with no trailing "&" comes back unchanged.
    return key;
}

} // namespace mrv
