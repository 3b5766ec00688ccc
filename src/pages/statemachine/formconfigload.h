#pragma once

#include "pages/pagewindow.h"

#include <array>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace mrv {

class ConfigLoadPage;

// The window of the description loader: the description the controller
// runs (lblMatrixInfo), the chosen file's information (txtFileInfo), the
// button btnSelect and the four boxes chkWriteDefault that choose the
// properties to write. It has no Read button.
class formConfigLoad final : public PageWindow
{
    Q_OBJECT

public:
    static constexpr int kChoices = 4;

    explicit formConfigLoad(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int basePosition);

    ConfigLoadPage &page() const { return *m_page; }
    QLabel *lblMatrixInfo() const { return m_lblMatrixInfo; }
    QPlainTextEdit *txtFileInfo() const { return m_txtFileInfo; }
    QPushButton *btnSelect() const { return m_btnSelect; }
    QCheckBox *chkWriteDefault(int index) const { return m_chkWriteDefault.at(index); }

private:
    void showContent();
    void rebuildTree();

    ConfigLoadPage *m_page = nullptr;
    QLabel *m_lblMatrixInfo = nullptr;
    QPlainTextEdit *m_txtFileInfo = nullptr;
    QPushButton *m_btnSelect = nullptr;
    std::array<QCheckBox *, kChoices> m_chkWriteDefault{};
};

// Registers the description loader page with the page dispatcher.
void registerConfigLoadPage();

} // namespace mrv
