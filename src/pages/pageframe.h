#pragma once

#include "datapoints/displayedcpitems.h"
#include "datapoints/displayednvitems.h"
#include "datapoints/iconvert.h"
#include "datapoints/invform.h"
#include "pages/pagehost.h"
#include "pages/readvalues.h"
#include "pages/shownfailure.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace mrv {

// A caption text as a status text names its box: without its access-key
// mark and its closing colon.
QString boxCaption(const QString &caption);
QString boxCaption(int textNumber);

// Whether a page's editable values are network variables or configuration
// properties; it decides how Read and Write go and what the page offers the
// configuration export.
enum class PageKind { NetworkVariables, ConfigProperties };

// The standard buttons of a page and its auto-poll check box: enabled or not.
struct PageButtons
{
    bool read = false;
    bool write = false;
    bool reset = false;
    bool autoPoll = false;
};

// What every page does alike, apart from its window: the shown object and
// the two permissions, the item collections, the busy flag, the state of the
// standard buttons, Read of either kind, Reset, the question about unsent
// changes, the status forwarding, monitoring, auto-poll and leaving the page.
// FeaturePageFrame and ControllerPageFrame add their show operation and
// their send (writeValues); a page adds its items, its codecs and its
// deviations.
//
// A page implements valueAsHex and showValue (the codecs of its items) and
// InitItems; everything else has the frame's behaviour. A page whose value
// has several fields declares them (declareField) and marks the one the user
// edits (markFieldEdited): the frame keeps every value as read and sends it
// with only the edited fields encoded over it. A value without declared
// fields is one field: markEdited sets all of it, markPartEdited a part.
// Every write goes through Write, which refuses what the page cannot send
// before the page's send runs.
class PageFrame : public INvForm, public IConvert
{
public:
    PageFrame(PageHost &host, PageKind kind);
    ~PageFrame() override;
    PageFrame(const PageFrame &) = delete;
    PageFrame &operator=(const PageFrame &) = delete;

    void setView(PageView *view) { m_view = view ? view : &m_noView; }
    // A new window of the page is loaded over this object and becomes its
    // view; what the page holds for that window's controls starts afresh.
    void attachWindow(PageView *view)
    {
        setView(view);
        windowLoaded();
    }
    // The window goes: the page tells it nothing more, unless another
    // window has taken its place. What the page holds of it besides goes
    // with it (windowGone).
    void detachView(const PageView *view)
    {
        if (m_view != view)
            return;
        m_view = &m_noView;
        windowGone();
    }
    PageHost &host() const { return m_host; }
    PageKind kind() const { return m_kind; }

