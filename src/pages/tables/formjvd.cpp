/*
 * Shows a JvdPage's annual shade diagram with a month ruler to the left, an hour ruler below, a
 * scroll bar over the day, hover labels for the cell under the pointer, and fill and import
 * buttons. ShadeDiagram paints from its ShadeLayout and passes presses, moves and releases to the
 * page together with that layout. The page owns the diagram and reports changes through its change
 * listener, which calls refresh. Scrolling sets the diagram's first quarter, and every refresh or
 * resize places the ruler labels again.
 */
#include "formjvd.h"

#include "pages/tables/jvdpage.h"
#include "mainwindow/fmain.h"
#include "texts/textservice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace mrv {

namespace {

// The shade colour also fills the whole background, so everything outside the cells reads as
// shade.
const QColor kSunColour(255, 128, 0);
const QColor kShadeColour(255, 255, 192);
// The smallest cell that still takes a click: narrow enough that the
// diagram with its month ruler fits the page at the program's size, so the
// whole day can be scrolled into view and painted.
constexpr int kMinimumCellWidth = 8;
constexpr int kMinimumCellHeight = 10;
// A 16-pixel cell gives a preferred size of 768 by 384.
constexpr int kPreferredCell = 16;

// Text numbers for captions set through the Tag property. Labels 1 to 5 are the captions and hover
// texts, 8 to 18 the hour labels and 19 to 30 the month labels.
constexpr int kTextHourArrow = 1164;
constexpr int kTextDate = 1162;
constexpr int kTextTime = 1163;
constexpr int kTextSunAll = 1166;
constexpr int kTextShadeAll = 1167;
constexpr int kTextImport = 1325;
constexpr int kTextImportTip = 1222;
constexpr int kFirstHourLabel = 8;
constexpr int kFirstMonthLabel = 19;

QString buttonColours(const QColor &colour)
{
    return QStringLiteral("QPushButton { background-color: %1; color: black; padding: 4px 12px; }").arg(colour.name());
}

} // namespace

ShadeDiagram::ShadeDiagram(JvdPage &page, QWidget *parent)
    : QWidget(parent)
    , m_page(page)
{
    setObjectName(QStringLiteral("Picture1"));
    // Mouse tracking lets moves without a pressed button reach the page, so the hover texts follow
    // the pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // At least 384 by 240, that is 48 columns of 8 pixels and 24 rows of 10.
    setMinimumSize(minimumSizeHint());
}

void ShadeDiagram::setFirstQuarter(int quarter)
{
    m_firstQuarter = quarter;
    update();
}

QSize ShadeDiagram::sizeHint() const
{
    return {ShadeLayout::kVisibleColumns * kPreferredCell, AnnualShade::kRows * kPreferredCell};
}

QSize ShadeDiagram::minimumSizeHint() const
{
    return {ShadeLayout::kVisibleColumns * kMinimumCellWidth, AnnualShade::kRows * kMinimumCellHeight};
}

void ShadeDiagram::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const ShadeLayout model = layout();
    // The background goes first, then the grid lines, then the cell boxes over them.
    painter.fillRect(rect(), kShadeColour);
    painter.setPen(Qt::black);
    // The last line in each direction lies at the full width or height, one pixel beyond the
    // widget, so coordinates are held to the last pixel.
    for (const ShadeLayout::Line &line : model.DrawGridLines())
        painter.drawLine(std::min(line.x1, width() - 1), std::min(line.y1, height() - 1),
                         std::min(line.x2, width() - 1), std::min(line.y2, height() - 1));
    painter.setPen(Qt::NoPen);
    // A rectangle built from two points includes both corners, so subtracting 1 keeps each box to
    // x1 through x2 - 1.
    for (const ShadeLayout::Cell &cell : model.DrawShadeCells(m_page.shade()))
        painter.fillRect(QRect(QPoint(cell.x1, cell.y1), QPoint(cell.x2 - 1, cell.y2 - 1)),
                         cell.sun ? kSunColour : kShadeColour);
}

