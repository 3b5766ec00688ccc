#pragma once

#include "pages/featureframe.h"
#include "pages/switch/lsensorinout.h" // SwitchLevelText, SwitchStateText

#include <QString>

namespace mrv {

// The two bytes of a SNVT_switch value show as the light switch pages show
// them (SwitchLevelText, SwitchStateText).
// The byte a typed text stands for: -1 for the invalid text, -2 for a text
// that is no valid entry. The level is a number of percent from 0 to 100.
qint32 SwitchLevelValue(const QString &text);
qint32 SwitchStateValue(const QString &text);
// The four hex digits of a command; a level or state outside its range is
// sent as not set (FF).
QString SwitchCommandHex(qint32 level, qint32 state);

// The feedback as the page shows it: level and state, and whether the value
// is one the device should never report (shown on light red).
struct SwitchFeedback
{
    QString text;
    bool alarm = false;
};
// `hex` is the value as four continuous hex digits.
SwitchFeedback SwitchFeedbackOf(const QString &hex);

// What the light actuator's operation logic needs of its window: the two
// SpinEdits of the command, the feedback label and the variables' names.
class LampCommandView
{
public:
    virtual ~LampCommandView() = default;
    // Puts the text into the level (0) or state (1) edit as if typed; the
    // edit converts it back and keeps its value when it refuses the text.
    virtual void setCommandText(int tag, const QString &text) = 0;
    virtual qint32 commandValue(int tag) const = 0;
    virtual void clearCommand() = 0;
    virtual void showFeedback(const SwitchFeedback &feedback) = 0;
    virtual void showVariableNames(const QString &command, const QString &feedback) = 0;
};

// The operation page of a light actuator: a SNVT_switch command to its
// nviLampValue_n and the feedback of its nvoLampValueFb_n, read on demand and
// watched while auto-poll is ticked.
class LActrInOutPage final : public FeaturePageFrame
{
public:
    static constexpr int kLevelTag = 0;
    static constexpr int kStateTag = 1;
    static constexpr int kFirstCommandNv = 24;
    static constexpr int kFirstFeedbackNv = 28;

    explicit LActrInOutPage(PageHost &host);

    void setCommandView(LampCommandView *view) { m_commandView = view; }
    // The value of the level (kLevelTag) or state (kStateTag) edit changed:
    // once the items are registered the command counts as edited, and that
    // field goes out as the edit shows it.
    void onCommandChanged(int tag);
    // The edit's text changed without its value (the invalid text over a
    // refused one read): the field goes out as shown should the command be
    // sent.
    void onCommandTextChanged(int tag);

    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;
    QString SpinValueToText(qint32 lSpinValue, qint16 iTag) override;
    qint32 TextToSpinValue(const QString &strText, qint16 iTag) override;

protected:
    void windowGone() override { m_commandView = nullptr; }
    QString titleText() const override;
    void InitItems() override;
    void ClearDisplayedValues() override;

private:
    LampCommandView *m_commandView = nullptr;
};

} // namespace mrv
