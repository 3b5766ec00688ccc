/*
 * Paints a laid-out state diagram as rounded, coloured boxes, with an arrow plate in front of
 * every box after the first. It also turns left clicks and tooltip requests into box or picture
 * indices. Every geometry question goes through metrics() and the free helpers boxRect, nameRect,
 * pictureRect, boxAt and pictureAt, so painting and hit testing use the same layout. setNodes
 * sizes the widget to its diagram, and StateDiagramArea wraps it in a scroll area that scrolls by
 * one column or one row per step.
 */
#include "statediagramwidget.h"

#include "datapoints/twips.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace mrv {

namespace {

constexpr int kRowTwips = 280;
// Room above and below a name, so that a column holds a name of common length.
constexpr int kRowPadding = 8;

} // namespace

QColor fromWindowsColor(qint32 color)
{
    // Red comes from the low byte, green from the next and blue from the third, and the top byte
    // is dropped; 0x0000FF gives pure red.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

StateDiagramWidget::StateDiagramWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fraPaint"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setMouseTracking(false);
}

void StateDiagramWidget::setNodes(const DiagramNodes &nodes)
{
    m_nodes = nodes;
    // The scroll area does not resize its widget, so resizing to the hint here is what makes the
    // whole diagram reachable; updateGeometry tells any layout that the hint changed.
    resize(sizeHint());
    updateGeometry();
    update();
}

DiagramMetrics StateDiagramWidget::metrics() const
{
    // A pixel either side for the rounding of the glyphs' advances, which
    // otherwise elides a name that fits exactly.
    int widestName = 0;
    for (const DiagramNode &node : m_nodes)
        widestName = std::max(widestName, fontMetrics().horizontalAdvance(node.StateName) + 2);
    // The row height is the larger of the fixed twips height and a font line plus padding, so a
    // large font makes rows taller instead of clipping names.
    return DiagramMetrics::forRowHeight(std::max(twipsToPixels(kRowTwips), fontMetrics().height() + kRowPadding))
        .withRoomForNames(widestName);
}

QSize StateDiagramWidget::sizeHint() const
{
    // One pixel more, so that the last box's frame shows.
    return diagramSize(m_nodes, metrics()) + QSize(1, 1);
}

void StateDiagramWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DiagramMetrics m = metrics();
    // Boxes go first so that the transition plates drawn afterwards lie on top of them.
    for (qsizetype k = 0; k < m_nodes.size(); ++k)
        paintBox(painter, static_cast<int>(k), m);
    for (qsizetype j = 1; j < m_nodes.size(); ++j)
        paintTransitionPicture(painter, pictureRect(m_nodes[j], m));
}

void StateDiagramWidget::paintBox(QPainter &painter, int k, const DiagramMetrics &metrics) const
{
    const DiagramNode &node = m_nodes[k];
    // The 1.5-pixel inset puts the 1-pixel frame on pixel centres inside the box's cell, so
    // neighbouring frames do not touch.
    const QRectF box = QRectF(boxRect(node, metrics)).adjusted(1.5, 1.5, -1.5, -1.5);
    const QColor back = fromWindowsColor(node.BackColor);
    painter.setPen(QPen(back.darker(160), 1));
    painter.setBrush(back);
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(fromWindowsColor(node.TextColor));
    // The columns are as wide as the widest name needs (metrics()).
    const QRect textRect = nameRect(m_nodes, k, metrics);
    // A name wider than its text rect ends in an ellipsis, and the tooltip in event() still shows
    // it in full.
    const QString text = fontMetrics().elidedText(node.StateName, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// An arrow on a small white plate: the transition into the box it stands on.
void StateDiagramWidget::paintTransitionPicture(QPainter &painter, const QRect &rect) const
{
    const QRectF plate = QRectF(rect).adjusted(0.5, 1.5, -0.5, -1.5);
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRoundedRect(plate, 3, 3);
    const qreal y = plate.center().y();
    // The shaft spans the middle 60% of the plate and the head is 22% of its height; a plate 20
    // wide and 10 high gives a shaft from left+4 to right-4 and a head of 2.2 pixels.
    const qreal x0 = plate.left() + plate.width() * 0.2;
    const qreal x1 = plate.right() - plate.width() * 0.2;
    const qreal head = plate.height() * 0.22;
    painter.setPen(QPen(QColor(30, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(x0, y), QPointF(x1, y));
    QPainterPath arrow;
    arrow.moveTo(x1 - head, y - head);
    arrow.lineTo(x1, y);
    arrow.lineTo(x1 - head, y + head);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arrow);
}

void StateDiagramWidget::mousePressEvent(QMouseEvent *event)
{
    // Other buttons go to the base class and emit nothing.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    const int picture = pictureAt(m_nodes, metrics(), point);
    // Pictures are tested before boxes because they are painted over them, so a point over both
    // reports only the transition.
    if (picture >= 0) {
        Q_EMIT transitionClicked(picture);
        return;
    }
    const int box = boxAt(m_nodes, metrics(), point);
    if (box >= 0)
        Q_EMIT stateBoxClicked(box);
}

bool StateDiagramWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // Shows the full state name of the box under the cursor and hides any tip elsewhere;
        // returning true keeps the base class from handling the event again.
        const int box = boxAt(m_nodes, metrics(), help->pos());
        if (box >= 0)
            QToolTip::showText(help->globalPos(), m_nodes[box].StateName, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void StateDiagramWidget::changeEvent(QEvent *event)
{
    // A new font changes metrics(), so setting the same nodes again recomputes the size and
    // repaints.
    if (event->type() == QEvent::FontChange)
        setNodes(m_nodes);
    QWidget::changeEvent(event);
}

StateDiagramArea::StateDiagramArea(QWidget *parent)
    : QScrollArea(parent)
    , m_diagram(new StateDiagramWidget)
{
    setWidget(m_diagram);
    // The widget keeps its diagram size, so scroll bars appear whenever it is larger than the
    // viewport.
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Base);
}

void StateDiagramArea::setNodes(const DiagramNodes &nodes)
{
    m_diagram->setNodes(nodes);
    // The metrics are read after setNodes so that the scroll steps match the new font and names.
    const DiagramMetrics metrics = m_diagram->metrics();
    horizontalScrollBar()->setSingleStep(metrics.columnWidth);
    verticalScrollBar()->setSingleStep(metrics.rowHeight);
}

} // namespace mrv
