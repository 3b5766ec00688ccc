#pragma once

#include "pages/actuator/lactrinout.h"
#include "pages/pagewindow.h"

namespace mrv {

class SpinEdit;

// The window of the light actuator's operation page: the command's level and
// state edits, the feedback label and the auto-poll box for both variables.
class formLActrInOut final : public PageWindow, private LampCommandView
{
    Q_OBJECT

public:
    explicit formLActrInOut(fMain &main, QWidget *parent = nullptr);

    void ShowActrInOut(const lns::LonMarkObject &object, bool bWrite, bool bRead);

    LActrInOutPage &page() const { return *m_page; }
    SpinEdit *SpinEditSettingPercent() const { return m_percent; }
    SpinEdit *SpinEditSettingOnOff() const { return m_onOff; }
    QLabel *lblActorOutput() const { return m_output; }
    QLabel *lblActrInOut(int i) const { return m_names[i]; }

protected:
    void enableWriteControls(bool enabled) override;

private:
    void setCommandText(int tag, const QString &text) override;
    qint32 commandValue(int tag) const override;
    void clearCommand() override;
    void showFeedback(const SwitchFeedback &feedback) override;
    void showVariableNames(const QString &command, const QString &feedback) override;

    SpinEdit *setUpEdit(const char *name, qint32 maximum, const QString &label, int tag);
    SpinEdit *edit(int tag) const { return tag == LActrInOutPage::kLevelTag ? m_percent : m_onOff; }

    LActrInOutPage *m_page = nullptr;
    SpinEdit *m_percent = nullptr;
    SpinEdit *m_onOff = nullptr;
    QLabel *m_output = nullptr;
    QLabel *m_names[2] = {nullptr, nullptr};
};

} // namespace mrv

namespace mrv {

// Registers the light actuator pages with the page dispatcher.
void registerLightActuatorPages();
// Registers every actuator page.
void registerActuatorPages();

} // namespace mrv
