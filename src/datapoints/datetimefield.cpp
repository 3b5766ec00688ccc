#include "datetimefield.h"

#include "texts/languagelocale.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <tuple>
#include <utility>

namespace mrv {

namespace {

bool isTab(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Tab && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

bool isBacktab(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Backtab
        || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
}

// The character a key types, or none for a key that types nothing or that
// Ctrl or Alt turn into a command.
QChar typedCharacter(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString text = event->text();
    if (text.size() != 1 || !text.front().isPrint())
        return {};
    return text.front();
}

} // namespace

DateTimeField::DateTimeField(QWidget *parent)
    : QDateTimeEdit(parent)
{
    // Clicks land on the text inside the edit, not on the edit itself.
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &DateTimeField::typed);
}

void DateTimeField::selectSection(int index)
{
    m_monthTyped.clear();
    interpretText();
    setCurrentSectionIndex(std::clamp(index, 0, sectionCount() - 1));
    setSelectedSection(currentSection());
}

// Tab reaches the widget before its key handler does: the widget's focus
// chain moves the section on.
bool DateTimeField::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isTab(key) || isBacktab(key)) {
            const bool stay = isTab(key) && m_advancedByTyping;
            m_advancedByTyping = false;
            m_monthTyped.clear();
            if (stay) {
                selectSection(currentSectionIndex());
                event->accept();
                return true;
            }
        }
    }
    return QDateTimeEdit::event(event);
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

// Typing has moved on to the next section: a separator typed then would
// close the section typed, which is closed already, so it does nothing; nor
// do the further letters of a month name that was known before it was typed
// out.
bool DateTimeField::stayAfterAdvance(const QKeyEvent *event)
{
    const QChar typed = typedCharacter(event);
    if (!m_advancedByTyping || typed.isNull())
        return false;
    if (typed.isLetter() && !m_monthTyped.isEmpty() && !m_monthTyped.front().isDigit()
        && monthsStartingWith(m_monthTyped + typed).size() == 1) {
        m_monthTyped += typed;
        return true;
    }
    if (typed.isLetterOrNumber())
        return false;
    m_advancedByTyping = false;
    m_monthTyped.clear();
    return true;
}

QList<int> DateTimeField::monthsStartingWith(const QString &typed) const
{
    QList<int> months;
    const QLocale locales[] = {locale(), languageLocale()};
    for (int month = 1; month <= 12; ++month) {
        for (const QLocale &names : locales) {
            for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
                if (!months.contains(month)
                    && (names.monthName(month, format).startsWith(typed, Qt::CaseInsensitive)
                        || names.standaloneMonthName(month, format).startsWith(typed, Qt::CaseInsensitive)))
                    months.append(month);
            }
        }
    }
    return months;
}

// Qt's edit takes neither digits into a month shown by name nor names into
// a month shown as a number; the field takes both, in any format. A month
// that a further key could still change waits for it; one that no further
// key can change moves on to the next section, as a full number does.
bool DateTimeField::typeIntoMonth(const QKeyEvent *event)
{
    const QChar typed = typedCharacter(event);
    if (currentSection() != MonthSection || isReadOnly() || typed.isNull() || !typed.isLetterOrNumber())
        return false;

    const auto monthsFor = [this](const QString &text) -> std::pair<QList<int>, bool> {
        if (!text.front().isDigit())
            return {monthsStartingWith(text), false};
        const int number = text.toInt();
        const bool more = text.size() == 1 && number <= 1; // "1" may become 10 to 12
        if (number >= 1 && number <= 12)
            return {{number}, more};
        return {{}, more};
    };
    QString text = m_monthTyped;
    if (!text.isEmpty() && text.front().isDigit() != typed.isDigit())
        text.clear();
    text += typed;
    auto [months, more] = monthsFor(text);
    if (months.isEmpty() && !more) {
        text = typed;
        std::tie(months, more) = monthsFor(text);
    }
    if (months.isEmpty() && !more)
        return true; // no month starts so; the key does nothing, as in any section
    m_monthTyped = text;
    if (!months.isEmpty())
        showMonth(months.front(), months.size() == 1 && !more);
    return true;
}

void DateTimeField::showMonth(int month, bool complete)
{
    const int section = currentSectionIndex();
    interpretText();
    const QDate shown = date();
    const QDate first(shown.year(), month, 1);
    setDate(QDate(shown.year(), month, std::min(shown.day(), first.daysInMonth())));
    const bool moveOn = complete && section + 1 < sectionCount();
    const QString typedSoFar = m_monthTyped;
    selectSection(moveOn ? section + 1 : section);
    // A name is known before it is typed out: the rest of it may follow.
    if (!complete || !typedSoFar.front().isDigit())
        m_monthTyped = typedSoFar;
    m_advancedByTyping = moveOn;
    Q_EMIT typed();
}

void DateTimeField::keyPressEvent(QKeyEvent *event)
{
    if (moveBySection(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_advancedByTyping = false;
        m_monthTyped.clear();
        interpretText();
        event->accept();
        Q_EMIT returnPressed();
        return;
    }
    if (stayAfterAdvance(event) || typeIntoMonth(event)) {
        event->accept();
        return;
    }
    m_monthTyped.clear();
    const int before = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(event);
    m_advancedByTyping = !typedCharacter(event).isNull() && currentSectionIndex() != before;
}

void DateTimeField::focusInEvent(QFocusEvent *event)
{
    m_advancedByTyping = false;
    m_monthTyped.clear();
    QDateTimeEdit::focusInEvent(event);
}

} // namespace mrv
