#pragma once

#include "pages/drivepresses.h"
#include "pages/featureframe.h"

#include <QString>

#include <functional>

namespace mrv {

// The three fields of a SNVT_setting command as the blind actuator's
// operation page edits them. Each field has the tag its SpinEdit carries.
enum SettingField : qint16 { kSettingFunctionTag = 80, kSettingValueTag = 81, kSettingRotationTag = 82 };

// The positions of a field's SpinEdit that stand for "not set".
constexpr qint32 kFunctionInvalid = -1;
constexpr qint32 kSettingInvalid = -1;
constexpr qint32 kRotationInvalid = 18001;

// A field's caption, "(function)", "(setting)" or "(rotation)".
QString SettingFieldCaption(qint16 tag);
// The text a field shows for a spin value; other tags give an empty text.
QString SettingFieldText(qint16 tag, qint32 value);
// The spin value a typed text stands for: the invalid position for the
// invalid text, -2 (function, setting) or 18002 (rotation) for a text the
// field refuses. Numbers follow the user's locale.
qint32 SettingFieldValue(qint16 tag, const QString &text);
// The text a field shows for the raw byte(s) of a read command.
QString SettingFunctionText(int functionByte);
QString SettingValueText(int settingByte);
QString SettingRotationText(qint16 rotation);
// The eight hex digits of a command from the three spin values; invalid
// positions and values outside a field's range are sent as not set.
QString SettingCommandHex(qint32 function, qint32 setting, qint32 rotation);
// The feedback line: "SET_ON 50.0 12.00", or a text that already begins with
// "SET_" as it stands.
QString SettingFeedbackText(const QString &value);

// The slat angles, in degrees, that the angle buttons turn to.
struct DriveAngleLimits
{
    int maximum = 126;
    int minimum = -126;
};
// Bytes 0 and 1 of a SlatAngleLimits value, signed.
DriveAngleLimits SlatAnglesOf(const QString &hex);

// The drive and angle buttons of the page.
enum class BlindButton { Up, Down, Stop, MaxAngle, MinAngle };

// What the operation logic needs of its window.
class BlindCommandView
{
public:
    virtual ~BlindCommandView() = default;
    // Puts the text into a field as if typed; the field converts it back and
    // keeps its value when it refuses the text.
    virtual void setCommandText(qint16 tag, const QString &text) = 0;
    virtual qint32 commandValue(qint16 tag) const = 0;
    // Lets the window repaint between showing a command and sending it.
    virtual void processEvents() {}
    virtual void clearCommand() = 0;
    virtual void showFeedback(const QString &text) = 0;
    virtual void showVariableNames(const QString &command, const QString &feedback) = 0;
};

// The operation page of a blind actuator: a SNVT_setting command to its
// nviSetpointPos_n, typed or sent by the drive and angle buttons, and the
// feedback of its nvoSetpointFb_n, read on demand and watched by auto-poll.
class ActrInOutPage final : public FeaturePageFrame
{
public:
    // The state of the mouse buttons as GetMouseButtons gives it.
    using MouseButtons = std::function<int()>;
    static constexpr int kFirstCommandNv = 16;
    static constexpr int kFirstFeedbackNv = 20;

    explicit ActrInOutPage(PageHost &host);

    void setCommandView(BlindCommandView *view) { m_commandView = view; }
    void setMouseButtons(MouseButtons mouseButtons) { m_buttons.setMouseButtons(std::move(mouseButtons)); }
    const DriveAngleLimits &slatAngles() const { return m_angles; }

    // The dispatcher's show: Write stays available whenever writing is allowed.
    void Show(const lns::LonMarkObject &object, bool bWrite, bool bRead);
    // The question about unsent changes, the slat angle limits (when the
    // object carries them), then command and feedback.
    void Read() override;

    // A field's value changed: SET_UP and SET_DOWN empty setting and
    // rotation, and the command counts as edited; the field goes out as
    // shown.
    void onCommandChanged(qint16 tag);
    // A field's text changed without its value (the invalid text over a
    // refused one read): the field goes out as shown should the command be
    // sent.
    void onCommandTextChanged(qint16 tag);
    // A button went down: its command goes out at once, and its release
    // sends SET_OFF where setOff is ticked, Stop's release nothing
    // (DrivePresses holds the rule of press and release).
    void pressButton(BlindButton button, bool setOff);
    void releaseButton(BlindButton button, bool setOff);

    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;
    QString SpinValueToText(qint32 lSpinValue, qint16 iTag) override;
    qint32 TextToSpinValue(const QString &strText, qint16 iTag) override;

protected:
    void windowGone() override { m_commandView = nullptr; }
    QString titleText() const override;
    void InitItems() override;
    void ClearDisplayedValues() override;
    bool holdsShownValue(int itemPosition) const override;

private:
    void showCommand(int function, const QString &rotation);
    void sendPress(BlindButton button);

    BlindCommandView *m_commandView = nullptr;
    DriveAngleLimits m_angles;
    DrivePresses m_buttons;
    // Set from the moment a button puts its command into the fields until
    // its write ends.
    bool m_commanding = false;
};

} // namespace mrv
