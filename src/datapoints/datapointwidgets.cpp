#include "datapointwidgets.h"

#include "datapoints/cmouser.h"
#include "datapoints/datapointui.h"
#include "datapoints/formmsg.h"

namespace mrv {

namespace {

class MouserSpan final : public UiSpan
{
public:
    CMouser mouser;
};

class WidgetDataPointUi final : public DataPointUi
{
public:
    std::unique_ptr<UiSpan> busyLock() override
    {
        auto span = std::make_unique<MouserSpan>();
        span->mouser.SetBusy();
        return span;
    }

    std::unique_ptr<UiSpan> arrowPointer() override
    {
        auto span = std::make_unique<MouserSpan>();
        span->mouser.SetCursor(nullptr, vbArrow);
        return span;
    }

    void showCommFailureNotice() override
    {
        formMsg notice;
        notice.exec();
    }
};

} // namespace

void installDataPointWidgets()
{
    static WidgetDataPointUi ui;
    installDataPointUi(&ui);
}

} // namespace mrv
