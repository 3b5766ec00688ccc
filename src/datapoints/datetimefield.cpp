#include "datetimefield.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace mrv {

DateTimeField::DateTimeField(QWidget *parent)
    : QDateTimeEdit(parent)
{
    // Clicks land on the text inside the edit, not on the edit itself.
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &DateTimeField::typed);
}

void DateTimeField::selectSection(int index)
{
    interpretText();
    setCurrentSectionIndex(std::clamp(index, 0, sectionCount() - 1));
    setSelectedSection(currentSection());
}

// The cursor sits in the section clicked once the press is through; the
// release selects that section.
bool DateTimeField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease) {
        m_advancedByTyping = false;
        selectSection(currentSectionIndex());
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

bool DateTimeField::moveBySection(const QKeyEvent *event)
{
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier)
        return false;
    int step = 0;
    if (event->key() == Qt::Key_Left)
        step = -1;
    else if (event->key() == Qt::Key_Right)
        step = m_advancedByTyping ? 0 : 1;
    else
        return false;
    m_advancedByTyping = false;
    selectSection(currentSectionIndex() + step);
    return true;
}

void DateTimeField::keyPressEvent(QKeyEvent *event)
{
    if (moveBySection(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_advancedByTyping = false;
        interpretText();
        event->accept();
        Q_EMIT returnPressed();
        return;
    }
    const int before = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(event);
    const bool typed = !event->text().isEmpty() && event->text().front().isPrint();
    m_advancedByTyping = typed && currentSectionIndex() != before;
}

void DateTimeField::focusInEvent(QFocusEvent *event)
{
    m_advancedByTyping = false;
    QDateTimeEdit::focusInEvent(event);
}

} // namespace mrv
