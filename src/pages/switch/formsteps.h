#pragma once

#include "pages/pagewindow.h"
#include "pages/switch/heartbeat.h"

class QLineEdit;

namespace mrv {

class UpDown;

// The window of a heartbeat page: the time's text box txtSteps with its
// up-down spinSteps and label lblSteps.
class HeartbeatWindow : public PageWindow
{
    Q_OBJECT

public:
    HeartbeatWindow(fMain &main, HeartbeatKind kind, const QString &name, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int firstObjectPosition,
                  int firstNvIndex);

    HeartbeatPage &page() const { return *m_page; }
    QLineEdit *txtSteps() const { return m_txtSteps; }
    UpDown *spinSteps() const { return m_spinSteps; }
    QLabel *lblSteps() const { return m_lblSteps; }

protected:
    void enableWriteControls(bool enabled) override;
    void focusRefusedEntry() override;

private:
    HeartbeatPage *m_page = nullptr;
    QLineEdit *m_txtSteps = nullptr;
    UpDown *m_spinSteps = nullptr;
    QLabel *m_lblSteps = nullptr;
};

// The send-heartbeat page of the light and blind switches.
class formSteps final : public HeartbeatWindow
{
    Q_OBJECT

public:
    explicit formSteps(fMain &main, QWidget *parent = nullptr);
};

// The receive-heartbeat page of the light switches.
class formRecHrtBt final : public HeartbeatWindow
{
    Q_OBJECT

public:
    explicit formRecHrtBt(fMain &main, QWidget *parent = nullptr);
};

} // namespace mrv
