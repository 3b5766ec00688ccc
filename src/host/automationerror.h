#pragma once

#include "host/plugininfo.h"

#include <QString>

#include <exception>
#include <string>

namespace mrv {

// The error numbers the plug-in returns to the host.
enum AutomationErrorNumber : qint32 {
    kErrorReadOnlyProperty = 20002,
    kErrorCommandNotSupported = 20003,
    kErrorObjectTypeNotSupported = 20004,
    kErrorObjectNotFound = 20005,
    kErrorWindowOrNetwork = 20006,
};

// An error the host sees from a property or method of the plug-in: a number,
// the plug-in's name as source, and a description.
class AutomationError : public std::exception
{
public:
    AutomationError(qint32 number, const QString &description, const QString &source = kPlugInName);

    qint32 number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    qint32 m_number;
    QString m_source;
    QString m_description;
    std::string m_what;
};

} // namespace mrv
