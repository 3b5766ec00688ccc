#pragma once

#include "pages/pagewindow.h"
#include "pages/statemachine/recheartbeat.h"

#include <array>

class QComboBox;

namespace mrv {

class SpinEdit;

// The window of a controller's receive-heartbeat page: one row per
// supervised network variable (nviWindSpeed0, nviWindSpeed1, nviScene0,
// nviScene1) with its time-out in minutes and the output state that
// follows it.
class formControllerRecHb final : public PageWindow
{
    Q_OBJECT

public:
    explicit formControllerRecHb(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, const QString &descriptionKey);

    RecHeartbeatPage &page() const { return *m_page; }
    SpinEdit *timeout(int element) const { return m_timeouts.at(element); }
    QComboBox *nextState(int element) const { return m_nextStates.at(element); }

protected:
    void enableWriteControls(bool enabled) override;
    void focusRefusedEntry() override;

private:
    void fillNextStateChoices();
    void showElement(int element, const RecHeartbeatShown &shown);

    RecHeartbeatPage *m_page = nullptr;
    std::array<SpinEdit *, kRecHeartbeatElements> m_timeouts{};
    std::array<QComboBox *, kRecHeartbeatElements> m_nextStates{};
    bool m_filling = false; // the page shows values read, not the user's edits
};

} // namespace mrv
