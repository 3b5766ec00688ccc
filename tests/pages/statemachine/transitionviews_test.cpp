#include "pages/statemachine/fcontrollermatrixview.h"
#include "pages/statemachine/shippeddescriptions.h"
#include "pages/statemachine/statediagramwidget.h"
#include "pages/statemachine/transitionpage.h"

#include "datapointsfixture.h"
#include "datapoints/recordreaders.h"
#include "texts/textservice.h"
#include "lns/devicesimulation.h"
#include "mainwindow/globals.h"
#include "datapoints/lnsrecords.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace mrv;

namespace {

const QString kInterfaceFolder = QStringLiteral(MRV_SOURCE_DIR "/data/interface");

// The demo device with the shipped descriptions loaded into its controllers,
// and the transition page's logic on its first blind controller.
class TransitionViews : public DataPointTest
{
protected:
    void SetUp() override
    {
        DataPointTest::SetUp();
        LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language"));
        resetGlobals();
        connectionState().gSystem = system;
        ASSERT_EQ(loadShippedDescriptions(server, kInterfaceFolder), 6);
        key = GetMatrixExtension(objectRecords(controller()))->Value1;
        // made once the texts are loaded, as the program makes it
        viewOwner = std::make_unique<fControllerMatrixView>([this] { return systemRecords(); });
    }

    lns::LonMarkObject controller() const { return object(kBlindController0); }
    ExtensionList systemRecords() const { return mrv::systemRecords(system); }

    // Reads the controller's transitions as the transition page does.
    void readTransitions()
    {
        page.ShowForm(controller(), key, 19);
        ASSERT_TRUE(page.Read());
    }

    // A matrix view on the controller, opened from the page's button.
    void openMatrix(const MatrixRequest &request = matrixForAll())
    {
        openMatrixView(*viewOwner, controller(), key, request);
    }

    QString requestOnDevice() const { return deviceValue(office, kServiceRequestNvIndex); }

