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
inline const QString kManufacturerId = QStringLiteral("1045409");

// The component applications the plug-in registers, and the device template
// they hang on (also the base name of the device's interface files).
inline const QString kComponentName = QStringLiteral("MRV - Controller VANTO418");
inline const QString kComponentDescription = QStringLiteral("MRV - Controller");
inline const QString kTemplateName = QStringLiteral("61407300");

} // namespace mrv
