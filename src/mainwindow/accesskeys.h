#pragma once

#include <QKeySequence>
#include <QList>

class QAction;
class QMenuBar;
class QWidget;

namespace mrv {

// The controls of a window that an access key reaches now: the visible,
// enabled buttons whose caption underlines its letter, and the labels that
// hand the focus to a buddy so.
QList<QWidget *> accessKeyControls(const QWidget &scope, const QKeySequence &key);

// The menu bar's visible, enabled entry whose caption underlines the key's
// letter; nullptr when none does.
QAction *accessKeyEntry(const QMenuBar &bar, const QKeySequence &key);

// What the access key does to a control when it is the only one to have it:
// a button is clicked, a label gives the focus to its buddy.
void useAccessKey(QWidget &control);

// What an access key that several controls have does: it moves the focus to
// the next of them after the one that has it (a label's buddy for a label).
void focusNextOf(const QList<QWidget *> &controls);

} // namespace mrv
