#include "cmouser.h"

#include "datapoints/busyfocus.h"
#include "datapoints/datapointstate.h"
#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "platform/operationgate.h"
#include "platform/seams.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>

#include <utility>

namespace mrv {

namespace {

// Marks a control that the lock disabled while it was enabled. The controls'
// "Tag" stays theirs: it carries text numbers and the numeric edits'
// conversion numbers.
const char *const kLockMark = "lockedByMouser";
const char *const kPointerProperty = "MousePointer";

qint16 gMainPointer = vbDefault; // the main window's, while there is none

// What the lock does with a control. Composite controls (views, bars, the
// numeric edit) count as one control; their parts are not visited.
enum class ControlKind { Container, Passive, CommandButton, CheckBox, HScrollBar, ComboBox, UpDown, FlexGrid, TextBox, Label };

ControlKind kindOf(QWidget *widget)
{
    if (qobject_cast<SpinEdit *>(widget) || qobject_cast<UpDown *>(widget))
        return ControlKind::UpDown;
    if (qobject_cast<QCheckBox *>(widget))
        return ControlKind::CheckBox;
    if (qobject_cast<QRadioButton *>(widget))
        return ControlKind::Passive;
    if (qobject_cast<QAbstractButton *>(widget))
        return ControlKind::CommandButton;
    if (auto *bar = qobject_cast<QScrollBar *>(widget))
        return bar->orientation() == Qt::Horizontal ? ControlKind::HScrollBar : ControlKind::Passive;
    if (qobject_cast<QComboBox *>(widget))
        return ControlKind::ComboBox;
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget))
        return ControlKind::TextBox;
    if (qobject_cast<QTableView *>(widget))
        return ControlKind::FlexGrid;
    if (auto *label = qobject_cast<QLabel *>(widget)) // a label that shows a picture is a picture
        return label->pixmap().isNull() && !label->movie() ? ControlKind::Label : ControlKind::Passive;
    if (qobject_cast<QScrollArea *>(widget))
        return ControlKind::Container;
    if (qobject_cast<QAbstractScrollArea *>(widget) || qobject_cast<QAbstractSlider *>(widget)
        || qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QMenuBar *>(widget)
        || qobject_cast<QStatusBar *>(widget) || qobject_cast<QToolBar *>(widget) || qobject_cast<QTabBar *>(widget)
        || qobject_cast<QProgressBar *>(widget))
        return ControlKind::Passive;
    return ControlKind::Container;
}

template <class Visit>
void forEachControl(QWidget *parent, const Visit &visit);

template <class Visit>
void visitWidget(QWidget *widget, const Visit &visit)
{
    const ControlKind kind = kindOf(widget);
    if (kind == ControlKind::Passive)
        return;
    if (kind != ControlKind::Container) {
        visit(widget, kind);
        return;
    }
    if (auto *area = qobject_cast<QScrollArea *>(widget)) {
        if (area->widget())
            visitWidget(area->widget(), visit); // not the area's own scroll bars
        return;
    }
    forEachControl(widget, visit);
}

// The controls of a window, in its control order.
template <class Visit>
void forEachControl(QWidget *parent, const Visit &visit)
{
    // Restoring a control can add children to the parent, so walk a copy of
    // the list as it stood, and skip any child that went meanwhile.
    QList<QPointer<QObject>> children;
    for (QObject *child : parent->children())
        children.append(child);
    for (const QPointer<QObject> &child : children) {
        auto *widget = qobject_cast<QWidget *>(child.data());
        if (widget && !widget->isWindow())
            visitWidget(widget, visit);
    }
}

void addMenuEntries(const QList<QAction *> &actions, QList<QAction *> &entries)
{
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        entries.append(action);
        if (action->menu())
            addMenuEntries(action->menu()->actions(), entries);
    }
}

QList<QAction *> menuEntries(QWidget *window)
{
    QList<QAction *> entries;
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        addMenuEntries(bar->actions(), entries);
    return entries;
}

// Every loaded window; menus and tooltips are parts of windows. Pending
// events run between the passes, so a window may go meanwhile.
QList<QPointer<QWidget>> loadedWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || type == Qt::SplashScreen)
            continue;
        windows.append(widget);
    }
    return windows;
}

