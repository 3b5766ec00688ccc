#pragma once

namespace mrv {

// Gives the data-point collections their user interface for the rest of the
// run: the busy lock and the pointer of the main window (CMouser) and the
// communication-failure notice (formMsg).
void installDataPointWidgets();

} // namespace mrv
