#pragma once

#include "lns/device.h"
#include "lns/lonmarkobject.h"
#include "lns/networkvariable.h"
#include "lns/node.h"

#include <variant>

namespace lns {

// A configuration property of Dimension elements of ByteLength bytes. The
// database keeps its value, and each device its own copy beside it.
//
// Value and ElementValue read the device's copy in the FormatType of this
// Object Server: "RAW_HEX_PACKED" (the start; continuous upper-case hex) or
// "RAW" (decimal bytes separated by TAB). setValue, SetElementValue and
// WriteRawValues write to the device and then to the database;
// SetRawValuesFromDevice sets the database copy only. Reads and writes fail
// when the device does not answer; writes of a constant property (Flags
// 0x04) are refused. A device template's property reads its database copy
// and cannot be written.
class ConfigProperty : public detail::Node
{
public:
    ConfigProperty() = default;
    explicit ConfigProperty(detail::Ref ref);

    QString Name() const;
    int TypeIndex() const;
    int Dimension() const;
    int ByteLength() const;
    int Flags() const;
    int ClassId() const { return 26; }

    QString FormatType() const;
    void setFormatType(const QString &formatType);
    QString Value() const;
    void setValue(const QString &value);
    QString ElementValue(int element) const;
    void SetElementValue(int element, const QString &value);
    // bytes holds count elements, count x ByteLength bytes.
    void WriteRawValues(int firstElement, int count, const QByteArray &bytes);
    void SetRawValuesFromDevice(int firstElement, int count, const QByteArray &bytes);

    // The database copy of every element as continuous upper-case hex.
    QString databaseValue() const;

    bool operator==(const ConfigProperty &other) const { return sameRow(other); }
};

// What holds a collection of configuration properties: the interface (the
// device's own properties), a LonMark object or a network variable.
using ConfigPropertyHolder = std::variant<Interface, LonMarkObject, NetworkVariable>;

class ConfigProperties : public detail::Collection<ConfigProperty>
{
public:
    ConfigProperties() = default;
    ConfigProperties(detail::Ref ref, qint64 interfaceId, int holderClass, int holderIndex);

    int ClassId() const { return 27; }
    ConfigPropertyHolder Parent() const;

private:
    qint64 m_interfaceId = 0;
    int m_holderClass = 0;
    int m_holderIndex = 0;
};

} // namespace lns
