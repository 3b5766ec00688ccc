#include "datetimefield.h"

#include "refusedcolour.h"
#include "texts/languagelocale.h"
#include "typesnothing.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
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

bool plain(const QKeyEvent *event)
{
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A key held with Alt or Meta is meant for the window (an access key) and
// types nothing, whatever character it carries.
bool withAlt(const QKeyEvent *event)
{
    return (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && !(event->modifiers() & Qt::ControlModifier);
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
    : QAbstractSpinBox(parent)
{
    // Clicks land on the text inside the field, not on the field itself.
    lineEdit()->installEventFilter(this);
    // Keys go through the field; only what reaches the text otherwise (a
    // paste, a cut, an undo) is taken from it, and the next key types into
    // the section where the text box's cursor is then.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_showing)
            return;
        m_text.adopt(text);
        if (!m_text.isFree())
            m_text.place(lineEdit()->cursorPosition(), 0);
        Q_EMIT typed();
    });
    setDisplayFormat(QStringLiteral("HH:mm:ss"));
}

// A calendar still open goes away as a closed one does.
DateTimeField::~DateTimeField()
{
    if (m_calendarPopup)
        m_calendarPopup->hide();
}

void DateTimeField::setDisplayFormat(const QString &format)
{
    m_text.setFormat(format, locale(), {languageLocale()});
    setRefused(false);
    showText();
    updateGeometry();
}

void DateTimeField::setDateRange(const QDate &earliest, const QDate &latest)
{
    m_text.setRange(earliest, latest);
    setDateTime(dateTime());
}

void DateTimeField::setDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return;
    QDate date = value.date();
    if (m_text.hasDate())
        date = std::clamp(date, m_text.earliest(), m_text.latest());
    showValue(QDateTime(date, value.time(), Qt::UTC));
}

void DateTimeField::setDate(const QDate &date)
{
    if (date.isValid())
        setDateTime(QDateTime(date, time(), Qt::UTC));
}

void DateTimeField::setTime(const QTime &time)
{
    if (time.isValid())
        setDateTime(QDateTime(date(), time, Qt::UTC));
}

// The value goes into the text at once; the signals come once the box
// shows it.
void DateTimeField::showValue(const QDateTime &value)
{
    const QDateTime before = m_text.value();
    // The value it shows already leaves the box as the user has it: its
    // selection, its caret.
    if (value == before && !m_text.edited() && !m_refused && lineEdit()->text() == m_text.text())
        return;
    m_text.show(value);
    setRefused(false);
    showText();
    if (value == before)
        return;
    Q_EMIT dateTimeChanged(value);
    if (value.time() != before.time())
        Q_EMIT timeChanged(value.time());
}

void DateTimeField::showText()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    QLineEdit *edit = lineEdit();
    const QString text = m_text.text();
    if (edit->text() != text)
        edit->setText(text);
    // A field without the keyboard shows no selection.
    const DateTimeText::Selection shown = m_text.selection();
    m_sectionShown = hasFocus();
    if (shown.length > 0 && hasFocus()) {
        edit->setSelection(shown.start, shown.length);
    } else {
        edit->deselect();
        edit->setCursorPosition(shown.start);
    }
}

bool DateTimeField::commitEntry()
{
    m_text.finishSection();
    if (!m_text.edited()) {
        showText();
        return !m_refused;
    }
    const std::optional<QDateTime> value = m_text.read();
    if (!value) {
        showText();
        setRefused(true);
        return false;
    }
    showValue(*value);
    return true;
}

void DateTimeField::setRefused(bool refused)
{
    if (refused == m_refused)
        return;
    m_refused = refused;
    QPalette colours = palette();
    if (refused)
        colours.setColor(QPalette::Base, kRefusedBackground);
    else
        colours.setColor(QPalette::Base, QPalette().color(QPalette::Base));
    setPalette(colours);
    lineEdit()->setPalette(colours);
}

