/*
 * Registers six page names, each with its page class and a lambda that passes the call's object
 * and its write and read flags to the page's show method.
 */
#include "switchsensorpages.h"

#include "pages/pageregistration.h"
#include "pages/switch/formbsensorinout.h"
#include "pages/switch/formlsensorinout.h"
#include "pages/switch/formlsteuerung.h"
#include "pages/switch/formsensortastenfunktion.h"
#include "pages/switch/formsteps.h"

namespace mrv {

void registerSwitchSensorPages()
{
    // This one lambda takes a HeartbeatWindow and serves both heartbeat pages. These are the only
    // pages that also take two int arguments, read from the call's arguments 0 and 1.
    const auto showHeartbeat = [](HeartbeatWindow &page, const PageCall &call) {
        page.ShowForm(call.object, call.bWrite, call.bRead, pageArgument<int>(call, 0), pageArgument<int>(call, 1));
    };
    registerPage<formSteps>(QStringLiteral("formSteps"), showHeartbeat);
    registerPage<formRecHrtBt>(QStringLiteral("formRecHrtBt"), showHeartbeat);
    // Both sensor in/out pages are shown through ShowSensorInOut rather than ShowForm.
    registerPage<formLSensorInOut>(QStringLiteral("formLSensorInOut"), [](formLSensorInOut &page, const PageCall &call) {
        page.ShowSensorInOut(call.object, call.bWrite, call.bRead);
    });
    registerPage<formBSensorInOut>(QStringLiteral("formBSensorInOut"), [](formBSensorInOut &page, const PageCall &call) {
        page.ShowSensorInOut(call.object, call.bWrite, call.bRead);
    });
    registerPage<formSensorTastenfunktion>(QStringLiteral("formSensorTastenfunktion"),
                                           [](formSensorTastenfunktion &page, const PageCall &call) {
                                               page.ShowForm(call.object, call.bWrite, call.bRead);
                                           });
    registerPage<formLSteuerung>(QStringLiteral("formLSteuerung"), [](formLSteuerung &page, const PageCall &call) {
        page.ShowForm(call.object, call.bWrite, call.bRead);
    });
}

} // namespace mrv
