#pragma once

#include "texts/plugininfo.h"

#include <QString>

#include <stdexcept>

namespace mrv {

// The error numbers the plug-in returns to the host.
enum AutomationErrorNumber : qint32 {
    kErrorReadOnlyProperty = 20002,
    kErrorCommandNotSupported = 20003,
    kErrorObjectTypeNotSupported = 20004,
    kErrorObjectNotFound = 20005,
    kErrorWindowOrNetwork = 20006,
};

// An error the program's automation classes raise to their callers: a
// number, the class that raised it (the plug-in's name for the errors the
// host sees) and a description.
class AutomationError : public std::runtime_error
{
public:
    AutomationError(qint64 number, const QString &description, const QString &source = kPlugInName);

    qint64 number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }

private:
    qint64 m_number;
    QString m_source;
    QString m_description;
};

} // namespace mrv
