/*
 * Gives tests direct access to the state of a simulated device. Each call first reads the device's
 * name to check the row and its system. It then takes the device's Context and either reads or
 * writes rows of devices and config_properties, or calls the simulated-device helpers. The
 * unreachable mark lives in the devices table and so outlasts the Object Server, while the fail
 * counts sit in the Context and last only as long as it does.
 */
#include "devicesimulation.h"

#include "error.h"
#include "simulateddevice.h"
#include "valueformats.h"

namespace lns {

namespace {

detail::Context &contextOf(const AppDevice &device)
{
    device.Name(); // checks that the device exists and its system is open
    return *refOf(device).ctx;
}

} // namespace

DeviceSimulation::DeviceSimulation(AppDevice device)
    : m_device(std::move(device))
{
}

bool DeviceSimulation::unreachable() const
{
    return contextOf(m_device)
        .scalar(QStringLiteral("SELECT unreachable FROM devices WHERE id = ?"), {refOf(m_device).id})
        .toBool();
}

void DeviceSimulation::setUnreachable(bool unreachable)
{
    detail::Context &ctx = contextOf(m_device);
    ctx.transaction([&] {
        // Stored as 0 or 1, in a transaction of its own or joined to one already open.
        ctx.run(QStringLiteral("UPDATE devices SET unreachable = ? WHERE id = ?"), {unreachable ? 1 : 0, refOf(m_device).id});
    });
}

void DeviceSimulation::failNext(DeviceOperation operation, int count)
{
    // A negative count is stored as 0, and a later call replaces the count rather than adding to
    // it: failNext(NvRead, 2) then failNext(NvRead, 1) leaves one failure.
    contextOf(m_device).failPoints[refOf(m_device).id][int(operation)] = qMax(0, count);
}

void DeviceSimulation::drive(int nvIndex, const QByteArray &bytes)
{
    detail::driveVariable(contextOf(m_device), refOf(m_device).id, nvIndex, bytes);
}

QByteArray DeviceSimulation::variable(int nvIndex) const
{
    return detail::readVariable(contextOf(m_device), refOf(m_device).id, nvIndex);
}

QByteArray DeviceSimulation::propertyOnDevice(const QString &holderName, const QString &propertyName) const
{
    const detail::Context &ctx = contextOf(m_device);
    // Properties are stored per interface, so the device's interface id is needed first.
    const qint64 interfaceId = ctx.scalar(QStringLiteral("SELECT interface_id FROM devices WHERE id = ?"), {refOf(m_device).id})
                                   .toLongLong();
    // The holder is the device itself (empty name), an object or a variable.
    const QVariant value = ctx.scalar(
        QStringLiteral("SELECT cp.device_value FROM config_properties cp WHERE cp.interface_id = ? AND cp.name = ? AND ("
                       " (? = '' AND cp.holder_class = 7)"
                       " OR (cp.holder_class = 28 AND cp.holder_index = (SELECT idx FROM lonmark_objects "
                       "     WHERE interface_id = cp.interface_id AND name = ?))"
                       " OR (cp.holder_class = 22 AND cp.holder_index = (SELECT idx FROM network_variables "
                       "     WHERE interface_id = cp.interface_id AND name = ?)))"),
        {interfaceId, propertyName, holderName, holderName, holderName});
    // No row, because there is no such holder or no property of that name on it, gives an invalid
    // variant.
    if (!value.isValid())
        throw Error(QStringLiteral("There is no property \"%1\" on \"%2\".").arg(propertyName, holderName));
    // device_value is kept as hex text and decoded back to bytes here.
    return QByteArray::fromHex(value.toString().toLatin1());
}

ControllerState DeviceSimulation::controller(int number) const
{
    return detail::readController(contextOf(m_device), refOf(m_device).id, number);
}

void DeviceSimulation::setController(int number, const ControllerState &state)
{
    detail::writeController(contextOf(m_device), refOf(m_device).id, number, state);
}

QDateTime DeviceSimulation::clock() const
{
    return detail::deviceClock(contextOf(m_device), refOf(m_device).id);
}

} // namespace lns
