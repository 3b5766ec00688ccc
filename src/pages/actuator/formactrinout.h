/*
 * Declares the blind actuator's operation window. It builds its widgets as a PageWindow and
 * privately implements BlindCommandView, so ActrInOutPage can write command texts, feedback and
 * variable names into it and read command values back through that interface only. The public
 * accessors hand out the widgets themselves. The three command SpinEdits share one array that is
 * indexed by each edit's tag offset from kSettingFunctionTag.
 */
#pragma once

#include "pages/actuator/actrinout.h"
#include "pages/pagewindow.h"

class QCheckBox;
class QPushButton;

namespace mrv {

class SpinEdit;

// The window of the blind actuator's operation page: the command's three
// fields, the drive and angle buttons, the feedback label and the auto-poll
// box for both variables.
class formActrInOut final : public PageWindow, private BlindCommandView
{
    Q_OBJECT

public:
    explicit formActrInOut(fMain &main, QWidget *parent = nullptr);

    void ShowActrInOut(const lns::LonMarkObject &object, bool bWrite, bool bRead);

    ActrInOutPage &page() const { return *m_page; }
    // Slot 0 belongs to the edit tagged kSettingFunctionTag, because edit(tag) subtracts that tag;
    // the setting and rotation accessors assume the next two slots.
    SpinEdit *SpinEditFunction() const { return m_edits[0]; }
    SpinEdit *SpinEditSetting() const { return m_edits[1]; }
    SpinEdit *SpinEditRotation() const { return m_edits[2]; }
    QLabel *lblCtrlInOut() const { return m_feedback; }
    // i must be 0 or 1, the bounds of m_names; the index is used as given.
    QLabel *lblActrInOut(int i) const { return m_names[i]; }
    QPushButton *cmdUp() const { return m_cmdUp; }
    QPushButton *cmdDown() const { return m_cmdDown; }
    QPushButton *cmdStop() const { return m_cmdStop; }
    QPushButton *btnMaxAngle() const { return m_btnMaxAngle; }
    QPushButton *btnMinAngle() const { return m_btnMinAngle; }
    QCheckBox *chkEnableSetOff() const { return m_chkEnableSetOff; }

protected:
    void enableWriteControls(bool enabled) override;

private:
    void setCommandText(qint16 tag, const QString &text) override;
    qint32 commandValue(qint16 tag) const override;
    void processEvents() override;
    void clearCommand() override;
    void showFeedback(const QString &text) override;
    void showVariableNames(const QString &command, const QString &feedback) override;

    SpinEdit *setUpEdit(const char *name, qint32 minimum, qint32 maximum, qint32 invalid, qint16 tag);
    QLabel *unitLabel(int index, const QString &unit);
    QPushButton *addButton(const char *name, BlindButton button, const QString &symbol, int toolTip);
    // Only tags from kSettingFunctionTag to kSettingFunctionTag + 2 give a slot inside m_edits;
    // with kSettingFunctionTag + 1, for example, it returns m_edits[1], the setting edit.
    SpinEdit *edit(qint16 tag) const { return m_edits[tag - kSettingFunctionTag]; }

    ActrInOutPage *m_page = nullptr;
    SpinEdit *m_edits[3] = {nullptr, nullptr, nullptr};
    QLabel *m_feedback = nullptr;
    QLabel *m_names[2] = {nullptr, nullptr};
    QPushButton *m_cmdUp = nullptr;
    QPushButton *m_cmdDown = nullptr;
    QPushButton *m_cmdStop = nullptr;
    QPushButton *m_btnMaxAngle = nullptr;
    QPushButton *m_btnMinAngle = nullptr;
    QCheckBox *m_chkEnableSetOff = nullptr;
};

// Registers the blind actuator's operation page with the page dispatcher.
void registerActrInOutPage();

} // namespace mrv
