// The access keys of the main window, and the user's clicks and keys as
// they begin an action.
#include "fmain.h"

#include "datapoints/typesnothing.h"
#include "mainwindow/accesskeys.h"
#include "mainwindow/treewindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenuBar>
#include <QShortcutEvent>

namespace mrv {

namespace {

// The key (a Qt::Key) or the mouse button (negated) of a press.
int inputOf(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        return static_cast<const QKeyEvent &>(event).key();
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return -static_cast<int>(static_cast<const QMouseEvent &>(event).button());
    default:
        return 0;
    }
}

} // namespace

bool fMain::eventFilter(QObject *watched, QEvent *event)
{
    if (startsUserAction(watched, *event) && beginsNewInput(watched, *event)) {
        m_objectServer.beginUserAction();
        if (rebuildShortTree(watched, event))
            return true;
    }
    if (m_keyTaken && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        m_keyTaken = event->type() == QEvent::KeyPress;
        return true;
    }
    if (event->type() == QEvent::Shortcut) {
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        const auto *owner = qobject_cast<QWidget *>(watched);
        if (shortcut->isAmbiguous() && owner && owner->window() == this)
            return routeSharedAccessKey(shortcut->key());
    }
    return QMainWindow::eventFilter(watched, event);
}

// A click or a key that reaches a control the user may use, outside a
// question the program asks (which belongs to the action that asked it) and
// outside a busy spell (which locks every window). A key is seen first as
// the shortcut check Qt makes before any key press.
bool fMain::startsUserAction(QObject *watched, const QEvent &event) const
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (typesNothing(static_cast<const QKeyEvent &>(event)))
            return false;
        break;
    default:
        return false;
    }
    const auto *widget = qobject_cast<const QWidget *>(watched);
    return widget && widget->isEnabled() && !QApplication::activeModalWidget();
}

// One key or click is one action of the user, however often the filter sees
// it: a key comes as the shortcut check and then as the press, each handed
// from the control with the focus up through its parents while none takes
// it; a click goes up from the control under the mouse in the same way, and
// the second press of a double-click comes once more as the double-click.
// The release does not end it: a key pressed and released at once may be
// released while its press is still on its way.
bool fMain::beginsNewInput(QObject *watched, const QEvent &event)
{
    const int input = inputOf(event);
    const QEvent::Type type = event.type();
    const auto *receiver = qobject_cast<const QWidget *>(watched);
    const auto *last = qobject_cast<const QWidget *>(m_lastInputReceiver.data());
    const bool handedUp = type == m_lastInputType && receiver && last && receiver != last
                         && receiver->isAncestorOf(last);
    const bool followsItsCheck = (type == QEvent::KeyPress && m_lastInputType == QEvent::ShortcutOverride)
                                 || (type == QEvent::MouseButtonDblClick && m_lastInputType == QEvent::MouseButtonPress);
    const bool sameInput = input == m_lastInput && (handedUp || followsItsCheck);
    m_lastInput = input;
    m_lastInputType = type;
    m_lastInputReceiver = watched;
    return !sameInput;
}

// A tree that the network database kept short is built again at the user's
// next click or key in the window, once the database lets it: the click or
// key was aimed at a window that has changed under it, so it acts no
// further. While the database still fails, the tree stays as it is, its
// status says why, and the click or key acts as always.
bool fMain::rebuildShortTree(QObject *watched, QEvent *event)
{
    const auto *widget = static_cast<const QWidget *>(watched);
    if (!m_tree->stoppedByDatabase() || m_updateGuard || widget->window() != this)
        return false;
    rebuildNavigation();
    if (m_tree->stoppedByDatabase())
        return false;
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        // Taken as the widget's own key, it is no shortcut; its press that
        // follows goes nowhere.
        event->accept();
        m_keyTaken = event->type() == QEvent::ShortcutOverride;
    }
    return true;
}

// A page and the rest of the window may underline one letter ("R&ead" on a
// page, "&Edit" in the menu bar). The key belongs to the page while the page
// has the focus, and to the menu bar and the tree pane otherwise; a side
// without that key leaves it to the other. Where one side has the letter
// twice, the key moves the focus between its controls, as Qt does.
bool fMain::routeSharedAccessKey(const QKeySequence &key)
{
    const QWidget *focus = QApplication::focusWidget();
    const bool pageHasFocus = focus && m_pageArea->isAncestorOf(focus);
    const QList<QWidget *> pageControls = accessKeyControls(*m_pageArea, key);
    const QList<QWidget *> paneControls = accessKeyControls(*m_tree->widget(), key);
    QAction *entry = accessKeyEntry(*menuBar(), key);
    const bool restHasKey = entry || !paneControls.isEmpty();

    if (!pageControls.isEmpty() && (pageHasFocus || !restHasKey)) {
        if (pageControls.size() > 1) {
            focusNextOf(pageControls);
            return true;
        }
        QWidget *control = pageControls.front();
        // The page hears of the key first, as of any access key: it holds
        // keys back while an entry of its own is refused. Qt gives no key the
        // id 0, so the control itself leaves the event alone and acts below.
        QShortcutEvent access(key, 0, false);
        if (!QCoreApplication::sendEvent(control, &access))
            useAccessKey(*control);
        return true;
    }
    if (entry && paneControls.isEmpty()) {
        if (entry->menu())
            menuBar()->setActiveAction(entry);
        else
            entry->trigger();
        return true;
    }
    if (!entry && paneControls.size() == 1) {
        useAccessKey(*paneControls.front());
        return true;
    }
    return false;
}

} // namespace mrv
