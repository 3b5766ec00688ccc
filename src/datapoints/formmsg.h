#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace mrv {

// The communication-failure notice: tells the user that a target device did
// not answer during the last read or send. Its check box decides whether the
// notice comes again; OK saves that choice in the setting "MsgIfCommFailure",
// Esc closes without saving. The main window's menu entry
// "menOptionsShowErrorMsg" follows the box at once.
class formMsg : public QDialog
{
    Q_OBJECT

public:
    explicit formMsg(QWidget *parent = nullptr);

    QLabel *lblMsg() const { return m_lblMsg; }
    QCheckBox *chkShowErrorMsg() const { return m_chkShowErrorMsg; }
    QPushButton *cmdClose() const { return m_cmdClose; }

private:
    void chkShowErrorMsg_Click();
    void cmdClose_Click();

    QLabel *m_lblMsg = nullptr;
    QCheckBox *m_chkShowErrorMsg = nullptr;
    QPushButton *m_cmdClose = nullptr;
};

} // namespace mrv
