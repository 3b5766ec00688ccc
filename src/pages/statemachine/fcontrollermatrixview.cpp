/*
 * A separate window that shows one controller's transition matrix as a grid, with a strip of live
 * input indicators above it and a box for the controller's current state and auto timer.
 * ShowMatrix fills the grid from TransitionMatrix when needed, applies the selection, and starts
 * two timers. The read button and the auto-poll timer both use cmdReadInState_Click, which reads
 * service replies through ControllerServiceExchange and then redraws the indicators and the state
 * box. m_pairShown and m_stateShown record what was last shown, and applyLabelVisibility turns
 * those flags into visible labels. Closing stops both timers and unloads the matrix, so the next
 * ShowMatrix fills the grid again.
 */
#include "fcontrollermatrixview.h"

#include "platform/operationgate.h"

#include "datapoints/cmouser.h"
#include "conversions/mutils.h"
#include "datapoints/twips.h"
#include "datapoints/recordreaders.h"
#include "texts/textservice.h"
#include "mainwindow/globals.h"
#include "datapoints/lnsrecords.h"
#include "pages/statemachine/statediagramwidget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <numeric>

namespace mrv {

namespace {

// Text numbers are looked up through GetText. Gap and minimum width are in twips and go through
// twipsToPixels, while kIndicatorSize is in pixels.
constexpr int kTextAutoPoll = 4;
constexpr int kTextMatrix = 10;
constexpr int kTextCurrentState = 170;
constexpr int kTextReadDone = 1008;
constexpr int kTextReadError = 1009;
constexpr int kIndicatorGapTwips = 30;
constexpr int kIndicatorMinTwips = 255;
constexpr int kIndicatorSize = 14;

// The header of the grid: the input names stand upright in their narrow
// columns, the two state columns keep their text across.
class InputNameHeader : public QHeaderView
{
public:
    explicit InputNameHeader(QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        // The header only labels columns; clicks neither sort nor select.
        setSectionsClickable(false);
        setHighlightSections(false);
    }

