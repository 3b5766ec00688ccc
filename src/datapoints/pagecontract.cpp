/*
 * Holds the behaviour the feature pages share in their page contract: the unsent-changes question
 * on unload, the test for changed items across both collections, and the fan-out of monitor
 * updates to items.
 */
#include "pagecontract.h"

#include "datapoints/displayedcpitems.h"
#include "datapoints/displayednvitems.h"
#include "platform/seams.h"
#include "texts/producttitle.h"
#include "texts/textservice.h"

namespace mrv {

namespace {

// The program's message-box button sets by number.
platform::MsgButtons buttonSet(int iButtons)
{
    switch (iButtons) {
    case 0: return platform::MsgButtons::Ok;
    case 1: return platform::MsgButtons::OkCancel;
    case 2: return platform::MsgButtons::AbortRetryIgnore;
    case 4: return platform::MsgButtons::YesNo;
    case 5: return platform::MsgButtons::RetryCancel;
    // 3 and any number without its own case, 6 and 7 included, get Yes/No/Cancel.
    default: return platform::MsgButtons::YesNoCancel;
    }
}

QString unsentChangesQuestion(int iButtons)
{
    QString question = GetText(1206);
    // Text 1206 leads and the others are appended by set: 4 gives 1206, 1267 and 1268; 3 adds 1269
    // as well.
    if (iButtons == 3 || iButtons == 4 || iButtons == 6)
        question += QLatin1Char(' ') + GetText(1267);
    if (iButtons == 3 || iButtons == 4 || iButtons == 7)
        question += QLatin1Char(' ') + GetText(1268);
    if (iButtons == 2 || iButtons == 3)
        question += QLatin1Char(' ') + GetText(1269);
    return question;
}

} // namespace

bool QueryUnloadWithChanges(bool writeAllowed, bool anyChanged, int iButtons, const std::function<bool()> &runWrite)
{
    if (!writeAllowed || !anyChanged)
        return true;
    const platform::MsgResult answer = platform::prompts().messageBox(
        platform::MsgIcon::Question, ProductTitle(), unsentChangesQuestion(iButtons), buttonSet(iButtons));
    // Yes returns whatever runWrite reports; any answer other than Yes or No, Cancel included,
    // keeps the page.
    switch (answer) {
    case platform::MsgResult::Yes:
        return runWrite();
    case platform::MsgResult::No:
        return true;
    default:
        return false;
    }
}

bool AnyItemChanged(const DisplayedNvItems *nvItems, const DisplayedCpItems *cpItems)
{
    if (nvItems) {
        // Stops at the first changed item; a null collection is skipped.
        for (const DisplayedNvItem *item : nvItems->NewEnum()) {
            if (item->Changed())
                return true;
        }
    }
    if (cpItems) {
        for (const DisplayedCpItem *item : cpItems->NewEnum()) {
            if (item->Changed())
                return true;
        }
    }
    return false;
}

void ForwardNvUpdate(DisplayedNvItems &items, INvForm &page, qint32 lMonitorTag, const QString &varValue,
                     const lns::MonitorInfo &oUpdateInfo)
{
    try {
        // The loop does not stop at the first match, since several items may watch the same
        // variable. A throw from any item ends the whole pass, so later items miss this update.
        for (int position = 1; position <= items.Count(); ++position) {
            if (items.Item(position).NvIndex() == lMonitorTag)
                items.ProcessNvUpdateEvent(position, page, &oUpdateInfo, varValue);
        }
    } catch (...) {
        // the update is dropped
    }
}

} // namespace mrv
