/*
 * Builds the error's message from its three parts and keeps each part for callers.
 */
#include "automationerror.h"

namespace mrv {

// The message reads "source: description (0x…)" with the number as eight lowercase hex digits, so
// 26 gives 0x0000001a.
AutomationError::AutomationError(quint32 number, const QString &source, const QString &description)
    : std::runtime_error(QStringLiteral("%1: %2 (0x%3)")
                             .arg(source, description)
                             .arg(number, 8, 16, QLatin1Char('0'))
                             .toStdString())
    , m_number(number)
    , m_source(source)
    , m_description(description)
{
}

} // namespace mrv
