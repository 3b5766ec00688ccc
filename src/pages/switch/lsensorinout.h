#pragma once

#include "pages/featureframe.h"

#include <functional>

namespace mrv {

// A switch value (level byte, state byte) as its four hex digits: whether
// the level is 0 to 200 or FF and the state 00, 01 or FF.
bool IsValidSwitchHex(const QString &hex);
// The switch output as the page shows it: the switch text of a valid value;
// an invalid one as its first and last byte in decimal ("C902" gives
// "201, 2").
QString SwitchOutputText(const QString &hex);

// The two numeric edits of the feedback: the level in percent (positions 0
// to 200 in half percent) and the state (0 off, 1 on). Position -1 is the
// invalid value; a text the edit cannot use means -2.
inline constexpr qint16 kSwitchLevelTag = 0;
inline constexpr qint16 kSwitchStateTag = 1;
// Their captions.
QString SwitchLevelCaption();
QString SwitchStateCaption();
QString SwitchLevelText(qint32 position);
qint32 SwitchLevelPosition(const QString &text);
QString SwitchStateText(qint32 position);
qint32 SwitchStatePosition(const QString &text);
// The texts the two edits show for a feedback byte pair; level bytes 201 to
// 254 and states beyond 1 show as plain numbers.
QString SwitchLevelTextOfByte(int byte);
QString SwitchStateTextOfByte(int byte);
// The feedback's raw value; anything outside 0 to 200 or 0 to 1 is FF.
QString SwitchFeedbackHex(qint32 level, qint32 state);

// The operation page of a light switch: it watches the switch's output
// nvoSwitch_k and sets its feedback input nviSwitchFb_k. The output is
// shown only; auto-poll polls both but shows only the output's updates.
class LightSwitchInOutPage final : public FeaturePageFrame
{
public:
    static constexpr int kFirstFeedbackNv = 4;
    static constexpr int kFirstOutputNv = 8;

    explicit LightSwitchInOutPage(PageHost &host);

    // The output as shown: its text and whether it is a valid switch value.
    QString outputText() const { return m_outputText; }
    bool outputValid() const { return m_outputValid; }
    // The feedback's two edits: their positions, and the texts a read put in.
    qint32 level() const { return m_level; }
    qint32 state() const { return m_state; }
    QString levelText() const { return m_levelText; }
    QString stateText() const { return m_stateText; }
    // The user moved an edit.
    void setLevel(qint32 position);
    void setState(qint32 position);
    // The device NV indexes of the shown switch.
    int outputNvIndex() const { return kFirstOutputNv + instanceNumber(); }
    int feedbackNvIndex() const { return kFirstFeedbackNv + instanceNumber(); }

    // Called when the page put a new output value, or new feedback texts,
    // on show. An output update leaves the feedback's edits alone, so what
    // the user typed there stays what Write sends.
    std::function<void()> outputShown;
    std::function<void()> feedbackShown;

    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;
    void OnNvUpdateOccurs(qint32 lMonitorTag, const QString &varValue, const lns::MonitorInfo &oUpdateInfo) override;
    QString SpinValueToText(qint32 lSpinValue, qint16 iTag) override;
    qint32 TextToSpinValue(const QString &strText, qint16 iTag) override;

protected:
    void windowGone() override
    {
        outputShown = nullptr;
        feedbackShown = nullptr;
    }
    QString titleText() const override;
    void InitItems() override;
    void ClearDisplayedValues() override;

private:
    void feedbackEdited(qint16 field);

    QString m_outputText;
    bool m_outputValid = true;
    qint32 m_level = 0;
    qint32 m_state = 0;
    QString m_levelText = QStringLiteral("0");
    QString m_stateText = QStringLiteral("0");
};

} // namespace mrv
