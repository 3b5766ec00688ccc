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

#include <QDir>
#include <QScrollBar>
#include <QSignalSpy>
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
