#pragma once

#include "pages/actuator/actrblindconfig.h"
#include "pages/pagewindow.h"

#include <array>

class QGridLayout;
class QLineEdit;

namespace mrv {

class SpinEdit;
class UpDown;

// Registers the blind parameters page for its tree row.
void registerBlindConfigPage();

// The window of the blind parameters page: the slat angles (txtMaxAngle,
// txtMinAngle, SpinEditPrefAngle), the run times and turn time (txtLen) and
// the four run-time corrections (txtKorr), each box with its up-down.
class formActrBlindConfig final : public PageWindow, private PreferredAngleView
{
    Q_OBJECT

public:
    explicit formActrBlindConfig(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead);

    ActrBlindConfigPage &page() const { return *m_page; }
    QLineEdit *txtMaxAngle() const { return m_txtMaxAngle; }
    QLineEdit *txtMinAngle() const { return m_txtMinAngle; }
    UpDown *spinMaxAngle() const { return m_spinMaxAngle; }
    UpDown *spinMinAngle() const { return m_spinMinAngle; }
    SpinEdit *SpinEditPrefAngle() const { return m_prefAngle; }
    // 1-based: 1 up, 2 down, 3 turn time.
    QLineEdit *txtLen(int index) const { return m_txtLen.at(index - 1); }
    UpDown *spinLen(int index) const { return m_spinLen.at(index - 1); }
    // 1-based, 1 to 4.
    QLineEdit *txtKorr(int index) const { return m_txtKorr.at(index - 1); }
    UpDown *spinKorr(int index) const { return m_spinKorr.at(index - 1); }

protected:
    void enableWriteControls(bool enabled) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPreferredAngleText(const QString &text) override;
    QLineEdit *addPair(QGridLayout *grid, int row, const QString &name, EditPair &pair, UpDown *&upDown);
    void bindAngle(AnglePair &pair, QLineEdit *box);

    ActrBlindConfigPage *m_page = nullptr;
    QLineEdit *m_txtMaxAngle = nullptr;
    QLineEdit *m_txtMinAngle = nullptr;
    SpinEdit *m_prefAngle = nullptr;
    std::array<QLineEdit *, 3> m_txtLen{};
    std::array<UpDown *, 3> m_spinLen{};
    std::array<QLineEdit *, 4> m_txtKorr{};
    std::array<UpDown *, 4> m_spinKorr{};
    UpDown *m_spinMaxAngle = nullptr;
    UpDown *m_spinMinAngle = nullptr;
    QPalette m_normal;
};

} // namespace mrv
