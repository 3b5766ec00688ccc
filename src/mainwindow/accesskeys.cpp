/*
 * Finds the controls and menu bar entries that a pressed access key reaches, and acts on them.
 * accessKeyControls and accessKeyEntry only gather candidates that are visible, enabled and carry
 * the key. The caller then hands a single match to useAccessKey and several matches to
 * focusNextOf. Buttons match by their shortcut; labels match only when they have a buddy, by the
 * mnemonic of their text.
 */
#include "accesskeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenuBar>

namespace mrv {

namespace {

// A label without a buddy has nowhere to send the focus, so it has no key. Any widget that is
// neither a button nor a label gets the empty sequence.
QKeySequence accessKeyOf(const QWidget &control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(&control))
        return button->shortcut();
    if (const auto *label = qobject_cast<const QLabel *>(&control); label && label->buddy())
        return QKeySequence::mnemonic(label->text());
    return {};
}

// Where the key puts the focus: a label's buddy, else the control itself.
QWidget *focusTarget(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->buddy();
    return control;
}

} // namespace

QList<QWidget *> accessKeyControls(const QWidget &scope, const QKeySequence &key)
{
    QList<QWidget *> controls;
    // An empty key would equal the empty key of every control that has none, so it is made to
    // reach nothing.
    if (key.isEmpty())
        return controls;
    // findChildren searches recursively, so controls inside nested containers count too.
    for (QWidget *control : scope.findChildren<QWidget *>()) {
        if (control->isVisible() && control->isEnabled() && accessKeyOf(*control) == key)
            controls.append(control);
    }
    return controls;
}

QAction *accessKeyEntry(const QMenuBar &bar, const QKeySequence &key)
{
    if (key.isEmpty())
        return nullptr;
    for (QAction *entry : bar.actions()) {
        if (entry->isVisible() && entry->isEnabled() && QKeySequence::mnemonic(entry->text()) == key)
            return entry;
    }
    return nullptr;
}

void useAccessKey(QWidget &control)
{
    QWidget *target = focusTarget(&control);
    // Only a label moves the focus, and only to a buddy that accepts it. A button is clicked
    // without its focus being set here.
    if (target != &control && target->focusPolicy() != Qt::NoFocus)
        target->setFocus(Qt::ShortcutFocusReason);
    if (auto *button = qobject_cast<QAbstractButton *>(target))
        button->click();
}

void focusNextOf(const QList<QWidget *> &controls)
{
    if (controls.isEmpty())
        return;
    // If none of them has the focus, the first one gets it. Example with three controls: when the
    // second has the focus, next is 2; when the third has it, (2 + 1) % 3 wraps to 0.
    qsizetype next = 0;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        if (focusTarget(controls[i])->hasFocus())
            next = (i + 1) % controls.size();
    }
    focusTarget(controls[next])->setFocus(Qt::ShortcutFocusReason);
}

} // namespace mrv
