#include "configproperty.h"

#include "context.h"
#include "error.h"

namespace lns {

namespace {

QString holderNoun(int holderClass)
{
    switch (holderClass) {
    case 22:
        return QStringLiteral("network variable");
    case 28:
        return QStringLiteral("LonMark object");
    default:
        return QStringLiteral("device");
    }
}

} // namespace

ConfigProperty::ConfigProperty(detail::Ref ref)
    : Node(std::move(ref))
{
}

QString ConfigProperty::Name() const
{
    return field("config_properties", "name").toString();
}

int ConfigProperty::TypeIndex() const
{
    return field("config_properties", "type_index").toInt();
}

int ConfigProperty::Dimension() const
{
    return field("config_properties", "dimension").toInt();
}

int ConfigProperty::ByteLength() const
{
    return field("config_properties", "byte_length").toInt();
}

int ConfigProperty::Flags() const
{
    return field("config_properties", "flags").toInt();
}

QString ConfigProperty::databaseValue() const
{
    return field("config_properties", "db_value").toString();
}

ConfigProperties::ConfigProperties(detail::Ref ref, qint64 interfaceId, int holderClass, int holderIndex)
    : Collection(ref, {QStringLiteral("config_properties"),
                       QStringLiteral("interface_id = ? AND holder_class = ? AND holder_index = ?"),
                       {interfaceId, holderClass, holderIndex}, QStringLiteral("position, id"),
                       QStringLiteral("configuration property"),
                       QStringLiteral("configuration properties of the %1").arg(holderNoun(holderClass))})
    , m_interfaceId(interfaceId)
    , m_holderClass(holderClass)
    , m_holderIndex(holderIndex)
{
}

ConfigPropertyHolder ConfigProperties::Parent() const
{
    const detail::Context &ctx = context();
    if (m_holderClass == 7)
        return Interface(refTo(m_interfaceId));
    const QString table = m_holderClass == 22 ? QStringLiteral("network_variables") : QStringLiteral("lonmark_objects");
    const QVariant id =
        ctx.scalar(QStringLiteral("SELECT id FROM %1 WHERE interface_id = ? AND idx = ?").arg(table), {m_interfaceId, m_holderIndex});
    if (!id.isValid())
        throw Error(QStringLiteral("The holder of these configuration properties no longer exists."));
    if (m_holderClass == 22)
        return NetworkVariable(refTo(id.toLongLong()));
    return LonMarkObject(refTo(id.toLongLong()));
}

} // namespace lns
