#include "pagewindow.h"

#include "datapoints/datetimefield.h"
#include "datapoints/spinedit.h"
#include "datapoints/twips.h"
#include "datapoints/updown.h"
#include "naming/mmain.h"
#include "texts/textservice.h"
#include "texts/translatecontrols.h"
#include "mainwindow/fmain.h"
#include "mainwindow/treepictures.h"
#include "mainwindow/treewindow.h"
#include "pages/editpairs.h"
#include "pages/pairbinding.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace mrv {

namespace {

constexpr int kMarginTwips = 200;
constexpr int kTextWriteTip = 826;
constexpr int kTextReadTip = 827;
constexpr int kTextResetTip = 1256;
constexpr int kTextAutoPollTip = 1227;

QPushButton *standardButton(QWidget *parent, const char *name, int captionText)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setProperty("Tag", captionText);
    button->setEnabled(false);
    return button;
}

} // namespace

// While a box that keeps the focus holds a refused entry, a click or an
// access key on another control of the page does not take effect: the box
// keeps the focus. The controls that replace the refused entry's value stay
// free, and a click on a box always takes the focus there: a refusal in a
// box that lets the focus go holds nothing.
class PageWindow::ClickGuard final : public QObject
{
public:
    explicit ClickGuard(PageWindow &page)
        : QObject(&page)
        , m_page(page)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *control = qobject_cast<QWidget *>(watched);
        if (!control)
            return false;
        switch (event->type()) {
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
                m_focusGivenAwayBy = control;
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return refuseClick(control);
        case QEvent::Shortcut:
            return refuseAccessKey(control);
        default:
            return false;
        }
    }

private:
    // A click gives the focus to its control before it reaches it; the box
    // that lost the focus has run its leaving check by then.
    bool refuseClick(QWidget *control)
    {
        const QPointer<QWidget> gaveFocus = std::exchange(m_focusGivenAwayBy, nullptr);
        if (!gaveFocus || gaveFocus == control || gaveFocus->isAncestorOf(control) || !m_page.keepsFocus(gaveFocus)
            || m_page.m_freeWhileRefused.contains(control))
            return false;
        gaveFocus->setFocus(Qt::OtherFocusReason);
        m_page.m_frame->tellRefusedEntry();
        return true;
    }
    // An access key moves no focus: the box that would lose it has it still.
    bool refuseAccessKey(QWidget *control)
    {
        QWidget *focused = QApplication::focusWidget();
        if (!focused || !m_page.keepsFocus(focused) || m_page.m_freeWhileRefused.contains(control))
            return false;
        m_page.m_frame->tellRefusedEntry();
        return true;
    }

    PageWindow &m_page;
    // The control that gave the focus away to a click, until the click
    // arrives.
    QPointer<QWidget> m_focusGivenAwayBy;
};

// Return or Enter in a watched control is the page's Return.
class PageWindow::ReturnToPage final : public QObject
{
public:
    explicit ReturnToPage(PageWindow &page)
        : QObject(&page)
        , m_page(page)
    {
    }

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_page.frame().ReturnPressed();
        return true;
    }

private:
    PageWindow &m_page;
};

void MainWindowPageHost::SetStatusBarText(const QString &text)
{
    m_main.SetStatusBarText(text, 1, false);
}

void MainWindowPageHost::SetStatusBarTextNaming(const QString &text, const QString &name)
{
    m_main.SetStatusBarTextNaming(text, name);
}

quint64 MainWindowPageHost::StatusBarWriting() const
{
    return m_main.statusWriting();
}

void MainWindowPageHost::SetProgressbarRange(int iMin, int iMax)
{
    m_main.SetProgressbarRange(iMin, iMax);
}

void MainWindowPageHost::SetProgressbarValue(int value)
{
    m_main.SetProgressbarValue(value);
}

void MainWindowPageHost::ShowStatusError(bool bActive)
{
    m_main.ShowStatusError(bActive);
}

QList<lns::LonMarkObject> MainWindowPageHost::GetSelectedObjects()
{
    QList<lns::LonMarkObject> objects;
    m_main.treeWindow().GetSelectedObjects(objects);
    return objects;
}