void ShadeDiagram::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // formJVD places the rulers again on this signal.
    Q_EMIT resized();
}

void ShadeDiagram::mousePressEvent(QMouseEvent *event)
{
    // Only left-button presses and releases are passed on, while moves go to the page whatever
    // button is held.
    if (event->button() == Qt::LeftButton)
        m_page.pressAt(layout(), event->position().x(), event->position().y());
}

void ShadeDiagram::mouseMoveEvent(QMouseEvent *event)
{
    m_page.moveTo(layout(), event->position().x(), event->position().y());
}

void ShadeDiagram::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_page.releaseAt(layout(), event->position().x(), event->position().y());
}

formJVD::formJVD(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    // The page comes from keepPage under the name formJVD, with a factory that makes a JvdPage.
    m_page = &keepPage<JvdPage>(QStringLiteral("formJVD"), [](PageHost &host) { return std::make_unique<JvdPage>(host); });
    // Slots up to index 30, with index 0 left empty.
    m_labels.resize(31, nullptr);

    m_diagram = new ShadeDiagram(*m_page, this);
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setObjectName(QStringLiteral("scrJVDHori"));
    // Scroll values are first quarters from 0 to 48, and a step of 4 moves one hour.
    m_scroll->setRange(0, ShadeLayout::kScrollMaximum);
    m_scroll->setSingleStep(ShadeLayout::kScrollStep);
    m_scroll->setPageStep(ShadeLayout::kScrollStep);

    m_hourRuler = new QWidget(this);
    m_monthRuler = new QWidget(this);
    for (int i = 0; i < ShadeLayout::kHourLabels; ++i)
        addLabel(kFirstHourLabel + i, m_hourRuler);
    const QLocale locale;
    int widestMonth = 0;
    for (int i = 0; i < ShadeLayout::kMonthLabels; ++i) {
        QLabel *month = addLabel(kFirstMonthLabel + i, m_monthRuler);
        month->setText(locale.monthName(i + 1, QLocale::ShortFormat));
        widestMonth = std::max(widestMonth, month->sizeHint().width());
    }
    // The month ruler is six pixels wider than the widest short month name.
    m_monthRuler->setFixedWidth(widestMonth + 6);
    m_hourRuler->setFixedHeight(fontMetrics().height() + 4);

    QLabel *hourArrow = addLabel(1, this);
    hourArrow->setProperty("Tag", kTextHourArrow);
    QLabel *dateCaption = addLabel(2, this);
    dateCaption->setProperty("Tag", kTextDate);
    QLabel *timeCaption = addLabel(3, this);
    timeCaption->setProperty("Tag", kTextTime);
    // Minimum widths taken from the longest date range and time texts keep the layout from
    // shifting as the hover texts change.
    addLabel(4, this)->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("[ZB00] September 16 - September 30")));
    addLabel(5, this)->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00 AM - 00:00 AM")));

    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    grid->addWidget(m_monthRuler, 0, 0);
    grid->addWidget(m_diagram, 0, 1);
    grid->addWidget(m_scroll, 1, 1);
    // The hour ruler is as wide as the diagram; its caption stands beyond.
    grid->addWidget(m_hourRuler, 2, 1);
    grid->addWidget(hourArrow, 2, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    contentLayout()->addLayout(grid, 1);

    // The hover labels one below the other, so the longest date range fits.
    auto *hover = new QGridLayout;
    hover->addWidget(dateCaption, 0, 0);
    hover->addWidget(lblJVD(4), 0, 1);
    hover->addWidget(timeCaption, 1, 0);
    hover->addWidget(lblJVD(5), 1, 1);
    hover->setColumnStretch(1, 1);
    contentLayout()->addLayout(hover);

    m_sunAll = new QPushButton(this);
    m_sunAll->setObjectName(QStringLiteral("cmdSunAll"));
    m_sunAll->setProperty("Tag", kTextSunAll);
    m_sunAll->setStyleSheet(buttonColours(kSunColour));
    m_shadeAll = new QPushButton(this);
    m_shadeAll->setObjectName(QStringLiteral("cmdShadeAll"));
    m_shadeAll->setProperty("Tag", kTextShadeAll);
    m_shadeAll->setStyleSheet(buttonColours(kShadeColour));
    m_import = new QPushButton(this);
    m_import->setObjectName(QStringLiteral("cmdJVDEinlesen"));
    m_import->setProperty("Tag", kTextImport);
    auto *commands = new QHBoxLayout;
    commands->addWidget(m_sunAll);
    commands->addWidget(m_shadeAll);
    commands->addStretch(1);
    commands->addWidget(m_import);
    contentLayout()->addLayout(commands);

    // A new first quarter changes the hour labels, so refresh follows.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_diagram->setFirstQuarter(value);
        refresh();
    });
    connect(m_sunAll, &QPushButton::clicked, this, [this] { m_page->FillShadeArray(true); });
    connect(m_shadeAll, &QPushButton::clicked, this, [this] { m_page->FillShadeArray(false); });
    connect(m_import, &QPushButton::clicked, this, &formJVD::ImportJvd);
    // Changes on the page come back through this listener to update the labels and repaint.
    m_page->setChangeListener([this] { refresh(); });
    connect(m_diagram, &ShadeDiagram::resized, this, &formJVD::placeRulers);

    translate();
    m_import->setToolTip(GetText(kTextImportTip));
    // The import button stays off until ShowForm learns whether importing is allowed.
    m_import->setEnabled(false);
    refresh();
}

