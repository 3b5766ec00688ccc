#pragma once

#include "datapoints/recordreaders.h"
#include "lns/lonmarkobject.h"
#include "lns/system.h"

namespace mrv {

// The extension records of LNS objects as the record readers take them.
// They never throw: a record that cannot be read is left out, and a holder
// whose records cannot be reached at all gives none, so the readers give
// their fallbacks.

// A controller object's records (its "TARVIN_Matrix" names its description).
ExtensionList objectRecords(const lns::LonMarkObject &object);
// A system's records (the descriptions "TARVIN_Matrix_1" to "_100").
ExtensionList systemRecords(const lns::System &system);
// The records of the object's device (the hall record).
ExtensionList deviceRecords(const lns::LonMarkObject &object);

} // namespace mrv
