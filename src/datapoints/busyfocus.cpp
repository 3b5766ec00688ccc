#include "busyfocus.h"

#include <QApplication>
#include <QFocusEvent>

namespace mrv {

namespace {

// The program names its page windows "form…".
bool isPage(const QWidget *widget)
{
    return widget->objectName().startsWith(QLatin1String("form"));
}

// The page of a control: the nearest page that holds it, or its own window.
QWidget *pageOf(QWidget *control)
{
    if (!control)
        return nullptr;
    for (QWidget *widget = control; widget; widget = widget->parentWidget()) {
        if (isPage(widget))
            return widget;
        if (widget->isWindow())
            return widget;
    }
    return nullptr;
}

// A move that activating or leaving a window, a popup or the menu bar made;
// the focus comes back with the window.
bool movedByWindow(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
           || reason == Qt::MenuBarFocusReason;
}

} // namespace

BusyFocus *BusyFocus::instance()
{
    static QPointer<BusyFocus> focus;
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!application)
        return nullptr;
    if (!focus)
        focus = new BusyFocus(application);
    return focus.data();
}

BusyFocus::BusyFocus(QObject *parent)
    : QObject(parent)
{
    m_chosen = QApplication::focusWidget();
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &BusyFocus::focusMoved);
}

void BusyFocus::placeFocus(QWidget *control)
{
    if (!control)
        return;
    BusyFocus *focus = instance();
    if (focus && (focus->m_spells > 0 || focus->m_returnPending))
        focus->m_placed = control;
    if (canTakeFocus(control))
        control->setFocus(Qt::OtherFocusReason);
}

bool BusyFocus::canTakeFocus(const QWidget *control)
{
    return control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

QWidget *BusyFocus::firstControlOfPage(QWidget *control)
{
    QWidget *page = pageOf(control);
    if (!page || !page->window()->isVisible())
        return nullptr;
    QWidget *window = page->window();
    // A page that went during the spell (the tree shows another now) or a
    // control of the window itself: the page shown in the window.
    if (!page->isVisible() || page == window)
        page = shownPageIn(window);
    if (QWidget *first = page ? firstControlIn(page) : nullptr)
        return first;
    return firstControlIn(window); // a page of labels only: the window's
}

QWidget *BusyFocus::shownPageIn(QWidget *window)
{
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isWindow() && widget->isVisible() && isPage(widget))
            return widget;
    }
    return nullptr;
}

QWidget *BusyFocus::firstControlIn(QWidget *holder)
{
    QWidget *start = holder->window();
    QWidget *widget = start;
    do {
        widget = widget->nextInFocusChain();
        if (holder->isAncestorOf(widget) && canTakeFocus(widget) && (widget->focusPolicy() & Qt::TabFocus))
            return widget;
    } while (widget != start);
    return nullptr;
}

// The focus event comes before the signal that the focus moved; it carries
// why it moved. The user's next click or key comes after the focus went back:
// the event loop gives it back before it takes the next input, and where it
// has not yet (a click's focus move comes first), it does so now.
bool BusyFocus::eventFilter(QObject * /*watched*/, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        m_lastReason = static_cast<QFocusEvent *>(event)->reason();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (m_returnPending && m_spells == 0)
            giveFocusBack();
        break;
    default:
        break;
    }
    return false;
}

void BusyFocus::focusMoved(QWidget *old, QWidget *now)
{
    if (!now)
        return; // the focus went with a window or a control; where it was counts
    // A control disabled or hidden while it had the focus passes it on; the
    // user did not choose where it lands.
    if (old && (!old->isEnabled() || !old->isVisible()))
        return;
    m_chosen = now;
    if ((m_spells > 0 || m_returnPending) && !movedByWindow(m_lastReason))
        m_placed = now;
}

void BusyFocus::spellBegins(QWidget *window)
{
    if (m_spells++ > 0 || m_returnPending)
        return;
    m_held = m_chosen ? m_chosen.data() : QApplication::focusWidget();
    m_heldPage = pageOf(m_held);
    m_heldWindow = m_held ? m_held->window() : window;
    m_placed = nullptr;
}

// The release of the lock comes before the page sets its buttons: the focus
// goes back once the program is back in its event loop.
void BusyFocus::spellEnds()
{
    if (m_spells == 0 || --m_spells > 0 || m_returnPending)
        return;
    m_returnPending = true;
    const quint64 spell = ++m_endedSpell;
    QMetaObject::invokeMethod(
        this,
        [this, spell] {
            if (m_returnPending && spell == m_endedSpell)
                giveFocusBack();
        },
        Qt::QueuedConnection);
}

void BusyFocus::giveFocusBack()
{
    m_returnPending = false;
    if (m_spells > 0)
        return; // a spell runs again; its end gives the focus back
    QWidget *target = nullptr;
    if (canTakeFocus(m_placed))
        target = m_placed;
    else if (canTakeFocus(m_held))
        target = m_held;
    else if (m_placed && m_placed->isVisible())
        target = firstControlOfPage(m_placed); // a page the program showed, which takes no focus itself
    else if (QWidget *gone = m_held ? m_held.data() : m_heldPage ? m_heldPage.data() : m_heldWindow.data())
        target = firstControlOfPage(gone);
    m_placed = nullptr;
    m_held = nullptr;
    m_heldPage = nullptr;
    m_heldWindow = nullptr;
    if (target && target->window()->focusWidget() != target)
        target->setFocus(Qt::OtherFocusReason);
}

} // namespace mrv