// The field keeps its text itself; the text box takes whatever it is given.
QValidator::State DateTimeField::validate(QString & /*text*/, int & /*pos*/) const
{
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled DateTimeField::stepEnabled() const
{
    if (isReadOnly() || m_text.isFree())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

void DateTimeField::stepBy(int steps)
{
    const QString before = m_text.text();
    m_text.step(steps);
    afterKey(before);
}

void DateTimeField::afterKey(const QString &before)
{
    showText();
    if (m_text.text() != before)
        Q_EMIT typed();
}

// Tab reaches the widget before its key handler does. Inside the field it
// moves from section to section; past the first or the last it leaves the
// field through the widget's focus chain. A key that types nothing changes
// nothing, so a Shift pressed for the ":" after it leaves the typing as it
// was.
bool DateTimeField::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (typesNothing(*key)) {
            event->accept();
            return true;
        }
        if ((isTab(key) || isBacktab(key)) && !m_text.isFree()) {
            const QString before = m_text.text();
            const bool inside = m_text.moveBy(isTab(key) ? 1 : -1);
            afterKey(before);
            if (inside) {
                event->accept();
                return true;
            }
        }
    }
    return QAbstractSpinBox::event(event);
}

// The section typed is padded; a cursor stays behind what was typed, where
// a paste or a word move the text box makes next starts.
void DateTimeField::closeTyping()
{
    const QString before = m_text.text();
    const DateTimeText::Selection shown = m_text.selection();
    m_text.finishSection();
    if (m_text.text() != before) {
        const QScopedValueRollback<bool> showing(m_showing, true);
        lineEdit()->setText(m_text.text());
        if (shown.length == 0)
            lineEdit()->setCursorPosition(shown.start + int(m_text.text().size() - before.size()));
        Q_EMIT typed();
    }
}

void DateTimeField::selectSectionAt(QPoint point)
{
    m_text.place(lineEdit()->cursorPositionAt(point), 0);
    showText();
}

// A click puts the cursor where it lands; its release selects the section
// there, unless the mouse selected more on its way. A double-click selects
// the section under it.
bool DateTimeField::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_calendarPopup && type == QEvent::Hide)
        dropCalendarTyping();
    const bool mouseButton = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                             || type == QEvent::MouseButtonDblClick;
    if (watched != lineEdit() || m_text.isFree() || !mouseButton
        || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return QAbstractSpinBox::eventFilter(watched, event);
    const QPoint point = static_cast<QMouseEvent *>(event)->position().toPoint();
    QLineEdit *edit = lineEdit();
    switch (type) {
    case QEvent::MouseButtonPress: closeTyping(); break;
    case QEvent::MouseButtonRelease:
        if (edit->hasSelectedText()) {
            m_text.place(edit->selectionStart(), edit->selectionLength());
            showText();
        } else {
            selectSectionAt(point);
        }
        break;
    default:
        closeTyping();
        selectSectionAt(point);
        return true;
    }
    return QAbstractSpinBox::eventFilter(watched, event);
}

// The keys that edit the text section by section; false for the others.
bool DateTimeField::handleEditingKey(QKeyEvent *event)
{
    const QString before = m_text.text();
    const bool unmodified = plain(event);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!unmodified)
            return false;
        m_text.moveBy(event->key() == Qt::Key_Right ? 1 : -1);
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!unmodified)
            return false;
        event->key() == Qt::Key_Home ? m_text.toFirst() : m_text.toLast();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (!unmodified)
            return false;
        const int steps = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown ? 10 : 1;
        const bool up = event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp;
        m_text.step(up ? steps : -steps);
        break;
    }
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (!unmodified)
            return false;
        m_text.erase(event->key() == Qt::Key_Delete);
        break;
    default: {
        const QChar typed = typedCharacter(event);
        if (typed.isNull())
            return false;
        m_text.type(typed);
        break;
    }
    }
    afterKey(before);
    return true;
}

