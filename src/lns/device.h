#pragma once

#include "lns/node.h"

namespace lns {

class AppDevices;
class ConfigProperties;
class DeviceSimulation;
class DeviceTemplate;
class Extensions;
class LonMarkObjects;
class NetworkVariables;
class Subsystem;
class Subsystems;

class AppDevice;

// The interface of a device or of a device template: its LonMark objects
// (Index order), its network variables (item = device NV index + 1) and the
// device's own configuration properties.
class Interface : public detail::Node
{
public:
    Interface() = default;
    explicit Interface(detail::Ref ref);

    int ClassId() const { return 19; }
    lns::LonMarkObjects lonmarkObjects() const;
    lns::NetworkVariables NetworkVariables() const;
    lns::ConfigProperties ConfigProperties() const;

    // The device; throws for the interface of a device template.
    AppDevice Parent() const;
    bool belongsToTemplate() const;
    DeviceTemplate parentTemplate() const;

    bool operator==(const Interface &other) const { return sameRow(other); }
};

// An application device. Handle is unique in the database and never reused.
// Parent chain: device -> its AppDevices collection -> its subsystem.
class AppDevice : public detail::Node
{
public:
    AppDevice() = default;
    explicit AppDevice(detail::Ref ref);

    QString Name() const;
    void setName(const QString &name);
    int Handle() const;
    int ClassId() const { return 7; }
    lns::Interface Interface() const;
    lns::Extensions Extensions() const;
    lns::ConfigProperties ConfigProperties() const;
    // The subsystems that hold the device; item 1 is the one it was added to.
    lns::Subsystems Subsystems() const;
    lns::AppDevices Parent() const;
    // Restarts the device: inputs go back to their defaults. Throws when the
    // device does not answer.
    void Reset();

    // The simulated device behind this one.
    DeviceSimulation simulation() const;

    // The template the device was made from.
    DeviceTemplate deviceTemplate() const;

    bool operator==(const AppDevice &other) const { return sameRow(other); }
};

// The application devices of a subsystem. Add creates a device from a device
// template of the same system: its interface is a copy of the template's,
// with every value at its default.
class AppDevices : public detail::Collection<AppDevice>
{
public:
    AppDevices() = default;
    explicit AppDevices(detail::Ref ref);

    int ClassId() const { return 8; }
    AppDevice Add(const QString &name, const DeviceTemplate &deviceTemplate);
    void Remove(const QString &name);
    lns::Subsystem Parent() const;
};

} // namespace lns
