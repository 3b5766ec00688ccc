/*
 * Maps devices and their interfaces onto rows of the devices and interfaces tables. Each object
 * holds a detail::Ref with its context, row id and system id, and reads or writes its columns
 * through field and setField on each call. An interface row carries owner_kind and owner_id, which
 * point at either a device or a device template. AppDevices is a collection filtered by
 * subsystem_id. Its Add and Remove run their several statements in one transaction, so a device
 * and its interface are created or deleted together.
 */
#include "device.h"

#include "configproperty.h"
#include "context.h"
#include "devicesimulation.h"
#include "error.h"
#include "extensions.h"
#include "interfacestore.h"
#include "lonmarkobject.h"
#include "networkvariable.h"
#include "simulateddevice.h"
#include "system.h"
#include "templates.h"

namespace lns {

Interface::Interface(detail::Ref ref)
    : Node(std::move(ref))
{
}

LonMarkObjects Interface::lonmarkObjects() const
{
    // Called for its effect alone, so a failure to reach the context is raised here rather than
    // when the collection is first used.
    context();
    return LonMarkObjects(m_ref);
}

NetworkVariables Interface::NetworkVariables() const
{
    context();
    return lns::NetworkVariables(m_ref,
                                 {QStringLiteral("network_variables"), QStringLiteral("interface_id = ?"), {m_ref.id},
                                  QStringLiteral("idx"), QStringLiteral("network variable"),
                                  QStringLiteral("network variables of the interface")});
}

ConfigProperties Interface::ConfigProperties() const
{
    context();
    return lns::ConfigProperties(m_ref, m_ref.id, 7, 0);
}

bool Interface::belongsToTemplate() const
{
    // Any owner_kind other than "template" is taken as a device.
    return field("interfaces", "owner_kind").toString() == QLatin1String("template");
}

AppDevice Interface::Parent() const
{
    if (belongsToTemplate())
        throw Error(QStringLiteral("The interface belongs to a device template, not to a device."));
    // owner_id is the device's row id when the owner is a device, and the template's when it is a
    // template.
    return AppDevice(refTo(field("interfaces", "owner_id").toLongLong()));
}

DeviceTemplate Interface::parentTemplate() const
{
    if (!belongsToTemplate())
        throw Error(QStringLiteral("The interface belongs to a device, not to a device template."));
    return DeviceTemplate(refTo(field("interfaces", "owner_id").toLongLong()));
}

AppDevice::AppDevice(detail::Ref ref)
    : Node(std::move(ref))
{
}

QString AppDevice::Name() const
{
    return field("devices", "name").toString();
}

void AppDevice::setName(const QString &name)
{
    detail::Context &ctx = context();
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("A device needs a name."));
    // Looks for another device of the same subsystem with this name; the id <> ? term leaves out
    // the device itself, so setting its current name again passes.
    const QVariant other = ctx.scalar(QStringLiteral("SELECT id FROM devices WHERE subsystem_id = ? AND name = ? AND id <> ?"),
                                      {field("devices", "subsystem_id"), name, m_ref.id});
    if (other.isValid())
        throw Error(QStringLiteral("There is already a device named \"%1\" in its subsystem.").arg(name));
    setField("devices", "name", name);
}

int AppDevice::Handle() const
{
    // The id column is read only for the check that reading a field makes; the handle is the row
    // id converted to int.
    field("devices", "id");
    return int(m_ref.id);
}

Interface AppDevice::Interface() const
{
    return lns::Interface(refTo(field("devices", "interface_id").toLongLong()));
}

Extensions AppDevice::Extensions() const
{
    field("devices", "id");
    return lns::Extensions(m_ref, QStringLiteral("device"));
}

ConfigProperties AppDevice::ConfigProperties() const
{
    // A device's own properties are those of its interface.
    return Interface().ConfigProperties();
}

Subsystems AppDevice::Subsystems() const
{
    // The collection is filtered to the one subsystem the device row names, so it holds a single
    // item.
    const qint64 subsystemId = field("devices", "subsystem_id").toLongLong();
    return lns::Subsystems(m_ref,
                           {QStringLiteral("subsystems"), QStringLiteral("id = ?"), {subsystemId},
                            QStringLiteral("position, id"), QStringLiteral("subsystem"),
                            QStringLiteral("subsystems of the device \"%1\"").arg(Name())},
                           0, false);
}

