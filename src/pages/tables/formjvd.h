#pragma once

#include "pages/tables/annualshade.h"
#include "pages/pagewindow.h"

#include <QList>

class QPushButton;
class QScrollBar;

namespace mrv {

class JvdPage;

// The drawn diagram of the annual shading page: it paints what the layout
// model says and hands the mouse to the page's logic.
class ShadeDiagram final : public QWidget
{
    Q_OBJECT

public:
    ShadeDiagram(JvdPage &page, QWidget *parent = nullptr);

    ShadeLayout layout() const { return ShadeLayout(width(), height(), m_firstQuarter); }
    void setFirstQuarter(int quarter);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    JvdPage &m_page;
    int m_firstQuarter = 0;
};

// The window of the annual shading page: the diagram Picture1 with its
// scroll bar scrJVDHori, the hour and month labels, the hover labels, the
// two fill buttons and the import button.
class formJVD final : public PageWindow
{
    Q_OBJECT

public:
    explicit formJVD(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int firstControllerPosition);
    // Public, as the page's own import command.
    void ImportJvd();

    JvdPage &page() const { return *m_page; }
    ShadeDiagram *Picture1() const { return m_diagram; }
    QScrollBar *scrJVDHori() const { return m_scroll; }
    QPushButton *cmdSunAll() const { return m_sunAll; }
    QPushButton *cmdShadeAll() const { return m_shadeAll; }
    QPushButton *cmdJVDEinlesen() const { return m_import; }
    // lblJVD 1 to 30 as the page numbers them.
    QLabel *lblJVD(int index) const { return m_labels.value(index); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *addLabel(int index, QWidget *parent);
    void refresh();
    void placeRulers();

    JvdPage *m_page = nullptr;
    ShadeDiagram *m_diagram = nullptr;
    QScrollBar *m_scroll = nullptr;
    QWidget *m_hourRuler = nullptr;
    QWidget *m_monthRuler = nullptr;
    QPushButton *m_sunAll = nullptr;
    QPushButton *m_shadeAll = nullptr;
    QPushButton *m_import = nullptr;
    QList<QLabel *> m_labels;
};

} // namespace mrv
