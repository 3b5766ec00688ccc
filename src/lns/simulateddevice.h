#pragma once

#include "lns/context.h"
#include "lns/devicesimulation.h"

#include <QByteArray>
#include <QString>

namespace lns::detail {

// The device behind an interface, or 0 for the interface of a template.
qint64 deviceOfInterface(const Context &ctx, qint64 interfaceId);
QString deviceName(const Context &ctx, qint64 deviceId);

// Throws when the device does not answer: it is marked unreachable, or a
// failure of this kind was asked for (which is then used up).
void requireAnswer(Context &ctx, qint64 deviceId, DeviceOperation operation);

// The device clock now, in local time.
QDateTime deviceClock(const Context &ctx, qint64 deviceId);
// Sets a new device's clock to the host's local time.
void startClockAtHostTime(Context &ctx, qint64 deviceId);

// What the device holds for a variable now (the clock runs).
QByteArray readVariable(const Context &ctx, qint64 deviceId, int nvIndex);
// A value arriving from the network: kept, and the device's rules run.
void writeVariable(Context &ctx, qint64 deviceId, int nvIndex, const QByteArray &bytes);
// The device's application sets a variable: outputs are stored, inputs
// are handled as by writeVariable.
void driveVariable(Context &ctx, qint64 deviceId, int nvIndex, const QByteArray &bytes);

// Restarts the device: every variable back to its default, every object
// enabled, the controllers back to their start state. The clock runs on.
void resetDevice(Context &ctx, qint64 deviceId);

// An object request reaching the node object; updates the object status.
void handleObjectRequest(Context &ctx, qint64 deviceId, int objectIndex, int request);

ControllerState readController(const Context &ctx, qint64 deviceId, int number);
void writeController(Context &ctx, qint64 deviceId, int number, const ControllerState &state);

} // namespace lns::detail
