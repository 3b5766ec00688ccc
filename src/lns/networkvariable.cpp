#include "networkvariable.h"

#include "configproperty.h"
#include "context.h"
#include "error.h"

namespace lns {

NetworkVariable::NetworkVariable(detail::Ref ref)
    : Node(std::move(ref))
{
}

QString NetworkVariable::Name() const
{
    return field("network_variables", "name").toString();
}

QString NetworkVariable::ProgrammaticName() const
{
    return field("network_variables", "programmatic_name").toString();
}

int NetworkVariable::Index() const
{
    return field("network_variables", "idx").toInt();
}

int NetworkVariable::LonMarkMemberIndex() const
{
    return field("network_variables", "member_index").toInt();
}

bool NetworkVariable::isInput() const
{
    return field("network_variables", "direction").toString() == QLatin1String("IN");
}

int NetworkVariable::byteLength() const
{
    return field("network_variables", "byte_length").toInt();
}

QString NetworkVariable::typeName() const
{
    return field("network_variables", "type_name").toString();
}

ConfigProperties NetworkVariable::ConfigProperties() const
{
    return lns::ConfigProperties(m_ref, field("network_variables", "interface_id").toLongLong(), 22, Index());
}

NetworkVariables::NetworkVariables(detail::Ref ref, detail::CollectionSpec spec)
    : Collection(std::move(ref), std::move(spec))
{
}

} // namespace lns
