#pragma once

#include "pages/pagewindow.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace mrv {

class ControllerInStatePage;
class DateTimeField;
class SpinEdit;
struct EditLayout;

// The window of one input state of a controller's state machine: the
// source selector, the generic field (length, index, signed), the three
// values with a time picker in each value's row, the timer and window
// options, the delay and fade with their units, the mode and the (never
// shown) receive heartbeat. Which of them show depends on the input's type.
class formControllerInState final : public PageWindow
{
    Q_OBJECT

public:
    explicit formControllerInState(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int stateIndex,
                  const QString &descriptionKey);

    ControllerInStatePage &page() const { return *m_page; }
    // The numeric edit with that tag.
    SpinEdit *spinEdit(qint16 tag) const;
    QCheckBox *chkSigned() const { return m_chkSigned; }
    DateTimeField *dtpTime(int index) const { return m_dtpTime.at(index); }
    QLabel *lblTime(int index) const { return m_lblTime.at(index); }
    QRadioButton *optTimer(int index) const { return m_optTimer.at(index); }
    QRadioButton *optWindow(int index) const { return m_optWindow.at(index); }
    QLabel *lblUnit(int index) const { return m_lblUnit.at(index); }
    QWidget *fraDelay() const { return m_fraDelay; }
    QWidget *fraFade() const { return m_fraFade; }
    QRadioButton *optDelaySec() const { return m_optDelaySec; }
    QRadioButton *optDelayMin() const { return m_optDelayMin; }
    QRadioButton *optFadeSec() const { return m_optFadeSec; }
    QRadioButton *optFadeMin() const { return m_optFadeMin; }

protected:
    void enableWriteControls(bool enabled) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layOutControls();
    void alignLabels();
    void connectChanges();
    SpinEdit *addSpinEdit(const char *name, qint16 tag, int editWidth, int maxTextLen);
    QRadioButton *addOption(const char *name, int captionText, QWidget *parent);

    void showElement();
    void hideAll();
    void applyEdit(qint16 tag, const EditLayout &layout);
    void collectValues();
    void SetFadeUnitOptions(int unit);
    void SetDelayUnitOptions(int unit);
    void selectTimer(int index);
    void userEdit(int control);

    ControllerInStatePage *m_page = nullptr;
    QWidget *m_controls = nullptr;
    std::array<SpinEdit *, 11> m_edits{}; // by tag; 0 unused
    QCheckBox *m_chkSigned = nullptr;
    std::array<DateTimeField *, 3> m_dtpTime{};
    std::array<QLabel *, 3> m_lblTime{};
    std::array<QRadioButton *, 3> m_optTimer{};
    std::array<QRadioButton *, 2> m_optWindow{};
    std::array<QLabel *, 2> m_lblUnit{};
    QWidget *m_fraDelay = nullptr;
    QWidget *m_fraFade = nullptr;
    QRadioButton *m_optDelaySec = nullptr;
    QRadioButton *m_optDelayMin = nullptr;
    QRadioButton *m_optFadeSec = nullptr;
    QRadioButton *m_optFadeMin = nullptr;
    QButtonGroup *m_timerGroup = nullptr;
    QButtonGroup *m_windowGroup = nullptr;
    QButtonGroup *m_delayGroup = nullptr;
    QButtonGroup *m_fadeGroup = nullptr;
    // Set while the window shows an element: its own updates are no edits.
    bool m_displaying = false;
};

// Registers the state machine pages with the page dispatcher.
void registerControllerInStatePage();

} // namespace mrv
