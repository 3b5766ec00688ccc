#pragma once

#include "lns/device.h"
#include "lns/lonmarkobject.h"
#include "lns/networkvariable.h"

namespace mrv {

// The ways from a LonMark object to the rest of its device. Each throws
// lns::Error where the Object Server does.

// The device's interface: the object's Parent taken twice.
lns::Interface interfaceOf(const lns::LonMarkObject &object);
// The device: the object's Parent taken three times.
lns::AppDevice deviceOf(const lns::LonMarkObject &object);
// The device's network variable with device NV index nvIndex (item nvIndex + 1
// of the interface's NetworkVariables).
lns::NetworkVariable deviceNv(const lns::LonMarkObject &object, int nvIndex);

// The first of the object's network variables whose LonMarkMemberIndex is
// member; a null variable when none is. A failing call of the Object Server
// throws: a send that cannot tell whether the target has the variable has
// not sent it.
lns::NetworkVariable GetNvByLonmarkMemberIndex(const lns::LonMarkObject &object, int member);

} // namespace mrv
