#pragma once

#include <QObject>

class QKeyEvent;

namespace mrv {

// A key held with Alt (or Meta) and neither Ctrl nor AltGr is meant for the
// window, as an access key, and types nothing of its own. AltGr, which some
// systems report as Ctrl+Alt, still types its characters ("@", "€", "{").
bool typedWithAlt(const QKeyEvent &event);

// Keeps the characters of keys typed with Alt out of every box of the
// program: text and numeric boxes, date fields, lists and table cells, which
// would take the letter as typed or as the start of a search. A control
// whose access key it is has been handed the key before any box sees it;
// a letter that no enabled control underlines goes nowhere. Installed once
// on the application.
void keepAltKeysOutOfBoxes();

} // namespace mrv
