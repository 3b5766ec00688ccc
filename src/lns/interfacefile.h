#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace lns {

// What a device interface file (.XIF) declares; docs/interface-file.md
// describes the text layout.
struct NvDefinition
{
    int index = 0; // device NV index
    QString programmaticName;
    QString name;
    bool input = true;
    int byteLength = 0;
    QString typeName;
    QByteArray defaultValue;
};

struct ObjectMember
{
    int memberIndex = 0; // LonMarkMemberIndex
    int nvIndex = 0;
};

struct ObjectDefinition
{
    int index = 0; // Index: position in the device's LonMark objects - 1
    QString programmaticName;
    QString name;
    int profile = 0;
    QList<ObjectMember> members; // in the order of the object's NetworkVariables
};

struct CpDefinition
{
    int holderClass = 7; // 7 device, 22 network variable, 28 LonMark object
    int holderIndex = 0; // the device NV index or the object's Index; 0 for the device
    int typeIndex = 0;
    int dimension = 1;
    int byteLength = 0;
    int flags = 0;
    QString name;
    QByteArray defaultValue; // every element, Dimension x ByteLength bytes
};

struct InterfaceDefinition
{
    QString programId;
    QList<NvDefinition> networkVariables; // by device NV index
    QList<ObjectDefinition> objects;      // by Index
    QList<CpDefinition> configProperties; // in file order
};

// Bits of a configuration property's Flags that the stand-in gives a meaning.
enum CpFlag {
    CpFlagResetRequired = 0x01,
    CpFlagOffline = 0x02,
    CpFlagConstant = 0x04,     // read-only: value writes are refused
    CpFlagManufacturing = 0x10,
    CpFlagDeviceSpecific = 0x80,
};

// Reads an .XIF file after checking its .XFB companion (the path with its
// last three characters replaced by "XFB"); throws lns::Error naming the
// file and line of the first fault.
InterfaceDefinition readInterfaceFile(const QString &xifPath);
// Parses the text of an .XIF file; fileName only labels the messages.
InterfaceDefinition parseInterfaceText(const QByteArray &text, const QString &fileName);

// The program ID of a program-ID line: eight two-character fields at the
// character positions 1, 4, ... 22. A line whose first character sorts
// before "8" holds a text ID: each field is a character code, "00" a blank,
// and eight blanks follow. Otherwise the fields are joined as written.
// Throws lns::Error for a line that holds no program ID.
QString programIdOfLine(const QString &line);

QString companionPathOf(const QString &xifPath);
// The companion (.XFB) file's content for an .XIF file's bytes.
QByteArray companionContent(const QByteArray &xifBytes, const QString &xifFileName);
// Writes the companion file of an .XIF file atomically; throws lns::Error.
void writeCompanionFile(const QString &xifPath, const QString &xfbPath);

} // namespace lns
