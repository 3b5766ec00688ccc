#include "controllerinout.h"

#include "datapoints/localenumbers.h"
#include "datapoints/nvtable.h"
#include "datapoints/valuecodecs.h"
#include "platform/operationgate.h"
#include "texts/textservice.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace mrv {

namespace {

constexpr int kTextWatchOperate = 973;
constexpr int kManualSwitchItem = 1;
constexpr int kFunctionOff = 0;
constexpr int kFunctionDown = 2;
constexpr int kFunctionUp = 3;
constexpr int kFunctionStop = 4;
// The device NV index of the first scene input; the second follows it.
constexpr int kScene0Index = 36;

// The caption of an item's row: the NV table's selector for it.
int rowCaptionSelector(int item)
{
    switch (item) {
    case 1: return 100;
    case 3: return 102;
    case 6: return 32;
    default: return 33;
    }
}

int functionOf(DriveButton button)
{
    switch (button) {
    case DriveButton::Up:
        return kFunctionUp;
    case DriveButton::Down:
        return kFunctionDown;
    case DriveButton::Stop:
        break;
    }
    return kFunctionStop;
}

} // namespace

ControllerInOutPage::ControllerInOutPage(PageHost &host, ControllerKind kind, OperationView &controls,
                                         ControllerOperation::SystemRecords systemRecords)
    : ControllerInOutPage(host, kind, &controls, std::move(systemRecords))
{
}

ControllerInOutPage::ControllerInOutPage(PageHost &host, ControllerKind kind,
                                         ControllerOperation::SystemRecords systemRecords)
    : ControllerInOutPage(host, kind, nullptr, std::move(systemRecords))
{
}

ControllerInOutPage::ControllerInOutPage(PageHost &host, ControllerKind kind, OperationView *controls,
                                         ControllerOperation::SystemRecords systemRecords)
    : ControllerPageFrame(host, PageKind::NetworkVariables)
    , m_operation(kind, controls ? *controls : m_window, std::move(systemRecords), &nvItems(), this)
    , m_controls(controls ? *controls : m_window)
    , m_drive([this](int button) { return sendDriveCommand(functionOf(static_cast<DriveButton>(button))); },
              [this](int) { sendDriveCommand(kFunctionOff); })
{
    m_operation.readBegins = [this] { forgetReadValues(); };
    m_operation.controlEdited = [this](OperationControl control) { noteFieldEdited(static_cast<int>(control)); };
}

void ControllerInOutPage::WindowControls::setSpinText(OperationControl control, const QString &text)
{
    if (m_target)
        m_target->setSpinText(control, text);
}

QString ControllerInOutPage::WindowControls::spinText(OperationControl control) const
{
    return m_target ? m_target->spinText(control) : QString();
}

bool ControllerInOutPage::WindowControls::holdsRefusedEntry(OperationControl control) const
{
    return m_target && m_target->holdsRefusedEntry(control);
}

qint32 ControllerInOutPage::WindowControls::spinValue(OperationControl control) const
{
    return m_target ? m_target->spinValue(control) : 0;
}

void ControllerInOutPage::WindowControls::setSpinRange(OperationControl control, qint32 minimum, qint32 maximum,
                                                       qint32 invalid)
{
    if (m_target)
        m_target->setSpinRange(control, minimum, maximum, invalid);
}

void ControllerInOutPage::WindowControls::showSetpoint(const QString &text, bool outOfRange)
{
    if (m_target)
        m_target->showSetpoint(text, outOfRange);
}

void ControllerInOutPage::WindowControls::showSceneText(int scene, const QString &text)
{
    if (m_target)
        m_target->showSceneText(scene, text);
}

QString ControllerInOutPage::WindowControls::sceneText(int scene) const
{
    return m_target ? m_target->sceneText(scene) : QString();
}

void ControllerInOutPage::WindowControls::setSceneNumber(int scene, int number)
{
    if (m_target)
        m_target->setSceneNumber(scene, number);
}

