#include "actuatorpages.h"

namespace mrv {

void registerActuatorPages()
{
    registerBlindActuatorPages();
}

} // namespace mrv
