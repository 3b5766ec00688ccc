/*
 * Manages device templates and the template library of a system. A DeviceTemplate is a
 * device_templates row linked to an interface row; Add creates that interface together with the
 * template, and Remove deletes it with the template. ImportInterfaceFile replaces the interface's
 * content and the program ID. DeviceTemplates lists and changes the templates of one system, and
 * TemplateLibrary hands out that collection plus four PlainObjects collections of system-owned
 * plain objects that differ only by kind and class id.
 */
#include "templates.h"

#include "componentapps.h"
#include "context.h"
#include "device.h"
#include "error.h"
#include "interfacefile.h"
#include "interfacestore.h"
#include "system.h"

namespace lns {

DeviceTemplate::DeviceTemplate(detail::Ref ref)
    : Node(std::move(ref))
{
}

QString DeviceTemplate::Name() const
{
    return field("device_templates", "name").toString();
}

void DeviceTemplate::setName(const QString &name)
{
    // Names are unique across the whole system; the id <> ? term lets a template keep its own
    // name.
    detail::Context &ctx = context();
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("A device template needs a name."));
    const QVariant other = ctx.scalar(QStringLiteral("SELECT id FROM device_templates WHERE system_id = ? AND name = ? "
                                                     "AND id <> ?"),
                                      {m_ref.systemId, name, m_ref.id});
    if (other.isValid())
        throw Error(QStringLiteral("There is already a device template named \"%1\".").arg(name));
    setField("device_templates", "name", name);
}

QString DeviceTemplate::ProgramId() const
{
    return field("device_templates", "program_id").toString();
}

Interface DeviceTemplate::Interface() const
{
    // Builds the interface from the id stored in the template's interface_id column.
    return lns::Interface(refTo(field("device_templates", "interface_id").toLongLong()));
}

void DeviceTemplate::ImportInterfaceFile(const QString &path)
{
    detail::Context &ctx = context();
    const qint64 interfaceId = field("device_templates", "interface_id").toLongLong();
    // The file is read before the transaction opens, so a read error throws with nothing written.
    // Storing the definition and the program ID then happen in one transaction.
    const InterfaceDefinition definition = readInterfaceFile(path);
    ctx.transaction([&] {
        detail::storeDefinition(ctx, interfaceId, m_ref.systemId, definition);
        ctx.run(QStringLiteral("UPDATE device_templates SET program_id = ? WHERE id = ?"),
                {definition.programId, m_ref.id});
    });
}

ComponentApps DeviceTemplate::componentApps() const
{
    // Reading the id field checks that the template row exists before component apps owned by kind
    // 'template' and this template's id are handed out.
    field("device_templates", "id");
    return ComponentApps(m_ref, QStringLiteral("template"));
}

// Lists the templates whose system_id is the system ref's systemId, in position order.
DeviceTemplates::DeviceTemplates(detail::Ref systemRef)
    : Collection(systemRef, {QStringLiteral("device_templates"), QStringLiteral("system_id = ?"), {systemRef.systemId},
                             QStringLiteral("position, id"), QStringLiteral("device template"),
                             QStringLiteral("device templates of the system")})
{
}

DeviceTemplate DeviceTemplates::ItemByProgramId(const QString &programId) const
{
    const detail::Context &ctx = context();
    const QVariant id = ctx.scalar(QStringLiteral("SELECT id FROM device_templates WHERE system_id = ? AND program_id = ? "
                                                  "ORDER BY position, id LIMIT 1"),
                                   {m_ref.systemId, programId});
    // An empty program ID is refused even if a template holds that value; when several templates
    // match, the first by position then id wins.
    if (!id.isValid() || programId.isEmpty())
        throw Error(QStringLiteral("There is no device template with the program ID \"%1\".").arg(programId));
    return DeviceTemplate(refTo(id.toLongLong()));
}

DeviceTemplate DeviceTemplates::Add(const QString &name, int kind)
{
    Q_UNUSED(kind);
    detail::Context &ctx = context();
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("A device template needs a name."));
    if (contains(name))
        throw Error(QStringLiteral("There is already a device template named \"%1\".").arg(name));
    qint64 id = 0;
    ctx.transaction([&] {
        // The row is inserted with interface_id 0 first because the interface is created with the
        // template's id as its owner. The interface id is then written back, and both steps share
        // one transaction.
        id = ctx.run(QStringLiteral("INSERT INTO device_templates (system_id, name, position, interface_id) "
                                    "VALUES (?, ?, ?, 0)"),
                     {m_ref.systemId, name, detail::nextPosition(ctx, rowFilter())})
                 .lastInsertId()
                 .toLongLong();
        const qint64 interfaceId = detail::createInterface(ctx, m_ref.systemId, QStringLiteral("template"), id);
        ctx.run(QStringLiteral("UPDATE device_templates SET interface_id = ? WHERE id = ?"), {interfaceId, id});
    });
    return DeviceTemplate(refTo(id));
}

void DeviceTemplates::Remove(const QString &name)
{
    detail::Context &ctx = context();
    const qint64 id = detail::itemIdNamed(ctx, rowFilter(), name);
    // Removal is refused while any device refers to the template through template_id.
    if (ctx.scalar(QStringLiteral("SELECT 1 FROM devices WHERE template_id = ? LIMIT 1"), {id}).isValid())
        throw Error(QStringLiteral("Devices were made from the device template \"%1\"; it cannot be removed.").arg(name));
    // The template's interface, its component apps and then the row itself are deleted, all in one
    // transaction.
    ctx.transaction([&] {
        detail::deleteInterface(ctx, ctx.scalar(QStringLiteral("SELECT interface_id FROM device_templates WHERE id = ?"), {id})
                                         .toLongLong());
        ctx.run(QStringLiteral("DELETE FROM component_apps WHERE owner_kind = 'template' AND owner_id = ?"), {id});
        ctx.run(QStringLiteral("DELETE FROM device_templates WHERE id = ?"), {id});
    });
}

TemplateLibrary::TemplateLibrary(detail::Ref systemRef)
    : Node(std::move(systemRef))
{
}

DeviceTemplates TemplateLibrary::deviceTemplates() const
{
    context();
    return DeviceTemplates(m_ref);
}

// Each plain template list is owned by the system (owner id m_ref.systemId) and reports classId +
// 1 as its collection class id. HardwareTemplates passes 32, so its elements report 32 and the
// collection reports 33. The plural is built from the noun, as in 'hardware templates of the
// template library'.
PlainObjects TemplateLibrary::plainTemplates(const QString &kind, int classId, const QString &noun) const
{
    context();
    return PlainObjects(m_ref,
                        detail::plainObjectRows(QStringLiteral("system"), m_ref.systemId, kind, noun,
                                                QStringLiteral("%1s of the template library").arg(noun)),
                        QStringLiteral("system"), kind, classId, classId + 1);
}

PlainObjects TemplateLibrary::HardwareTemplates() const
{
    return plainTemplates(QStringLiteral("HardwareTemplate"), 32, QStringLiteral("hardware template"));
}

PlainObjects TemplateLibrary::BuildTemplates() const
{
    return plainTemplates(QStringLiteral("BuildTemplate"), 34, QStringLiteral("build template"));
}

PlainObjects TemplateLibrary::ProgramTemplates() const
{
    return plainTemplates(QStringLiteral("ProgramTemplate"), 38, QStringLiteral("program template"));
}

PlainObjects TemplateLibrary::ConnectDescTemplates() const
{
    return plainTemplates(QStringLiteral("ConnectDescTemplate"), 42, QStringLiteral("connection description template"));
}

} // namespace lns
