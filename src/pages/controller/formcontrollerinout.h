#pragma once

#include "pages/controller/controllerinout.h"
#include "pages/pagewindow.h"

#include <QColor>
#include <QMap>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace mrv {

class SpinEdit;
class UpDown;

// The window of a controller operation page: the controller's own
// variables, the device-wide inputs with the two scene boxes, the current
// state with its auto timer and, on the blind page, the drive buttons. It is
// the view of the page's operation logic.
class ControllerInOutWindow : public PageWindow, public OperationView
{
    Q_OBJECT

public:
    // How often the current state is asked for while chkPollState is ticked.
    static constexpr int kStateInterval = 3000;

    // `name` is the page's name, which the main window keeps its logic under.
    ControllerInOutWindow(fMain &main, ControllerKind kind, const QString &name, QWidget *parent = nullptr);

    // The dispatcher's show operation; showInputs false hides the device-wide
    // inputs.
    void ShowControllerInOut(const lns::LonMarkObject &object, bool bWrite, bool bRead, bool showInputs);

    ControllerInOutPage &page() const { return *m_page; }
    SpinEdit *spinEdit(OperationControl control) const { return m_spins.value(control); }
    QLineEdit *txtScene(int scene) const { return m_txtScene.at(static_cast<std::size_t>(scene)); }
    UpDown *spinScene(int scene) const { return m_spinScene.at(static_cast<std::size_t>(scene)); }
    QLabel *lblSetpointPos() const { return m_lblSetpointPos; }
    QLabel *lblTransitState2() const { return m_lblTransitState2; }
    QLabel *lblTimer() const { return m_lblTimer; }
    QCheckBox *chkPollState() const { return m_chkPollState; }
    QTimer *tmrGetState() const { return m_tmrGetState; }
    // An element of the caption array, or nullptr.
    QLabel *lblControllerInOut(int element) const { return m_captions.value(element); }

    // OperationView
    void setSpinText(OperationControl control, const QString &text) override;
    QString spinText(OperationControl control) const override;
    bool holdsRefusedEntry(OperationControl control) const override;
    qint32 spinValue(OperationControl control) const override;
    void setSpinRange(OperationControl control, qint32 minimum, qint32 maximum, qint32 invalid) override;
    void showSetpoint(const QString &text, bool outOfRange) override;
    void showSceneText(int scene, const QString &text) override;
    QString sceneText(int scene) const override;
    void setSceneNumber(int scene, int number) override;
    void showControllerState(const ControllerStateDisplay &display) override;
    void clearDisplayedValues() override;
    void DisplayStatusText(const QString &text) override { PageWindow::DisplayStatusText(text); }
    void SetStatusProgressRange(int iMin, int iMax) override { PageWindow::SetStatusProgressRange(iMin, iMax); }
    void DisplayStatusProgress(int iProgress) override { PageWindow::DisplayStatusProgress(iProgress); }
    void ShowStatusError(bool bActive) override { PageWindow::ShowStatusError(bActive); }
    bool CustomQueryUnload(int iButtons = 3) override { return PageWindow::CustomQueryUnload(iButtons); }

protected:
    void enableWriteControls(bool enabled) override;
    void setWindowShown(bool shown) override;
    virtual void enableDriveControls(bool /*enabled*/) {}
    // Where the blind page puts its drive buttons.
    QGridLayout &controllerGrid() const { return *m_controllerGrid; }
    static constexpr int kDriveRow = 3;
    // The text colour of a scene box that holds a valid text.
    void setSceneTextColor(const QColor &color) { m_sceneTextColor = color; }
    // Ends the construction of a page: captions, tips and the start of the
    // state timer.
    void finishSetup();

private:
    SpinEdit *addSpin(const SpinSetup &setup);
    QLabel *addCaption(int element, const QString &text);
    void buildControllerRows(QGridLayout &grid);
    void buildInputRows(QGridLayout &grid);
    void buildStateRow();
    void addSceneRow(QGridLayout &grid, int row, int scene);
    void validateScene(int scene);
    void stepScene(int scene);
    void pollStateToggled(bool ticked);
    void setInputsVisible(bool visible);
    void settleRows();
    QColor normalTextColor() const;

    ControllerInOutPage *m_page = nullptr;
    QMap<OperationControl, SpinEdit *> m_spins;
    QMap<int, QLabel *> m_captions;
    QList<QWidget *> m_inputControls;
    std::array<QLineEdit *, 2> m_txtScene{};
    std::array<UpDown *, 2> m_spinScene{};
    QLabel *m_lblSetpointPos = nullptr;
    QLabel *m_lblTransitState2 = nullptr;
    QLabel *m_lblTimer = nullptr;
    QCheckBox *m_chkPollState = nullptr;
    QTimer *m_tmrGetState = nullptr;
    QGridLayout *m_controllerGrid = nullptr;
    QVBoxLayout *m_body = nullptr;
    QColor m_sceneTextColor;
};

// The blind controller's page, with the drive buttons.
class formControllerInOut final : public ControllerInOutWindow
{
    Q_OBJECT

public:
    explicit formControllerInOut(fMain &main, QWidget *parent = nullptr);

    QPushButton *cmdUp() const { return m_cmdUp; }
    QPushButton *cmdDown() const { return m_cmdDown; }
    QPushButton *cmdStop() const { return m_cmdStop; }
    QCheckBox *chkEnableSetOff() const { return m_chkEnableSetOff; }

protected:
    void enableDriveControls(bool enabled) override;

private:
    QPushButton *addDriveButton(const QString &name, DriveButton button, int toolTip);

    QPushButton *m_cmdUp = nullptr;
    QPushButton *m_cmdDown = nullptr;
    QPushButton *m_cmdStop = nullptr;
    QCheckBox *m_chkEnableSetOff = nullptr;
};

// The light controller's page.
class formLControllerInOut final : public ControllerInOutWindow
{
    Q_OBJECT

public:
    explicit formLControllerInOut(fMain &main, QWidget *parent = nullptr);
};

// Registers the two controller operation pages with the page dispatcher.
void registerControllerInOutPages();

} // namespace mrv
