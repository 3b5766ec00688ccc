#pragma once

#include "lns/device.h"
#include "lns/lonmarkobject.h"
#include "lns/networkvariable.h"
#include "lns/node.h"

#include <variant>

namespace lns {

// A configuration property. The database keeps its value, and each device
// its own copy beside it.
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

    ConfigPropertyHolder Parent() const;

private:
    qint64 m_interfaceId = 0;
    int m_holderClass = 0;
    int m_holderIndex = 0;
};

} // namespace lns
