#include "formlnf1.h"

#include "datapoints/refusedcolour.h"
#include "pages/tables/lnfpage.h"
#include "datapoints/lnsobjects.h"
#include "datapoints/updown.h"
#include "mainwindow/fmain.h"
#include "texts/textservice.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <utility>

namespace mrv {

namespace {

const QColor kGridBackground(255, 255, 200);
const std::array<const char *, 4> kTextNames = {"txtSunBegin", "txtSunEnd", "txtSetting", "txtAngle"};
const std::array<const char *, 4> kSpinNames = {"spinSunBegin", "spinSunEnd", "spinSetting", "spinAngle"};
constexpr std::array<int, 4> kColumnTexts = {1151, 1152, 954, 955};
constexpr int kTextSunAngle = 947;
constexpr int kTextSetpoint = 1145;
constexpr int kTextImport = 1165;
constexpr int kTextImportTip = 1222;

} // namespace

formLNF1::formLNF1(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    m_page = &keepPage<LnfPage>(QStringLiteral("formLNF1"), [](PageHost &host) { return std::make_unique<LnfPage>(host); });

    m_grid = new QTableWidget(SlatGrid::kRows + kHeaderRows, SlatGrid::kColumns, this);
    m_grid->setObjectName(QStringLiteral("flgSun"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The page keeps the selection itself (one column, anchored at the
    // current cell); the view only shows it.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setStyleSheet(QStringLiteral("QTableWidget { background-color: %1; color: black; }").arg(kGridBackground.name()));
    m_grid->setSpan(0, 0, 1, 2);
    m_grid->setSpan(0, 2, 1, 2);
    const auto header = [this](int row, int column, int text) {
        auto *item = new QTableWidgetItem(GetText(text));
        item->setFlags(Qt::ItemIsEnabled);
        item->setTextAlignment(Qt::AlignCenter);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        m_grid->setItem(row, column, item);
    };
    header(0, 0, kTextSunAngle);
    header(0, 2, kTextSetpoint);
    for (int column = 0; column < SlatGrid::kColumns; ++column)
        header(1, column, kColumnTexts[column]);
    for (int row = 0; row < SlatGrid::kRows; ++row) {
        for (int column = 0; column < SlatGrid::kColumns; ++column) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row + kHeaderRows, column, item);
        }
    }
    // The grid shows every row and column without scrolling: sized from the
    // sections as the headers really laid them out.
    const int rowHeight = std::max(m_grid->fontMetrics().height() + 8, m_grid->verticalHeader()->minimumSectionSize());
    const int columnWidth = m_grid->fontMetrics().horizontalAdvance(GetText(kTextSetpoint)) / 2 + 40;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        m_grid->setRowHeight(row, rowHeight);
    for (int column = 0; column < SlatGrid::kColumns; ++column)
        m_grid->setColumnWidth(column, std::max(columnWidth, 90));
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setFixedSize(m_grid->horizontalHeader()->length() + 2 * m_grid->frameWidth(),
                         m_grid->verticalHeader()->length() + 2 * m_grid->frameWidth());
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);

    for (int column = 0; column < SlatGrid::kColumns; ++column) {
        const SlatColumn &c = slatColumn(column);
        auto *text = new QLineEdit(m_grid->viewport());
        text->setObjectName(QString::fromLatin1(kTextNames[column]));
        text->hide();
        text->installEventFilter(this);
        auto *spin = new UpDown(m_grid->viewport());
        spin->setObjectName(QString::fromLatin1(kSpinNames[column]));
        spin->setRange(std::min(c.minimum, c.invalid), std::max(c.maximum, c.invalid));
        spin->setWrap(true);
        spin->hide();
        m_texts[column] = text;
        m_spins[column] = spin;
        connect(text, &QLineEdit::textEdited, this, [this](const QString &typed) {
            m_page->grid().typeText(typed);
            sync();
        });
        connect(spin, &UpDown::valueChanged, this, [this, spin] {
            if (m_syncing)
                return;
            m_page->grid().setEditorValue(spin->value());
            sync();
        });
    }

    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (m_syncing)
            return;
        // The header rows never become current: Up from the first data row
        // stays where it is.
        if (row >= kHeaderRows)
            m_page->grid().setCurrentCell(row - kHeaderRows, column);
        sync();
    });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &formLNF1::placeEditor);
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &formLNF1::placeEditor);

    m_import = new QPushButton(this);
    m_import->setObjectName(QStringLiteral("cmdLNFEinlesen"));
    m_import->setProperty("Tag", kTextImport);

    auto *row = new QHBoxLayout;
    row->addWidget(m_grid);
    row->addStretch(1);
    contentLayout()->addLayout(row);
    auto *commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(m_import);
    contentLayout()->addLayout(commands);
    contentLayout()->addStretch(1);

    m_page->setTableListener([this] { sync(); });

    translate();
    m_import->setToolTip(GetText(kTextImportTip));
    m_import->setEnabled(false);
}