void DateTimeField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commitEntry();
        event->accept();
        Q_EMIT returnPressed();
        return;
    }
    if (withAlt(event) && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    if (!isReadOnly() && m_text.isFree() && typeOverFreeText(event)) {
        event->accept();
        return;
    }
    if (!isReadOnly() && !m_text.isFree() && handleEditingKey(event)) {
        event->accept();
        return;
    }
    // Selecting, copying, pasting, moving by words: the text box's own
    // keys, on the text with the section being typed closed.
    const bool selecting = event->matches(QKeySequence::SelectAll) || (event->modifiers() & Qt::ShiftModifier);
    closeTyping();
    QLineEdit *edit = lineEdit();
    const int cursor = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    QAbstractSpinBox::keyPressEvent(event);
    if (m_text.isFree())
        return;
    if (edit->hasSelectedText()) {
        if (selecting)
            m_text.place(edit->selectionStart(), edit->selectionLength());
    } else if (edit->cursorPosition() != cursor || selectionStart >= 0) {
        // The cursor moved (Ctrl+Right): the section it stands in is the
        // one the next key changes.
        m_text.placeCursor(edit->cursorPosition());
        showText();
    }
}

// A letter or digit typed over a text without the format's separators
// (after a cut or a paste) starts the sections over from the first.
bool DateTimeField::typeOverFreeText(QKeyEvent *event)
{
    const QChar typed = typedCharacter(event);
    if (typed.isNull())
        return false;
    const QString before = m_text.text();
    if (!m_text.type(typed))
        return false;
    afterKey(before);
    return true;
}

// Over a box that shows no chosen section, the wheel steps the section
// under the pointer; otherwise the one chosen. A box without the keyboard
// takes the value stepped at once: no leaving of the box will commit it.
void DateTimeField::wheelEvent(QWheelEvent *event)
{
    if (!m_sectionShown && !m_text.isFree() && !isReadOnly()) {
        closeTyping();
        m_text.place(lineEdit()->cursorPositionAt(lineEdit()->mapFromParent(event->position().toPoint())), 0);
    }
    QAbstractSpinBox::wheelEvent(event);
    if (!hasFocus() && m_text.edited())
        commitEntry();
}

// A field disabled while it holds a refused text shows its value again: a
// box the user cannot reach must not hold the page back, and what it shows
// is what a write sends.
void DateTimeField::changeEvent(QEvent *event)
{
    QAbstractSpinBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled() && (m_refused || m_text.edited()) && !commitEntry())
        showValue(m_text.value());
}

// The focus comes first, then the section: a focus the field gets at once
// chooses its first section, and one it gets later, with its window, keeps
// the section chosen here.
void DateTimeField::focusFirstWrongSection()
{
    setFocus(Qt::OtherFocusReason);
    closeTyping();
    m_text.chooseFirstWrongSection();
    showText();
    m_sectionChosenWithoutKeyboard = !hasFocus();
}

void DateTimeField::focusInEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusInEvent(event);
    // Back in its window the box shows the section it showed, or the one
    // chosen for it while it was without the keyboard; a click or the wheel
    // that gave the focus chooses the section first.
    m_sectionShown = event->reason() == Qt::ActiveWindowFocusReason;
    if (std::exchange(m_sectionChosenWithoutKeyboard, false) && m_sectionShown)
        showText();
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        m_text.place(0, 0);
        showText();
        break;
    case Qt::BacktabFocusReason:
        m_text.place(int(m_text.text().size()), 0);
        showText();
        break;
    default: break;
    }
}

// Leaving the field commits the entry.
void DateTimeField::focusOutEvent(QFocusEvent *event)
{
    commitEntry();
    QAbstractSpinBox::focusOutEvent(event);
    m_sectionShown = false;
}

void DateTimeField::resizeEvent(QResizeEvent *event)
{
    QAbstractSpinBox::resizeEvent(event);
    placeCalendarButton();
}

