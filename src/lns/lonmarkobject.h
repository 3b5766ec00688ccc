#pragma once

#include "lns/node.h"

namespace lns {

class ComponentApps;
class ConfigProperties;
class Extensions;
class Interface;
class LonMarkObjects;
class NetworkVariables;

// A LonMark object of a device or of a device template. Index is its
// position in the interface's lonmarkObjects minus 1. Parent chain: object ->
// its LonMarkObjects collection -> Interface -> AppDevice.
class LonMarkObject : public detail::Node
{
public:
    // Object requests as the node object's request input takes them.
    enum Request { RqNormal = 0, RqDisabled = 1, RqUpdateStatus = 2, RqEnable = 7 };

    LonMarkObject() = default;
    explicit LonMarkObject(detail::Ref ref);

    QString Name() const;
    QString ProgrammaticName() const;
    int ProfileNumber() const;
    int Index() const;
    int ClassId() const { return 28; }
    lns::LonMarkObjects Parent() const;

    // Sends an object request to the device (7 enables, 1 disables the
    // object); throws for an object of a device template and when the device
    // does not answer. Reading gives RqEnable or RqDisabled from the state
    // the device reported last.
    void setObjectRequest(int request);
    int ObjectRequest() const;

    lns::NetworkVariables NetworkVariables() const;
    lns::ConfigProperties ConfigProperties() const;
    lns::Extensions Extensions() const;
    lns::ComponentApps componentApps() const;

    bool operator==(const LonMarkObject &other) const { return sameRow(other); }
};

// The LonMark objects of an interface in Index order; Item(18) of a device of
// this type is the central object.
class LonMarkObjects : public detail::Collection<LonMarkObject>
{
public:
    LonMarkObjects() = default;
    explicit LonMarkObjects(detail::Ref interfaceRef);

    int ClassId() const { return 29; }
    lns::Interface Parent() const;
};

} // namespace lns