QLabel *formJVD::addLabel(int index, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblJVD_%1").arg(index));
    m_labels[index] = label;
    return label;
}

void formJVD::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int)
{
    // The trailing int is ignored. The import permission comes from the main window, and the
    // button follows what the page decides.
    m_page->ShowForm(object, bWrite, bRead, mainWindow().bJvdImportAllowed);
    m_import->setEnabled(m_page->importEnabled());
}

void formJVD::ImportJvd()
{
    m_page->ImportJvd();
}

void formJVD::refresh()
{
    const ShadeLayout model = m_diagram->layout();
    // Hour labels count from the first visible hour, so first quarter 8 gives 2 to 12.
    for (int i = 0; i < ShadeLayout::kHourLabels; ++i)
        lblJVD(kFirstHourLabel + i)->setText(QString::number(model.hourLabelValue(i)));
    lblJVD(4)->setText(m_page->hoverDate());
    lblJVD(5)->setText(m_page->hoverTime());
    // A label that went from one digit to two needs the room for both.
    placeRulers();
    m_diagram->update();
}

// The rulers follow the diagram: an hour label at every second column line,
// a month label at every second row line.
void formJVD::placeRulers()
{
    // At width 480 the hour labels stand 40 pixels apart, one per four columns. At height 240 the
    // month labels stand 20 apart, each centred in its band.
    const ShadeLayout model = m_diagram->layout();
    for (int i = 0; i < ShadeLayout::kHourLabels; ++i) {
        QLabel *label = lblJVD(kFirstHourLabel + i);
        label->adjustSize();
        label->move(model.hourLabelX(i) + 2, 0);
    }
    for (int i = 0; i < ShadeLayout::kMonthLabels; ++i) {
        QLabel *label = lblJVD(kFirstMonthLabel + i);
        label->adjustSize();
        label->move(2, model.monthLabelY(i) + (model.height() / 12 - label->height()) / 2);
    }
}


// Enter moves on as Tab does.
void formJVD::keyPressEvent(QKeyEvent *event)
{
    // Return and the keypad's Enter are both treated this way.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    PageWindow::keyPressEvent(event);
}

} // namespace mrv
