/*
 * Turns a text box, label or combo box into a ValueDisplay callable that writes a text into that
 * control. Each callable holds a QPointer to its control, so once the control is deleted, calling
 * it does nothing.
 */
#include "valuedisplays.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace mrv {

namespace {

template <class Control, class Show>
ValueDisplay displayWith(Control *control, Show show)
{
    return [guarded = QPointer<Control>(control), show](const QString &text) {
        if (guarded)
            show(*guarded, text);
    };
}

} // namespace

ValueDisplay displayIn(QLineEdit *textBox)
{
    return displayWith(textBox, [](QLineEdit &box, const QString &text) { box.setText(text); });
}

ValueDisplay displayIn(QLabel *label)
{
    return displayWith(label, [](QLabel &caption, const QString &text) { caption.setText(text); });
}

ValueDisplay displayIn(QComboBox *comboBox)
{
    return displayWith(comboBox, [](QComboBox &box, const QString &text) { box.setCurrentText(text); });
}

} // namespace mrv
