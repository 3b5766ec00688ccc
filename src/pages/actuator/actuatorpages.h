#pragma once

namespace mrv {

// Registers the actuator pages with the page dispatcher.
void registerActuatorPages();

// The blind actuator pages (InOut, blind parameters, delta, timing).
void registerBlindActuatorPages();

} // namespace mrv
