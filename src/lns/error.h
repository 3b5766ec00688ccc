#pragma once

#include <QString>

#include <stdexcept>

namespace lns {

// What every failing call of the Object Server throws: an unknown name, a
// position out of range, a closed network, a device that does not answer.
// The message names what was missing and can be shown to a user as it is.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message);
    QString message() const;
};

} // namespace lns
