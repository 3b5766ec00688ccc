#pragma once

#include "pages/featureframe.h"

#include <functional>

namespace mrv {

// Whether a blind command (function, setting, rotation; eight hex digits)
// is one the switch may send: function 0 to 5, setting 0 to 200, rotation
// -17950 to 18000, each or not set (FF, FF, 7FFF).
bool IsValidSettingHex(const QString &hex);
// The command as text ("SET_UP 127.5 655.34"); a text that is no command
// shows as it stands.
QString BlindCommandText(const QString &hex);

// The observation page of a blind switch: the command on its output
// nvoSblndSwitch_k, kept up to date by auto-poll. It writes nothing.
class BlindSwitchInOutPage final : public FeaturePageFrame
{
public:
    static constexpr int kFirstOutputNv = 12;

    explicit BlindSwitchInOutPage(PageHost &host);

    QString outputText() const { return m_outputText; }
    bool outputValid() const { return m_outputValid; }
    int outputNvIndex() const { return kFirstOutputNv + instanceNumber(); }

    // Called whenever the page changed what its controls show.
    std::function<void()> displayChanged;

    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;
    bool CustomQueryUnload(int) override { return true; }

protected:
    void windowGone() override { displayChanged = nullptr; }
    void writeValues() override {}
    QString titleText() const override;
    void InitItems() override;
    void ClearDisplayedValues() override;

private:
    void shown();

    QString m_outputText;
    bool m_outputValid = true;
};

} // namespace mrv
