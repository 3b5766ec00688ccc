#include "pages/actuator/actuatorpages.h"
#include "pages/actuator/formactrdelta.h"
#include "pages/actuator/formactrtiming.h"
#include "pages/pageregistration.h"

namespace mrv {

void registerBlindActuatorPages()
{
    registerPage<formActrDelta>(QStringLiteral("formActrDelta"), [](formActrDelta &page, const PageCall &call) {
        page.ShowForm(call.object, call.bWrite, call.bRead);
    });
    registerActrTimingPage();
}

} // namespace mrv