PageWindow::PageWindow(fMain &main, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
    , m_clickGuard(new ClickGuard(*this))
    , m_returnToPage(new ReturnToPage(*this))
{
    setWindowIcon(treePicture(3));
    auto *outer = new QVBoxLayout(this);
    const int margin = twipsToPixels(kMarginTwips);
    outer->setContentsMargins(margin, margin, margin, margin);

    m_lblAll = new QLabel(this);
    m_lblAll->setObjectName(QStringLiteral("lblAll"));
    m_lblAll->setWordWrap(true);
    outer->addWidget(m_lblAll);

    m_content = new QVBoxLayout;
    outer->addLayout(m_content);
    outer->addStretch(1);

    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch(1);
    m_btnRead = standardButton(this, "btnRead", 823);
    m_btnWrite = standardButton(this, "btnWrite", 824);
    m_btnReset = standardButton(this, "btnReset", 825);
    m_buttonRow->addWidget(m_btnRead);
    m_buttonRow->addWidget(m_btnWrite);
    m_buttonRow->addWidget(m_btnReset);
    outer->addLayout(m_buttonRow);
}

// Unloading the window leaves the page: its polling stops, its items go.
// The main window closes a page when it unloads it and deletes it later, so
// the page leaves at the close, before the next page shows. Leaving takes
// the busy lock, which lets events run: that must not happen here, with the
// page half destroyed. A page deleted without being left is a fault of
// whoever deletes it; its items still go with its logic, and their polling
// stops there, without the lock.
PageWindow::~PageWindow()
{
    // The page object stays, and from here on reaches nothing of this
    // window, whose own parts are gone already: the window of its next load
    // may have taken it over.
    if (m_frame)
        m_frame->detachView(this);
    if (m_frame && !m_left) {
        qWarning("Page %s was deleted without being left", qPrintable(objectName()));
        // Its object stays: the items of this showing go with the window
        // all the same, their polling off.
        if (m_frame->hasCpItems())
            m_frame->cpItems().RemoveAll();
        if (m_frame->hasNvItems())
            m_frame->nvItems().RemoveAll();
    }
    // The page's own window is gone by now: its controls, losing the focus
    // or their value while the page goes, must not call into it.
    for (SpinEdit *edit : findChildren<SpinEdit *>())
        edit->SetClientReference(nullptr);
    for (QWidget *control : findChildren<QWidget *>())
        control->blockSignals(true);
    // The controls go here, while the logic they were bound to still lives,
    // and the focus leaves them first, so that none goes while it has it.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

void PageWindow::closeEvent(QCloseEvent *event)
{
    leaveOnce();
    QWidget::closeEvent(event);
}

void PageWindow::leaveOnce()
{
    if (m_frame && !m_left) {
        m_left = true;
        m_frame->Leave();
    }
}

void PageWindow::attachFrame(PageFrame &frame)
{
    m_frame = &frame;
    m_frame->attachWindow(this);
    connect(m_btnRead, &QPushButton::clicked, this, [this] { m_frame->Read(); });
    connect(m_btnWrite, &QPushButton::clicked, this, [this] { m_frame->Write(); });
    connect(m_btnReset, &QPushButton::clicked, this, [this] { m_frame->Reset(); });
}

QCheckBox *PageWindow::addAutoPollBox(const QString &name, int captionText)
{
    m_autoPoll = new QCheckBox(this);
    m_autoPoll->setObjectName(name);
    m_autoPoll->setProperty("Tag", captionText);
    m_autoPoll->setEnabled(false);
    m_buttonRow->insertWidget(0, m_autoPoll);
    const bool allItems = name == QLatin1String("chkAllAutoPoll");
    connect(m_autoPoll, &QCheckBox::clicked, this, [this, allItems](bool ticked) {
        if (!m_frame->busy())
            m_frame->AutoPoll(ticked, allItems);
    });
    return m_autoPoll;
}

// A change in code: the box reports no click.
void PageWindow::showAutoPoll(bool ticked)
{
    if (m_autoPoll)
        m_autoPoll->setChecked(ticked);
}

void PageWindow::translate()
{
    TranslateControls(this);
    m_btnWrite->setToolTip(GetText(kTextWriteTip));
    m_btnRead->setToolTip(GetText(kTextReadTip));
    m_btnReset->setToolTip(GetText(kTextResetTip));
    if (m_autoPoll)
        m_autoPoll->setToolTip(GetText(kTextAutoPollTip));
}

void PageWindow::passReturnToPage(QWidget *control)
{
    control->installEventFilter(m_returnToPage);
}

void PageWindow::freeWhileRefused(QWidget *control)
{
    m_freeWhileRefused.append(control);
}

void PageWindow::keepFocusWhileRefused(QWidget *box, std::function<bool()> refused)
{
    m_keepFocusWhileRefused.append({box, std::move(refused)});
}

bool PageWindow::keepsFocus(const QWidget *control) const
{
    return std::any_of(m_keepFocusWhileRefused.begin(), m_keepFocusWhileRefused.end(), [control](const KeptBox &kept) {
        return kept.box == control && kept.refused();
    });
}

PageWindow::PairRow PageWindow::newPairRow(QGridLayout *grid, int row, const PairRowSetup &setup)
{
    auto *caption = new QLabel(this);
    caption->setObjectName(setup.captionName);
    if (setup.captionText != 0)
        caption->setProperty("Tag", setup.captionText);
    auto *box = new QLineEdit(this);
    box->setObjectName(setup.boxName);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(setup.widestValue + QStringLiteral("00")) + 8);
    auto *upDown = new UpDown(this);
    upDown->setObjectName(setup.upDownName);
    caption->setBuddy(box);
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(upDown, row, 2);
    return {caption, box, upDown};
}

PageWindow::PairRow PageWindow::addPairRow(QGridLayout *grid, int row, EditPair &pair, const PairRowSetup &setup)
{
    const PairRow made = newPairRow(grid, row, setup);
    new PairBinding(pair, *m_frame, made.box, made.upDown);
    return made;
}

PageWindow::PairRow PageWindow::addPairRow(QGridLayout *grid, int row, InvalidPositionPair &pair,
                                           const PairRowSetup &setup)
{
    const PairRow made = newPairRow(grid, row, setup);
    new PairBinding(pair, *m_frame, made.box, made.upDown);
    keepFocusWhileRefused(made.box, [&pair] { return pair.refused(); });
    return made;
}

void PageWindow::setWindowShown(bool shown)
{
    if (shown)
        m_left = false;
    setVisible(shown);
}

void PageWindow::showTitle(const lns::LonMarkObject &object, const QString &title)
{
    SetLabelName(*m_lblAll, object, true, title);
}

void PageWindow::buttonsChanged()
{
    const PageButtons &buttons = m_frame->buttons();
    m_btnRead->setEnabled(buttons.read);
    m_btnWrite->setEnabled(buttons.write);
    m_btnReset->setEnabled(buttons.reset);
    if (m_autoPoll)
        m_autoPoll->setEnabled(buttons.autoPoll);
}

void PageWindow::activate()
{
    setFocus();
}

void PageWindow::sendWhileClosed(QWidget *section)
{
    m_sentWhileClosed.append(section);
}

QWidget *PageWindow::closedSectionOf(const QWidget *box) const
{
    for (const QPointer<QWidget> &section : m_sentWhileClosed) {
        const QWidget *holder = section ? section->parentWidget() : nullptr;
        if (section && section->isHidden() && section->isAncestorOf(box) && box->isVisibleTo(section)
            && (holder == this || holder->isVisibleTo(this)))
            return section;
    }
    return nullptr;
}

bool PageWindow::sendsBox(const QWidget *box) const
{
    return box->isVisibleTo(this) || closedSectionOf(box);
}

QWidget *PageWindow::refusedNumericBox() const
{
    for (SpinEdit *edit : findChildren<SpinEdit *>()) {
        if (sendsBox(edit) && edit->holdsRefusedEntry())
            return edit->textBox();
    }
    for (PairBinding *pair : findChildren<PairBinding *>()) {
        if (sendsBox(pair->textBox()) && pair->holdsEmptiedEntry())
            return pair->textBox();
    }
    for (DateTimeField *field : findChildren<DateTimeField *>()) {
        if (sendsBox(field) && field->holdsRefusedEntry())
            return field;
    }
    return nullptr;
}

// An edit whose caption is missing or shared with other edits carries the
// name the user knows it by as its accessible name; any other is named by
// its caption, or by a label it is the buddy of.
std::optional<QString> PageWindow::refusedNumericEntry() const
{
    const QWidget *box = refusedNumericBox();
    if (!box)
        return std::nullopt;
    const auto *edit = qobject_cast<const SpinEdit *>(box->parentWidget());
    const QWidget *control = edit ? static_cast<const QWidget *>(edit) : box;
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    if (edit && !edit->label()->text().isEmpty())
        return boxCaption(edit->label()->text());
    for (const QLabel *label : findChildren<QLabel *>()) {
        if (label->buddy() == box && !label->text().isEmpty())
            return boxCaption(label->text());
    }
    return edit ? edit->objectName() : box->objectName();
}

void PageWindow::focusRefusedEntry()
{
    QWidget *box = refusedNumericBox();
    if (!box)
        return;
    if (QWidget *section = closedSectionOf(box))
        section->show();
    if (auto *field = qobject_cast<DateTimeField *>(box))
        field->focusFirstWrongSection();
    else
        box->setFocus();
}

void PageWindow::showEvent(QShowEvent *event)
{
    for (QWidget *control : findChildren<QWidget *>())
        control->installEventFilter(m_clickGuard);
    QWidget::showEvent(event);
}

void PageWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (m_frame->busy())
        return;
    m_frame->setBusy(true);
    m_main.MDIForm_KeyUp(event->key(), fMain::shiftState(event->modifiers()));
    m_frame->setBusy(false);
}

