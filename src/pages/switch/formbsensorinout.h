#pragma once

#include "pages/pagewindow.h"

namespace mrv {

class BlindSwitchInOutPage;

// The window of the blind switch observation page: the output's name and
// the command it carries.
class formBSensorInOut final : public PageWindow
{
    Q_OBJECT

public:
    explicit formBSensorInOut(fMain &main, QWidget *parent = nullptr);

    void ShowSensorInOut(const lns::LonMarkObject &object, bool bWrite, bool bRead);

    BlindSwitchInOutPage &page() const { return *m_page; }
    QLabel *lblSensorOut() const { return m_lblSensorOut; }
    QLabel *lblSensorOutValue() const { return m_lblSensorOutValue; }

private:
    void showValue();

    BlindSwitchInOutPage *m_page = nullptr;
    QLabel *m_lblSensorOut = nullptr;
    QLabel *m_lblSensorOutValue = nullptr;
};

} // namespace mrv
