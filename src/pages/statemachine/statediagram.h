#pragma once

#include "pages/statemachine/transitions.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace mrv {

// The state diagram of a controller: a tree of output-state boxes grown from
// output state 0. A box stands in the column of its level and the rows of
// its children; a transition picture sits in front of every box but the root.

// One box of the diagram.
struct DiagramNode
{
    qint16 NodeIndex = 0;
    qint16 State = 0;
    QString StateName;
    qint16 ColumnSpan = 1;
    qint16 RowSpan = 1;
    qint16 Column = 0;
    qint16 Row = 0;
    qint16 ParentIndex = -1;
    qint16 Level = 0;
    qint32 BackColor = 0;
    qint32 TextColor = 0;
};
using DiagramNodes = QList<DiagramNode>;

// Levels below the root at most.
inline constexpr int kMaxDiagramLevels = 25;

// Lays out the transitions that output state 0 reaches. Of several
// transitions between the same two states only the first gets a box, as
// long as no element not in use came before it; each transition is drawn
// once, under the first box of its from-state at the lowest level that
// reaches it; a state reached again gets a further box without children.
// Elements not in use are never drawn; a state that the tables do not hold
// shows as unknown. Sets Drawn in the table.
DiagramNodes BuildStateDiagram(TransitionTable &transitions, const OutputStateLooks &looks);

// Box k got a row below its first one: its parent grows by a row, up to the
// root, and the boxes beside each grown parent move down a row.
void ExtendParentSpans(DiagramNodes &nodes, int k);

// Where the boxes and pictures go, in any unit: one column, one row, how
// far a picture reaches back into its parent's column, and its size.
struct DiagramMetrics
{
    int columnWidth = 1500;
    int rowHeight = 280;
    int pictureInset = 120;
    QSize pictureSize{270, 285};
    // Space between a name and what stands beside it in its box.
    int nameGap = 60;

    // Scaled so that a row is rowHeight high, in proportion to the twips above.
    static DiagramMetrics forRowHeight(int rowHeight);
    // Columns widened where needed, so that a name this wide fits whole
    // between the picture in front of its box and one of a child beside it.
    DiagramMetrics withRoomForNames(int widestName) const;
};

QRect boxRect(const DiagramNode &node, const DiagramMetrics &metrics);
QRect pictureRect(const DiagramNode &node, const DiagramMetrics &metrics);
// Where the name of box k stands: its first row, behind the picture in front
// of it and ending before any picture that reaches into that row from the
// next column, so that no picture covers the name.
QRect nameRect(const DiagramNodes &nodes, int k, const DiagramMetrics &metrics);
// As wide as the rightmost box reaches, as high as the root's rows.
QSize diagramSize(const DiagramNodes &nodes, const DiagramMetrics &metrics);
// The node whose transition picture lies at the point (pictures lie in
// front of the boxes), or -1.
int pictureAt(const DiagramNodes &nodes, const DiagramMetrics &metrics, QPoint point);
// The node whose box lies at the point and no picture covers it, or -1.
int boxAt(const DiagramNodes &nodes, const DiagramMetrics &metrics, QPoint point);

// What the matrix view is asked to show.
struct MatrixRequest
{
    qint16 fromState = kStateNotInUse;
    qint16 toState = kStateNotInUse;
    qint16 mode = 2; // 1: the transitions of the pair, 2: every transition from the first or to the second state

    bool operator==(const MatrixRequest &) const = default;
};
// The button: every transition, nothing highlighted.
MatrixRequest matrixForAll();
// Box k: the transitions from and to its state.
MatrixRequest matrixForBox(const DiagramNodes &nodes, int k);
// The picture of box k: the transitions from its parent's state to its state.
MatrixRequest matrixForPicture(const DiagramNodes &nodes, int k);

} // namespace mrv