    const lns::LonMarkObject &currentObject() const { return m_object; }
    bool writeAllowed() const { return m_write; }
    bool readAllowed() const { return m_read; }
    const PageButtons &buttons() const { return m_buttons; }
    // Set while the page runs a step whose own control updates must not
    // count as the user's edits.
    bool busy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }
    // Set while a write goes from target to target.
    bool writeInProgress() const { return m_writeInProgress; }
    // Set while a monitored value is handed to the page.
    bool monitorUpdate() const { return m_monitorUpdate; }

    // The collections, created on first use.
    DisplayedCpItems &cpItems();
    DisplayedNvItems &nvItems();
    bool hasCpItems() const { return m_cpItems && m_cpItems->Count() > 0; }
    bool hasNvItems() const { return m_nvItems && m_nvItems->Count() > 0; }

    // The user's actions on the standard controls.
    virtual void Read();
    // Every write of the page goes this way: nothing is sent while an entry
    // is refused or a value to be sent holds a field that was neither read
    // nor set by the user; otherwise the page sends (writeValues), and each
    // value goes out as read with only the edited fields over it.
    void Write();
    void Reset();
    // The auto-poll check box: all items (chkAllAutoPoll) or only item 1 (chkAutoPoll).
    void AutoPoll(bool ticked, bool allItems = true);
    // The window is being unloaded: polling stops and the items go.
    void Leave();
    // An edit of the user changed the value of an item: it is marked changed
    // and Write becomes possible. itemPosition counts in the page's editable
    // collection.
    void markEdited(int itemPosition);
    // An edit of the user changed a declared field of the page's value: the
    // field goes out as the page shows it, and its item is marked changed.
    void markFieldEdited(int key);
    // Whether the editable collection holds an item at that position.
    bool holdsItem(int itemPosition) const;
    // The box whose entry the page refuses (shown red), named as the user
    // knows it; nothing while every entry of the page is accepted. While one
    // is, Write sends nothing and the entry keeps the focus.
    virtual std::optional<QString> refusedEntry() const { return std::nullopt; }
    bool hasRefusedEntry() const { return refusedEntry().has_value(); }
    // The box whose edited value the page shows but cannot send; nothing
    // while every edited value can go. It stops Write as a refused entry
    // does, without holding the focus.
    virtual std::optional<QString> unsendableEntry() const { return std::nullopt; }
    // A click went nowhere while an entry is refused: the status bar names
    // the box.
    void tellRefusedEntry();
    // The field of a value about to be written that holds nothing: neither
    // read nor edited.
    std::optional<ValueField> unreadField() const;

    // INvForm: the page's codecs, with the values as read kept and merged
    // under the edited fields.
    QString GetDisplayedValueAsHex(int iItem, int iElement) final;
    void DisplayValue(const QString &strValue, int iItem, int iElement) final;

    // INvForm: the members every page shares.
    void OnNvUpdateOccurs(qint32 lMonitorTag, const QString &varValue, const lns::MonitorInfo &oUpdateInfo) override;
    void DisplayStatusText(const QString &strStatus) override { m_host.SetStatusBarText(strStatus); }
    void SetStatusProgressRange(int iMin, int iMax) override { m_host.SetProgressbarRange(iMin, iMax); }
    void DisplayStatusProgress(int iProgress) override { m_host.SetProgressbarValue(iProgress); }
    void ShowStatusError(bool bActive) override { m_host.ShowStatusError(bActive); }
    bool CustomQueryUnload(int iButtons = 3) override;
    DisplayedCpItems *GetDisplayedCpItems() override;
    void SyncDbToCurrentView() override;

    // IConvert: Return in an edit runs Write while Write is enabled.
    void ReturnPressed() override;

