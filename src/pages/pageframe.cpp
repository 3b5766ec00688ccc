#include "pageframe.h"

#include "datapoints/databasefault.h"
#include "datapoints/datapointstate.h"
#include "datapoints/datapointui.h"
#include "datapoints/pagecontract.h"
#include "texts/plugininfo.h"
#include "texts/textservice.h"
#include "pages/pageservices.h"
#include "platform/seams.h"

#include <QScopedValueRollback>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace mrv {

namespace {

constexpr int kTextReady = 903;
constexpr int kTextSendError = 934;
constexpr int kTextReadError = 1009;
constexpr int kTextClearingUpdate = 1239;
constexpr int kTextResetQuestion = 1252;
constexpr int kTextNoObjectTicked = 1330;
constexpr int kTextRefusedEntry = 1375;
constexpr int kTextOnlyDriveSentRefused = 1393;
constexpr int kTextOnlyDriveSentUnread = 1394;
constexpr int kTextOnlyDriveSentRefusedAlone = 1395;
constexpr int kTextNothingRead = 1376;
constexpr int kTextNothingReadReadAgain = 1378;
constexpr int kTextNothingReadNoBox = 1385;

} // namespace

QString boxCaption(const QString &caption)
{
    QString name = caption;
    name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    name = name.trimmed();
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

QString boxCaption(int textNumber)
{
    return boxCaption(GetText(textNumber));
}

PageFrame::PageFrame(PageHost &host, PageKind kind)
    : m_host(host)
    , m_kind(kind)
{
}

PageFrame::~PageFrame() = default;

DisplayedCpItems &PageFrame::cpItems()
{
    if (!m_cpItems)
        m_cpItems = std::make_unique<DisplayedCpItems>();
    return *m_cpItems;
}

DisplayedNvItems &PageFrame::nvItems()
{
    if (!m_nvItems)
        m_nvItems = std::make_unique<DisplayedNvItems>();
    return *m_nvItems;
}

void PageFrame::setButtons(const PageButtons &buttons)
{
    m_buttons = buttons;
    m_view->buttonsChanged();
}

void PageFrame::setWriteButton(bool enabled)
{
    PageButtons buttons = m_buttons;
    buttons.write = enabled;
    setButtons(buttons);
}

void PageFrame::storeObject(const lns::LonMarkObject &object)
{
    m_object = object;
}

void PageFrame::showTitle(const QString &suffix)
{
    m_view->showTitle(m_object, suffix);
}

void PageFrame::registerItems()
{
    forgetReadValues();
    m_readValues.clearTargetValues();
    // Items left from a show without a leave would be registered twice.
    if (m_cpItems)
        m_cpItems->RemoveAll();
    if (m_nvItems)
        m_nvItems->RemoveAll();
    if (m_kind == PageKind::NetworkVariables || m_nvItems)
        nvItems().setLonmarkObject(m_object);
    InitItems();
    if (m_cpItems && m_cpItems->Count() > 0) {
        m_cpItems->setLonmarkObject(m_object);
        m_cpItems->AttachNames(m_object);
    }
}

// The page shows its auto-poll box unticked, so none of its variables is
// polled then: one that the database still polls, left so by a leave or a
// close that the database kept from switching it off (this run's or an
// earlier one's), goes off as the untick would have switched it. Where the
// database keeps it on once more, the page shows all the same (a database
// that cannot be written would keep it from ever showing); its next showing
// tries again.
void PageFrame::suppressOwnVariables()
{
    if (!m_nvItems)
        return;
    const QList<DisplayedNvItem *> items = m_nvItems->NewEnum();
    stopPolling(items);
    for (const DisplayedNvItem *item : items) {
        if (NvPollState *record = nvPollState(item->NvIndex()))
            record->Suppressed = true;
    }
}

void PageFrame::storePermissions(bool bWrite, bool bRead)
{
    m_write = bWrite;
    m_read = bRead;
}

QList<bool> PageFrame::changedMarks() const
{
    QList<bool> marks;
    if (m_kind == PageKind::ConfigProperties) {
        if (m_cpItems) {
            for (const DisplayedCpItem *item : m_cpItems->NewEnum())
                marks.append(item->Changed());
        }
    } else if (m_nvItems) {
        for (const DisplayedNvItem *item : m_nvItems->NewEnum())
            marks.append(item->Changed());
    }
    return marks;
}

void PageFrame::restoreChangedMarks(const QList<bool> &marks)
{
    if (m_kind == PageKind::ConfigProperties) {
        const QList<DisplayedCpItem *> items = cpItems().NewEnum();
        for (qsizetype i = 0; i < items.size() && i < marks.size(); ++i)
            items[i]->setChanged(marks[i]);
    } else {
        const QList<DisplayedNvItem *> items = nvItems().NewEnum();
        for (qsizetype i = 0; i < items.size() && i < marks.size(); ++i)
            items[i]->setChanged(marks[i]);
    }
}

void PageFrame::clearChangedMarks()
{
    restoreChangedMarks(QList<bool>(changedMarks().size(), false));
}

bool PageFrame::anyEditableItemChanged() const
{
    return changedMarks().contains(true);
}

bool PageFrame::holdsItem(int itemPosition) const
{
    return itemPosition >= 1 && itemPosition <= changedMarks().size();
}

void PageFrame::markEdited(int itemPosition)
{
    if (!holdsItem(itemPosition))
        return;
    m_readValues.markWholeEdited(itemPosition);
    setItemChanged(itemPosition);
}

void PageFrame::markPartEdited(int itemPosition, const QString &boxName)
{
    if (!holdsItem(itemPosition))
        return;
    m_readValues.markPartEdited(itemPosition, boxName);
    setItemChanged(itemPosition);
}

// A monitored value the page shows is no edit of the user's, whatever its
// controls report while they take it.
void PageFrame::setItemChanged(int itemPosition)
{
    if (m_monitorUpdate)
        return;
    m_entered.insert(itemPosition);
    if (m_kind == PageKind::ConfigProperties)
        cpItems().Item(itemPosition).setChanged(true);
    else
        nvItems().Item(itemPosition).setChanged(true);
    setWriteButton(m_write);
}

void PageFrame::revealWindow()
{
    m_view->setWindowShown(true);
    m_view->activate();
    m_busy = false;
}

QList<lns::LonMarkObject> PageFrame::targets() const
{
    return m_host.GetSelectedObjects();
}

// A property of one element arrives as element 1 and goes out as element 0.
int PageFrame::valueElement(int iItem, int iElement) const
{
    const bool registered = m_cpItems && iItem >= 1 && iItem <= m_cpItems->Count();
    const bool arrayProperty = registered ? m_cpItems->Item(iItem).Dimension() > 1 : m_readValues.hasElements(iItem);
    return arrayProperty ? iElement : 0;
}

QString PageFrame::GetDisplayedValueAsHex(int iItem, int iElement)
{
    return m_readValues.merged(iItem, valueElement(iItem, iElement), valueAsHex(iItem, iElement));
}

// The page shows the value first: what its controls report while they take
// it is no edit of the user's.
void PageFrame::DisplayValue(const QString &strValue, int iItem, int iElement)
{
    showValue(strValue, iItem, iElement);
    if (m_followingUntouched) {
        m_readValues.renew(iItem, valueElement(iItem, iElement), strValue);
        return;
    }
    m_readValues.keep(iItem, valueElement(iItem, iElement), strValue);
    m_entered.remove(iItem);
}

void PageFrame::noteFieldEdited(int key)
{
    m_readValues.markEdited(key);
    if (!m_monitorUpdate && m_readValues.declares(key))
        m_entered.insert(m_readValues.field(key).item);
}

void PageFrame::forgetReadValues()
{
    m_readValues.forget();
    m_entered.clear();
}

// A box that refuses what the user typed or emptied holds the user's text
// too: its item is one whose fields the user enters.
bool PageFrame::awaitsSending(int position) const
{
    return m_nvItems->Item(position).Changed() || m_entered.contains(position) || holdsShownValue(position)
        || (m_readValues.hasFields(position) && m_view->refusedNumericEntry());
}

// An item still marked changed after the send did not reach every target:
// the user's entry stays held.
void PageFrame::releaseSentEntries()
{
    const auto stillChanged = [this](int position) {
        const bool nv = m_nvItems && position >= 1 && position <= m_nvItems->Count()
                        && m_nvItems->Item(position).Changed();
        const bool cp = m_cpItems && position >= 1 && position <= m_cpItems->Count()
                        && m_cpItems->Item(position).Changed();
        return nv || cp;
    };
    m_entered.removeIf(std::not_fn(stillChanged));
}

void PageFrame::releaseSentEntry(int position)
{
    if (!(m_nvItems && holdsItem(position) && m_nvItems->Item(position).Changed()))
        m_entered.remove(position);
}

void PageFrame::markFieldEdited(int key)
{
    if (!m_readValues.declares(key))
        return;
    m_readValues.markEdited(key);
    const int item = m_readValues.field(key).item;
    if (holdsItem(item))
        setItemChanged(item);
}

// A page may write items of both collections (the clock page): every
// changed item counts.
std::optional<ValueField> PageFrame::unreadField() const
{
    QList<int> changed;
    if (m_nvItems) {
        for (int position = 1; position <= m_nvItems->Count(); ++position) {
            if (m_nvItems->Item(position).Changed())
                changed.append(position);
        }
    }
    if (m_cpItems) {
        // A property the object lacks has no name: it is neither read nor
        // sent, so it cannot hold back the others.
        for (int position = 1; position <= m_cpItems->Count(); ++position) {
            const DisplayedCpItem &item = m_cpItems->Item(position);
            if (item.Changed() && !item.Name().isEmpty())
                changed.append(position);
        }
    }
    for (const int position : changed) {
        if (std::optional<ValueField> field = m_readValues.unreadField(position))
            return field;
    }
    return std::nullopt;
}

void PageFrame::tellRefusedEntry()
{
    if (const std::optional<QString> box = refusedEntry())
        m_host.SetStatusBarTextNaming(GetText(kTextRefusedEntry, {QStringLiteral("%1"), *box}), *box);
}

std::optional<QString> PageFrame::refusedBox() const
{
    std::optional<QString> box = refusedEntry();
    if (!box)
        box = m_view->refusedNumericEntry();
    if (!box)
        box = unsendableEntry();
    return box;
}

bool PageFrame::writeHeldBack() const
{
    return refusedBox() || unreadField();
}

bool PageFrame::refuseWriteForEntry()
{
    if (const std::optional<QString> box = refusedBox()) {
        m_host.SetStatusBarTextNaming(GetText(kTextRefusedEntry, {QStringLiteral("%1"), *box}), *box);
        m_view->focusRefusedEntry();
        return true;
    }
    if (const std::optional<ValueField> field = unreadField()) {
        // A field no box shows is named by the page.
        const QString name = field->boxName.isEmpty() ? titleText() : field->boxName;
        const int text = field->boxName.isEmpty() ? kTextNothingReadNoBox
            : takesEntry(*field)                   ? kTextNothingRead
                                                   : kTextNothingReadReadAgain;
        m_writeWantsRead = text != kTextNothingRead;
        m_host.SetStatusBarTextNaming(GetText(text, {QStringLiteral("%1"), name}), name);
        return true;
    }
    return false;
}

void PageFrame::tellOnlyDriveCommandSent()
{
    // The other changes are spoken of only when some wait for Write.
    int text = anyEditableItemChanged() ? kTextOnlyDriveSentRefused : kTextOnlyDriveSentRefusedAlone;
    std::optional<QString> name = refusedBox();
    if (!name) {
        const std::optional<ValueField> field = unreadField();
        if (!field)
            return;
        text = kTextOnlyDriveSentUnread;
        name = field->boxName.isEmpty() ? titleText() : field->boxName;
    }
    m_host.SetStatusBarTextNaming(GetText(text, {QStringLiteral("%1"), *name}), *name);
}

void PageFrame::commitShownEntries()
{
    m_view->commitFocusedEntry();
    takeShownValues();
}

// The button, its access key, Return and Yes to the question about unsent
// changes all come here. The button takes the focus and so commits the
// entry before it calls; the access key and the question leave the focus
// where it is. The entry is committed before anything else: a commit that
// replaces what was typed marks the page changed, and that mark must come
// before the send, which clears it.
void PageFrame::Write()
{
    commitShownEntries();
    if (refuseWriteForEntry())
        return;
    writeValues();
    releaseSentEntries();
}

bool PageFrame::tellTargetsNotFound()
{
    return tellLookupFailed(kTextSendError);
}

void PageFrame::tellSourceNotFound()
{
    tellLookupFailed(kTextReadError);
}

bool PageFrame::tellLookupFailed(int statusText, std::optional<StatusAction> action)
{
    const std::optional<lns::Error> fault = DatabaseFaultOf(std::current_exception());
    m_host.SetStatusBarText(GetText(statusText));
    if (action)
        noteFailureShown(*action);
    m_host.ShowStatusError(true);
    if (fault)
        ShowDatabaseFaultMsg(*fault);
    return fault.has_value();
}

bool PageFrame::refuseWriteWithoutTargets(const QList<lns::LonMarkObject> &targets)
{
    const bool anyTicked
        = std::any_of(targets.begin(), targets.end(), [](const lns::LonMarkObject &target) { return !target.isNull(); });
    if (anyTicked)
        return false;
    m_host.SetStatusBarText(GetText(kTextNoObjectTicked));
    return true;
}

void PageFrame::Read()
{
    if (m_kind == PageKind::ConfigProperties)
        readConfigProperties();
    else
        readNetworkVariables();
}

// A Yes whose write could not go for want of a value that only a read gives
// lets the read go on: nothing else can make those changes sendable.
bool PageFrame::askBeforeRead(int iButtons)
{
    m_writeWantsRead = false;
    if (CustomQueryUnload(iButtons))
        return true;
    if (!m_writeWantsRead)
        return false;
    m_changesKept = false;
    return true;
}

void PageFrame::readNetworkVariables()
{
    if (!askBeforeRead(3))
        return;
    forgetReadValues();
    ClearDisplayedValues();
    nvItems().ReadNvItems(*this, -1);
    setWriteButton(false);
}

void PageFrame::readConfigProperties()
{
    readWithButtonsOff([this] { readConfigPropertiesFrom(m_object); });
}

// A read that fails leaves the controls as they were, but nothing counts as
// read any more: an edit the user dropped at the question no longer counts,
// and a field goes out only once a read succeeds or the user sets it.
void PageFrame::readConfigPropertiesFrom(const lns::LonMarkObject &holder)
{
    if (!askBeforeRead(4))
        return;
    forgetReadValues();
    clearChangedMarks();
    cpItems().ReadCpItems(*this, holder);
}

// A read that the question about unsent changes held back (Cancel, or a
// Yes whose write was refused or failed) leaves the edits marked: Write
// stays as it was, so that they can still be sent.
void PageFrame::readWithButtonsOff(const std::function<void()> &read)
{
    const bool writeBefore = m_buttons.write;
    PageButtons buttons = m_buttons;
    buttons.write = buttons.read = buttons.reset = false;
    setButtons(buttons);
    m_changesKept = false;
    read();
    buttons = m_buttons;
    buttons.read = m_read;
    buttons.reset = m_write;
    if (readDisablesWrite())
        buttons.write = m_changesKept && writeBefore;
    setButtons(buttons);
}

// The reset question is asked even when the user cancels the question about
// unsent changes; only the device of the shown object is reset.
void PageFrame::Reset()
{
    CustomQueryUnload(4);
    const platform::MsgResult answer = platform::prompts().messageBox(
        platform::MsgIcon::Question, kPlugInName, GetText(kTextResetQuestion), platform::MsgButtons::YesNoCancel);
    if (answer != platform::MsgResult::Yes)
        return;
    const std::unique_ptr<UiSpan> lock = dataPointUi().busyLock();
    try {
        resetDeviceOf(m_object);
    } catch (const std::exception &) {
        // The device was not reset: the status bar says so, not the success
        // of an earlier action, and a database another program holds is
        // told as a Write tells it.
        tellLookupFailed(kTextSendError, StatusAction::Reset);
        return;
    }
    replaceFailure(StatusAction::Reset, QString());
}

void PageFrame::noteFailureShown(StatusAction action)
{
    m_failuresShown[action].note(m_host.StatusBarWriting());
}

bool PageFrame::failureStillShown(StatusAction action)
{
    return m_failuresShown[action].stillShown(m_host.StatusBarWriting());
}

// Text the status bar showed before the failure (another action's, which
// the failure replaced) would no longer be true.
void PageFrame::replaceFailure(StatusAction action, const QString &text)
{
    if (!failureStillShown(action))
        return;
    m_host.SetStatusBarText(text);
    m_host.ShowStatusError(false);
}

void PageFrame::AutoPoll(bool ticked, bool allItems)
{
    const std::unique_ptr<UiSpan> lock = dataPointUi().busyLock();
    QList<DisplayedNvItem *> items;
    if (m_nvItems)
        items = m_nvItems->NewEnum();
    if (!allItems)
        items = items.mid(0, 1);
    if (!ticked) {
        if (const std::optional<lns::Error> fault = stopPolling(items)) {
            tellPollingRefused(StatusAction::Untick, *fault, items);
        } else {
            // The untick also ends what a tick that stopped part-way left
            // polled, and with it that tick's failure.
            const bool untickFailureShown = failureStillShown(StatusAction::Untick);
            const bool tickFailureShown = failureStillShown(StatusAction::Tick);
            const bool failureShown = untickFailureShown || tickFailureShown;
            m_host.SetStatusBarText(GetText(kTextReady));
            if (failureShown)
                m_host.ShowStatusError(false);
        }
    } else if (const std::optional<lns::Error> fault = startPolling(items)) {
        tellPollingRefused(StatusAction::Tick, *fault, items);
    } else {
        replaceFailure(StatusAction::Tick, QString());
    }
    m_view->enableWriteControls(m_write);
}

// Polling goes on for every item or for none: a fault of the network
// database (another program holding it) stops it at the first item it keeps
// out, and the items switched on before go off again. One the database keeps
// on stays polled; the tick's failure covers it.
std::optional<lns::Error> PageFrame::startPolling(const QList<DisplayedNvItem *> &items)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (std::optional<lns::Error> fault = items[i]->EnablePoll(true, QString())) {
            for (qsizetype on = 0; on < i; ++on)
                items[on]->EnablePoll(false, QString());
            return fault;
        }
    }
    return std::nullopt;
}

