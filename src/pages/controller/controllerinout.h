#pragma once

#include "pages/controller/controlleroperation.h"
#include "pages/controller/scenestep.h"
#include "pages/controllerframe.h"
#include "pages/drivepresses.h"

#include <array>
#include <functional>
#include <optional>

namespace mrv {

// The drive buttons of the blind page.
enum class DriveButton { Up, Down, Stop };

// The logic of the blind and light controller operation pages. It stands on
// the controller page frame, which shows the page, asks about unsent
// changes, resets the device and leaves the page; the operation logic holds
// the page's items in the frame's collection, converts their values and asks
// the controller for its state. The window is the operation's view.
class ControllerInOutPage final : public ControllerPageFrame
{
public:
    // The state of the mouse buttons as GetMouseButtons gives it.
    using MouseButtons = std::function<int()>;

    ControllerInOutPage(PageHost &host, ControllerKind kind, OperationView &controls,
                        ControllerOperation::SystemRecords systemRecords);
    // A page whose window comes and goes: the operation shows its values
    // in the window set last (setOperationView), and nowhere without one.
    ControllerInOutPage(PageHost &host, ControllerKind kind, ControllerOperation::SystemRecords systemRecords);
    void setOperationView(OperationView *controls) { m_window.setTarget(controls); }

    ControllerKind controllerKind() const { return m_operation.kind(); }
    ControllerOperation &operation() { return m_operation; }
    void setMouseButtons(MouseButtons mouseButtons) { m_drive.setMouseButtons(std::move(mouseButtons)); }

    // Read asks about unsent changes, clears the controls and reads every
    // item; nothing it shows counts as an edit.
    void Read() override;

    // The name of a control's box for an item of several fields: its row
    // and its caption, which the rows share; empty for any other control.
    QString fieldName(OperationControl control) const;

    // The user's edits.
    void onSpinChanged(OperationControl control);
    void onSceneTextChanged(int scene, const QString &text);
    // The scene up-down beside box `scene` moved to `value`; gives what the
    // box shows next, or nothing while the page fills in values itself.
    std::optional<SceneStep> onSceneUpDown(int scene, const QString &text, int caret, int value, int minimum,
                                           int maximum);

    // A drive button went down: its command goes out at once (DrivePresses
    // holds the rule of press and release), or not at all when no
    // controller is ticked. A stop must stop: while another box holds a
    // refused entry, the command goes out alone, and that box and every
    // other edit stay as they are, marked for the user's Write; the status
    // bar says why they were not sent. A click made while an operation runs
    // waits for its end: the application hands it on.
    void pressDrive(DriveButton button, bool setOff);
    // The user let go of a drive button: SET_OFF goes out when setOff is
    // ticked.
    void releaseDrive(DriveButton button, bool setOff);

    // The state timer ticked; see ControllerOperation::onStateTimer. A tick
    // that comes while the page's own request or drive commands let events
    // run does nothing.
    bool onStateTimer(bool pollState);

    // INvForm and IConvert: the operation's codecs.
    void OnNvUpdateOccurs(qint32 lMonitorTag, const QString &varValue, const lns::MonitorInfo &oUpdateInfo) override;
    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;
    QString SpinValueToText(qint32 lSpinValue, qint16 iTag) override;
    qint32 TextToSpinValue(const QString &strText, qint16 iTag) override;
    // An edited scene text that is no scene value is refused: Write sends
    // nothing while it stands.
    std::optional<QString> refusedEntry() const override;

protected:
    void windowGone() override { m_window.setTarget(nullptr); }
    // Each changed item alone: the controller's own variables to the ticked
    // controllers, the device-wide ones to their central objects.
    void writeValues() override;
    QString titleText() const override;
    void InitItems() override;

private:
    // controls nullptr: the view is the current window's.
    ControllerInOutPage(PageHost &host, ControllerKind kind, OperationView *controls,
                        ControllerOperation::SystemRecords systemRecords);
    void declareFields();
    bool sendDriveCommand(int function);
    // Sends the changed items, or only onlyItem; returns whether they all
    // reached their targets.
    bool writeItems(std::optional<int> onlyItem);

    // The controls of the page's current window, as the operation's view.
    class WindowControls final : public OperationView
    {
    public:
        void setTarget(OperationView *target) { m_target = target; }
        void setSpinText(OperationControl control, const QString &text) override;
        QString spinText(OperationControl control) const override;
        bool holdsRefusedEntry(OperationControl control) const override;
        qint32 spinValue(OperationControl control) const override;
        void setSpinRange(OperationControl control, qint32 minimum, qint32 maximum, qint32 invalid) override;
        void showSetpoint(const QString &text, bool outOfRange) override;
        void showSceneText(int scene, const QString &text) override;
        QString sceneText(int scene) const override;
        void setSceneNumber(int scene, int number) override;
        void showControllerState(const ControllerStateDisplay &display) override;
        void clearDisplayedValues() override;
        void DisplayStatusText(const QString &text) override;
        void SetStatusProgressRange(int iMin, int iMax) override;
        void DisplayStatusProgress(int iProgress) override;
        void ShowStatusError(bool bActive) override;
        bool CustomQueryUnload(int iButtons) override;

    private:
        OperationView *m_target = nullptr;
    };

    WindowControls m_window;
    ControllerOperation m_operation;
    OperationView &m_controls;
    DrivePresses m_drive;
    // Set while a drive command's Write runs.
    bool m_sendingDrive = false;
    std::array<int, 2> m_lastSceneValue{};
};

} // namespace mrv
