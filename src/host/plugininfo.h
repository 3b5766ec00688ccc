#pragma once

#include <QString>

namespace mrv {

// The plug-in's identity, as registered with the LonWorks host and shown in titles.
inline const QString kPlugInName = QStringLiteral("TARVIN VANTO418 für Progamm-Id 9FF3A1050A060400");
inline const QString kPlugInProgId = QStringLiteral("VANTO418.LNSPlugInAPI");
inline const QString kProductName = QStringLiteral("VANTO418");
inline const QString kDeviceProgramId = QStringLiteral("9FF3A1050A060400");
inline const QString kPlugInVersion = QStringLiteral("1.1");
inline const QString kLcaVersion = QStringLiteral("1.5");
inline const QString kManufacturerName = QStringLiteral("TARVIN electronic GmbH");
inline const QString kPlugInDescription = QStringLiteral("Plugin für MEROVA");

} // namespace mrv
