/*
 * Gives NetworkVariable its properties by reading single columns of its network_variables row
 * through Node::field, and hands value and data-server option calls to the nvaccess helpers with
 * the context and the row id. The option getters and setters go through dsOptions, which loads a
 * variable's options into the context on first use and keeps them there. Setters change only that
 * held copy until DsSaveOptions writes it to the row. Each call first goes through context(),
 * which checks that the handle is set and its scope is open.
 */
#include "networkvariable.h"

#include "configproperty.h"
#include "context.h"
#include "error.h"
#include "nvaccess.h"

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
    // Built from the owning interface's id, this object's class id (22) and its device NV index,
    // rather than from the variable's own row id.
    return lns::ConfigProperties(m_ref, field("network_variables", "interface_id").toLongLong(), 22, Index());
}

QString NetworkVariable::Value() const
{
    return detail::readNvText(context(), m_ref.id);
}

void NetworkVariable::setValue(const QString &value)
{
    detail::writeNvText(context(), m_ref.id, value);
}

QString NetworkVariable::DsFormatType() const
{
    return detail::dsOptions(context(), m_ref.id).formatType;
}

void NetworkVariable::setDsFormatType(const QString &formatType)
{
    detail::Context &ctx = context();
    // The check runs before the options are touched. A format that is neither one of the three raw
    // forms nor the variable's own type name throws and leaves the held format unchanged.
    detail::checkFormatType(ctx, m_ref.id, formatType);
    detail::dsOptions(ctx, m_ref.id).formatType = formatType;
}

int NetworkVariable::FormatOption() const
{
    return detail::dsOptions(context(), m_ref.id).formatOption;
}

void NetworkVariable::setFormatOption(int option)
{
    // Stored as given, with no range check. readNvText and writeNvText look only at formatType, so
    // this value changes no conversion.
    detail::dsOptions(context(), m_ref.id).formatOption = option;
}

bool NetworkVariable::DsPause() const
{
    return detail::dsOptions(context(), m_ref.id).pause;
}

void NetworkVariable::setDsPause(bool pause)
{
    detail::DsOptions &options = detail::dsOptions(context(), m_ref.id);
    options.pause = pause;
    // takeDuePolls decrements ticksLeft, so setting it to 1 makes the variable due on the very
    // next tick. For example, with interval 50 and 30 ticks left, the next tick polls.
    options.ticksLeft = 1;
}

int NetworkVariable::DsPollInterval() const
{
    return detail::dsOptions(context(), m_ref.id).pollInterval;
}

void NetworkVariable::setDsPollInterval(int interval)
{
    // Zero is accepted here; only negative intervals are refused.
    if (interval < 0)
        throw Error(QStringLiteral("A poll interval cannot be negative (%1).").arg(interval));
    detail::DsOptions &options = detail::dsOptions(context(), m_ref.id);
    options.pollInterval = interval;
    // Restarts the countdown as setDsPause does, so the new interval takes effect from the next
    // tick.
    options.ticksLeft = 1;
}

int NetworkVariable::DsMonitorTag() const
{
    return detail::dsOptions(context(), m_ref.id).monitorTag;
}

void NetworkVariable::setDsMonitorTag(int tag)
{
    detail::DsOptions &options = detail::dsOptions(context(), m_ref.id);
    options.monitorTag = tag;
    // The countdown restarts here too, so a variable that just gained a tag is read on the next
    // tick.
    options.ticksLeft = 1;
}

void NetworkVariable::DsSaveOptions()
{
    // Writes the held options to the saved_ columns. If the variable was never touched, they are
    // loaded from its row first.
    detail::saveDsOptions(context(), m_ref.id);
}

NetworkVariables::NetworkVariables(detail::Ref ref, detail::CollectionRows rows)
    : Collection(std::move(ref), std::move(rows))
{
}

} // namespace lns
