#pragma once

#include "lns/lns.h"

namespace mrv {

// Enabling and disabling a device's LonMark objects: the node object (item 1
// of the device's objects) takes object requests on its network variable 1
// and reports the object status on its network variable 2. Every function
// throws lns::Error when the Object Server fails.

// The node object of the object's device.
lns::LonMarkObject nodeObjectOf(const lns::LonMarkObject &object);

// Sets the node object's request and status variables to the object request
// and status text formats, each only when it has another format.
void useObjectStatusFormats(const lns::LonMarkObject &nodeObject);

// Asks the device for the status of the object at `index` and reads it back:
// true when the object is enabled. Throws ConversionError when the status
// text carries no flag.
bool readObjectEnabled(const lns::LonMarkObject &nodeObject, int index);

} // namespace mrv
