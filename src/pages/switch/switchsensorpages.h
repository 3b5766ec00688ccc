#pragma once

namespace mrv {

// Registers the pages of the light and blind switches with the page
// dispatcher.
void registerSwitchSensorPages();

} // namespace mrv
