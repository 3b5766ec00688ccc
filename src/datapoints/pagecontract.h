#pragma once

#include "lns/objectserver.h"

#include <QString>

#include <functional>

namespace mrv {

class DisplayedCpItems;
class DisplayedNvItems;
class INvForm;

// What the feature pages do alike in their page-contract members.

// CustomQueryUnload of a page. Without write permission or without a changed
// item the caller may go on at once. Otherwise the page asks whether to send
// its changes (Yes: runWrite, the page's Write action), to drop them (No:
// true) or to stay (Cancel: false). runWrite tells whether every change
// reached the ticked objects; a Yes that left changes unsent keeps the page
// as Cancel does, so that no edit goes without the user saying No.
// iButtons is the button set of the question: 3 Yes/No/Cancel, 4 Yes/No.
bool QueryUnloadWithChanges(bool writeAllowed, bool anyChanged, int iButtons, const std::function<bool()> &runWrite);

// Whether an item of the page's collections is marked changed; either may be
// nullptr.
bool AnyItemChanged(const DisplayedNvItems *nvItems, const DisplayedCpItems *cpItems);

// OnNvUpdateOccurs of a page: hands the update to every item whose NvIndex is
// the monitor tag. Lets no failure out.
void ForwardNvUpdate(DisplayedNvItems &items, INvForm &page, qint32 lMonitorTag, const QString &varValue,
                     const lns::MonitorInfo &oUpdateInfo);

} // namespace mrv