std::optional<lns::Error> PageFrame::stopPolling(const QList<DisplayedNvItem *> &items)
{
    std::optional<lns::Error> fault;
    for (DisplayedNvItem *item : items) {
        std::optional<lns::Error> kept = item->EnablePoll(false, QString());
        if (!fault)
            fault = std::move(kept);
    }
    return fault;
}

// Told as a failed Read is told. The box shows without its click whether
// polling is on: a click would switch polling again, and its untick would
// say "Ready" over the failure.
void PageFrame::tellPollingRefused(StatusAction action, const lns::Error &fault,
                                   const QList<DisplayedNvItem *> &items)
{
    m_host.SetStatusBarText(GetText(kTextReadError));
    noteFailureShown(action);
    m_host.ShowStatusError(true);
    const bool anyPolled = std::any_of(items.begin(), items.end(), [](const DisplayedNvItem *item) {
        const NvPollState *record = nvPollState(item->NvIndex());
        return record && record->PollingOn;
    });
    m_view->showAutoPoll(anyPolled);
    ShowDatabaseFaultMsg(fault);
}

// The page goes whatever the database says; where it kept a variable
// polled, the user hears so once, before the page goes.
void PageFrame::Leave()
{
    const std::unique_ptr<UiSpan> lock = dataPointUi().busyLock();
    // The page object stays for the page's next showing, which starts with
    // no entry held and no failure of this showing to take back.
    m_entered.clear();
    m_failuresShown.clear();
    m_host.SetStatusBarText(GetText(kTextClearingUpdate));
    if (m_cpItems)
        m_cpItems->RemoveAll();
    std::optional<lns::Error> fault;
    if (m_nvItems)
        fault = m_nvItems->RemoveAll();
    m_host.SetProgressbarValue(0);
    m_host.SetStatusBarText(QString());
    if (fault)
        ShowDatabaseFaultMsg(*fault);
}