// The widest text the format gives, over every month and every digit.
int DateTimeField::widestText() const
{
    const QFontMetrics metrics(lineEdit()->font());
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        const QString shown = locale().toString(QDateTime(QDate(2000, month, 28), QTime(20, 20, 20), Qt::UTC), displayFormat());
        for (char digit = '0'; digit <= '9'; ++digit) {
            QString text = shown;
            for (QChar &c : text) {
                if (c.isDigit())
                    c = QLatin1Char(digit);
            }
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
    }
    return widest;
}

QSize DateTimeField::sizeHint() const
{
    ensurePolished();
    // The text box keeps two pixels inside either side, and room for the
    // cursor behind the text.
    int textWidth = widestText() + 6;
    if (m_calendarButton)
        textWidth += m_calendarButton->sizeHint().width();
    const QSize text(textWidth, lineEdit()->sizeHint().height());
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QSize hint = style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
    // The style may give the text less room than it was asked for.
    option.rect = QRect(QPoint(), hint);
    const QRect room = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this);
    hint.rwidth() += std::max(0, text.width() - room.width());
    return hint;
}

QSize DateTimeField::minimumSizeHint() const
{
    return sizeHint();
}

void DateTimeField::setCalendarPopup(bool popup)
{
    if (popup == (m_calendarButton != nullptr))
        return;
    if (!popup) {
        delete std::exchange(m_calendarButton, nullptr);
        setButtonSymbols(UpDownArrows);
        updateGeometry();
        return;
    }
    setButtonSymbols(NoButtons);
    m_calendarButton = new QToolButton(this);
    m_calendarButton->setObjectName(QStringLiteral("calendarButton"));
    m_calendarButton->setArrowType(Qt::DownArrow);
    m_calendarButton->setAutoRaise(true);
    m_calendarButton->setFocusPolicy(Qt::NoFocus);
    connect(m_calendarButton, &QToolButton::clicked, this, &DateTimeField::openCalendar);
    placeCalendarButton();
    m_calendarButton->show();
    updateGeometry();
}

// The arrow takes the right end of the text's room.
void DateTimeField::placeCalendarButton()
{
    if (!m_calendarButton)
        return;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QRect text = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this);
    const int width = std::min(m_calendarButton->sizeHint().width(), text.width() / 2);
    m_calendarButton->setGeometry(text.right() - width + 1, text.top(), width, text.height());
    text.setRight(text.right() - width);
    lineEdit()->setGeometry(text);
}

void DateTimeField::openCalendar()
{
    if (!m_calendarPopup) {
        m_calendarPopup = new QFrame(this, Qt::Popup);
        m_calendarPopup->setObjectName(QStringLiteral("calendarPopup"));
        m_calendarPopup->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(m_calendarPopup);
        layout->setContentsMargins(0, 0, 0, 0);
        m_calendar = new QCalendarWidget(m_calendarPopup);
        layout->addWidget(m_calendar);
        m_calendarPopup->installEventFilter(this);
        // A day clicked, or chosen with the keys and Return, is the value.
        const auto choose = [this](QDate day) {
            m_calendarPopup->hide();
            setDate(day);
            setFocus(Qt::PopupFocusReason);
        };
        connect(m_calendar, &QCalendarWidget::clicked, this, choose);
        connect(m_calendar, &QCalendarWidget::activated, this, choose);
    }
    commitEntry();
    m_calendar->setDateRange(m_text.earliest(), m_text.latest());
    m_calendar->setSelectedDate(date());
    m_calendarPopup->adjustSize();
    m_calendarPopup->move(mapToGlobal(rect().bottomLeft()));
    m_calendarPopup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

// The calendar takes a date typed into it too, and lets go of what it keeps
// for that only at Return, Escape or a pause in the typing: a calendar put
// away sooner would hold it until the program ends. Escape drops the typed
// date without choosing it.
void DateTimeField::dropCalendarTyping()
{
    QWidget *keys = m_calendar->focusProxy() ? m_calendar->focusProxy() : m_calendar;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(keys, &escape);
}

} // namespace mrv
