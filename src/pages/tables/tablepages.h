#pragma once

namespace mrv {

// Registers the data-table pages (annual shading diagram, slat-tracking
// tables) with the page dispatcher.
void registerTablePages();

} // namespace mrv
