#pragma once

#include "pages/pagewindow.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace mrv {

class OutputStatePage;
class SpinEdit;
class UpDown;

// The window of the page of one output state J of a controller: the action
// options optSource (0 learn scene ... 6 no action), the learn-scene target
// row (lblStateName, txtStateEdit, spinStateEdit), the drive command's value
// edits of a blind (function, setting, rotation) or light output (value,
// state) or the raw value box txtOutValue, chkHand and the delay with its
// unit.
class formControllerOutState final : public PageWindow
{
    Q_OBJECT

public:
    explicit formControllerOutState(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, const QString &descriptionKey,
                  int state, int base);

    OutputStatePage &page() const { return *m_page; }
    QRadioButton *optSource(int index) const { return m_options.at(index); }
    SpinEdit *spinEdit(qint16 tag) const { return m_edits.at(tag); }
    QLineEdit *txtStateEdit() const { return m_txtStateEdit; }
    UpDown *spinStateEdit() const { return m_spinStateEdit; }
    QLineEdit *txtOutValue() const { return m_txtOutValue; }
    QCheckBox *chkHand() const { return m_chkHand; }
    QLabel *lblUnit() const { return m_lblUnit; }

protected:
    void enableWriteControls(bool enabled) override;
    void focusRefusedEntry() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildOptions();
    void buildValueEdits();
    SpinEdit *addEdit(qint16 tag, const QString &label, qint16 alignment);
    void showValues();
    void showControlsOfAction();
    void optionChosen(int index);
    void targetMoved();
    void rawValueEdited();
    void rawValueLeft(Qt::FocusReason reason);
    void markRawValue(bool valid);

    OutputStatePage *m_page = nullptr;
    std::array<QRadioButton *, 7> m_options{};
    QButtonGroup *m_optionGroup = nullptr;
    std::array<SpinEdit *, 7> m_edits{}; // by tag; 0 unused
    QLabel *m_lblStateName = nullptr;
    QLineEdit *m_txtStateEdit = nullptr;
    UpDown *m_spinStateEdit = nullptr;
    QLineEdit *m_txtOutValue = nullptr;
    QCheckBox *m_chkHand = nullptr;
    QLabel *m_lblUnit = nullptr;
    QWidget *m_valueRow = nullptr;
    bool m_filling = false; // the page shows values read, not the user's edits
    bool m_writeAllowed = false;
};

// Registers the output state and receive-heartbeat pages with the page
// dispatcher.
void registerOutputStatePages();

} // namespace mrv
