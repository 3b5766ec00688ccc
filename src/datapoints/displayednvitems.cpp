/*
 * Carries a page's network variables between the page and the devices. ReadNvItems reads each
 * item's variable in its own format or, failing that, as raw hex. SendChangedNvItems writes each
 * changed item's displayed hex to the same member of every target object and reads it back. The
 * readers and the writer run their Object Server calls through attempt, which records into
 * m_commFailure, m_deviceFailure and the first database fault, and tellFailures reports them once
 * at the end. Polling is switched per variable by EnablePollHelper through an NvPollState record,
 * whose Suppressed flag ProcessNvUpdateEvent checks before passing a monitored value to the page.
 */
#include "displayednvitems.h"

#include "conversions/mutils.h"
#include "datapoints/datapointstate.h"
#include "datapoints/databasefault.h"
#include "datapoints/datapointui.h"
#include "datapoints/invform.h"
#include "datapoints/lnsobjects.h"
#include "platform/seams.h"
#include "texts/textservice.h"

#include <algorithm>
#include <optional>

namespace mrv {

namespace {

const QString kRawHex = QStringLiteral("RAW_HEX");
// Interval written with setDsPollInterval when polling is switched on.
constexpr int kPollInterval = 10;
// Passed to the sleeper between a write and its read-back in sendItem.
constexpr int kReadBackPauseMs = 200;

// Runs a call into the page where a failure must not end the caller.
template <class Call>
void quietly(Call &&call)
{
    // catch (...) swallows exceptions of every type, not only those derived from std::exception.
    try {
        call();
    } catch (...) {
    }
}

// The item keys are "1", "2", ...; a key that is no number counts as 0.
int keyNumber(const QString &key)
{
    // So a read with iSingleItem 0 matches every item whose key is no number.
    return key.trimmed().toInt();
}

bool isHexDigit(QChar c)
{
    // Either case of A-F passes; anything else, including spaces or tabs, makes displayedNvHex
    // reject the whole text.
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The page's value of an item as it goes to the device: exactly byteLength
// bytes of hex (any whole number of bytes when the length is not known), or
// none when the page cannot give that.
std::optional<QString> displayedNvHex(INvForm &form, int position, int byteLength)
{
    QString hex;
    try {
        // Any exception from the page, of any type, means no value rather than a failure of the
        // send.
        hex = form.GetDisplayedValueAsHex(position, 1);
    } catch (...) {
        return std::nullopt;
    }
    // With byteLength 2, "0A1B" passes, "A1B" fails wholeBytes and "0A" fails rightLength; with
    // byteLength 0, any even-length hex text passes.
    const bool wholeBytes = !hex.isEmpty() && hex.size() % 2 == 0;
    const bool rightLength = byteLength <= 0 || hex.size() == 2 * byteLength;
    if (!wholeBytes || !rightLength || !std::all_of(hex.cbegin(), hex.cend(), isHexDigit))
        return std::nullopt;
    return hex;
}

} // namespace

// m_changed starts false; Add sets it right after construction.
DisplayedNvItem::DisplayedNvItem(const QString &key, int nvIndex, int nvByteLen, const QString &format,
                                 const QString &value, ValueDisplay ctrlDisplay, const lns::LonMarkObject &lonmarkObject)
    : m_key(key)
    , m_nvIndex(nvIndex)
    , m_nvByteLen(nvByteLen)
    , m_format(format)
    , m_value(value)
    , m_ctrlDisplay(std::move(ctrlDisplay))
    , m_lonmarkObject(lonmarkObject)
{
}

std::optional<lns::Error> DisplayedNvItem::EnablePollHelper(const lns::LonMarkObject &oLcaLonmarkObj, int iDvcNv,
                                                            bool bEnable, const QString &strPollFormat)
{
    // The record is looked up by device NV index, the same way ProcessNvUpdateEvent and sendItem
    // find it, so a change here is seen there.
    NvPollState *state = nvPollState(iDvcNv);
    if (!state)
        return std::nullopt; // no variable of the device has such an index
    // Each step's failure is passed over; the first fault of the database
    // itself is kept for the caller.
    std::optional<lns::Error> fault;
    // Only std::exception and its subclasses are caught here; any other exception leaves
    // EnablePollHelper. The cast is reached only after IsDatabaseFault accepted the error.
    const auto step = [&fault](auto &&call) {
        try {
            call();
        } catch (const std::exception &error) {
            if (!fault && IsDatabaseFault(error))
                fault = static_cast<const lns::Error &>(error);
        }
    };
    lns::NetworkVariable nv;
    // If deviceNv fails, nv keeps its default value and each later step fails in turn; only a
    // database fault among them is kept.
    step([&] { nv = deviceNv(oLcaLonmarkObj, iDvcNv); });
    // The settings the database did not keep are not left in force.
    const auto putBack = [&](std::optional<int> tag, std::optional<int> interval) {
        step([&] { nv.setDsPause(true); });
        // A setting that could not be read is not written back.
        if (tag)
            step([&] { nv.setDsMonitorTag(*tag); });
        if (interval)
            step([&] { nv.setDsPollInterval(*interval); });
        step([&] { nv.setDsPause(false); });
    };
    if (bEnable) {
        // A switch-on the database keeps from the variable leaves the record
        // and the variable's settings as they were: polling is not on, and
        // the next switch-on tries again.
        std::optional<int> interval;
        std::optional<int> tag;
        step([&] { interval = nv.DsPollInterval(); });
        step([&] { tag = nv.DsMonitorTag(); });
        // A fault met while only reading returns before anything is changed, so the record stays
        // as it was.
        if (fault)
            return fault;
        // A whole copy, so the record can be restored in one assignment if a later write meets a
        // fault.
        const NvPollState before = *state;
        state->Suppressed = false;
        // A second switch-on keeps the interval the variable had before the first.
        if (!state->PollingOn && interval)
            state->SavedPollInterval = *interval;
        state->PollingOn = true;
        // The four setting changes sit between pausing and unpausing; DsSaveOptions then stores
        // them.
        step([&] { nv.setDsPause(true); });
        step([&] { nv.setDsPollInterval(kPollInterval); });
        step([&] { nv.setDsMonitorTag(iDvcNv); });
        // An empty format becomes RAW_HEX; EnablePoll already replaces an empty one with the
        // item's Format, which may itself be empty.
        step([&] { nv.setDsFormatType(strPollFormat.isEmpty() ? kRawHex : strPollFormat); });
        step([&] { nv.setDsPause(false); });
        step([&] { nv.DsSaveOptions(); });
        // putBack's own steps cannot replace the fault already recorded, so the caller gets the
        // first one.
        if (fault) {
            putBack(tag, interval);
            *state = before;
        }
        return fault;
    }
    // A switch-off the database keeps from the variable leaves polling on,
    // as the database still has it: updates go on reaching the page, and
    // the next switch-off puts back the interval saved before the first
    // switch-on. A variable this program did not switch on, whose settings
    // cannot even be read, is left alone.
    const NvPollState before = *state;
    // Set first so no update reaches the page during the switch-off; it stays set on every path
    // except the one that restores before.
    state->Suppressed = true;
    std::optional<int> tag;
    std::optional<int> interval;
    step([&] { tag = nv.DsMonitorTag(); });
    step([&] { interval = nv.DsPollInterval(); });
    // Polling never switched on here and a monitor tag of 0, or one that could not be read, only
    // marks the record off; a fault met by those reads is not returned.
    if (!before.PollingOn && !tag.value_or(0)) {
        state->PollingOn = false;
        return std::nullopt;
    }
    // When reading the settings met a database fault, nothing is written, and the settings are put
    // back as read.
    if (!fault) {
        step([&] { nv.setDsPause(true); });
        step([&] { nv.setDsMonitorTag(0); });
        // SavedPollInterval comes from the first switch-on; if that one could not read the
        // interval, the record's earlier value is written.
        step([&] { nv.setDsPollInterval(before.SavedPollInterval); });
        step([&] { nv.setDsPause(false); });
        step([&] { nv.DsSaveOptions(); });
    }
    if (fault) {
        putBack(tag, interval);
        *state = before;
        return fault;
    }
    state->PollingOn = false;
    return std::nullopt;
}

void DisplayedNvItem::DisplayValue(const QString &strValue) const
{
    // An empty std::function is skipped rather than called.
    if (m_ctrlDisplay)
        m_ctrlDisplay(strValue);
}

std::optional<lns::Error> DisplayedNvItem::EnablePoll(bool bEnable, const QString &strPollFormat)
{
    return EnablePollHelper(m_lonmarkObject, m_nvIndex, bEnable, strPollFormat.isEmpty() ? m_format : strPollFormat);
}

void DisplayedNvItem::setChanged(bool changed)
{
    // Events run before m_changed is assigned, so a handler running then still sees the old value.
    if (changed)
        platform::eventPump().DoEvents();
    m_changed = changed;
}

DisplayedNvItems::~DisplayedNvItems()
{
    // Polling of every remaining item is switched off; the fault that RemoveAll returns is dropped
    // here.
    RemoveAll();
}

void DisplayedNvItems::ShowCommFailureMsg()
{
    // Calls the namespace-level function of the same name, not this member.
    mrv::ShowCommFailureMsg();
}

template <class Call>
bool DisplayedNvItems::attempt(Call &&call)
{
    // Only std::exception is caught; any other exception goes on to the enclosing read or send,
    // whose catch (...) ends it.
    try {
        call();
        return true;
    } catch (const std::exception &error) {
        noteFailure(error);
        return false;
    }
}

void DisplayedNvItems::noteFailure(const std::exception &error)
{
    // A database fault marks a communication failure but not a device failure, so tellFailures
    // shows only the database's message for it.
    m_commFailure = true;
    if (!IsDatabaseFault(error))
        m_deviceFailure = true;
    else if (!m_databaseFault)
        m_databaseFault = static_cast<const lns::Error &>(error);
}

void DisplayedNvItems::tellFailures()
{
    if (m_databaseFault)
        ShowDatabaseFaultMsg(*m_databaseFault);
    if (m_deviceFailure)
        ShowCommFailureMsg();
}

void DisplayedNvItems::setRawHexFormat(const lns::NetworkVariable &oNv, bool takeFormatType, int formatOption)
{
    lns::NetworkVariable nv = oNv;
    // Each call is its own attempt, so a failing call does not stop the unpause.
    attempt([&] { nv.setDsPause(true); });
    if (takeFormatType)
        attempt([&] { nv.setDsFormatType(kRawHex); });
    attempt([&] { nv.setFormatOption(formatOption); });
    attempt([&] { nv.setDsPause(false); });
}

bool DisplayedNvItems::WriteNvAsRawHex(const lns::NetworkVariable &oNv, const QString &strValue)
{
    lns::NetworkVariable nv = oNv;
    QString format;
    int option = 0;
    attempt([&] { format = nv.DsFormatType(); });
    attempt([&] { option = nv.FormatOption(); });
    // A format that could not be read stays empty, which also differs from RAW_HEX, so the switch
    // is made.
    const bool switched = format != kRawHex;
    if (switched)
        setRawHexFormat(nv, true, 0);
    const bool written = attempt([&] { nv.setValue(strValue); });
    if (switched)
        setRawHexFormat(nv, false, option);
    return written;
}

QString DisplayedNvItems::ReadNvFormatted(const lns::NetworkVariable &oNv, int, const QString &strFormat)
{
    QString value;
    attempt([&] {
        // The format read and the value read share one attempt, so a failure in either leaves
        // value empty. An empty strFormat is contained in any format type.
        if (oNv.DsFormatType().contains(strFormat, Qt::CaseInsensitive))
            value = oNv.Value();
    });
    return value;
}

QString DisplayedNvItems::ReadNvAsRawHex(const lns::NetworkVariable &oNv, int)
{
    QString format;
    int option = 0;
    attempt([&] { format = oNv.DsFormatType(); });
    attempt([&] { option = oNv.FormatOption(); });
    const bool switched = format != kRawHex;
    if (switched)
        setRawHexFormat(oNv, true, 0);
    QString value;
    attempt([&] { value = oNv.Value(); });
    if (switched)
        setRawHexFormat(oNv, false, option);
    return value;
}

QString DisplayedNvItems::readValue(const lns::NetworkVariable &nv, const DisplayedNvItem &item)
{
    const QString value = ReadNvFormatted(nv, item.NvByteLen(), item.Format());
    // An empty formatted value falls back to a raw-hex read.
    return value.isEmpty() ? ReadNvAsRawHex(nv, item.NvByteLen()) : value;
}

void DisplayedNvItems::ProcessNvUpdateEvent(int iNvItem, INvForm &oInvForm, const lns::MonitorInfo *oUpdateInfo,
                                            const QString &varValue)
{
    if (!oUpdateInfo)
        return;
    NvPollState *state = nvPollState(oUpdateInfo->SourceIndex);
    if (!state || state->Suppressed)
        return;
    // Held during the display so that an update raised while the page shows this one is dropped.
    state->Suppressed = true;
    quietly([&] { oInvForm.DisplayValue(varValue, iNvItem, 1); });
    state->Suppressed = false;
}

bool DisplayedNvItems::ReadNvItems(INvForm &oInvForm, int iSingleItem)
{
    // The lock lives to the end of the function, so it also covers the failure messages.
    const std::unique_ptr<UiSpan> lock = dataPointUi().busyLock();
    m_commFailure = false;
    m_deviceFailure = false;
    m_databaseFault.reset();
    QString closing;
    bool result = false;
    try {
        oInvForm.DisplayStatusText(GetText(1007));
        // Two progress steps per item: one after the formatted read and one when the item is done.
        oInvForm.SetStatusProgressRange(0, 2 * Count());
        oInvForm.DisplayStatusProgress(0);
        // Set before the loop so the catch can tell whether reading had begun: an empty closing
        // means the failure came earlier.
        closing = GetText(1008);
        int progress = 0;
        for (int i = 1; i <= Count(); ++i) {
            DisplayedNvItem &item = Item(i);
            // With iSingleItem 3, only the item keyed "3" is read, and its position i is still
            // what the page is given.
            if (iSingleItem != -1 && keyNumber(item.key()) != iSingleItem)
                continue;
            // deviceNv is not wrapped by attempt, so its failure goes to the catch below.
            const lns::NetworkVariable nv = deviceNv(m_lonmarkObject, item.NvIndex());
            QString value = ReadNvFormatted(nv, item.NvByteLen(), item.Format());
            oInvForm.DisplayStatusProgress(++progress);
            if (value.isEmpty())
                value = ReadNvAsRawHex(nv, item.NvByteLen());
            if (!value.isEmpty()) {
                oInvForm.DisplayValue(value, i, 1);
                item.setChanged(false);
            } else {
                closing = GetText(1009);
                oInvForm.ShowStatusError(true);
            }
            oInvForm.DisplayStatusProgress(++progress);
            if (m_databaseFault)
                break; // the next items would fail the same way
        }
        if (m_commFailure)
            closing = GetText(1009);
        oInvForm.DisplayStatusText(closing);
        result = true;
    } catch (...) {
        // Whatever failed outside the readers ends the read here; once the
        // items were being read, the read did not succeed.
        if (!m_databaseFault)
            m_databaseFault = DatabaseFaultOf(std::current_exception());
        if (m_commFailure || !closing.isEmpty())
            closing = GetText(1009);
        quietly([&] { oInvForm.DisplayStatusText(closing); });
        quietly([&] { oInvForm.ShowStatusError(true); });
    }
    // Failures are told once for the whole read, after the try.
    if (m_commFailure || m_databaseFault) {
        quietly([&] { oInvForm.ShowStatusError(true); });
        tellFailures();
    }
    return result;
}

void DisplayedNvItems::sendItem(INvForm &form, int position, const lns::LonMarkObject &target, QString &sendStatus,
                                bool &allSent)
{
    const DisplayedNvItem &item = Item(position);
    // The member index comes from this collection's own object; the target's variable with the
    // same member index is the one written.
    const int member = deviceNv(m_lonmarkObject, item.NvIndex()).LonMarkMemberIndex();
    if (NvPollState *state = nvPollState(item.NvIndex()))
        state->Suppressed = false; // the device's echo of the new value may reach the page
    const std::optional<QString> hex = displayedNvHex(form, position, item.NvByteLen());
    // Text the page cannot give as hex marks the send incomplete without touching the device.
    if (!hex) {
        sendStatus = GetText(931);
        allSent = false;
        return;
    }
    const lns::NetworkVariable nv = GetNvByLonmarkMemberIndex(target, member);
    // A target without that member is skipped without marking the send incomplete.
    if (nv.isNull())
        return;
    if (!WriteNvAsRawHex(nv, HexToTabbed(*hex))) {
        sendStatus = GetText(934);
        allSent = false;
        return;
    }
    platform::sleeper().sleep(kReadBackPauseMs);
    // The status says sent even if the read-back below returns nothing.
    sendStatus = GetText(933);
    const QString value = readValue(nv, item);
    if (!value.isEmpty())
        form.DisplayValue(value, position, 1);
}

bool DisplayedNvItems::SendChangedNvItems(INvForm &oInvForm, const QList<lns::LonMarkObject> &lmObjects)
{
    const std::unique_ptr<UiSpan> lock = dataPointUi().busyLock();
    bool allSent = true;
    m_commFailure = false;
    m_deviceFailure = false;
    m_databaseFault.reset();
    bool result = false;
    try {
        oInvForm.DisplayStatusText(GetText(932));
        QString sendStatus;
        // With 2 objects and 5 items the range is 0 to 15; the loops advance at most 10 steps, and
        // the end jumps to 15.
        const int maximum = static_cast<int>(lmObjects.size() + 1) * Count();
        oInvForm.SetStatusProgressRange(0, maximum);
        int progress = 0;
        for (const lns::LonMarkObject &target : lmObjects) {
            // Once the database failed, nothing more can land: the rest is not tried.
            if (!target.isNull() && !m_databaseFault) {
                for (int i = 1; i <= Count() && !m_databaseFault; ++i) {
                    if (Item(i).Changed())
                        sendItem(oInvForm, i, target, sendStatus, allSent);
                    oInvForm.DisplayStatusProgress(++progress);
                }
            }
            // Shows the latest item status after each object, including unticked rows.
            oInvForm.DisplayStatusText(sendStatus);
        }
        allSent = allSent && !m_databaseFault; // what was not tried stays to be sent
        if (allSent) {
            // Only a fully sent run clears the changed marks, so after a partial send every item,
            // sent or not, is sent again next time.
            for (DisplayedNvItem *item : NewEnum())
                item->setChanged(false);
        } else {
            oInvForm.ShowStatusError(true);
        }
        oInvForm.DisplayStatusProgress(maximum);
        result = allSent;
    } catch (...) {
        if (!m_databaseFault)
            m_databaseFault = DatabaseFaultOf(std::current_exception());
        quietly([&] { oInvForm.DisplayStatusText(GetText(934)); });
        quietly([&] { oInvForm.ShowStatusError(true); });
        result = false;
    }
    if (m_commFailure || m_databaseFault) {
        quietly([&] { oInvForm.DisplayStatusText(GetText(934)); });
        quietly([&] { oInvForm.ShowStatusError(true); });
        tellFailures();
    }
    return result;
}

DisplayedNvItem &DisplayedNvItems::Add(const QString &key, int iNvIndex, int iNvByteLen, const QString &strFormat,
                                       const QString &strValue, ValueDisplay oCtrlDisplay, bool bChanged,
                                       const QString &sKey)
{
    auto item = std::make_unique<DisplayedNvItem>(key, iNvIndex, iNvByteLen, strFormat, strValue,
                                                  std::move(oCtrlDisplay), m_lonmarkObject);
    // Marking it changed pumps events before the item is in the list.
    item->setChanged(bChanged);
    return m_items.append(std::move(item), sKey);
}

DisplayedNvItem &DisplayedNvItems::Item(int position) const
{
    return m_items.at(position);
}

DisplayedNvItem &DisplayedNvItems::Item(const QString &sKey) const
{
    return m_items.keyed(sKey);
}

void DisplayedNvItems::Remove(int position)
{
    m_items.remove(position);
}

void DisplayedNvItems::Remove(const QString &sKey)
{
    m_items.remove(sKey);
}

std::optional<lns::Error> DisplayedNvItems::RemoveAll()
{
    std::optional<lns::Error> fault;
    // Always takes position 1 so the loop ends even when a switch-off fails; the item is removed
    // whatever EnablePoll returns.
    while (Count() > 0) {
        std::optional<lns::Error> refused = Item(1).EnablePoll(false);
        if (!fault)
            fault = std::move(refused);
        m_items.remove(1);
    }
    return fault;
}

QList<DisplayedNvItem *> DisplayedNvItems::NewEnum() const
{
    return m_items.items();
}

} // namespace mrv
