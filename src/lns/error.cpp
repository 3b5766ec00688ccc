#include "error.h"

namespace lns {

Error::Error(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString Error::message() const
{
    return QString::fromStdString(what());
}

} // namespace lns
