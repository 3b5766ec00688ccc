/*
 * Clicks the state diagram of the controller transition page and checks what the matrix view
 * selects. The test opens the page for a tree row, takes the diagram's nodes and metrics, and
 * clicks rectangles computed from them. It then compares the view's selection labels and
 * highlighted rows with the global transition list.
 */
#include "statemachinewindow.h"

#include "mainwindow/globals.h"
#include "pages/statemachine/formcontrollertransitstate.h"
#include "pages/statemachine/statediagramwidget.h"
#include "pages/statemachine/transitionmatrix.h"
#include "pages/statemachine/transitions.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace mrv;

namespace {

using namespace statemachinetest;

class TransitionWindow : public StateMachineWindows
{
};

// A click on the picture in front of a box selects that transition's pair
// of states; a later click on a box selects that one state.
TEST_F(TransitionWindow, ATransitionPictureOpensTheMatrixWithItsPairOfStates)
{
    auto *page = open<formControllerTransitState>(rowKey(QStringLiteral("BCoTypeMatrix")));
    ASSERT_NE(page, nullptr);
    StateDiagramWidget *diagram = page->fraPaint()->diagram();
    const DiagramNodes nodes = diagram->nodes();
    const DiagramMetrics m = diagram->metrics();
    ASSERT_GT(nodes.size(), 2);
    // ParentIndex names the node that node 2 hangs under, so that node's state is the expected
    // from side. The size check above keeps index 2 valid.
    const DiagramNode &from = nodes[nodes[2].ParentIndex];

    clickAt(diagram, pictureRect(nodes[2], m).center());
    fControllerMatrixView &view = matrixView();
    ASSERT_TRUE(view.isVisible());
    EXPECT_EQ(view.selectionLabel(1)->text(), from.StateName);
    EXPECT_EQ(view.selectionLabel(2)->text(), nodes[2].StateName);
    EXPECT_TRUE(view.selectionLabel(2)->isVisible());
    const QList<int> rows = highlightedRows(view);
    ASSERT_FALSE(rows.isEmpty());
    for (const int row : rows) {
        EXPECT_EQ(gTransitions()[row].FromState, from.State) << row;
        EXPECT_EQ(gTransitions()[row].ToState, nodes[2].State) << row;
    }

    // A click on node 1's name replaces the pair: label 2 hides, and a highlighted row only needs
    // node 1 on either side.
    clickAt(diagram, nameRect(nodes, 1, m).center());
    EXPECT_EQ(view.selectionLabel(1)->text(), nodes[1].StateName);
    EXPECT_FALSE(view.selectionLabel(2)->isVisible());
    for (const int row : highlightedRows(view)) {
        EXPECT_TRUE(gTransitions()[row].FromState == nodes[1].State || gTransitions()[row].ToState == nodes[1].State)
            << row;
    }
}

} // namespace
