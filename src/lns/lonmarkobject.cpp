/*
 * Presents one row of lonmark_objects as a LonMark object. Simple properties read its columns
 * through Node::field, and child collections are built by filtering other tables on the object's
 * interface_id together with its Index. An object request is checked and then passed to detail
 * functions for the device that owns the interface. ObjectRequest maps the stored enabled flag to
 * RqEnable or RqDisabled. LonMarkObjects lists the objects of one interface ordered by idx.
 */
#include "lonmarkobject.h"

#include "componentapps.h"
#include "configproperty.h"
#include "context.h"
#include "device.h"
#include "devicesimulation.h"
#include "error.h"
#include "extensions.h"
#include "networkvariable.h"
#include "simulateddevice.h"

namespace lns {

LonMarkObject::LonMarkObject(detail::Ref ref)
    : Node(std::move(ref))
{
}

QString LonMarkObject::Name() const
{
    return field("lonmark_objects", "name").toString();
}

QString LonMarkObject::ProgrammaticName() const
{
    return field("lonmark_objects", "programmatic_name").toString();
}

int LonMarkObject::ProfileNumber() const
{
    return field("lonmark_objects", "profile").toInt();
}

int LonMarkObject::Index() const
{
    return field("lonmark_objects", "idx").toInt();
}

LonMarkObjects LonMarkObject::Parent() const
{
    return LonMarkObjects(refTo(field("lonmark_objects", "interface_id").toLongLong()));
}

void LonMarkObject::setObjectRequest(int request)
{
    detail::Context &ctx = context();
    // deviceOfInterface gives 0 when no device owns the interface, which is the case for a device
    // template.
    const qint64 deviceId = detail::deviceOfInterface(ctx, field("lonmark_objects", "interface_id").toLongLong());
    if (deviceId == 0)
        throw Error(QStringLiteral("The object \"%1\" belongs to a device template and takes no requests.").arg(Name()));
    // The request must fit in one byte, 0 to 255. Values outside the Request enum still pass this
    // check.
    if (request < 0 || request > 255)
        throw Error(QStringLiteral("%1 is not an object request.").arg(request));
    const int index = Index();
    // The answer check comes before handleObjectRequest, so a device that does not answer receives
    // no request.
    detail::requireAnswer(ctx, deviceId, DeviceOperation::ObjectRequest);
    detail::handleObjectRequest(ctx, deviceId, index, request);
}

int LonMarkObject::ObjectRequest() const
{
    return field("lonmark_objects", "enabled").toBool() ? RqEnable : RqDisabled;
}

// Only variables whose object_index equals this object's Index belong to it. They are ordered by
// the member_position written by storeDefinition, then by device NV index.
NetworkVariables LonMarkObject::NetworkVariables() const
{
    const qint64 interfaceId = field("lonmark_objects", "interface_id").toLongLong();
    return lns::NetworkVariables(m_ref,
                                 {QStringLiteral("network_variables"),
                                  QStringLiteral("interface_id = ? AND object_index = ?"), {interfaceId, Index()},
                                  QStringLiteral("member_position, idx"), QStringLiteral("network variable"),
                                  QStringLiteral("network variables of the object \"%1\"").arg(Name())});
}

ConfigProperties LonMarkObject::ConfigProperties() const
{
    // 28 is the holder class of a LonMark object, so only properties held by this object's Index
    // are listed.
    return lns::ConfigProperties(m_ref, field("lonmark_objects", "interface_id").toLongLong(), 28, Index());
}

Extensions LonMarkObject::Extensions() const
{
    // The value is discarded; the call only reads the object's row before the owner-kind
    // collection is built from m_ref.
    field("lonmark_objects", "id");
    return lns::Extensions(m_ref, QStringLiteral("object"));
}

ComponentApps LonMarkObject::componentApps() const
{
    field("lonmark_objects", "id");
    return ComponentApps(m_ref, QStringLiteral("object"));
}

// The interface's row id is the filter value, and the objects are ordered by idx, the Index.
LonMarkObjects::LonMarkObjects(detail::Ref interfaceRef)
    : Collection(interfaceRef, {QStringLiteral("lonmark_objects"), QStringLiteral("interface_id = ?"),
                                {interfaceRef.id}, QStringLiteral("idx"), QStringLiteral("LonMark object"),
                                QStringLiteral("LonMark objects of the interface")})
{
}

Interface LonMarkObjects::Parent() const
{
    // context() is called only for its effect, and its result is unused.
    context();
    return Interface(m_ref);
}

} // namespace lns
