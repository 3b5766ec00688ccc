#pragma once

#include "pages/actuator/lactrsteuerung.h"
#include "pages/pagewindow.h"

class QCheckBox;
class QComboBox;

namespace mrv {

// The window of the light actuator's parameters page: the send-after-reset
// box (three states) and the default value's list.
class formLActrSteuerung final : public PageWindow, private LampParameterView
{
    Q_OBJECT

public:
    explicit formLActrSteuerung(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead);

    LActrSteuerungPage &page() const { return *m_page; }
    QCheckBox *chkSendAfterReset() const { return m_sendAfterReset; }
    QComboBox *cboDefaultValue() const { return m_defaultValue; }

protected:
    void enableWriteControls(bool enabled) override;

private:
    void showSendAfterReset(SendAfterReset state) override;
    void showDefaultEntry(int entry) override;
    void sendAfterResetClicked();

    LActrSteuerungPage *m_page = nullptr;
    QCheckBox *m_sendAfterReset = nullptr;
    QComboBox *m_defaultValue = nullptr;
    bool m_showing = false;
};

} // namespace mrv