void ControllerInOutPage::WindowControls::showControllerState(const ControllerStateDisplay &display)
{
    if (m_target)
        m_target->showControllerState(display);
}

void ControllerInOutPage::WindowControls::clearDisplayedValues()
{
    if (m_target)
        m_target->clearDisplayedValues();
}

void ControllerInOutPage::WindowControls::DisplayStatusText(const QString &text)
{
    if (m_target)
        m_target->DisplayStatusText(text);
}

void ControllerInOutPage::WindowControls::SetStatusProgressRange(int iMin, int iMax)
{
    if (m_target)
        m_target->SetStatusProgressRange(iMin, iMax);
}

void ControllerInOutPage::WindowControls::DisplayStatusProgress(int iProgress)
{
    if (m_target)
        m_target->DisplayStatusProgress(iProgress);
}

void ControllerInOutPage::WindowControls::ShowStatusError(bool bActive)
{
    if (m_target)
        m_target->ShowStatusError(bActive);
}

bool ControllerInOutPage::WindowControls::CustomQueryUnload(int iButtons)
{
    return !m_target || m_target->CustomQueryUnload(iButtons);
}

QString ControllerInOutPage::titleText() const
{
    return GetText(kTextWatchOperate);
}

void ControllerInOutPage::InitItems()
{
    m_operation.InitNvItems(currentObject());
    declareFields();
}

QString ControllerInOutPage::fieldName(OperationControl control) const
{
    const bool light = m_operation.kind() == ControllerKind::Light;
    const QList<OperationField> fields = operationFields(m_operation.kind());
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [control](const OperationField &f) { return f.control == control; });
    if (field == fields.end())
        return {};
    QString label;
    for (const SpinSetup &setup : spinSetups(m_operation.kind())) {
        if (setup.control == control)
            label = setup.label;
    }
    return boxCaption(GetNvName(rowCaptionSelector(field->item), light) + QLatin1Char(' ') + label);
}

// The fields of the items the object has, under their controls.
void ControllerInOutPage::declareFields()
{
    for (const OperationField &field : operationFields(m_operation.kind())) {
        const int position = m_operation.positionOf(field.item);
        if (position == 0)
            continue;
        declareField(static_cast<int>(field.control),
                     {position, 0, field.offset, field.length, 0xFF, fieldName(field.control)});
    }
}

void ControllerInOutPage::Read()
{
    if (m_operation.Read())
        setWriteButton(false);
}

void ControllerInOutPage::writeValues()
{
    writeItems(std::nullopt);
}

bool ControllerInOutPage::writeItems(std::optional<int> onlyItem)
{
    if (refuseWriteWithoutTargets(targets()))
        return false;
    setWriteButton(false);
    setWriteInProgress(true);
    bool sent = false;
    try {
        sent = m_operation.Write(targets(), onlyItem);
        // A drive command is for its moment: one whose send failed has been
        // told and is not sent again by a later Write.
        if (m_sendingDrive)
            m_operation.dropChangedMark(kManualSwitchItem);
    } catch (const std::exception &) {
        tellTargetsNotFound(); // nothing was sent: the edits stay
    }
    setWriteInProgress(false);
    // What a Write could not send stays marked, to be sent again.
    setWriteButton(writeAllowed() && m_operation.anyItemChanged());
    return sent;
}

void ControllerInOutPage::onSpinChanged(OperationControl control)
{
    if (m_operation.onSpinChanged(control))
        setWriteButton(writeAllowed());
}

void ControllerInOutPage::onSceneTextChanged(int scene, const QString &text)
{
    if (m_operation.onSceneTextChanged(scene, text))
        setWriteButton(writeAllowed());
}

std::optional<SceneStep> ControllerInOutPage::onSceneUpDown(int scene, const QString &text, int caret, int value,
                                                            int minimum, int maximum)
{
    if (m_operation.busy())
        return std::nullopt;
    int &last = m_lastSceneValue.at(static_cast<std::size_t>(scene));
    const SceneStep step = stepSceneText(text, caret, value, last, minimum, maximum);
    last = step.lastValue;
    return step;
}

