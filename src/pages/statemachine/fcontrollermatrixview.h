#pragma once

#include "pages/controller/controllerservice.h"
#include "pages/statemachine/statediagram.h"
#include "pages/shownfailure.h"
#include "pages/statemachine/transitionmatrix.h"

#include <QList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace mrv {

// The transition matrix view: a window of its own that lists a controller's
// transitions as a grid, highlights those of the state or pair clicked in
// the state diagram, and shows the controller's live state (the live state
// of every used input under its column, the current output state and the
// auto timer), on request or every five seconds while chkAutoPoll is ticked.
// Closing it (or Escape) only hides it and stops its timers; the next
// ShowMatrix fills the grid again and starts them.
class fControllerMatrixView : public QWidget
{
    Q_OBJECT

public:
    using SystemRecords = std::function<ExtensionList()>;

    static constexpr int kAutoPollInterval = 5000;
    static constexpr int kLayoutInterval = 300;

    explicit fControllerMatrixView(SystemRecords systemRecords = {}, QWidget *parent = nullptr);

    // The only entry: shows the controller's transitions of the description
    // with the key (filling the grid only when it holds another description
    // or was closed), selects as `request` says, and shows the window.
    void ShowMatrix(const lns::LonMarkObject &controller, const QString &key, const MatrixRequest &request);
    // Puts the window beside the main window, or centred on it, unless it is
    // already open where the user left it.
    void placeBeside(const QWidget &mainWindow);

    // The main window's status bar as the user's own reads tell their end:
    // a failure with the error mark; a success where the bar still shows
    // the last failure, nothing written since, without the mark. The view keeps it until it
    // is given another.
    struct StatusBar
    {
        std::function<quint64()> writing; // which writing panel 1 shows (fMain::statusWriting)
        std::function<void(const QString &text)> show;
        std::function<void(bool active)> showError;
    };
    void setStatusBar(StatusBar statusBar) { m_statusBar = std::move(statusBar); }

    // cmdReadInState: the live inputs, then the state and the timer.
    void cmdReadInState_Click();
    // The user's click on cmdReadInState: the read, and a network database
    // that kept it from the device is told. The timers' reads stay silent.
    void readInStateClicked();
    // The timers' work, called by the timers and by tests.
    void tmrAutoPoll_Timer();
    void tmrUpdateInStates_Timer();
    void ShowInputStates();
    void ShowAutomateState();

    const TransitionMatrix &matrix() const { return m_matrix; }
    ControllerServiceExchange &exchange() { return m_exchange; }
    QTableWidget *grid() const { return m_grid; }
    QCheckBox *autoPoll() const { return m_chkAutoPoll; }
    QTimer &autoPollTimer() { return m_tmrAutoPoll; }
    QTimer &layoutTimer() { return m_tmrUpdateInStates; }
    // The shown indicators, left to right.
    const QList<QLabel *> &inputPictures() const { return m_picInState; }
    const QList<QLabel *> &inputLabels() const { return m_lblInState; }
    QLabel *stateLabel() const { return m_lblTransitState2; }
    QLabel *timerLabel() const { return m_lblTimer; }
    QLabel *timerUnitLabel() const { return m_lblAutoTimerUnit; }
    QLabel *timerCaption() const { return m_lblTransitState1; }
    // lblMatrix(0) to (3).
    QLabel *selectionLabel(int index) const { return m_lblMatrix[index]; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void fillGrid();
    void applyRowColors();
    void applySelection(const MatrixSelection &selection);
    void applyLabelVisibility();
    // Where column 0 starts, in the indicator strip's coordinates.
    int column0Left() const;
    std::array<int, kMatrixColumns> shownColumnWidths() const;
    int columnWidthSum() const;
    void clearIndicators();

    SystemRecords m_systemRecords;
    StatusBar m_statusBar;
    // The text the last failed read of the user left in the status bar.
    ShownFailure m_failureShown;
    lns::LonMarkObject m_controller;
    TransitionMatrix m_matrix;
    ControllerServiceExchange m_exchange;
    int m_lastWidthSum = 0;
    bool m_pairShown = false;
    bool m_stateShown = false;

    QTableWidget *m_grid = nullptr;
    QWidget *m_indicatorStrip = nullptr;
    QList<QLabel *> m_picInState;
    QList<QLabel *> m_lblInState;
    QGroupBox *m_fraStateAndTimer = nullptr;
    QLabel *m_lblTransitState0 = nullptr;
    QLabel *m_lblTransitState2 = nullptr;
    QLabel *m_lblTransitState1 = nullptr;
    QLabel *m_lblTimer = nullptr;
    QLabel *m_lblAutoTimerUnit = nullptr;
    QCheckBox *m_chkAutoPoll = nullptr;
    QGroupBox *m_fraSelected = nullptr;
    std::array<QLabel *, 4> m_lblMatrix{};
    QPushButton *m_cmdReadInState = nullptr;
    QTimer m_tmrAutoPoll;
    QTimer m_tmrUpdateInStates;
};

// The program's one matrix view, made on first use.
fControllerMatrixView &matrixView();
// What the transition page does to open the view: marks it open for the
// main window, then ShowMatrix.
void openMatrixView(fControllerMatrixView &view, const lns::LonMarkObject &controller, const QString &key,
                    const MatrixRequest &request);

} // namespace mrv
