#include "controllerframe.h"

#include "datapoints/databasefault.h"
#include "datapoints/datapointui.h"
#include "texts/plugininfo.h"
#include "texts/textservice.h"
#include "pages/pageservices.h"
#include "platform/seams.h"

namespace mrv {

namespace {

constexpr int kTextNoDescription = 32;
constexpr int kTextOtherDescription = 48;
constexpr int kTextSendError = 934;

} // namespace

ControllerPageFrame::ControllerPageFrame(PageHost &host, PageKind kind)
    : PageFrame(host, kind)
{
}

// A failure ends the show where it happened; the page stays as far as it
// got. A database another program holds is passed on to the dispatch.
void ControllerPageFrame::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    try {
        storeObject(object);
        if (kind() == PageKind::NetworkVariables)
            showNetworkVariablePage(bWrite, bRead);
        else
            showConfigPropertyPage(bWrite, bRead);
    } catch (const std::exception &error) {
        // A database another program holds is the window's to tell: the
        // user tries again.
        if (IsDatabaseFault(error))
            throw;
    }
}

void ControllerPageFrame::showNetworkVariablePage(bool bWrite, bool bRead)
{
    {
        const std::unique_ptr<UiSpan> lock = dataPointUi().busyLock();
        view().setWindowShown(false);
        prepareShow();
        showTitle(titleText());
        registerItems();
        suppressOwnVariables();
        storePermissions(bWrite, bRead);
        Read();
        setButtons(PageButtons{bRead, false, bWrite, bRead});
        clearChangedMarks();
    }
    // The release of the lock enables what it disabled; the permissions
    // decide only after it.
    enableWriteControls(bWrite);
    setWriteButton(false);
    revealWindow();
}

void ControllerPageFrame::showConfigPropertyPage(bool bWrite, bool bRead)
{
    view().setWindowShown(false);
    prepareShow();
    showTitle(titleText());
    registerItems();
    storePermissions(bWrite, bRead);
    Read();
    setButtons(PageButtons{bRead, false, bWrite, buttons().autoPoll});
    clearChangedMarks();
    enableWriteControls(bWrite);
    revealWindow();
}

void ControllerPageFrame::writeValues()
{
    if (kind() == PageKind::NetworkVariables || refuseWriteWithoutTargets(targets()))
        return;
    if (writesSameDescriptionOnly())
        writeSameDescription();
    else
        writeConfigProperties();
}

void ControllerPageFrame::writeConfigProperties()
{
    PageButtons buttons = this->buttons();
    buttons.write = buttons.read = buttons.reset = false;
    setButtons(buttons);
    const bool sent = cpItems().SendChangedCpItems(*this, currentObject(), targets(), -1);
    setButtons(PageButtons{readAllowed(), !sent && writeAllowed(), writeAllowed(), this->buttons().autoPoll});
}

bool ControllerPageFrame::runsSameDescription(const lns::LonMarkObject &target, const QString &shownDescription) const
{
    const std::optional<QString> description = matrixRecordValue(target);
    if (!description) {
        platform::prompts().messageBox(platform::MsgIcon::Critical, kProductName,
                                       target.Name() + QStringLiteral(" : ") + GetText(kTextNoDescription),
                                       platform::MsgButtons::Ok);
        return false;
    }
    if (*description != shownDescription) {
        platform::prompts().messageBox(platform::MsgIcon::Critical, kProductName,
                                       GetText(kTextOtherDescription, {QStringLiteral("%1"), target.Name()}),
                                       platform::MsgButtons::Ok);
        return false;
    }
    return true;
}

// Every matching controller gets the same items; the write fails when any
// of them failed or when every ticked controller was refused, and then the
// items stay marked so that Write repeats it.
void ControllerPageFrame::writeSameDescription()
{
    setButtons(PageButtons{false, false, false, buttons().autoPoll});
    const QList<bool> written = changedMarks();
    bool anySent = false;
    bool allSent = true;
    bool told = false;
    try {
        const QString shownDescription = matrixRecordValue(currentObject()).value_or(QString());
        for (const lns::LonMarkObject &target : targets()) {
            if (target.isNull())
                continue;
            try {
                if (!runsSameDescription(target, shownDescription))
                    continue;
                restoreChangedMarks(written);
                anySent = true;
                allSent = cpItems().SendChangedCpItems(*this, currentObject(), {target}, writtenElement()) && allSent;
                if (cpItems().DatabaseFault())
                    break; // the user was told; the next targets would fail the same way
            } catch (const std::exception &) {
                // A controller whose description cannot be read was not written.
                allSent = false;
                told = true;
                if (tellTargetsNotFound())
                    break;
            }
        }
    } catch (const std::exception &) {
        allSent = false;
        told = tellTargetsNotFound();
    }
    // Every ticked controller refused, or one could not be told apart: the
    // status bar must not keep the success of an earlier write.
    if (!anySent || told)
        DisplayStatusText(GetText(kTextSendError));
    if (told)
        ShowStatusError(true);
    const bool succeeded = anySent && allSent;
    if (succeeded)
        clearChangedMarks();
    else
        restoreChangedMarks(written);
    setButtons(PageButtons{readAllowed(), !succeeded && writeAllowed(), writeAllowed(), buttons().autoPoll});
}

} // namespace mrv
