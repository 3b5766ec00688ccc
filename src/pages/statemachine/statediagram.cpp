/*
 * Grows the state diagram as a list of boxes whose NodeIndex equals their position, then maps
 * boxes and pictures to rectangles and hit tests. BuildStateDiagram adds boxes level by level
 * through appendChild, and ExtendParentSpans keeps each ancestor's RowSpan covering its children's
 * rows. The layout functions read only Column, Row and the spans, scaled by a DiagramMetrics; the
 * matrix requests turn a clicked box or picture into states.
 */
#include "statediagram.h"

#include <algorithm>

namespace mrv {

namespace {

// The default layout in twips, used by forRowHeight as ratios against the 280-twip row.
constexpr int kTwipsColumn = 1500;
constexpr int kTwipsRow = 280;
constexpr int kTwipsInset = 120;
constexpr int kTwipsPictureWidth = 270;
constexpr int kTwipsPictureHeight = 285;
constexpr int kTwipsNameGap = 60;

// Of several transitions between the same two states only the first is
// drawn. The marking ends at the first element not in use, so repeats after
// it each get their own box.
void markRepeats(TransitionTable &transitions)
{
    for (int i = 0; i < kTransitionCount; ++i) {
        const TransitionEntry &first = transitions[i];
        if (!first.inUse())
            return;
        for (int j = i + 1; j < kTransitionCount; ++j) {
            if (transitions[j].FromState == first.FromState && transitions[j].ToState == first.ToState)
                transitions[j].Drawn = true;
        }
    }
}

DiagramNode nodeOfState(qint16 state, const OutputStateLooks &looks)
{
    DiagramNode node;
    node.State = state;
    const StateLook look = looks.look(state).value_or(unknownState(state));
    node.StateName = look.name;
    node.BackColor = look.backColor;
    node.TextColor = look.textColor;
    return node;
}

// The first box at the level that shows the state, or -1.
int firstNodeAt(const DiagramNodes &nodes, int level, qint16 state)
{
    for (const DiagramNode &node : nodes) {
        if (node.Level == level && node.State == state)
            return node.NodeIndex;
    }
    return -1;
}

bool cellTaken(const DiagramNodes &nodes, int column, int row)
{
    for (const DiagramNode &node : nodes) {
        if (node.Column == column && node.Row == row)
            return true;
    }
    return false;
}

// Hangs a box for the transition's to-state under the parent p.
void appendChild(DiagramNodes &nodes, int p, const TransitionEntry &transition, const OutputStateLooks &looks)
{
    DiagramNode n = nodeOfState(transition.ToState, looks);
    const DiagramNode parent = nodes[p];
    // The new box's index is its position in the list, which the result of firstNodeAt is used as.
    n.NodeIndex = static_cast<qint16>(nodes.size());
    n.ParentIndex = parent.NodeIndex;
    n.Level = static_cast<qint16>(parent.Level + 1);
    n.Column = n.Level;
    n.Row = parent.Row;
    if (!cellTaken(nodes, n.Column, n.Row)) {
        nodes.append(n);
        return;
    }
    // Example: the root is in row 0 and child A in (1,0). A second child B finds (1,0) taken and
    // goes to row 0 + 1, the root's span grows to 2, and any other box at level 1 or deeper in row
    // 1 or below moves down a row.
    n.Row = static_cast<qint16>(n.Row + parent.RowSpan);
    nodes.append(n);
    ExtendParentSpans(nodes, n.NodeIndex);
    for (DiagramNode &other : nodes) {
        if (other.NodeIndex != n.NodeIndex && other.Level >= n.Level && other.Row >= n.Row)
            ++other.Row;
    }
}

} // namespace

DiagramNodes BuildStateDiagram(TransitionTable &transitions, const OutputStateLooks &looks)
{
    DiagramNodes nodes{nodeOfState(0, looks)};
    for (TransitionEntry &transition : transitions)
        transition.Drawn = false;
    markRepeats(transitions);
    // Each pass hangs children only under boxes at the current level, so a box appended in this
    // pass gets its children in the next. The loop ends when a pass adds nothing or after
    // kMaxDiagramLevels passes.
    for (int level = 0; level < kMaxDiagramLevels; ++level) {
        bool added = false;
        for (TransitionEntry &transition : transitions) {
            if (transition.Drawn || !transition.inUse())
                continue;
            const int parent = firstNodeAt(nodes, level, transition.FromState);
            if (parent < 0)
                continue;
            appendChild(nodes, parent, transition, looks);
            // A transition marked Drawn never gets a second box, so a state reached again gets no
            // children through it.
            transition.Drawn = true;
            added = true;
        }
        if (!added)
            break;
    }
    return nodes;
}

void ExtendParentSpans(DiagramNodes &nodes, int k)
{
    const DiagramNode &node = nodes[k];
    if (node.Level == 0 || node.ParentIndex < 0 || node.ParentIndex >= nodes.size())
        return;
    const int p = node.ParentIndex;
    ++nodes[p].RowSpan;
    // Ancestors grow first; then boxes at the parent's level lying below it move down a row to
    // make room for the taller parent.
    ExtendParentSpans(nodes, p);
    const DiagramNode parent = nodes[p];
    for (DiagramNode &other : nodes) {
        if (other.Level == parent.Level && other.NodeIndex != parent.NodeIndex && other.Row >= parent.Row)
            ++other.Row;
    }
}

DiagramMetrics DiagramMetrics::forRowHeight(int rowHeight)
{
    DiagramMetrics metrics;
    metrics.rowHeight = rowHeight;
    // Integer scaling: row height 20 gives column 107, inset 8, picture 19 by 20 and gap 4. The
    // gap is kept at least 1 for very small rows.
    metrics.columnWidth = rowHeight * kTwipsColumn / kTwipsRow;
    metrics.pictureInset = rowHeight * kTwipsInset / kTwipsRow;
    metrics.pictureSize = QSize(rowHeight * kTwipsPictureWidth / kTwipsRow, rowHeight * kTwipsPictureHeight / kTwipsRow);
    metrics.nameGap = std::max(1, rowHeight * kTwipsNameGap / kTwipsRow);
    return metrics;
}

// A name has the column less the part of its own picture inside the column,
// the picture of a child beside it and a gap on either side.
DiagramMetrics DiagramMetrics::withRoomForNames(int widestName) const
{
    DiagramMetrics metrics = *this;
    const int pictureInColumn = pictureSize.width() - pictureInset;
    // The inset terms add up to the picture's full width. With the defaults, a name of 1200 needs
    // 1200 + 270 + 120 = 1590 and widens the column; columns never shrink.
    metrics.columnWidth = std::max(columnWidth, widestName + pictureInColumn + pictureInset + 2 * nameGap);
    return metrics;
}

QRect boxRect(const DiagramNode &node, const DiagramMetrics &metrics)
{
    return QRect(node.Column * metrics.columnWidth, node.Row * metrics.rowHeight,
                 node.ColumnSpan * metrics.columnWidth, node.RowSpan * metrics.rowHeight);
}

QRect pictureRect(const DiagramNode &node, const DiagramMetrics &metrics)
{
    // The picture starts pictureInset left of its column, reaching into the parent's column.
    return QRect(QPoint(node.Column * metrics.columnWidth - metrics.pictureInset, node.Row * metrics.rowHeight),
                 metrics.pictureSize);
}

QRect nameRect(const DiagramNodes &nodes, int k, const DiagramMetrics &metrics)
{
    const DiagramNode &node = nodes[k];
    const QRect box = boxRect(node, metrics);
    const QRect firstRow(box.left(), box.top(), box.width(), metrics.rowHeight);
    int left = box.left() + metrics.nameGap;
    if (node.ParentIndex >= 0)
        left = pictureRect(node, metrics).right() + 1 + metrics.nameGap;
    int right = box.right() + 1 - metrics.nameGap;
    // The loop starts at 1 since the root has no picture. Only pictures that overlap this box's
    // first row and start right of its left edge, those of its children, cut the name short.
    for (qsizetype j = 1; j < nodes.size(); ++j) {
        const QRect picture = pictureRect(nodes[j], metrics);
        if (j != k && picture.intersects(firstRow) && picture.left() > box.left())
            right = std::min(right, picture.left() - metrics.nameGap);
    }
    return QRect(left, firstRow.top(), std::max(0, right - left), firstRow.height());
}

QSize diagramSize(const DiagramNodes &nodes, const DiagramMetrics &metrics)
{
    int width = 0;
    for (const DiagramNode &node : nodes)
        width = std::max(width, (node.Column + node.ColumnSpan) * metrics.columnWidth);
    // The root's span counts every row, since ExtendParentSpans grows it for each added row.
    const int height = nodes.isEmpty() ? 0 : nodes.first().RowSpan * metrics.rowHeight;
    return QSize(width, height);
}

int pictureAt(const DiagramNodes &nodes, const DiagramMetrics &metrics, QPoint point)
{
    // Searched from the last box, so later boxes win overlaps; the root, having no picture, is
    // skipped.
    for (qsizetype j = nodes.size() - 1; j >= 1; --j) {
        if (pictureRect(nodes[j], metrics).contains(point))
            return static_cast<int>(j);
    }
    return -1;
}

int boxAt(const DiagramNodes &nodes, const DiagramMetrics &metrics, QPoint point)
{
    if (pictureAt(nodes, metrics, point) >= 0)
        return -1;
    for (qsizetype j = nodes.size() - 1; j >= 0; --j) {
        if (boxRect(nodes[j], metrics).contains(point))
            return static_cast<int>(j);
    }
    return -1;
}

MatrixRequest matrixForAll()
{
    return {kStateNotInUse, kStateNotInUse, 2};
}

MatrixRequest matrixForBox(const DiagramNodes &nodes, int k)
{
    return {nodes[k].State, nodes[k].State, 2};
}

MatrixRequest matrixForPicture(const DiagramNodes &nodes, int k)
{
    if (nodes[k].ParentIndex < 0)
        return matrixForBox(nodes, k);
    // The root has no picture, so it asks for its box instead.
    return {nodes[nodes[k].ParentIndex].State, nodes[k].State, 1};
}

} // namespace mrv
