/*
 * Holds the data-point user interface that the widget layer installs, falling back to an inert one
 * whose spans and notices do nothing. ShowCommFailureMsg checks the MsgIfCommFailure setting and
 * only then shows the notice through whichever interface is current.
 */
#include "datapointui.h"

#include "platform/operationgate.h"
#include "platform/seams.h"
#include "platform/settings.h"

namespace mrv {

namespace {

class InertDataPointUi final : public DataPointUi
{
public:
    std::unique_ptr<UiSpan> busyLock() override { return std::make_unique<UiSpan>(); }
    std::unique_ptr<UiSpan> arrowPointer() override { return std::make_unique<UiSpan>(); }
    void showCommFailureNotice() override {}
    void showDatabaseFault(const QString &) override {}
};

InertDataPointUi gInertUi;
DataPointUi *gInstalledUi = nullptr;

} // namespace

DataPointUi &dataPointUi()
{
    // Installing nullptr, or installing nothing, selects the inert one.
    return gInstalledUi ? *gInstalledUi : gInertUi;
}

void installDataPointUi(DataPointUi *ui)
{
    gInstalledUi = ui;
}

bool CommFailureNoticeWanted()
{
    // A missing setting reads as "1", so the notice is wanted by default; surrounding spaces are
    // trimmed before the number is read.
    const QString setting =
        platform::settingValue(platform::kOptionsSection, QStringLiteral("MsgIfCommFailure"), QStringLiteral("1"));
    return setting.trimmed().toInt() == 1;
}

void ShowCommFailureMsg()
{
    // The arrow shows even when the setting suppresses the notice, and it ends on return.
    const std::unique_ptr<UiSpan> arrow = dataPointUi().arrowPointer();
    if (!CommFailureNoticeWanted())
        return;
    {
        // Marks the notice window as open only within these braces.
        const platform::WindowOpening opening(platform::OpenedWindow::Notice);
        dataPointUi().showCommFailureNotice();
    }
    platform::eventPump().DoEvents();
}

} // namespace mrv