protected:
    // The page's window went and no other took its place. A page that holds
    // more of its window than the view (a view of its own, handlers that
    // call into the window) lets go of it here: the page object lives on
    // until its next load, and nothing may reach the window that went.
    virtual void windowGone() {}
    // A new window was loaded over the page. A page whose object holds the
    // state of its window's controls puts it back to what those controls
    // show when they are made, so that a showing whose read fails shows
    // nothing of the object shown before; the window's constructor then
    // shows it. What the page keeps of its own stays.
    virtual void windowLoaded() {}

    // The page's codecs: the raw value of what the page shows ("" when it
    // cannot give one), and a value read or monitored to show.
    virtual QString valueAsHex(int iItem, int iElement) = 0;
    virtual void showValue(const QString &strValue, int iItem, int iElement) = 0;

    // The fields of the page's values, under keys of the page's choice; a
    // field declared again under its key replaces the one before. The
    // values read go whenever the page registers its items.
    void declareField(int key, const ValueField &field) { m_readValues.declare(key, field); }
    // An edit of the user changed the field: it goes out as the page shows
    // it. noteFieldEdited leaves the item's changed mark to the page; the
    // item shows no monitored value until it is sent or read again.
    void noteFieldEdited(int key);
    bool fieldEdited(int key) const { return m_readValues.edited(key); }
    // A read of the page's own begins: no value read before stays, and no
    // entry of the user's holds back a monitored value any more.
    void forgetReadValues();
    ReadValues &readValues() { return m_readValues; }

    // The page's own send, which Write runs once the write rule lets it.
    virtual void writeValues() = 0;
    // Whether a monitored value of the item must leave the page's controls
    // as they are: the page is about to send what they show. An item whose
    // boxes the user changed is held so anyway (awaitsSending).
    virtual bool holdsShownValue(int /*itemPosition*/) const { return false; }
    // Whether a monitored value of an item that the user's entry holds still
    // reaches the fields of it the user has not touched. The page then shows
    // only those (followingUntouchedFields() is set meanwhile) and sends them
    // as it shows them; the user's entry stays held.
    virtual bool followsUntouchedFields(int /*itemPosition*/) const { return false; }
    bool followingUntouchedFields() const { return m_followingUntouched; }
    // The window hands over what its controls show before Write checks it.
    virtual void takeShownValues() {}
    // Whether the user can enter the field's value now; a field that takes
    // no entry can only get a value from a read.
    virtual bool takesEntry(const ValueField &) const { return true; }
    // The user changed part of a value whose fields the page does not
    // declare (one cell of a diagram): without a value read or set whole,
    // the rest of it is unknown and Write names boxName.
    void markPartEdited(int itemPosition, const QString &boxName);

    // The page's title text, shown after "device\object\".
    virtual QString titleText() const = 0;
    // Registers the page's items in key order. The network-variable
    // collection already holds the shown object; afterwards the frame gives
    // configuration properties their names. The collections are emptied when
    // the page is left.
    virtual void InitItems() = 0;
    // Empties the controls before a network-variable read.
    virtual void ClearDisplayedValues() {}
    // Whether Read of a configuration-property page ends with Write disabled;
    // a page whose display of read values enables Write says false.
    virtual bool readDisablesWrite() const { return true; }

    // Steps the two frames' show operations share.
    void storeObject(const lns::LonMarkObject &object);
    void showTitle(const QString &suffix);
    void registerItems();
    // Marks the poll records of the page's variables suppressed, so that
    // monitor updates reach the page only once auto-poll is ticked, and
    // switches off the polling of any of them that the database still polls.
    void suppressOwnVariables();
    void storePermissions(bool bWrite, bool bRead);
    void clearChangedMarks();
    void revealWindow();

    void readNetworkVariables();
    void readConfigProperties();
    // Reads the page's properties from holder (inside readWithButtonsOff);
    // the question about unsent changes comes first, and once it lets the
    // read go on no value read before stays.
    void readConfigPropertiesFrom(const lns::LonMarkObject &holder);
    // Runs read with Read, Write and Reset off, then gives Read and Reset back
    // by the page's rights; Write stays off where reading disables it.
    void readWithButtonsOff(const std::function<void()> &read);

    // The ticked objects of the target list; empty entries stay.
    QList<lns::LonMarkObject> targets() const;
    // Write refused: no row of the target list is ticked. The status bar
    // says so; the edits stay marked and Write stays as it was, so that the
    // user can tick a row and write them.
    bool refuseWriteWithoutTargets(const QList<lns::LonMarkObject> &targets);
    // Write refused: an entry is refused and keeps the focus, or a field to
    // be written holds no value; the status bar names the box. Write asks it
    // itself, after commitShownEntries.
    bool refuseWriteForEntry();
    // Whether Write would be refused so, asked without a word.
    bool writeHeldBack() const;
    // A drive command went out alone while Write is held back: the status
    // bar names the box that holds Write back, and speaks of the page's
    // other changes only when some wait for Write.
    void tellOnlyDriveCommandSent();
    // The focused entry committed and the window's shown values handed over,
    // as Write does first.
    void commitShownEntries();
    // An item the page sent by itself, apart from Write: the user's entry
    // in it is held no longer, unless its send failed.
    void releaseSentEntry(int position);
    // Called from the handler of a failure to find a Write's targets (the
    // network database held by another program, a record that cannot be
    // read): nothing reached them, and the user hears so as of any failed
    // send, with the database's reason where it was the database. True when
    // it was: the next targets would fail the same way.
    bool tellTargetsNotFound();
    // The same for a Read whose source the page could not find: nothing was
    // read, and the user hears so as of any failed read.
    void tellSourceNotFound();

    void setButtons(const PageButtons &buttons);
    void setWriteButton(bool enabled);
    void enableWriteControls(bool enabled) { m_view->enableWriteControls(enabled); }
    void setWriteInProgress(bool inProgress) { m_writeInProgress = inProgress; }
    PageView &view() const { return *m_view; }

    // The editable items' changed marks, by position, and back.
    QList<bool> changedMarks() const;
    void restoreChangedMarks(const QList<bool> &marks);
    bool anyEditableItemChanged() const;

