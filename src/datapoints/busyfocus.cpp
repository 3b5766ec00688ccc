#include "busyfocus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>

#include <utility>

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

// A text box of its own: a spin box's box has the spin box's rules.
QLineEdit *textBoxOf(QWidget *control)
{
    auto *box = qobject_cast<QLineEdit *>(control);
    if (!box || qobject_cast<QAbstractSpinBox *>(box->parentWidget()))
        return nullptr;
    return box;
}

// Gives a control the focus once the mouse button is let go and the click
// has acted. Where the button is up already when the program is back in its
// event loop (the release came with the press, or it went to a window of
// its own), it does so then.
class FocusAfterRelease final : public QObject
{
public:
    explicit FocusAfterRelease(QWidget *control)
        : QObject(control)
        , m_control(control)
    {
        qApp->installEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QGuiApplication::mouseButtons() == Qt::NoButton)
                    placeOnceHandled();
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            placeOnceHandled();
        return false;
    }

private:
    // Runs once the event being handled has been.
    void placeOnceHandled()
    {
        if (std::exchange(m_done, true))
            return;
        qApp->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                BusyFocus::placeFocus(m_control);
                deleteLater();
            },
            Qt::QueuedConnection);
    }

    QPointer<QWidget> m_control;
    bool m_done = false;
};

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

void BusyFocus::placeFocusAfterMove(QWidget *control, Qt::FocusReason reason)
{
    if (!control)
        return;
    if (reason == Qt::MouseFocusReason) {
        new FocusAfterRelease(control);
        return;
    }
    QTimer::singleShot(0, control, [control] { placeFocus(control); });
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
bool BusyFocus::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
    case QEvent::FocusIn:
        if (auto *control = qobject_cast<QWidget *>(watched); control && leftAsByWindow(control, event))
            return true;
        if (event->type() == QEvent::FocusIn)
            m_lastReason = static_cast<QFocusEvent *>(event)->reason();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (m_returnPending && m_spells == 0)
            giveFocusBack();
        noteFocusedEntry();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        noteFocusedEntry();
        break;
    default:
        break;
    }
    return false;
}

// Inside a spell, a control that is disabled while it has the focus passes
// it on along the chain, as Tab would, until the window goes. Each control
// on the way is left and entered as when its window goes inactive and comes
// back: a box keeps its selection, commits nothing and is not checked, and
// the next box does not select its text.
bool BusyFocus::leftAsByWindow(QWidget *control, QEvent *event)
{
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (m_spells == 0 || movedByWindow(reason))
        return false;
    if (event->type() == QEvent::FocusOut) {
        if (control->isEnabled())
            return false;
        m_forcedMove = true;
    } else if (!m_forcedMove) {
        return false;
    }
    QFocusEvent asByWindow(event->type(), Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(control, &asByWindow);
    return true;
}

void BusyFocus::focusMoved(QWidget *old, QWidget *now)
{
    m_forcedMove = false; // the move is through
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
    // A question the spell began with took the focus into its own window,
    // which is gone now; the window it came over keeps its control for when
    // it is active again, which may be after the lock took it.
    QWidget *held = m_chosen;
    if (!held || !held->window()->isVisible())
        held = QApplication::focusWidget();
    if (!held && window)
        held = window->window()->focusWidget();
    m_held = held;
    m_heldPage = pageOf(m_held);
    m_heldWindow = m_held ? m_held->window() : window;
    m_placed = nullptr;
    noteHeldEntry();
}

BusyFocus::Entry BusyFocus::entryOf(const QLineEdit *box)
{
    return Entry{box->text(), box->selectionStart(), box->selectionLength(), box->cursorPosition()};
}

// What the user saw of the box with the focus when the next input came: a
// spell that a click or a key starts may change the text before it takes
// the lock (a read clears what it reads).
void BusyFocus::noteFocusedEntry()
{
    if (m_spells > 0 || m_returnPending)
        return;
    QLineEdit *box = textBoxOf(QApplication::focusWidget());
    m_notedBox = box;
    if (box)
        m_noted = entryOf(box);
}

// The held box's entry as the spell began, or as the user saw it last
// where the program has changed its text since.
void BusyFocus::noteHeldEntry()
{
    m_heldEntry.reset();
    const QLineEdit *box = textBoxOf(m_held);
    if (!box)
        return;
    m_heldEntry = entryOf(box);
    if (m_notedBox == box && m_noted.text != box->text())
        m_heldEntry = m_noted;
}

// A text the spell showed again as it was (a read of the same value) keeps
// the selection and the caret it had.
void BusyFocus::restoreHeldEntry(QWidget *target)
{
    QLineEdit *box = textBoxOf(target);
    if (!box || !m_heldEntry || box->text() != m_heldEntry->text)
        return;
    const Entry &entry = *m_heldEntry;
    if (entry.selectionLength <= 0) {
        box->setCursorPosition(entry.caret);
        return;
    }
    const int end = entry.selectionStart + entry.selectionLength;
    if (entry.caret == entry.selectionStart)
        box->setSelection(end, -entry.selectionLength);
    else
        box->setSelection(entry.selectionStart, entry.selectionLength);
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
    // The control the lock took the focus from gets it back as with its
    // window; where the window is not active, it gets it when the window is.
    const bool heldBack = target && target == m_held;
    m_placed = nullptr;
    m_held = nullptr;
    m_heldPage = nullptr;
    m_heldWindow = nullptr;
    if (target && !target->hasFocus())
        target->setFocus(heldBack ? Qt::ActiveWindowFocusReason : Qt::OtherFocusReason);
    if (heldBack)
        restoreHeldEntry(target);
    m_heldEntry.reset();
}

} // namespace mrv