    QSize sizeHint() const override
    {
        // Upright names need height rather than width. Only shown input columns of nonzero width
        // count, and there are none without a model. Example: a longest name 80 pixels wide makes
        // the header at least 92 high.
        QSize size = QHeaderView::sizeHint();
        int longest = 0;
        for (int column = 1; column <= kInputCount && model(); ++column) {
            if (!isSectionHidden(column) && sectionSize(column) > 0)
                longest = std::max(longest, fontMetrics().horizontalAdvance(headerText(column)));
        }
        size.setHeight(std::max(size.height(), longest + 12));
        return size;
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        // Only the input columns are drawn by hand.
        if (logicalIndex == 0 || logicalIndex == kToStateColumn) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        painter->save();
        painter->fillRect(rect, palette().button());
        painter->setPen(palette().mid().color());
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(palette().buttonText().color());
        // Moving the origin to the bottom-left corner and turning by -90 degrees makes the text
        // run upward. In that frame the section's height is the room along the text and its width
        // is the room across it.
        painter->translate(rect.left(), rect.bottom());
        painter->rotate(-90);
        const QRect upright(6, 0, rect.height() - 10, rect.width());
        painter->drawText(upright, Qt::AlignLeft | Qt::AlignVCenter, headerText(logicalIndex));
        painter->restore();
    }

private:
    QString headerText(int column) const { return model()->headerData(column, orientation()).toString(); }
};

// The pictures of the live input states: 1 to 4 for states 0 to 3, 6 for a
// state the controller should not report.
QPixmap indicatorPixmap(int picture)
{
    // The disc is inset by 1.5 pixels so the 1.2-pixel pen is not cut off at the pixmap's edge.
    QPixmap pixmap(kIndicatorSize, kIndicatorSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(1.5, 1.5, kIndicatorSize - 3, kIndicatorSize - 3);
    switch (picture) {
    case 1: // 0
        painter.setPen(QPen(QColor(110, 110, 110), 1.2));
        painter.setBrush(QColor(235, 235, 235));
        painter.drawEllipse(disc);
        break;
    case 2: // 0, with its second bit
        painter.setPen(QPen(QColor(110, 110, 110), 1.2));
        painter.setBrush(QColor(235, 235, 235));
        painter.drawEllipse(disc);
        painter.setBrush(QColor(110, 110, 110));
        painter.drawEllipse(disc.center(), 2, 2);
        break;
    case 3: // 1
        painter.setPen(QPen(QColor(20, 110, 20), 1.2));
        painter.setBrush(QColor(60, 190, 60));
        painter.drawEllipse(disc);
        break;
    case 4: // 1, with its second bit
        painter.setPen(QPen(QColor(20, 110, 20), 1.2));
        painter.setBrush(QColor(60, 190, 60));
        painter.drawEllipse(disc);
        painter.setBrush(QColor(255, 255, 255));
        painter.drawEllipse(disc.center(), 2, 2);
        break;
    // Every number other than 1 to 4 gets the question-mark picture.
    default:
        painter.setPen(QPen(QColor(200, 40, 40), 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(disc);
        painter.drawText(disc, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    return pixmap;
}

void setStateColors(QWidget *widget, qint32 back, qint32 text)
{
    // Without autoFillBackground the label would not paint the Window colour at all.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, fromWindowsColor(back));
    palette.setColor(QPalette::WindowText, fromWindowsColor(text));
    widget->setPalette(palette);
}

void showLook(QLabel *label, const StateLook &look)
{
    label->setText(look.name);
    // The label is at least as wide as a state column, and wider when the name needs it.
    label->setMinimumWidth(std::max(twipsToPixels(kStateColumnWidth), label->sizeHint().width()));
    label->setToolTip(look.name);
    setStateColors(label, look.backColor, look.textColor);
}

QLabel *newStateLabel(const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(twipsToPixels(kStateColumnWidth));
    label->setMargin(2);
    // A fixed vertical policy keeps the sunken panel one line high in the grids.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

} // namespace

fControllerMatrixView::fControllerMatrixView(SystemRecords systemRecords, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_systemRecords(std::move(systemRecords))
    , m_exchange()
{
    setObjectName(QStringLiteral("fControllerMatrixView"));
    buildControls();
    setWindowTitle(GetText(kTextMatrix));
    // The timers are only configured here; ShowMatrix starts them.
    m_tmrAutoPoll.setInterval(kAutoPollInterval);
    m_tmrUpdateInStates.setInterval(kLayoutInterval);
    connect(&m_tmrAutoPoll, &QTimer::timeout, this, &fControllerMatrixView::tmrAutoPoll_Timer);
    connect(&m_tmrUpdateInStates, &QTimer::timeout, this, &fControllerMatrixView::tmrUpdateInStates_Timer);
    resize(900, 600);
}

void fControllerMatrixView::buildControls()
{
    m_fraStateAndTimer = new QGroupBox;
    m_fraStateAndTimer->setObjectName(QStringLiteral("fraStateAndTimer"));
    m_lblTransitState0 = new QLabel(GetText(kTextCurrentState));
    m_lblTransitState2 = newStateLabel(QStringLiteral("lblTransitState2"));
    m_lblTransitState1 = new QLabel(QStringLiteral("Auto Timer"));
    m_lblTimer = new QLabel;
    m_lblTimer->setObjectName(QStringLiteral("lblTimer"));
    m_lblAutoTimerUnit = new QLabel;
    m_chkAutoPoll = new QCheckBox(GetText(kTextAutoPoll));
    m_chkAutoPoll->setObjectName(QStringLiteral("chkAutoPoll"));
    auto *stateGrid = new QGridLayout(m_fraStateAndTimer);
    stateGrid->addWidget(m_lblTransitState0, 0, 0);
    stateGrid->addWidget(m_lblTransitState2, 0, 1, 1, 2);
    stateGrid->addWidget(m_lblTransitState1, 1, 0);
    stateGrid->addWidget(m_lblTimer, 1, 1);
    stateGrid->addWidget(m_lblAutoTimerUnit, 1, 2);
    stateGrid->addWidget(m_chkAutoPoll, 2, 0, 1, 3);
    stateGrid->setColumnStretch(2, 1);

    m_fraSelected = new QGroupBox;
    m_fraSelected->setObjectName(QStringLiteral("fraSelected"));
    m_lblMatrix[0] = new QLabel(QStringLiteral("Ausgewählter Zustand:"));
    m_lblMatrix[1] = newStateLabel(QStringLiteral("lblMatrix1"));
    m_lblMatrix[3] = new QLabel(QStringLiteral("nach"));
    m_lblMatrix[2] = newStateLabel(QStringLiteral("lblMatrix2"));
    auto *selectedRow = new QHBoxLayout(m_fraSelected);
    // This order places the "nach" label between the two state labels.
    for (int index : {0, 1, 3, 2})
        selectedRow->addWidget(m_lblMatrix[index]);
    selectedRow->addStretch();

    m_cmdReadInState = new QPushButton(QStringLiteral("Eingangszustand lesen"));
    m_cmdReadInState->setObjectName(QStringLiteral("cmdReadInState"));
    connect(m_cmdReadInState, &QPushButton::clicked, this, &fControllerMatrixView::readInStateClicked);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_cmdReadInState);
    buttons->addStretch();

    auto *top = new QHBoxLayout;
    top->addWidget(m_fraStateAndTimer);
    top->addWidget(m_fraSelected, 1);
    top->addLayout(buttons);

    m_indicatorStrip = new QWidget;
    // Room for a picture, a line of text under it and a small gap.
    m_indicatorStrip->setFixedHeight(kIndicatorSize + fontMetrics().height() + 6);

    m_grid = new QTableWidget(kTransitionCount, kMatrixColumns);
    m_grid->setObjectName(QStringLiteral("flgMatrix"));
    m_grid->setHorizontalHeader(new InputNameHeader(m_grid));
    m_grid->verticalHeader()->hide();
    // A minimum section size of 0 lets the rows and columns be narrower than the style default.
    m_grid->verticalHeader()->setMinimumSectionSize(0);
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_grid->horizontalHeader()->setMinimumSectionSize(0);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setWordWrap(false);
    for (int column = 0; column < kMatrixColumns; ++column)
        m_grid->setColumnWidth(column, twipsToPixels(m_matrix.columnWidth(column)));
    // Scrolling moves the columns, so the indicators are rebuilt to stay under them.
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &fControllerMatrixView::ShowInputStates);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_indicatorStrip);
    layout->addWidget(m_grid, 1);
    layout->setSpacing(4);
    // Starts with no indicators, and with the labels set by the initial flags (state and pair
    // hidden).
    clearIndicators();
    applyLabelVisibility();
}

void fControllerMatrixView::ShowMatrix(const lns::LonMarkObject &controller, const QString &key,
                                       const MatrixRequest &request)
{
    CMouser mouser;
    mouser.SetBusy(this);
    // Polling is switched off on every show; the user must tick it again.
    m_chkAutoPoll->setChecked(false);
    m_controller = controller;
    QString deviceName;
    QString controllerName;
    // If any of these calls throws, the names read so far stay and the rest remain empty for the
    // caption.
    try {
        m_exchange.InitServiceNvItems(controller);
        controllerName = controller.Name();
        // The device name is taken three parents up from the controller object.
        deviceName = controller.Parent().Parent().Parent().Name();
    } catch (const std::exception &) {
        // The caption lacks what could not be read; the exchange finds no controller.
    }
    // Without a callback the caption and the fill get no system records.
    const ExtensionList records = m_systemRecords ? m_systemRecords() : ExtensionList{};
    setWindowTitle(matrixCaption(deviceName, controllerName, records, key));
    // Hiding the grid while it is rebuilt avoids repainting it item by item.
    m_grid->hide();
    if (m_matrix.needsFill(key)) {
        m_matrix.Fill(key, gTransitions(), OutputStateLooks::current(), records);
        fillGrid();
        // A fresh fill reads the live state at once instead of waiting for a timer.
        cmdReadInState_Click();
    }
    if (const std::optional<MatrixSelection> selection = m_matrix.Select(request.fromState, request.toState, request.mode))
        applySelection(*selection);
    m_grid->show();
    // The busy cursor is released before the window appears.
    mouser.ReleaseLinks();
    show();
    raise();
    m_tmrAutoPoll.start();
    m_tmrUpdateInStates.start();
    // The lock shows the labels it hid for having no caption; what is hidden
    // here is hidden once it has gone, and the indicators follow the columns
    // where the shown window put them.
    layout()->activate();
    applyLabelVisibility();
    ShowInputStates();
}

// Rebuilds header, widths, items and row visibility from m_matrix. The header is a state column,
// one column per input, and the to-state column.
void fControllerMatrixView::fillGrid()
{
    m_grid->clearContents();
    QStringList header;
    header << GetText(5);
    for (int k = 0; k < kInputCount; ++k)
        header << m_matrix.inputName(k);
    header << GetText(14);
    m_grid->setHorizontalHeaderLabels(header);
    // The two state columns are at least as wide as their longest name.
    int widestState = 0;
    for (const QString &name : m_matrix.looks().names)
        widestState = std::max(widestState, m_grid->fontMetrics().horizontalAdvance(name));
    // Example: a widest name of 60 pixels and a 1-pixel focus margin give 60 + 2 + 8 = 70 pixels.
    const int stateColumnRoom = widestState + 2 * m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    for (int column = 0; column < kMatrixColumns; ++column) {
        int width = twipsToPixels(m_matrix.columnWidth(column));
        if (column == 0 || column == kToStateColumn)
            width = std::max(width, stateColumnRoom);
        m_grid->setColumnWidth(column, width);
        // A width of 0 twips hides the column; these are the inputs the matrix leaves out.
        m_grid->setColumnHidden(column, m_matrix.columnWidth(column) == 0);
        m_grid->horizontalHeaderItem(column)->setToolTip(m_matrix.columnToolTip(column));
    }
    // The timer's caption is the last input's name.
    m_lblTransitState1->setText(m_matrix.inputName(kInputCount - 1));
    for (int i = 0; i < kTransitionCount; ++i) {
        const MatrixRow &row = m_matrix.row(i);
        auto stateItem = [&](const StateLook &look, int column) {
            auto *item = new QTableWidgetItem(look.name);
            // A state cell with an empty name keeps the grid's default colours.
            if (!look.name.isEmpty()) {
                item->setBackground(fromWindowsColor(look.backColor));
                item->setForeground(fromWindowsColor(look.textColor));
            }
            item->setToolTip(m_matrix.columnToolTip(column));
            m_grid->setItem(i, column, item);
        };
        stateItem(row.from, 0);
        stateItem(row.to, kToStateColumn);
        for (int k = 0; k < kInputCount; ++k) {
            auto *item = new QTableWidgetItem(row.conditions[k]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setToolTip(m_matrix.columnToolTip(k + 1));
            m_grid->setItem(i, k + 1, item);
        }
        m_grid->setRowHidden(i, !row.visible);
    }
    // Makes the header ask sizeHint again, so its height fits the new input names.
    m_grid->horizontalHeader()->updateGeometry();
    applyRowColors();
}

void fControllerMatrixView::applyRowColors()
{
    // Only the input cells take the row colour; the state cells keep the colours of their looks.
    for (int i = 0; i < kTransitionCount; ++i) {
        const QColor back = fromWindowsColor(m_matrix.conditionBackColor(i));
        for (int k = 1; k <= kInputCount; ++k) {
            if (QTableWidgetItem *item = m_grid->item(i, k))
                item->setBackground(back);
        }
    }
}

void fControllerMatrixView::applySelection(const MatrixSelection &selection)
{
    // A look missing from the selection leaves that label's earlier text and colours in place.
    if (selection.selected)
        showLook(m_lblMatrix[1], *selection.selected);
    if (selection.to)
        showLook(m_lblMatrix[2], *selection.to);
    m_pairShown = selection.pairShown;
    applyLabelVisibility();
    applyRowColors();
}

void fControllerMatrixView::applyLabelVisibility()
{
    // The selected-state label is always shown. The "nach" pair and the state box follow their
    // flags.
    m_lblMatrix[1]->show();
    m_lblMatrix[2]->setVisible(m_pairShown);
    m_lblMatrix[3]->setVisible(m_pairShown);
    m_lblTransitState2->setVisible(m_stateShown);
    m_lblTimer->setVisible(m_stateShown);
    m_lblAutoTimerUnit->setVisible(m_stateShown);
}

void fControllerMatrixView::cmdReadInState_Click()
{
    // The validity flag is cleared before each group, so only that group's reads can make the
    // display that follows show anything.
    m_exchange.setServiceReplyValid(false);
    for (qint16 command : {kServiceInputs0To7, kServiceInputs8To15, kServiceInputs16To23})
        m_exchange.ReadServiceCommand(command);
    ShowInputStates();
    m_exchange.setServiceReplyValid(false);
    m_exchange.ReadServiceCommand(kServiceStateAndTimer);
    ShowAutomateState();
}

// A read the network database kept from the device is told in the main
// window's status bar; the view shows what any failed read leaves there: no
// live state. A read that shows the live state again ends what the failure
// told, while the status bar still shows it and nothing written since.
void fControllerMatrixView::readInStateClicked()
{
    // Cleared first, so databaseFault reports only this click's read.
    m_exchange.clearDatabaseFault();
    cmdReadInState_Click();
    // Without status bar callbacks the read still shows its results but tells nothing.
    if (!m_statusBar.show || !m_statusBar.showError)
        return;
    if (m_exchange.databaseFault()) {
        m_statusBar.show(GetText(kTextReadError));
        // Notes which writing of the status bar carries this failure, so a later success can tell
        // whether it is still the one shown.
        m_failureShown.note(m_statusBar.writing ? m_statusBar.writing() : 0);
        m_statusBar.showError(true);
        return;
    }
    if (!m_exchange.bServiceReplyValid())
        return;
    // A success replaces the bar only while the failure text is still the latest writing, and
    // clears the error mark.
    if (m_failureShown.stillShown(m_statusBar.writing ? m_statusBar.writing() : 0)) {
        m_statusBar.show(GetText(kTextReadDone));
        m_statusBar.showError(false);
    }
}

void fControllerMatrixView::tmrAutoPoll_Timer()
{
    // No read starts in the middle of another operation; the busy lock
    // disables the box while one runs, and a lock within it may have
    // enabled the box again. The poll is an operation from the tick on:
    // what the user does meanwhile waits until its four reads are over.
    if (!m_chkAutoPoll->isChecked() || !m_chkAutoPoll->isEnabled())
        return;
    // If another operation holds the gate, began() is false and this tick does nothing.
    const platform::TimedOperation tick;
    if (tick.began())
        cmdReadInState_Click();
}

void fControllerMatrixView::tmrUpdateInStates_Timer()
{
    // Besides the widths, where column 0 stands: the window may have moved the grid.
    const int sum = columnWidthSum() + column0Left() * (kMatrixColumns + 1);
    if (sum != m_lastWidthSum) {
        ShowInputStates();
        m_lastWidthSum = sum;
    }
    // The unit text is refreshed on every tick because gAutoTimerUnit may change while the view is
    // open.
    m_lblAutoTimerUnit->setText(autoTimerUnitText(gAutoTimerUnit()));
}

std::array<int, kMatrixColumns> fControllerMatrixView::shownColumnWidths() const
{
    std::array<int, kMatrixColumns> widths{};
    for (int column = 0; column < kMatrixColumns; ++column)
        widths[column] = m_grid->isColumnHidden(column) ? 0 : m_grid->columnWidth(column);
    return widths;
}

int fControllerMatrixView::columnWidthSum() const
{
    const std::array<int, kMatrixColumns> widths = shownColumnWidths();
    return std::accumulate(widths.begin(), widths.end(), 0);
}

int fControllerMatrixView::column0Left() const
{
    // The viewport position goes negative once the grid is scrolled. It is mapped to the window
    // and then taken relative to the strip.
    return m_grid->viewport()->mapTo(this, QPoint(m_grid->columnViewportPosition(0), 0)).x() - m_indicatorStrip->x();
}

void fControllerMatrixView::clearIndicators()
{
    // Deleting the labels and emptying the lists go together, so the lists never hold deleted
    // pointers.
    qDeleteAll(m_picInState);
    qDeleteAll(m_lblInState);
    m_picInState.clear();
    m_lblInState.clear();
}

void fControllerMatrixView::ShowInputStates()
{
    clearIndicators();
    // Without a valid reply the strip stays empty rather than showing old states.
    if (!m_exchange.bServiceReplyValid())
        return;
    const QList<IndicatorPlace> places =
        indicatorLayout(shownColumnWidths(), column0Left(), twipsToPixels(kIndicatorGapTwips),
                        twipsToPixels(kIndicatorMinTwips), m_exchange.lInputStates());
    const int stripWidth = m_indicatorStrip->width();
    for (const IndicatorPlace &place : places) {
        auto *picture = new QLabel(m_indicatorStrip);
        picture->setPixmap(indicatorPixmap(place.picture));
        picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        picture->setGeometry(place.left, 0, place.width, kIndicatorSize);
        picture->setToolTip(m_matrix.inputName(place.input));
        auto *label = new QLabel(place.text, m_indicatorStrip);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(place.left, kIndicatorSize + 2, place.width, fontMetrics().height());
        // Indicators of columns scrolled out of sight stay hidden.
        const bool inSight = place.left >= 0 && place.left + place.width <= stripWidth;
        picture->setVisible(inSight);
        label->setVisible(inSight);
        m_picInState.append(picture);
        m_lblInState.append(label);
    }
}

void fControllerMatrixView::ShowAutomateState()
{
    // Cleared first, so an invalid reply or a ConversionError hides the state box instead of
    // keeping the last state.
    m_stateShown = false;
    if (m_exchange.bServiceReplyValid()) {
        try {
            const ControllerStateDisplay display = m_matrix.automateState(m_exchange.strAutomateReply());
            showLook(m_lblTransitState2, {display.caption, display.backColor, display.textColor});
            m_lblTimer->setText(display.timer);
            m_stateShown = true;
        } catch (const ConversionError &) {
            // a reply without its state bytes shows nothing
        }
    }
    applyLabelVisibility();
}

void fControllerMatrixView::placeBeside(const QWidget &mainWindow)
{
    // A window that is already open stays where the user put it.
    if (isVisible())
        return;
    const QScreen *screen = mainWindow.screen();
    if (!screen)
        return;
    const QSize decorations = mainWindow.frameGeometry().size() - mainWindow.size();
    const QRect available = screen->availableGeometry();
    // The frame is shrunk to fit the available area, decorations included. Example: a 900×600
    // client with 16×39 of decorations on a 1280×680 area gives a 916×639 frame.
    const QSize frame = size().boundedTo(available.size() - decorations) + decorations;
    resize(frame - decorations);
    move(matrixViewPlace(mainWindow.frameGeometry(), frame, available));
}

// A closed view polls nothing: the timers run only while it is shown.
void fControllerMatrixView::closeEvent(QCloseEvent *event)
{
    m_tmrAutoPoll.stop();
    m_tmrUpdateInStates.stop();
    globals().gMatrixViewOpen = false;
    // Unloading makes needsFill true, so the next ShowMatrix rebuilds the grid.
    m_matrix.Unload();
    QWidget::closeEvent(event);
}

void fControllerMatrixView::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape closes; Escape with modifiers goes to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

fControllerMatrixView &matrixView()
{
    // Made once and never deleted. The lambda reads connectionState().gSystem on each call, so it
    // follows the current system.
    static fControllerMatrixView *view =
        new fControllerMatrixView([] { return systemRecords(connectionState().gSystem); });
    return *view;
}

void openMatrixView(fControllerMatrixView &view, const lns::LonMarkObject &controller, const QString &key,
                    const MatrixRequest &request)
{
    // The flag is set before ShowMatrix, so it is already set while the matrix is filled and read.
    globals().gMatrixViewOpen = true;
    view.ShowMatrix(controller, key, request);
}

} // namespace mrv