private:
    void setItemChanged(int itemPosition);
    // The refused entry that holds Write back, named as the user knows it.
    std::optional<QString> refusedBox() const;
    // The actions whose failure the status bar tells until a success of
    // the same action replaces it.
    enum class StatusAction { Reset, Tick, Untick };
    // The failed lookup being handled, told with that status text (the
    // failure of the action, where one is given); true when the network
    // database was the cause.
    bool tellLookupFailed(int statusText, std::optional<StatusAction> action = std::nullopt);
    // The action's failure was just written to the status bar.
    void noteFailureShown(StatusAction action);
    // The action succeeded: whether the status bar still shows the writing
    // of its last failure, nothing written since. The failure is forgotten
    // either way.
    bool failureStillShown(StatusAction action);
    // The action succeeded: where its failure is still shown, the status bar
    // shows text instead, without the error mark.
    void replaceFailure(StatusAction action, const QString &text);

    // Switches polling of the items on; the database's fault that kept it
    // off. The items switched on before that go off again where they can.
    std::optional<lns::Error> startPolling(const QList<DisplayedNvItem *> &items);
    // Switches polling of the items off; the first fault of the database
    // that kept an item polled. The others go off all the same.
    std::optional<lns::Error> stopPolling(const QList<DisplayedNvItem *> &items);
    // Told as a failed read is told; the box shows whether any item is
    // still polled.
    void tellPollingRefused(StatusAction action, const lns::Error &fault, const QList<DisplayedNvItem *> &items);
    // Whether the network variable at that position keeps what the page
    // shows against a monitored value: the user changed it (typed, stepped,
    // chose) and it has been neither sent nor read since, a box of the page
    // refuses what the user typed into it, or the page is about to send it.
    bool awaitsSending(int position) const;
    // The user's entries whose item was sent leave the page's hold.
    void releaseSentEntries();
    // The question about unsent changes before a read: whether the read goes on.
    bool askBeforeRead(int iButtons);

    // The element a value is kept under: an array property's own, 0 for
    // every other value.
    int valueElement(int iItem, int iElement) const;

    PageHost &m_host;
    const PageKind m_kind;
    PageView m_noView;
    PageView *m_view = &m_noView;
    lns::LonMarkObject m_object;
    bool m_write = false;
    bool m_read = false;
    bool m_busy = false;
    bool m_writeInProgress = false;
    bool m_monitorUpdate = false;
    // Set while a monitored value goes only to the fields the user has not touched.
    bool m_followingUntouched = false;
    // The last question about unsent changes kept them (and held back what asked).
    bool m_changesKept = false;
    // The last write was refused for a field that only a read can fill.
    bool m_writeWantsRead = false;
    PageButtons m_buttons;
    std::unique_ptr<DisplayedCpItems> m_cpItems;
    std::unique_ptr<DisplayedNvItems> m_nvItems;
    ReadValues m_readValues;
    // The items whose boxes the user changed since they were last shown
    // from the device or sent, committed or not.
    QSet<int> m_entered;
    // The last failure told of each action, until the action succeeds.
    std::map<StatusAction, ShownFailure> m_failuresShown;
};

} // namespace mrv