void formLNF1::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int table)
{
    m_page->ShowForm(object, bWrite, bRead, table, mainWindow().bLnfImportAllowed);
    m_import->setEnabled(m_page->importEnabled());
    sync();
}

void formLNF1::showTitle(const lns::LonMarkObject &object, const QString &title)
{
    QString text;
    try {
        text = deviceOf(object).Name() + QLatin1Char('\\') + title;
    } catch (const lns::Error &) {
        return;
    }
    // names come from the network database and are shown as they are
    lblAll()->setTextFormat(Qt::PlainText);
    lblAll()->setText(text);
    lblAll()->setToolTip(text);
    QFont font = lblAll()->font();
    font.setBold(true);
    lblAll()->setFont(font);
    lblAll()->setVisible(true);
}

void formLNF1::enableWriteControls(bool enabled)
{
    m_grid->setEnabled(enabled || m_page->readAllowed());
}

// The widgets follow the grid model: cell texts, current cell, selection and
// the open editor with its colours.
void formLNF1::sync()
{
    m_syncing = true;
    const SlatGrid &grid = m_page->grid();
    for (int row = 0; row < SlatGrid::kRows; ++row) {
        for (int column = 0; column < SlatGrid::kColumns; ++column)
            m_grid->item(row + kHeaderRows, column)->setText(grid.cell(row, column));
    }
    for (int column = 0; column < SlatGrid::kColumns; ++column) {
        const bool open = grid.editorOpen() && column == grid.currentColumn();
        QLineEdit *text = m_texts[column];
        if (open) {
            if (text->text() != grid.editorText())
                text->setText(grid.editorText());
            m_spins[column]->setValue(grid.editorValue());
            QPalette colours = m_grid->palette();
            if (grid.editorRefused()) {
                colours.setColor(QPalette::Base, kRefusedBackground);
                colours.setColor(QPalette::Text, QColor(255, 255, 255));
            }
            text->setPalette(colours);
        }
        // A focused box that hides hands the focus on as Tab would, which
        // moves the grid's current cell; the grid takes it first instead.
        if (!open && text->hasFocus())
            m_grid->setFocus(Qt::OtherFocusReason);
        text->setVisible(open);
        m_spins[column]->setVisible(open);
    }
    const int current = grid.currentRow() + kHeaderRows;
    m_grid->setCurrentCell(current, grid.currentColumn(), QItemSelectionModel::NoUpdate);
    m_grid->clearSelection();
    m_grid->setRangeSelected(QTableWidgetSelectionRange(std::min(current, grid.selectionEnd() + kHeaderRows),
                                                        grid.currentColumn(),
                                                        std::max(current, grid.selectionEnd() + kHeaderRows),
                                                        grid.currentColumn()),
                             true);
    placeEditor();
    m_syncing = false;
}

void formLNF1::placeEditor()
{
    const SlatGrid &grid = m_page->grid();
    if (!grid.editorOpen())
        return;
    const int column = grid.currentColumn();
    const QRect cell = m_grid->visualRect(m_grid->model()->index(grid.currentRow() + kHeaderRows, column));
    const int spinWidth = std::clamp(m_spins[column]->sizeHint().width(), cell.height() * 3 / 4, cell.width() / 3);
    m_texts[column]->setGeometry(cell.x(), cell.y(), cell.width() - spinWidth, cell.height());
    m_spins[column]->setGeometry(cell.right() - spinWidth + 1, cell.y(), spinWidth, cell.height());
}

bool formLNF1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return gridPress(static_cast<QMouseEvent *>(event));
        case QEvent::MouseMove: return gridDrag(static_cast<QMouseEvent *>(event));
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            return true;
        default: break;
        }
    }
    const bool editorBox = std::find(m_texts.begin(), m_texts.end(), watched) != m_texts.end();
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_grid)
            return gridKey(key);
        if (editorBox)
            return editorKey(key);
    }
    if (editorBox && event->type() == QEvent::FocusOut)
        m_refusedBoxClickedAway = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason
                                  && m_page->grid().editorOpen() && m_page->grid().editorRefused();
    return PageWindow::eventFilter(watched, event);
}

