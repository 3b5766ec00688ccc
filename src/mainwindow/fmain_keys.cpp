// The access keys of the main window.
#include "fmain.h"

#include "mainwindow/accesskeys.h"
#include "mainwindow/treewindow.h"

#include <QApplication>
#include <QMenuBar>
#include <QShortcutEvent>

namespace mrv {

bool fMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        const auto *owner = qobject_cast<QWidget *>(watched);
        if (shortcut->isAmbiguous() && owner && owner->window() == this)
            return routeSharedAccessKey(shortcut->key());
    }
    return QMainWindow::eventFilter(watched, event);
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
        // keys back while an entry of its own is refused. No control has the
        // id -1, so the control itself leaves the event alone and acts below.
        QShortcutEvent access(key, -1, false);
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
