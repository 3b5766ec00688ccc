#pragma once

#include "pages/statemachine/statediagram.h"

#include <QColor>
#include <QScrollArea>
#include <QWidget>

namespace mrv {

// A Windows colour value (red in the low byte) as a QColor.
QColor fromWindowsColor(qint32 color);

// The state diagram: paints the boxes of a laid-out diagram in their state
// colours, with the transition picture in front of every box but the root,
// and tells which box or picture the user clicked. Its size is the
// diagram's, so a scroll area around it scrolls it.
class StateDiagramWidget : public QWidget
{
    Q_OBJECT

public:
    explicit StateDiagramWidget(QWidget *parent = nullptr);

    void setNodes(const DiagramNodes &nodes);
    const DiagramNodes &nodes() const { return m_nodes; }
    // Pixels, a row as high as a line of the widget's font needs, a column
    // as wide as the widest name needs.
    DiagramMetrics metrics() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // Box k (index into nodes()) was clicked.
    void stateBoxClicked(int k);
    // The transition picture in front of box k was clicked.
    void transitionClicked(int k);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paintBox(QPainter &painter, int k, const DiagramMetrics &metrics) const;
    void paintTransitionPicture(QPainter &painter, const QRect &rect) const;

    DiagramNodes m_nodes;
};

// The frame around the diagram: scroll bars appear when the diagram does not
// fit, and one step scrolls a column or a row.
class StateDiagramArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit StateDiagramArea(QWidget *parent = nullptr);
    StateDiagramWidget *diagram() const { return m_diagram; }
    void setNodes(const DiagramNodes &nodes);

private:
    StateDiagramWidget *m_diagram;
};

} // namespace mrv
