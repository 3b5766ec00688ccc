#pragma once

#include "pages/pagewindow.h"

class QLineEdit;

namespace mrv {

class ActrDeltaPage;
class UpDown;

// The window of the blind delta page: txtDeltaPos with spinDeltaPos and
// txtDeltaAngle with spinDeltaAngle, captioned by lblParam.
class formActrDelta final : public PageWindow
{
    Q_OBJECT

public:
    explicit formActrDelta(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead);

    ActrDeltaPage &page() const { return *m_page; }
    QLineEdit *txtDeltaPos() const { return m_txtDeltaPos; }
    UpDown *spinDeltaPos() const { return m_spinDeltaPos; }
    QLineEdit *txtDeltaAngle() const { return m_txtDeltaAngle; }
    UpDown *spinDeltaAngle() const { return m_spinDeltaAngle; }

protected:
    void enableWriteControls(bool enabled) override;

private:
    ActrDeltaPage *m_page = nullptr;
    QLineEdit *m_txtDeltaPos = nullptr;
    UpDown *m_spinDeltaPos = nullptr;
    QLineEdit *m_txtDeltaAngle = nullptr;
    UpDown *m_spinDeltaAngle = nullptr;
};

} // namespace mrv
