#include "pages/actuator/formlactrinout.h"

namespace mrv {

void registerActuatorPages()
{
    registerLightActuatorPages();
}

} // namespace mrv
