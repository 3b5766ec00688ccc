/*
 * Backs the data-point user interface with widgets. Each span owns a CMouser, set busy or to the
 * arrow cursor, that goes away with the span. The communication-failure notice runs formMsg
 * modally, and database faults appear in a message box titled with the product title.
 */
#include "datapointwidgets.h"

#include "datapoints/cmouser.h"
#include "datapoints/formmsg.h"
#include "platform/seams.h"
#include "texts/producttitle.h"

namespace mrv {

namespace {

class MouserSpan final : public UiSpan
{
public:
    CMouser mouser;
};

} // namespace

std::unique_ptr<UiSpan> WidgetDataPointUi::busyLock()
{
    auto span = std::make_unique<MouserSpan>();
    span->mouser.SetBusy();
    return span;
}

std::unique_ptr<UiSpan> WidgetDataPointUi::arrowPointer()
{
    auto span = std::make_unique<MouserSpan>();
    span->mouser.SetCursor(nullptr, vbArrow);
    return span;
}

void WidgetDataPointUi::showCommFailureNotice()
{
    formMsg notice;
    notice.exec();
}

void WidgetDataPointUi::showDatabaseFault(const QString &text)
{
    platform::msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, ProductTitle());
}

void installDataPointWidgets()
{
    // A function-local static, so the installed pointer stays valid for the rest of the run.
    static WidgetDataPointUi ui;
    installDataPointUi(&ui);
}

} // namespace mrv
