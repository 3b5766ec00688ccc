/*
 * Keeps the message as UTF-8 inside std::runtime_error and the number beside it.
 */
#include "error.h"

namespace lns {

Error::Error(const QString &message, qint32 number)
    : std::runtime_error(message.toStdString())
    , m_number(number)
{
}

QString Error::message() const
{
    return QString::fromStdString(what());
}

} // namespace lns
