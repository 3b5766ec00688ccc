/*
 * Translates the captions of a form's controls. Each descendant widget whose dynamic property
 * "Tag" holds a whole number above 0 gets the text of that number from GetText, put in place by
 * the one setter that fits its widget type. Widgets of other types, and widgets whose Tag is
 * missing, not a number, or 0 or below, keep their text.
 */
#include "translatecontrols.h"

#include "textservice.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace mrv {

namespace {

QString textOfTag(const QWidget *control)
{
    bool isNumber = false;
    // Blanks around the tag are dropped first, so " 12 " counts as 12. A missing property gives an
    // empty string, which toInt refuses.
    const int tag = control->property("Tag").toString().trimmed().toInt(&isNumber);
    // A null string, not an empty one, marks a widget without a usable tag; TranslateControls
    // tests isNull, so a tag whose text is empty still receives GetText's "No String found".
    return isNumber && tag > 0 ? GetText(tag) : QString();
}

void setControlText(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *button = qobject_cast<QPushButton *>(control))
        button->setText(text);
    else if (auto *check = qobject_cast<QCheckBox *>(control))
        check->setText(text);
    else if (auto *option = qobject_cast<QRadioButton *>(control))
        option->setText(text);
    else if (auto *frame = qobject_cast<QGroupBox *>(control))
        frame->setTitle(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
}

} // namespace

void TranslateControls(QWidget *form)
{
    if (!form)
        return;
    for (QWidget *control : form->findChildren<QWidget *>()) {
        const QString text = textOfTag(control);
        if (!text.isNull())
            setControlText(control, text);
    }
}

} // namespace mrv
