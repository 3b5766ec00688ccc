#pragma once

#include "datapoints/displayednvitems.h"
#include "datapoints/invform.h"
#include "datapoints/recordreaders.h"
#include "lns/lonmarkobject.h"
#include "pages/controller/operationcodecs.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace mrv {

// The SpinEdit controls of the two operation pages. The blind page has the
// function, setting and rotation controls, the light page the value and
// state controls; both have the rest.
enum class OperationControl {
    Function, Setting, Rotation, FunctionFB, SettingFB, RotationFB,
    SettingPercent, SettingOnOff, FBPercent, FBOnOff,
    Wind0, Wind1, Lux0, Elev0, Azi0, Lux1, Elev1, Azi1,
    Occ0, Occ1, TermLoad0, TermLoad1,
};

// How a page sets up one of its SpinEdit controls when it loads.
struct SpinSetup
{
    OperationControl control;
    qint16 tag;
    qint32 minimum;
    qint32 maximum;
    qint32 invalid;
    qint16 maxTextLength;
    QString label;
};
// The page's SpinEdit controls in the order the page sets them up.
QList<SpinSetup> spinSetups(ControllerKind kind);
// The item (1 to 13) whose value a control holds.
int itemOfControl(OperationControl control);

// Where the value of a control lies in its item's value, for the items of
// several fields (the controller's own settings or switches, brightness and
// sun position); the other items are one field each.
struct OperationField
{
    OperationControl control;
    int item;
    int offset;
    int length;
};
QList<OperationField> operationFields(ControllerKind kind);

// What the operation logic needs of the page's window. The page forwards the
// calls to its controls; a test records them.
class OperationView
{
public:
    virtual ~OperationView() = default;

    // SetText of the control: the control takes the spin value that
    // TextToSpinValue gives for the text.
    virtual void setSpinText(OperationControl control, const QString &text) = 0;
    virtual QString spinText(OperationControl control) const = 0;
    // Whether the control shows, refused, a text the user typed or emptied.
    virtual bool holdsRefusedEntry(OperationControl control) const = 0;
    virtual qint32 spinValue(OperationControl control) const = 0;
    // SetSpinRange, SetInvalid and SetWrap(true) of the control.
    virtual void setSpinRange(OperationControl control, qint32 minimum, qint32 maximum, qint32 invalid) = 0;
    // The set point line; outOfRange asks for the warning background.
    virtual void showSetpoint(const QString &text, bool outOfRange) = 0;
    // The text of scene box 0 or 1; the box's own change handling follows.
    virtual void showSceneText(int scene, const QString &text) = 0;
    virtual QString sceneText(int scene) const = 0;
    // The scene up-down's value; the caret goes after the box's last character.
    virtual void setSceneNumber(int scene, int number) = 0;
    virtual void showControllerState(const ControllerStateDisplay &display) = 0;
    // Every SpinEdit "", the scene boxes and the labels a blank.
    virtual void clearDisplayedValues() = 0;

    // The page's status forwarders and its question about unsent changes.
    virtual void DisplayStatusText(const QString &text) = 0;
    virtual void SetStatusProgressRange(int iMin, int iMax) = 0;
    virtual void DisplayStatusProgress(int iProgress) = 0;
    virtual void ShowStatusError(bool bActive) = 0;
    virtual bool CustomQueryUnload(int iButtons) = 0;
};

// The logic of a blind or light controller operation page: its fifteen
// items, how their values reach the controls and come back from them, Read,
// Write and the state request. The page is a thin window over it.
//
// Item values arriving from the device never mark an item changed: only an
// edit the user makes does (markChanged), and a Read leaves every item
// unchanged. The state request runs only when the page is idle.
class ControllerOperation final : public INvForm
{
public:
    // Gives the records of the system that holds the controller descriptions.
    using SystemRecords = std::function<ExtensionList()>;

    // The items live in `items` when given (the collection of the page that
    // shows them), otherwise in the logic itself. The values read, sent and
    // monitored pass through `form` when given (the page, which keeps them
    // as read), otherwise through the logic itself.
    ControllerOperation(ControllerKind kind, OperationView &view, SystemRecords systemRecords = {},
                        DisplayedNvItems *items = nullptr, INvForm *form = nullptr);
    ControllerOperation(const ControllerOperation &) = delete;
    ControllerOperation &operator=(const ControllerOperation &) = delete;

    ControllerKind kind() const { return m_kind; }
    DisplayedNvItems &items() { return m_items; }
    lns::LonMarkObject lonmarkObject() const { return m_object; }
    // The position of the item with that key in the collection; 0: none.
    int positionOf(int key) const;
    qint16 controllerNumber() const { return m_controllerNumber; }

    // Registers the items for the controller object; the controller's own
    // three only when the object is a controller of the page's kind. Throws
    // lns::Error when the object's Index cannot be read.
    void InitNvItems(const lns::LonMarkObject &object);
    // Monitored values of the page's variables stay away until polling is
    // switched on again.
    void suppressOwnUpdates();
    // Monitoring of every item on or off.
    void enableAllPolling(bool enable);

