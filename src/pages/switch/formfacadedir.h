#pragma once

#include "pages/pagewindow.h"

class QLineEdit;

namespace mrv {

class FacadeDirPage;
class UpDown;

// The window of the facade orientation page: the orientation's text box
// txtSteps with its up-down spinSteps and label lblSteps.
class formFacadeDir final : public PageWindow
{
    Q_OBJECT

public:
    explicit formFacadeDir(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int firstControllerPosition);

    FacadeDirPage &page() const { return *m_page; }
    QLineEdit *txtSteps() const { return m_txtSteps; }
    UpDown *spinSteps() const { return m_spinSteps; }
    QLabel *lblSteps() const { return m_lblSteps; }

protected:
    void enableWriteControls(bool enabled) override;
    void focusRefusedEntry() override;

private:
    FacadeDirPage *m_page = nullptr;
    QLineEdit *m_txtSteps = nullptr;
    UpDown *m_spinSteps = nullptr;
    QLabel *m_lblSteps = nullptr;
};

// Registers the switch and device pages with the page dispatcher.
void registerSwitchPages();

} // namespace mrv
