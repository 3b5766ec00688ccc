#pragma once

#include "mainwindow/features.h"

namespace mrv {

class INvForm;

// The rights the host grants through the catalogue's permission-only rows.
struct MenuPermissions
{
    bool bLnfImportAllowed = false;
    bool bJvdImportAllowed = false;
    bool bConfigImportAllowed = false;
    bool bConfigExportAllowed = false;
    bool operator==(const MenuPermissions &) const = default;
};

// The rights of the rows captioned with texts 1290, 1291 and 1292 as the
// texts read now: read-and-write grants the imports, read-only still grants
// the export. A right once granted by one row stays granted.
MenuPermissions ComputeMenuPermissions(const CFeatures &features);

// Which entries of the Edit menu are enabled.
struct EditMenuEntries
{
    bool saveCurrent = false;
    bool saveConfig = false;
    bool importConfig = false;
    bool operator==(const EditMenuEntries &) const = default;
};

// visiblePageWithProperties: a visible page offers its configuration
// properties; deviceTicked: a row of the target list holds a ticked device.
EditMenuEntries EditMenuEnabling(const MenuPermissions &rights, bool visiblePageWithProperties, bool deviceTicked);

// Asks about the page's changed configuration properties before an export:
// Yes sends them, No leaves them unsent, Cancel clears page and returns
// false. A page without changed properties is not asked.
bool QuerySaveChanges(INvForm *&page);

} // namespace mrv