// Returns false when the command was refused and nothing changed.
bool ControllerInOutPage::sendDriveCommand(int function)
{
    // A drive command is for the moment the user gives it: one that cannot go
    // out now must not wait, marked, for the next Write. With no controller
    // ticked it goes nowhere; that is asked before the command is put into
    // the controls, so a refused press leaves the controls and their marks
    // as they were.
    if (refuseWriteWithoutTargets(targets()))
        return false;
    // Marked before the command goes into the controls: a monitored value
    // that arrives meanwhile must not replace it.
    const bool marked = m_operation.markChanged(kManualSwitchItem);
    // The function edit keeps the range 0..0 it loads with until a value is
    // shown; a read that failed must not turn every drive command into SET_OFF.
    m_controls.setSpinRange(OperationControl::Function, 0, 5, -1);
    m_controls.setSpinText(OperationControl::Function, SettingFunctionName(function));
    m_controls.setSpinText(OperationControl::Setting, invalidText());
    m_controls.setSpinText(OperationControl::Rotation, invalidText());
    if (marked) {
        for (const OperationControl control :
             {OperationControl::Function, OperationControl::Setting, OperationControl::Rotation})
            noteFieldEdited(static_cast<int>(control));
        setWriteButton(writeAllowed());
    }
    const QScopedValueRollback sending(m_sendingDrive, true);
    commitShownEntries();
    if (!writeHeldBack()) {
        Write();
        return true;
    }
    // A stop must stop whatever another box holds: the command goes alone,
    // and the refused entry and every other edit wait, marked, for the
    // user's Write.
    if (writeItems(kManualSwitchItem))
        tellOnlyDriveCommandSent();
    releaseSentEntry(m_operation.positionOf(kManualSwitchItem));
    return true;
}

void ControllerInOutPage::pressDrive(DriveButton button, bool setOff)
{
    m_drive.press(static_cast<int>(button), setOff);
}

void ControllerInOutPage::releaseDrive(DriveButton button, bool setOff)
{
    m_drive.release(static_cast<int>(button), setOff);
}

bool ControllerInOutPage::onStateTimer(bool pollState)
{
    // On a slow machine the next tick can come while a request or a Write
    // still lets events run, or while any other operation of the program
    // runs; it must not start a request in the middle of them.
    if (!pollState || busy() || m_operation.exchangeUnderWay())
        return false;
    // The request is an operation from the tick on: what the user does
    // meanwhile waits until it is over.
    const platform::TimedOperation tick;
    if (!tick.began())
        return false;
    return m_operation.onStateTimer(pollState);
}

void ControllerInOutPage::OnNvUpdateOccurs(qint32 lMonitorTag, const QString &varValue,
                                           const lns::MonitorInfo &oUpdateInfo)
{
    try {
        m_operation.OnNvUpdateOccurs(lMonitorTag, varValue, oUpdateInfo);
    } catch (...) {
        // the update is dropped
    }
}

QString ControllerInOutPage::valueAsHex(int iItem, int iElement)
{
    return m_operation.GetDisplayedValueAsHex(iItem, iElement);
}

void ControllerInOutPage::showValue(const QString &strValue, int iItem, int iElement)
{
    m_operation.DisplayValue(strValue, iItem, iElement);
}

QString ControllerInOutPage::SpinValueToText(qint32 lSpinValue, qint16 iTag)
{
    return mrv::SpinValueToText(m_operation.kind(), lSpinValue, iTag);
}

qint32 ControllerInOutPage::TextToSpinValue(const QString &strText, qint16 iTag)
{
    return mrv::TextToSpinValue(m_operation.kind(), strText, iTag);
}

std::optional<QString> ControllerInOutPage::refusedEntry() const
{
    for (int scene = 0; scene < 2; ++scene) {
        if (m_operation.sceneEdited(scene) && !IsValidSceneText(m_controls.sceneText(scene)))
            return boxCaption(GetNvName(kScene0Index + scene, false));
    }
    return std::nullopt;
}

} // namespace mrv
