#pragma once

#include "lns/node.h"

namespace lns {

class PlainObjects;
class System;
class Systems;

// A network of the database. Its name can be read while it is closed; its
// systems, channels and network service devices only while it is open.
// Closing it closes its systems.
class Network : public detail::Node
{
public:
    Network() = default;
    explicit Network(detail::Ref ref);

    QString Name() const;
    int ClassId() const { return 1; }

    void Open();
    bool IsOpen() const;
    void Close();

    lns::Systems Systems() const;
    lns::PlainObjects Channels() const;
    lns::PlainObjects NetworkServiceDevices() const;

    // While set (it is kept in the database), Open fails: a network that
    // cannot be reached.
    void setFailsToOpen(bool fails);
    bool failsToOpen() const;

    bool operator==(const Network &other) const { return sameRow(other); }
};

// The networks of the database, in the order they were added.
class Networks : public detail::Collection<Network>
{
public:
    Networks() = default;
    explicit Networks(detail::Ref ref);

    int ClassId() const { return 2; }
    // Creates a closed network with one system of the same name.
    Network Add(const QString &name);
    // Removes a closed network with everything in it.
    void Remove(const QString &name);
};

// The systems of an open network; a network has exactly one.
class Systems : public detail::Collection<System>
{
public:
    Systems() = default;
    explicit Systems(detail::Ref ref);

    int ClassId() const { return 4; }
};

} // namespace lns
