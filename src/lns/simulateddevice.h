#pragma once

#include <QtGlobal>

namespace lns::detail {

class Context;

// The device behind an interface, or 0 for the interface of a template.
qint64 deviceOfInterface(const Context &ctx, qint64 interfaceId);

// Restarts the device: every network variable back to its default, every
// object enabled. Does not ask whether the device answers.
void resetDevice(Context &ctx, qint64 deviceId);

// Hands an object request to the device's node object.
void sendObjectRequest(Context &ctx, qint64 deviceId, int objectIndex, int request);

} // namespace lns::detail