AppDevices AppDevice::Parent() const
{
    // The collection's ref carries the subsystem id, which is what AppDevices filters its rows by.
    return AppDevices(refTo(field("devices", "subsystem_id").toLongLong()));
}

void AppDevice::Reset()
{
    detail::Context &ctx = context();
    field("devices", "id");
    // The answer check comes first, so when it throws, resetDevice is not reached and the stored
    // state stays as it was.
    detail::requireAnswer(ctx, m_ref.id, DeviceOperation::Reset);
    detail::resetDevice(ctx, m_ref.id);
}

DeviceSimulation AppDevice::simulation() const
{
    return DeviceSimulation(*this);
}

DeviceTemplate AppDevice::deviceTemplate() const
{
    return DeviceTemplate(refTo(field("devices", "template_id").toLongLong()));
}

AppDevices::AppDevices(detail::Ref ref)
    : Collection(ref, {QStringLiteral("devices"), QStringLiteral("subsystem_id = ?"), {ref.id},
                       QStringLiteral("position, id"), QStringLiteral("device"),
                       QStringLiteral("devices of the subsystem")})
{
}

AppDevice AppDevices::Add(const QString &name, const DeviceTemplate &deviceTemplate)
{
    detail::Context &ctx = context();
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("A device needs a name."));
    if (contains(name))
        throw Error(QStringLiteral("There is already a device named \"%1\" in the subsystem.").arg(name));
    const detail::Ref &templateRef = refOf(deviceTemplate);
    // Both the context and the system must match: a template of another Object Server, or of
    // another system of this one, is refused.
    if (templateRef.ctx != m_ref.ctx || templateRef.systemId != m_ref.systemId)
        throw Error(QStringLiteral("A device can only be made from a device template of its own system."));
    // Read before the transaction opens, so a template whose interface cannot be read fails before
    // any row is written.
    const qint64 templateInterface = refOf(deviceTemplate.Interface()).id;
    qint64 id = 0;
    ctx.transaction([&] {
        // The device row is inserted first because createInterface takes its id as owner;
        // interface_id is written once the interface exists, and nextPosition gives the device its
        // place in the (position, id) order.
        id = ctx.run(QStringLiteral("INSERT INTO devices (system_id, subsystem_id, name, position, template_id, "
                                    "interface_id) VALUES (?, ?, ?, ?, ?, 0)"),
                     {m_ref.systemId, m_ref.id, name, detail::nextPosition(ctx, rowFilter()), templateRef.id})
                 .lastInsertId()
                 .toLongLong();
        const qint64 interfaceId = detail::createInterface(ctx, m_ref.systemId, QStringLiteral("device"), id);
        detail::copyInterface(ctx, templateInterface, interfaceId, m_ref.systemId);
        ctx.run(QStringLiteral("UPDATE devices SET interface_id = ? WHERE id = ?"), {interfaceId, id});
        // Resetting the copied interface and starting the clock at host time happen in the same
        // transaction, so a new device starts from its defaults.
        detail::resetDevice(ctx, id);
        detail::startClockAtHostTime(ctx, id);
    });
    return AppDevice(refTo(id));
}

void AppDevices::Remove(const QString &name)
{
    detail::Context &ctx = context();
    // The id is looked up before the transaction opens.
    const qint64 id = detail::itemIdNamed(ctx, rowFilter(), name);
    ctx.transaction([&] {
        // The interface, the device's extension records and its controllers are deleted before the
        // device row, all in one transaction, so none of them is left behind for a removed device.
        const qint64 interfaceId =
            ctx.scalar(QStringLiteral("SELECT interface_id FROM devices WHERE id = ?"), {id}).toLongLong();
        detail::deleteInterface(ctx, interfaceId);
        ctx.run(QStringLiteral("DELETE FROM extensions WHERE owner_kind = 'device' AND owner_id = ?"), {id});
        ctx.run(QStringLiteral("DELETE FROM controllers WHERE device_id = ?"), {id});
        ctx.run(QStringLiteral("DELETE FROM devices WHERE id = ?"), {id});
    });
}

Subsystem AppDevices::Parent() const
{
    context();
    // The collection's ref is the subsystem's own ref, so it is reused as it is.
    return Subsystem(m_ref);
}

} // namespace lns
