/*
 * Registers the blind actuator pages first, then the light actuator pages.
 */
#include "actuatorpages.h"
#include "pages/actuator/formlactrinout.h"

namespace mrv {

void registerActuatorPages()
{
    registerBlindActuatorPages();
    registerLightActuatorPages();
}

} // namespace mrv
