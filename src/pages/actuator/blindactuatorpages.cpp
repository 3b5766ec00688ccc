/*
 * Registers the blind actuator pages: InOut, delta, blind parameters and timing. Of these, only
 * the delta page is registered directly here.
 */
#include "pages/actuator/actuatorpages.h"
#include "pages/actuator/formactrblindconfig.h"
#include "pages/actuator/formactrdelta.h"
#include "pages/actuator/formactrinout.h"
#include "pages/actuator/formactrtiming.h"
#include "pages/pageregistration.h"

namespace mrv {

void registerBlindActuatorPages()
{
    registerActrInOutPage();
    // The delta page's handler passes the call's object and its write and read flags on to
    // ShowForm.
    registerPage<formActrDelta>(QStringLiteral("formActrDelta"), [](formActrDelta &page, const PageCall &call) {
        page.ShowForm(call.object, call.bWrite, call.bRead);
    });
    registerBlindConfigPage();
    registerActrTimingPage();
}

} // namespace mrv
