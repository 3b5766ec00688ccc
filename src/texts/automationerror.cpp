/*
 * Builds the message as number, source in parentheses, then description, and keeps each part for
 * its getters.
 */
#include "automationerror.h"

namespace mrv {

AutomationError::AutomationError(qint64 number, const QString &description, const QString &source)
    : std::runtime_error(QStringLiteral("%1 (%2): %3").arg(number).arg(source, description).toStdString())
    , m_number(number)
    , m_source(source)
    , m_description(description)
{
}

} // namespace mrv
