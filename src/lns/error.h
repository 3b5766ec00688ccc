#pragma once

#include <QString>

#include <stdexcept>

namespace lns {

// What every failing call of the Object Server throws: an unknown name, a
// position out of range, a closed network, a device that does not answer.
// The message names what was missing and can be shown to a user as it is;
// the number goes with it where a caller shows one.
class Error : public std::runtime_error
{
public:
    // The stand-in tells its failures apart by their messages and reports
    // them under this one number, but for a database that cannot be written.
    static constexpr qint32 kFailure = 1;
    // The network database refused a write: its file is read-only or the
    // disk is full. Nothing of the call was written.
    static constexpr qint32 kNotWritable = 2;

    explicit Error(const QString &message, qint32 number = kFailure);
    QString message() const;
    qint32 number() const { return m_number; }

private:
    qint32 m_number;
};

} // namespace lns
