#include "statemachinewindow.h"

#include "datapoints/cmouser.h"
#include "datapoints/recordreaders.h"
#include "mainwindow/globals.h"
#include "pages/controller/controllerservice.h"
#include "pages/statemachine/formcontrollertransitstate.h"
#include "pages/statemachine/statediagramwidget.h"
#include "pages/statemachine/transitionmatrix.h"
#include "pages/statemachine/transitions.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace mrv;

namespace {

using namespace statemachinetest;

// The matrix view of the first blind controller, opened from its transition
// page in the whole program.
class MatrixViewWindow : public StateMachineWindows
{
protected:
    formControllerTransitState *openTransitions()
    {
        return open<formControllerTransitState>(rowKey(QStringLiteral("BCoTypeMatrix")));
    }
    // Opens the view with the page's Details button.
    fControllerMatrixView *openView()
    {
        formControllerTransitState *page = openTransitions();
        if (!page)
            return nullptr;
        click(page->cmdMatrix());
        return &matrixView();
    }
    QPushButton *readButton(const fControllerMatrixView &view) const
    {
        return view.findChild<QPushButton *>(QStringLiteral("cmdReadInState"));
    }
    QString requestOnDevice() const { return variableOnDevice(kServiceRequestNvIndex); }
    void controllerRuns(int outputState, int autoTimer, std::initializer_list<std::pair<int, int>> inputs = {})
    {
        lns::ControllerState state;
        state.outputState = outputState;
        state.autoTimer = autoTimer;
        for (const auto &[input, live] : inputs)
            state.inputStates[input] = live;
        device().setController(0, state);
    }
};

TEST_F(MatrixViewWindow, TheViewListsTheTransitionsAndShowsTheLiveStateUnderItsColumns)
{
    controllerRuns(2, 17, {{0, 2}, {1, 3}, {13, 1}}); // wind alarm, brightness, the last used input
    fControllerMatrixView *view = openView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(globals().gMatrixViewOpen);
    EXPECT_TRUE(view->windowTitle().startsWith(demo->first.Name() + QLatin1Char('\\') + object(kBlindController0).Name()));

    QTableWidget *grid = view->grid();
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Automatic"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("1"));
    EXPECT_FALSE(grid->isRowHidden(19));
    EXPECT_TRUE(grid->isRowHidden(20)) << "a transition not in use";
    EXPECT_TRUE(grid->isColumnHidden(15)) << "input 14 is not used";
    EXPECT_TRUE(highlightedRows(*view).isEmpty());
    EXPECT_FALSE(view->selectionLabel(2)->isVisible());

    // One indicator per used input, under its column.
    ASSERT_EQ(view->inputLabels().size(), 14);
    EXPECT_EQ(view->inputLabels()[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(view->inputLabels()[2]->text(), QStringLiteral("0"));
    const QPoint column1 = grid->viewport()->mapTo(view, QPoint(grid->columnViewportPosition(1), 0));
    EXPECT_NEAR(view->inputLabels()[0]->mapTo(view, QPoint(0, 0)).x(), column1.x(), 2);
    EXPECT_EQ(view->inputLabels()[0]->width(), grid->columnWidth(1));
    EXPECT_EQ(view->stateLabel()->text(), QStringLiteral("Sun protection"));
    EXPECT_EQ(view->timerLabel()->text(), QStringLiteral("17"));
    EXPECT_FALSE(view->autoPoll()->isChecked());

    // A state box while the view is open: only the selection changes.
    auto *page = dynamic_cast<formControllerTransitState *>(visiblePage());
    ASSERT_NE(page, nullptr);
    StateDiagramWidget *diagram = page->fraPaint()->diagram();
    const DiagramNodes nodes = diagram->nodes();
    qsizetype nightClosed = 0;
    while (nightClosed < nodes.size() && nodes[nightClosed].StateName != QLatin1String("Night closed"))
        ++nightClosed;
    ASSERT_LT(nightClosed, nodes.size());
    const QString request = requestOnDevice();
    clickAt(diagram, nameRect(nodes, int(nightClosed), diagram->metrics()).center());
    EXPECT_EQ(requestOnDevice(), request);
    EXPECT_EQ(view->selectionLabel(1)->text(), QStringLiteral("Night closed"));
    const QList<int> rows = highlightedRows(*view);
    ASSERT_FALSE(rows.isEmpty());
    const int state = nodes[nightClosed].State;
    for (const int row : rows) {
        EXPECT_TRUE(gTransitions()[row].FromState == state || gTransitions()[row].ToState == state) << row;
    }
}

// The indicators show only a reply that echoes the request; when the device
// does not answer they go, and so do the state and the timer.
TEST_F(MatrixViewWindow, ALiveStateOnlyCountsWhenTheReplyEchoesTheRequest)
{
    fControllerMatrixView *view = openView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->inputLabels().size(), 14);

    device().failNext(lns::DeviceOperation::NvWrite);
    click(readButton(*view)); // the first group's reply answers the request before
    EXPECT_EQ(view->inputLabels().size(), 14); // the two later groups were answered
    device().setUnreachable(true);
    click(readButton(*view));
    EXPECT_TRUE(view->inputLabels().isEmpty());
    EXPECT_FALSE(view->stateLabel()->isVisibleTo(view));
    EXPECT_FALSE(view->timerLabel()->isVisibleTo(view));
}

// The auto-poll timer refreshes only while its box is ticked and enabled
// (the busy lock of a running read leaves it disabled); the layout timer
// lays the indicators out again after a column was widened by dragging.
// The timers' ticks are run by hand: nothing here waits for real time.
TEST_F(MatrixViewWindow, TheTimersPollOnlyWhenTickedAndRelayAfterAColumnIsDragged)
{
    fControllerMatrixView *view = openView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->autoPollTimer().interval(), 5000);
    EXPECT_EQ(view->layoutTimer().interval(), 300);
    const QString request = requestOnDevice();
    view->tmrAutoPoll_Timer();
    EXPECT_EQ(requestOnDevice(), request);

    controllerRuns(30, 255);
    clickMark(view->autoPoll());
    ASSERT_TRUE(view->autoPoll()->isChecked());
    {
        CMouser busy; // a read is running
        busy.SetBusy();
        view->tmrAutoPoll_Timer();
    }
    EXPECT_EQ(requestOnDevice(), request);
    view->tmrAutoPoll_Timer();
    EXPECT_NE(requestOnDevice(), request);
    EXPECT_EQ(view->stateLabel()->text(), QStringLiteral("Undefined,  Number: 30"));
    EXPECT_EQ(view->stateLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(view->timerLabel()->text(), QStringLiteral("Invalid"));

    view->tmrUpdateInStates_Timer();
    const int before = view->inputLabels()[1]->x();
    QHeaderView *header = view->grid()->horizontalHeader();
    const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    const int middle = header->height() / 2;
    drag(header->viewport(), QPoint(edge, middle), QPoint(edge + 20, middle));
    view->tmrUpdateInStates_Timer();
    EXPECT_EQ(view->inputLabels()[1]->x(), before + 20);

    gAutoTimerUnit() = 1;
    view->tmrUpdateInStates_Timer();
    EXPECT_EQ(view->timerUnitLabel()->text(), QStringLiteral("min"));
}

// A closed view polls nothing, whether Escape or the window's close button
// closed it; opening it again fills the grid, reads the live state once and
// starts both timers with automatic refreshing off.
TEST_F(MatrixViewWindow, ClosingStopsBothTimersAndReopeningReadsAgain)
{
    enum class Close { Escape, Button };
    for (const Close how : {Close::Escape, Close::Button}) {
        SCOPED_TRACE(how == Close::Escape ? "Escape" : "button");
        fControllerMatrixView *view = openView();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->autoPollTimer().isActive());
        EXPECT_TRUE(view->layoutTimer().isActive());
        clickMark(view->autoPoll());

        if (how == Close::Escape)
            key(view->autoPoll(), Qt::Key_Escape);
        else
            view->close(); // as the window's close button does
        EXPECT_FALSE(view->isVisible());
        EXPECT_FALSE(globals().gMatrixViewOpen);
        EXPECT_FALSE(view->autoPollTimer().isActive());
        EXPECT_FALSE(view->layoutTimer().isActive());
        EXPECT_FALSE(view->matrix().bGridFilled());

        const QString request = requestOnDevice();
        view = openView();
        ASSERT_NE(view, nullptr);
        EXPECT_NE(requestOnDevice(), request);
        EXPECT_TRUE(view->matrix().bGridFilled());
        EXPECT_TRUE(view->autoPollTimer().isActive());
        EXPECT_FALSE(view->autoPoll()->isChecked());
        view->close();
    }
}

} // namespace