// A date or time field takes its typed text as its value, an impossible day
// settled first; a numeric edit and an edit pair commit what was typed into
// their box. A plain box (a scene) holds its value as its text, and a grid's
// cell editor keeps its own rule: the grid sends what it shows.
void PageWindow::commitFocusedEntry()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return;
    if (auto *edit = qobject_cast<SpinEdit *>(focus->parentWidget()); edit && edit->textBox() == focus) {
        edit->commitEntry();
        return;
    }
    for (PairBinding *pair : findChildren<PairBinding *>()) {
        if (pair->textBox() == focus) {
            pair->commitEntry();
            return;
        }
    }
    for (QWidget *control = focus; control && control != this; control = control->parentWidget()) {
        if (auto *field = qobject_cast<DateTimeField *>(control)) {
            field->commitEntry();
            return;
        }
        if (auto *field = qobject_cast<QAbstractSpinBox *>(control)) {
            field->interpretText();
            return;
        }
    }
}

void PageWindow::OnNvUpdateOccurs(qint32 lMonitorTag, const QString &varValue, const lns::MonitorInfo &oUpdateInfo)
{
    m_frame->OnNvUpdateOccurs(lMonitorTag, varValue, oUpdateInfo);
}

QString PageWindow::GetDisplayedValueAsHex(int iItem, int iElement)
{
    return m_frame->GetDisplayedValueAsHex(iItem, iElement);
}

void PageWindow::DisplayValue(const QString &strValue, int iItem, int iElement)
{
    m_frame->DisplayValue(strValue, iItem, iElement);
}

void PageWindow::DisplayStatusText(const QString &strStatus)
{
    m_frame->DisplayStatusText(strStatus);
}

void PageWindow::SetStatusProgressRange(int iMin, int iMax)
{
    m_frame->SetStatusProgressRange(iMin, iMax);
}

void PageWindow::DisplayStatusProgress(int iProgress)
{
    m_frame->DisplayStatusProgress(iProgress);
}

void PageWindow::ShowStatusError(bool bActive)
{
    m_frame->ShowStatusError(bActive);
}

bool PageWindow::CustomQueryUnload(int iButtons)
{
    return m_frame->CustomQueryUnload(iButtons);
}

DisplayedCpItems *PageWindow::GetDisplayedCpItems()
{
    return m_frame->GetDisplayedCpItems();
}

void PageWindow::SyncDbToCurrentView()
{
    m_frame->SyncDbToCurrentView();
}

} // namespace mrv