    QString key;
    ControllerTransitions page{nullptr, [this] { return systemRecords(); }};
    std::unique_ptr<fControllerMatrixView> viewOwner;
    fControllerMatrixView &view() { return *viewOwner; }
};

// ---- the transition page's logic -----------------------------------------

TEST_F(TransitionViews, ReadingTheTransitionsLaysOutTheDiagramOfTheDescription)
{
    int builds = 0;
    page.diagramBuilt = [&] { ++builds; };
    gAutoTimerUnit() = -1;
    readTransitions();

    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(page.matrixEnabled());
    EXPECT_EQ(gTransitions()[0].FromState, 0);
    EXPECT_EQ(gTransitions()[0].ToState, 1);
    EXPECT_FALSE(gTransitions()[20].inUse());
    EXPECT_EQ(gOutputStateNames()[1], QStringLiteral("Wind protection"));
    EXPECT_EQ(gOutputStateNames()[9], QStringLiteral("255"));
    EXPECT_GE(gAutoTimerUnit(), 0);

    const DiagramNodes &nodes = page.nodes();
    ASSERT_GT(nodes.size(), 8);
    EXPECT_EQ(nodes[0].StateName, QStringLiteral("Automatic"));
    EXPECT_EQ(nodes[1].StateName, QStringLiteral("Wind protection"));
    EXPECT_EQ(nodes[1].BackColor, 16711680);
    // every output state of the description is reached from Automatic
    QSet<int> states;
    for (const DiagramNode &node : nodes)
        states.insert(node.State);
    EXPECT_EQ(states, (QSet<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(TransitionViews, AFailedReadKeepsTheTableAndTheDiagram)
{
    readTransitions();
    const DiagramNodes before = page.nodes();
    office.simulation().setUnreachable(true);
    int builds = 0;
    page.diagramBuilt = [&] { ++builds; };
    EXPECT_FALSE(page.Read());
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(page.nodes().size(), before.size());
    EXPECT_EQ(gTransitions()[0].ToState, 1);
}

// ---- the diagram widget ---------------------------------------------------

TEST_F(TransitionViews, ClickingABoxOrAPictureNamesTheStatesForTheMatrix)
{
    readTransitions();
    StateDiagramArea area;
    area.setNodes(page.nodes());
    area.resize(200, 120);
    area.show();
    QCoreApplication::sendPostedEvents();
    StateDiagramWidget *diagram = area.diagram();
    const DiagramMetrics m = diagram->metrics();
    QSignalSpy boxes(diagram, &StateDiagramWidget::stateBoxClicked);
    QSignalSpy pictures(diagram, &StateDiagramWidget::transitionClicked);

    QTest::mouseClick(diagram, Qt::LeftButton, {}, boxRect(page.nodes()[1], m).center() + QPoint(m.columnWidth / 4, 0));
    QTest::mouseClick(diagram, Qt::LeftButton, {}, pictureRect(page.nodes()[2], m).center());
    ASSERT_EQ(boxes.size(), 1);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(matrixForBox(page.nodes(), boxes[0][0].toInt()), (MatrixRequest{1, 1, 2}));
    const int k = pictures[0][0].toInt();
    EXPECT_EQ(k, 2);
    EXPECT_EQ(matrixForPicture(page.nodes(), k), (MatrixRequest{0, page.nodes()[2].State, 1}));

    // wider and higher than its frame: both bars, a column or a row a step
    EXPECT_TRUE(area.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area.verticalScrollBar()->isVisible());
    EXPECT_EQ(area.horizontalScrollBar()->singleStep(), m.columnWidth);
    EXPECT_EQ(area.verticalScrollBar()->singleStep(), m.rowHeight);
}

// Every box shows its whole name between the picture in front of it and the
// pictures of its children, in the widget's own font.
TEST_F(TransitionViews, EveryNameShowsWholeBesideThePictures)
{
    readTransitions();
    StateDiagramWidget diagram;
    diagram.setNodes(page.nodes());
    const DiagramMetrics m = diagram.metrics();
    const QFontMetrics font = diagram.fontMetrics();
    for (int k = 0; k < page.nodes().size(); ++k) {
        const QString name = page.nodes()[k].StateName;
        const QRect room = nameRect(page.nodes(), k, m);
        EXPECT_EQ(font.elidedText(name, Qt::ElideRight, room.width()), name) << k;
        EXPECT_TRUE(boxRect(page.nodes()[k], m).contains(room)) << k;
    }
}

// ---- the matrix view ------------------------------------------------------

TEST_F(TransitionViews, OpeningTheMatrixListsTheTransitionsAndReadsTheLiveStateOnce)
{
    readTransitions();
    lns::ControllerState state;
    state.outputState = 2;
    state.autoTimer = 17;
    state.inputStates[0] = 2; // Wind alarm
    state.inputStates[1] = 3; // Brightness
    state.inputStates[13] = 1;
    office.simulation().setController(0, state);

    openMatrix();

    EXPECT_TRUE(globals().gMatrixViewOpen);
    EXPECT_TRUE(view().isVisible());
    EXPECT_TRUE(view().windowTitle().startsWith(office.Name() + QLatin1Char('\\') + controller().Name()));
    QTableWidget *grid = view().grid();
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Automatic"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(grid->item(0, 1)->background().color(), QColor(Qt::white));
    EXPECT_FALSE(grid->isRowHidden(19));
    EXPECT_TRUE(grid->isRowHidden(20));
    EXPECT_TRUE(grid->isColumnHidden(15)); // input 14 is not used
    EXPECT_FALSE(view().selectionLabel(2)->isVisible());

    // one indicator per used input, under its column
    ASSERT_EQ(view().inputLabels().size(), 14);
    EXPECT_EQ(view().inputLabels()[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(view().inputLabels()[2]->text(), QStringLiteral("0"));
    EXPECT_EQ(view().inputLabels()[13]->text(), QStringLiteral("0"));
    const QPoint column1 = grid->viewport()->mapTo(&view(), QPoint(grid->columnViewportPosition(1), 0));
    const QPoint indicator = view().inputLabels()[0]->mapTo(&view(), QPoint(0, 0));
    EXPECT_NEAR(indicator.x(), column1.x(), 2);
    EXPECT_EQ(view().inputLabels()[0]->width(), grid->columnWidth(1));

    EXPECT_EQ(view().stateLabel()->text(), QStringLiteral("Sun protection"));
    EXPECT_EQ(view().timerLabel()->text(), QStringLiteral("17"));
    EXPECT_FALSE(view().autoPoll()->isChecked());

    // the same description again while open: only the selection changes
    const QString request = requestOnDevice();
    openMatrix(MatrixRequest{4, 4, 2});
    EXPECT_EQ(requestOnDevice(), request);
    EXPECT_EQ(grid->item(5, 1)->background().color(), fromWindowsColor(kHighlightColor));
    EXPECT_EQ(view().selectionLabel(1)->text(), QStringLiteral("Night closed"));
}

TEST_F(TransitionViews, ALiveStateOnlyCountsWhenTheReplyEchoesTheRequest)
{
    readTransitions();
    openMatrix();
    ASSERT_EQ(view().inputLabels().size(), 14);

    office.simulation().failNext(lns::DeviceOperation::NvWrite);
    view().cmdReadInState_Click(); // the first group's reply answers the request before
    EXPECT_EQ(view().inputLabels().size(), 14); // the two later groups were answered
    office.simulation().setUnreachable(true);
    view().cmdReadInState_Click();
    EXPECT_TRUE(view().inputLabels().isEmpty());
    EXPECT_FALSE(view().stateLabel()->isVisibleTo(&view()));
    EXPECT_FALSE(view().timerLabel()->isVisibleTo(&view()));
}

TEST_F(TransitionViews, TheTimersPollOnlyWhenTickedAndRelayAfterAColumnChanged)
{
    readTransitions();
    openMatrix();
    EXPECT_EQ(view().autoPollTimer().interval(), 5000);
    EXPECT_EQ(view().layoutTimer().interval(), 300);

    const QString request = requestOnDevice();
    view().tmrAutoPoll_Timer();
    EXPECT_EQ(requestOnDevice(), request);

    lns::ControllerState state;
    state.outputState = 30;
    state.autoTimer = 255;
    office.simulation().setController(0, state);
    view().autoPoll()->setChecked(true);
    view().autoPoll()->setEnabled(false); // a read holds the busy lock
    view().tmrAutoPoll_Timer();
    EXPECT_EQ(requestOnDevice(), request);
    view().autoPoll()->setEnabled(true);
    view().tmrAutoPoll_Timer();
    EXPECT_NE(requestOnDevice(), request);
    EXPECT_EQ(view().stateLabel()->text(), QStringLiteral("Undefined,  Number: 30"));
    EXPECT_EQ(view().stateLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(view().timerLabel()->text(), QStringLiteral("Invalid"));

    view().tmrUpdateInStates_Timer();
    const int before = view().inputLabels()[1]->x();
    view().grid()->setColumnWidth(1, view().grid()->columnWidth(1) + 20);
    view().tmrUpdateInStates_Timer();
    EXPECT_EQ(view().inputLabels()[1]->x(), before + 20);
    gAutoTimerUnit() = 1;
    view().tmrUpdateInStates_Timer();
    EXPECT_EQ(view().timerUnitLabel()->text(), QStringLiteral("min"));
}

TEST_F(TransitionViews, ClosingAndReopeningFillsTheGridAndReadsAgain)
{
    readTransitions();
    openMatrix(MatrixRequest{0, 2, 1});
    EXPECT_EQ(view().grid()->item(2, 1)->background().color(), fromWindowsColor(kHighlightColor));
    view().autoPoll()->setChecked(true);
    view().close();
    EXPECT_FALSE(globals().gMatrixViewOpen);
    EXPECT_FALSE(view().matrix().bGridFilled());

    const QString request = requestOnDevice();
    openMatrix();
    EXPECT_NE(requestOnDevice(), request);
    EXPECT_FALSE(view().autoPoll()->isChecked());
    EXPECT_TRUE(view().matrix().bGridFilled());
}

// A closed view polls nothing: whether the window's button or Escape closed
// it, both timers stop, and the next opening starts them with automatic
// refreshing off.
TEST_F(TransitionViews, ClosingStopsBothTimersAndOpeningStartsThem)
{
    enum class Close { Button, Escape };
    readTransitions();
    for (const Close how : {Close::Button, Close::Escape}) {
        SCOPED_TRACE(how == Close::Button ? "button" : "Escape");
        openMatrix();
        EXPECT_TRUE(view().autoPollTimer().isActive());
        EXPECT_TRUE(view().layoutTimer().isActive());
        view().autoPoll()->setChecked(true);

        if (how == Close::Button)
            view().close();
        else
            QTest::keyClick(&view(), Qt::Key_Escape);
        EXPECT_FALSE(view().isVisible());
        EXPECT_FALSE(globals().gMatrixViewOpen);
        EXPECT_FALSE(view().autoPollTimer().isActive());
        EXPECT_FALSE(view().layoutTimer().isActive());

        openMatrix(MatrixRequest{4, 4, 2});
        EXPECT_TRUE(view().autoPollTimer().isActive());
        EXPECT_FALSE(view().autoPoll()->isChecked());
        view().close();
    }
}

// ---- pictures to look at --------------------------------------------------

// Renders both views to PNG files for a person to look at; the folder is
// $MRV_RENDER_DIR, or the build's renders/ folder.
TEST_F(TransitionViews, RenderBothViewsToImages)
{
    readTransitions();
    lns::ControllerState state;
    state.outputState = 3;
    state.autoTimer = 42;
    for (int input = 0; input < 14; ++input)
        state.inputStates[input] = input % 4;
    office.simulation().setController(0, state);
    const QString folder = qEnvironmentVariableIsSet("MRV_RENDER_DIR") ? qEnvironmentVariable("MRV_RENDER_DIR")
                                                                       : QStringLiteral(MRV_RENDER_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));

    StateDiagramArea area;
    area.setNodes(page.nodes());
    area.resize(area.diagram()->sizeHint() + QSize(4, 4));
    area.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(area.grab().save(folder + QStringLiteral("/state-diagram.png")));

    area.resize(320, 160);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(area.grab().save(folder + QStringLiteral("/state-diagram-scrolled.png")));

    openMatrix(MatrixRequest{0, 2, 1});
    view().resize(1000, 560);
    view().tmrUpdateInStates_Timer();
    EXPECT_TRUE(view().grab().save(folder + QStringLiteral("/transition-matrix.png")));
}

} // namespace