    // Read: asks about unsent changes (buttons 3) and stops on Cancel;
    // otherwise clears the controls and reads every item. Returns whether it
    // read.
    bool Read();
    // Called when a Read goes ahead, before the controls are cleared.
    std::function<void()> readBegins;
    // Called for each control whose value an edit of the user changed: the
    // edited control, and the setting and rotation a SET_UP or SET_DOWN
    // makes invalid.
    std::function<void(OperationControl)> controlEdited;
    // Write: every changed item alone, the controller's own variables to the
    // ticked objects, the device-wide ones to the central objects of their
    // devices; null entries are unticked rows. An item that reached every
    // target is no longer changed; one whose send failed stays changed, to
    // be sent again. A failure to find the central objects passes on before
    // anything is sent, every item still changed.
    // Returns whether every changed item was sent (true when there was none).
    // With onlyItem, that item goes alone and the others stay marked, to go
    // with a later Write.
    bool Write(const QList<lns::LonMarkObject> &tickedObjects, std::optional<int> onlyItem = std::nullopt);
    // Asks the controller for its current state; the reply comes back as item
    // 15 and is shown. Edits not yet sent stay marked and are not sent.
    void RequestControllerState();
    // The page's state timer ticked: requests the state when pollState is
    // ticked and the page is idle. Returns whether it did.
    bool onStateTimer(bool pollState);

    // An edit of the user changed the item; false when the page itself is
    // filling in values, which marks nothing.
    bool markChanged(int item);
    // The item waits to be sent no longer, sent or not.
    void dropChangedMark(int item);
    // A SpinEdit of the page changed. A function changed to SET_UP or
    // SET_DOWN makes its setting and rotation invalid. Returns whether the
    // item was marked.
    bool onSpinChanged(OperationControl control);
    // The text of scene box 0 or 1 changed; marks item 8 or 9 when it differs
    // from the text the box held last. Returns whether it marked.
    bool onSceneTextChanged(int scene, const QString &text);
    QString lastSceneText(int scene) const { return m_lastSceneText.at(scene); }
    // Whether an edit of the user marked the value of scene box 0 or 1 to be
    // sent.
    bool sceneEdited(int scene) const;

    bool anyItemChanged() const;
    void clearChangedMarks();

    // Set while a control update of the page itself must not count as an
    // event of the user; handlers that find it set do nothing.
    bool busy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }
    // A Read, Write or state request of the page is under way.
    bool exchangeUnderWay() const { return m_running > 0; }
    bool stateRequestPending() const { return m_stateRequest; }

    // INvForm
    void OnNvUpdateOccurs(qint32 lMonitorTag, const QString &varValue, const lns::MonitorInfo &oUpdateInfo) override;
    QString GetDisplayedValueAsHex(int iItem, int iElement) override;
    void DisplayValue(const QString &strValue, int iItem, int iElement) override;
    void DisplayStatusText(const QString &strStatus) override { m_view.DisplayStatusText(strStatus); }
    void SetStatusProgressRange(int iMin, int iMax) override { m_view.SetStatusProgressRange(iMin, iMax); }
    void DisplayStatusProgress(int iProgress) override { m_view.DisplayStatusProgress(iProgress); }
    void ShowStatusError(bool bActive) override { m_view.ShowStatusError(bActive); }
    bool CustomQueryUnload(int iButtons) override { return m_view.CustomQueryUnload(iButtons); }
    DisplayedCpItems *GetDisplayedCpItems() override { return nullptr; }
    void SyncDbToCurrentView() override {}

private:
    // Counts a running operation for as long as it lives.
    class Running;

    int keyAt(int position) const;
    DisplayedNvItem *itemWithKey(int key) const;
    void noteControlEdited(OperationControl control);
    void displayItem(int key, const QString &value);
    void displaySetting(int key, const QString &hex);
    void displaySwitch(int key, const QString &hex);
    void displayScene(int scene, const QString &hex);
    void displayLuxAstro(int key, const QString &hex);
    void displayControllerState(const QString &value);
    QString valueToWrite(int key) const;
    QList<lns::LonMarkObject> centralObjectsOf(const QList<lns::LonMarkObject> &tickedObjects,
                                               const std::array<bool, 16> &marks) const;
    std::array<bool, 16> takeChangedMarks();
    void restoreChangedMarks(const std::array<bool, 16> &marks);
    // Marks the items set in marks changed; the others stay as they are.
    void keepChangedMarks(const std::array<bool, 16> &marks);
    bool awaitsSending(int key) const;
    // A box of the item shows a text of the user's that it refuses.
    bool holdsRefusedEntry(int key) const;

    ControllerKind m_kind;
    OperationView &m_view;
    SystemRecords m_systemRecords;
    DisplayedNvItems m_ownItems;
    DisplayedNvItems &m_items;
    INvForm &m_form;
    lns::LonMarkObject m_object;
    qint16 m_controllerNumber = 0;
    std::array<QString, 2> m_lastSceneText;
    bool m_busy = false;
    bool m_stateRequest = false;
    bool m_monitorUpdate = false;
    int m_running = 0;
    // The marks a Write or state request has taken from the items and not
    // yet sent or given back: those items still wait to go out.
    std::array<bool, 16> m_marksAside{};
    int m_displaying = 0;
    bool m_reading = false;
};

} // namespace mrv
