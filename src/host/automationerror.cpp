/*
 * Builds the what() text once as "number (source): description", so its pointer stays valid while
 * the error exists.
 */
#include "automationerror.h"

namespace mrv {

AutomationError::AutomationError(qint32 number, const QString &description, const QString &source)
    : m_number(number)
    , m_source(source)
    , m_description(description)
    , m_what(QStringLiteral("%1 (%2): %3").arg(number).arg(source, description).toStdString())
{
}

} // namespace mrv
