#pragma once

#include <QString>

#include <stdexcept>

namespace mrv {

// An error that the program's automation classes raise to their callers: a
// number, the class that raised it and a description, as a page sees them.
class AutomationError : public std::runtime_error
{
public:
    AutomationError(quint32 number, const QString &source, const QString &description);

    quint32 number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }

private:
    quint32 m_number;
    QString m_source;
    QString m_description;
};

} // namespace mrv