void PageFrame::OnNvUpdateOccurs(qint32 lMonitorTag, const QString &varValue, const lns::MonitorInfo &oUpdateInfo)
{
    if (!m_nvItems)
        return;
    try {
        for (int position = 1; position <= m_nvItems->Count(); ++position) {
            if (m_nvItems->Item(position).NvIndex() != lMonitorTag)
                continue;
            // The device's value would replace what the user entered and
            // not yet sent, or, while the page sends, what goes to the
            // remaining targets: the next update after the send shows it.
            // A page that can show it field by field shows it in the fields
            // the user has not touched.
            const bool held = awaitsSending(position);
            if (held && !followsUntouchedFields(position))
                return;
            const QScopedValueRollback monitoring(m_monitorUpdate, true);
            const QScopedValueRollback following(m_followingUntouched, held);
            m_nvItems->ProcessNvUpdateEvent(position, *this, &oUpdateInfo, varValue);
            return;
        }
    } catch (...) {
        // the update is dropped
    }
}

bool PageFrame::CustomQueryUnload(int iButtons)
{
    if (m_writeInProgress)
        return true;
    const bool mayDrop = QueryUnloadWithChanges(m_write, anyEditableItemChanged(), iButtons, [this] {
        Write();
        return !anyEditableItemChanged();
    });
    m_changesKept = !mayDrop;
    return mayDrop;
}

DisplayedCpItems *PageFrame::GetDisplayedCpItems()
{
    return m_kind == PageKind::ConfigProperties ? &cpItems() : nullptr;
}

void PageFrame::SyncDbToCurrentView()
{
    if (m_kind == PageKind::ConfigProperties)
        Write();
}

void PageFrame::ReturnPressed()
{
    if (m_buttons.write)
        Write();
}

} // namespace mrv
