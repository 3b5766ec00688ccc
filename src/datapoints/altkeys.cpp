/*
 * Swallows key presses typed with Alt before text-taking controls receive them, through a single
 * event filter on the application.
 */
#include "altkeys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace mrv {

namespace {

// The controls that take a typed character as text or as a search.
bool takesTypedText(const QObject *control)
{
    // qobject_cast also matches subclasses, so date fields (spin boxes) and lists and tables (item
    // views) are covered.
    return qobject_cast<const QLineEdit *>(control) || qobject_cast<const QAbstractSpinBox *>(control)
           || qobject_cast<const QComboBox *>(control) || qobject_cast<const QAbstractItemView *>(control)
           || qobject_cast<const QTextEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control);
}

class AltKeysFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true consumes the event; any other event, or a key press aimed at another kind
        // of object, goes on as usual.
        return event->type() == QEvent::KeyPress && typedWithAlt(*static_cast<QKeyEvent *>(event))
               && takesTypedText(watched);
    }
};

} // namespace

bool typedWithAlt(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // A key with no text, such as an arrow or function key, is left alone even with Alt held.
    return (modifiers & (Qt::AltModifier | Qt::MetaModifier))
           && !(modifiers & (Qt::ControlModifier | Qt::GroupSwitchModifier)) && !event.text().isEmpty();
}

void keepAltKeysOutOfBoxes()
{
    static QPointer<AltKeysFilter> filter;
    // The QPointer empties when the filter is destroyed with its application, so a later
    // application gets a new one; without an application nothing is installed.
    if (filter || !qApp)
        return;
    filter = new AltKeysFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace mrv
