#pragma once

#include "datapoints/recordreaders.h"
#include "lns/extensions.h"

namespace mrv {

// TODO(merge): frame service
// The texts of every record of an Extensions collection, in collection
// order; a record that cannot be read is left out, and a collection that
// cannot be read gives no records.
ExtensionList extensionTexts(const lns::Extensions &extensions);

} // namespace mrv
