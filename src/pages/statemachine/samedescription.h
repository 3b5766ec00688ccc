#pragma once

#include "lns/lonmarkobject.h"

#include <QList>

namespace mrv {

class DisplayedCpItems;
class INvForm;

// The same-description rule for the element logic used on its own, without a
// page frame (the windows write through ControllerPageFrame instead).
//
// Sends the page's changed items to each ticked target that runs the same
// controller description as the shown controller, one target at a time, so
// that every matching target receives the same data: elementNumber -1 sends
// whole properties, any other number that element alone. A target without a
// description record, or with another description, is named in a message
// box and skipped. True, and no item marked changed any more, when at least
// one target received the items and every send succeeded; otherwise the
// edited items stay marked, so that the user can write them again.
bool SendToSameDescription(DisplayedCpItems &items, INvForm &page, const lns::LonMarkObject &shown,
                           const QList<lns::LonMarkObject> &targets, int elementNumber);

} // namespace mrv
