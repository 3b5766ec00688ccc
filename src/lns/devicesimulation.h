#pragma once

#include "lns/device.h"

#include <QByteArray>
#include <QDateTime>

#include <array>

namespace lns {

// Device operations that can be made to fail one at a time. A poll of a
// monitored variable is a read (NvRead).
enum class DeviceOperation { NvRead, NvWrite, CpRead, CpWrite, Reset, ObjectRequest };

// The live state of one of the device's controllers (0 to 3 blind, 4 and 5
// light), as the service request reports it.
struct ControllerState
{
    int outputState = 0;                // 0 to 23
    int autoTimer = 0;                  // 0 to 255
    std::array<int, 24> inputStates{};  // each 0 to 3
};

// Handles on the simulated device behind an AppDevice, for tests and for
// trying the program's error paths; docs/simulated-device.md has its rules.
class DeviceSimulation
{
public:
    explicit DeviceSimulation(AppDevice device);

    // An unreachable device answers nothing: value reads and writes, Reset
    // and object requests fail and polls raise NvMonitorError. The mark is
    // kept in the database.
    bool unreachable() const;
    void setUnreachable(bool unreachable);
    // The next `count` operations of this kind fail, for this Object Server.
    void failNext(DeviceOperation operation, int count = 1);

    // The device's application sets a variable: an output takes the value,
    // an input is handled as if it had been written from the network.
    void drive(int nvIndex, const QByteArray &bytes);
    // A variable's current value, without asking the device.
    QByteArray variable(int nvIndex) const;
    // The device's copy of a configuration property, without asking it.
    QByteArray propertyOnDevice(const QString &holderName, const QString &propertyName) const;

    ControllerState controller(int number) const;
    void setController(int number, const ControllerState &state);

    // The device clock as it runs now.
    QDateTime clock() const;

private:
    AppDevice m_device;
};

} // namespace lns
