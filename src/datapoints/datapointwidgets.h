#pragma once

#include "datapoints/datapointui.h"

namespace mrv {

// The data-point collections' user interface in the widget program: the busy
// lock and the pointer of the main window (CMouser) and the
// communication-failure notice (formMsg).
class WidgetDataPointUi : public DataPointUi
{
public:
    std::unique_ptr<UiSpan> busyLock() override;
    std::unique_ptr<UiSpan> arrowPointer() override;
    void showCommFailureNotice() override;
    void showDatabaseFault(const QString &text) override;
};

// Gives the data-point collections the widget user interface for the rest of
// the run.
void installDataPointWidgets();

} // namespace mrv