bool ownEnabled(const QWidget *control)
{
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

bool hasEmptyCaption(QWidget *label)
{
    return static_cast<QLabel *>(label)->text().isEmpty();
}

template <class Target>
void mark(Target *target, bool marked)
{
    target->setProperty(kLockMark, marked ? QVariant(true) : QVariant());
}

template <class Target>
bool isMarked(const Target *target)
{
    return target->property(kLockMark).toBool();
}

void disableControl(QWidget *control, ControlKind kind)
{
    if (kind == ControlKind::Label) {
        if (hasEmptyCaption(control))
            control->hide();
        else
            control->setEnabled(false);
        return;
    }
    if (ownEnabled(control))
        mark(control, true);
    control->setEnabled(false);
}

void restoreControl(QWidget *control, ControlKind kind)
{
    switch (kind) {
    case ControlKind::CheckBox:
    case ControlKind::UpDown:
        control->setEnabled(true);
        mark(control, false);
        return;
    case ControlKind::Label:
        if (hasEmptyCaption(control))
            control->show();
        else
            control->setEnabled(true);
        return;
    default:
        if (isMarked(control)) {
            control->setEnabled(true);
            mark(control, false);
        }
    }
}

Qt::CursorShape shapeOf(qint16 pointer)
{
    switch (pointer) {
    case vbArrow: return Qt::ArrowCursor;
    case vbSizeWE: return Qt::SizeHorCursor;
    case vbHourglass: return Qt::WaitCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

QWidget *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("fMain"))
            return widget;
    }
    return nullptr;
}

qint16 mousePointer(QWidget *window)
{
    if (!window)
        return gMainPointer;
    return static_cast<qint16>(window->property(kPointerProperty).toInt());
}

void setMousePointer(QWidget *window, qint16 pointer)
{
    if (window) {
        window->setProperty(kPointerProperty, pointer);
        if (pointer == vbDefault)
            window->unsetCursor();
        else
            window->setCursor(shapeOf(pointer));
    } else {
        gMainPointer = pointer;
    }
    // The main window's hourglass is the whole program's.
    if (!window || window == mainWindow())
        platform::busyCursor().setBusy(pointer == vbHourglass);
}

CMouser::~CMouser()
{
    ReleaseLinks();
}

void CMouser::SetCursor(QWidget *window, qint16 pointer)
{
    QWidget *target = window ? window : mainWindow();
    m_active = true;
    m_hadWindow = target != nullptr;
    m_window = target;
    m_previousPointer = mousePointer(target);
    setMousePointer(target, pointer);
}

void CMouser::SetBusy(QWidget *window)
{
    // The operation runs from here at the latest: what the user does from
    // now on, while pending events run before the windows are disabled too,
    // reaches nothing.
    if (!std::exchange(m_joined, true))
        m_ownSpan = platform::joinOperation();
    if (!m_spell) {
        if (BusyFocus *focus = BusyFocus::instance()) {
            m_spell = true;
            focus->spellBegins(window ? window : mainWindow());
        }
    }
    DisableControls();
    SetCursor(window, vbHourglass);
}

void CMouser::ReleaseLinks()
{
    if (!m_active)
        return;
    m_active = false;
    RestoreControls();
    if (std::exchange(m_spell, false)) {
        if (BusyFocus *focus = BusyFocus::instance())
            focus->spellEnds();
    }
    // What the user did during the operation went by while the controls
    // were enabled again. A lock of its own ends its operation here; one
    // taken in a click's, a key's or a tick's operation leaves it running
    // until their handling is done.
    if (std::exchange(m_joined, false))
        platform::leaveOperation(std::exchange(m_ownSpan, 0));
    if (m_hadWindow && !m_window)
        return; // the window is gone
    setMousePointer(m_window.data(), m_previousPointer);
    m_window = nullptr;
}

void CMouser::SetTrackWE(QWidget *window)
{
    SetCursor(window, vbSizeWE);
}

void CMouser::DisableControls()
{
    bool &toggling = datapointGlobals().gTogglingControls;
    toggling = true;
    const QList<QPointer<QWidget>> windows = loadedWindows();
    for (QWidget *window : windows) {
        if (!window)
            continue;
        forEachControl(window, disableControl);
        for (QAction *entry : menuEntries(window)) {
            if (entry->isEnabled())
                mark(entry, true);
            entry->setEnabled(false);
        }
    }
    platform::eventPump().DoEvents();
    for (QWidget *window : windows) {
        if (window)
            window->setEnabled(false);
    }
    toggling = false;
    platform::eventPump().DoEvents();
}

void CMouser::RestoreControls()
{
    bool &toggling = datapointGlobals().gTogglingControls;
    toggling = true;
    const QList<QPointer<QWidget>> windows = loadedWindows();
    for (QWidget *window : windows) {
        if (window)
            window->setEnabled(true);
    }
    platform::eventPump().DoEvents();
    for (QWidget *window : windows) {
        if (!window)
            continue;
        window->setEnabled(true);
        forEachControl(window, restoreControl);
        for (QAction *entry : menuEntries(window)) {
            if (isMarked(entry)) {
                entry->setEnabled(true);
                mark(entry, false);
            }
        }
    }
    platform::eventPump().DoEvents();
    toggling = false;
}

} // namespace mrv
