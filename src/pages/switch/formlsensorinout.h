#pragma once

#include "pages/pagewindow.h"

namespace mrv {

class LightSwitchInOutPage;
class SpinEdit;

// The window of the light switch operation page: the output's name and
// value, the feedback's name and its two numeric edits.
class formLSensorInOut final : public PageWindow
{
    Q_OBJECT

public:
    explicit formLSensorInOut(fMain &main, QWidget *parent = nullptr);

    void ShowSensorInOut(const lns::LonMarkObject &object, bool bWrite, bool bRead);

    LightSwitchInOutPage &page() const { return *m_page; }
    QLabel *lblSensorOut() const { return m_lblSensorOut; }
    QLabel *lblSensorOutValue() const { return m_lblSensorOutValue; }
    QLabel *lblSensorFb() const { return m_lblSensorFb; }
    SpinEdit *SpinEditSettingPercent() const { return m_percent; }
    SpinEdit *SpinEditSettingOnOff() const { return m_onOff; }

private:
    void showOutput();
    void showFeedback();
    SpinEdit *addEdit(const QString &name, qint16 tag, const QString &caption, qint32 maximum);

    LightSwitchInOutPage *m_page = nullptr;
    QLabel *m_lblSensorOut = nullptr;
    QLabel *m_lblSensorOutValue = nullptr;
    QLabel *m_lblSensorFb = nullptr;
    SpinEdit *m_percent = nullptr;
    SpinEdit *m_onOff = nullptr;
    bool m_displaying = false;
};

} // namespace mrv