// The data row under a point of the grid, the first or last data row for a
// point above or below them.
int formLNF1::dataRowAt(int y) const
{
    int row = m_grid->rowAt(y);
    if (row < 0)
        row = y < 0 ? 0 : m_grid->rowCount() - 1;
    return std::max(row, kHeaderRows) - kHeaderRows;
}

// A click makes a cell current (its editor opens); Shift+click moves only
// the selection's other end, so the editor stays where it is.
bool formLNF1::gridPress(QMouseEvent *event)
{
    SlatGrid &grid = m_page->grid();
    // The click took the focus from a refused text: the text keeps it, and
    // the editor stays where it is.
    if (std::exchange(m_refusedBoxClickedAway, false) && grid.editorOpen() && grid.editorRefused()) {
        m_texts[grid.currentColumn()]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    m_grid->setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return true;
    const QPoint position = event->position().toPoint();
    const int row = m_grid->rowAt(position.y());
    const int column = m_grid->columnAt(position.x());
    if (row < kHeaderRows || column < 0)
        return true;
    if (event->modifiers() & Qt::ShiftModifier) {
        grid.selectTo(row - kHeaderRows, column);
    } else {
        if (row - kHeaderRows != grid.currentRow() || column != grid.currentColumn() || !grid.editorOpen())
            grid.setCurrentCell(row - kHeaderRows, column);
        else
            grid.selectTo(grid.currentRow(), column);
        m_dragging = true;
    }
    sync();
    return true;
}

// Dragging with the button held selects rows from the current cell on.
// The grid's own handling never sees a held button: it would move the
// current cell under the mouse, also after a press the page refused.
bool formLNF1::gridDrag(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        return false;
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return true;
    m_page->grid().selectTo(dataRowAt(event->position().toPoint().y()), m_grid->columnAt(event->position().toPoint().x()));
    sync();
    return true;
}

bool formLNF1::gridKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool modified = mods & (Qt::ControlModifier | Qt::AltModifier);
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && !modified)
        return gridTab(event->key() == Qt::Key_Tab && !shift);
    SlatGrid &grid = m_page->grid();
    const bool wasOpen = grid.editorOpen();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter does not commit a refused text; the user goes on in its box.
    const bool refusedEnter = enter && !shift && !modified && wasOpen && grid.editorRefused();
    if (!grid.gridKey(event->key(), shift, modified, event->text()))
        return false;
    sync();
    const bool typing = wasOpen && !event->text().isEmpty() && event->text()[0].isPrint() && !shift && !modified;
    const bool shiftEnter = shift && enter;
    if ((typing || shiftEnter || refusedEnter) && grid.editorOpen())
        m_texts[grid.currentColumn()]->setFocus();
    return true;
}

// Tab and Shift+Tab go through the data cells row by row; beyond the last
// cell, or before the first, the focus goes on to the page's next or
// previous control, as it does from any other control.
bool formLNF1::gridTab(bool forward)
{
    if (m_page->grid().tabToCell(forward)) {
        sync();
        return true;
    }
    if (QWidget *next = controlBeyondGrid(forward))
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// The control Tab (or Shift+Tab) reaches from the grid when it passes by
// the grid and the editor over it.
QWidget *formLNF1::controlBeyondGrid(bool forward) const
{
    for (QWidget *w = forward ? m_grid->nextInFocusChain() : m_grid->previousInFocusChain(); w != m_grid;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        const bool ownControl = m_grid->isAncestorOf(w);
        if (!ownControl && w->window() == window() && (w->focusPolicy() & Qt::TabFocus) && w->isVisible()
            && w->isEnabled() && !w->focusProxy())
            return w;
    }
    return nullptr;
}

bool formLNF1::editorKey(QKeyEvent *event)
{
    const bool modified = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        if (modified)
            return false;
        m_page->grid().editKey(event->key());
        sync();
        // A refused text that Enter did not commit keeps the focus.
        if (!m_page->grid().editorOpen())
            m_grid->setFocus();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_page->grid().editKey(event->key());
        sync();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Leaving the box: a refused text keeps the focus; an accepted one
        // hands it to the grid, whose current cell stays with the editor.
        if (!m_page->grid().editorRefused())
            m_grid->setFocus(Qt::TabFocusReason);
        return true;
    default: return false;
    }
}

} // namespace mrv
