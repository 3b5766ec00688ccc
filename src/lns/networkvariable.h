#pragma once

#include "lns/node.h"

namespace lns {

class ConfigProperties;

// A network variable of a device or of a device template. Index is the
// device NV index (its position in the interface's NetworkVariables - 1);
// LonMarkMemberIndex its member number within its LonMark object (0 when it
// belongs to none).
class NetworkVariable : public detail::Node
{
public:
    NetworkVariable() = default;
    explicit NetworkVariable(detail::Ref ref);

    QString Name() const;
    QString ProgrammaticName() const;
    int Index() const;
    int LonMarkMemberIndex() const;
    int ClassId() const { return 22; }
    bool isInput() const;
    int byteLength() const;
    // The variable's type, as the interface file names it ("SNVT_switch").
    QString typeName() const;
    lns::ConfigProperties ConfigProperties() const;

    bool operator==(const NetworkVariable &other) const { return sameRow(other); }
};

// The network variables of an interface (by device NV index) or of a
// LonMark object (in member order).
class NetworkVariables : public detail::Collection<NetworkVariable>
{
public:
    NetworkVariables() = default;
    NetworkVariables(detail::Ref ref, detail::CollectionSpec spec);
};

} // namespace lns
