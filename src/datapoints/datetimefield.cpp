#include "datetimefield.h"

#include "texts/languagelocale.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <optional>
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

// Keys that type nothing by themselves: the modifiers, and the dead keys
// that only change the key after them.
bool typesNothing(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    case Qt::Key_unknown:
        return event->text().isEmpty();
    default:
        return event->key() >= Qt::Key_Dead_Grave && event->key() <= Qt::Key_Dead_Longsolidusoverlay;
    }
}

// A display format cut into its sections ("dd", "MMM", "yyyy") and the
// literal texts between them.
struct FormatPiece
{
    QString text;
    bool section;
};

QList<FormatPiece> formatPieces(const QString &format)
{
    static const QString kSectionLetters = QStringLiteral("dMyhHmszaApPt");
    QList<FormatPiece> pieces;
    const auto literal = [&pieces](const QString &text) {
        if (pieces.isEmpty() || pieces.back().section)
            pieces.append({text, false});
        else
            pieces.back().text += text;
    };
    for (qsizetype at = 0; at < format.size();) {
        const QChar c = format.at(at);
        if (c == QLatin1Char('\'')) {
            const qsizetype close = format.indexOf(QLatin1Char('\''), at + 1);
            if (close == at + 1) {
                literal(QStringLiteral("'"));
                at += 2;
                continue;
            }
            const qsizetype end = close < 0 ? format.size() : close;
            literal(format.mid(at + 1, end - at - 1));
            at = end + 1;
        } else if (kSectionLetters.contains(c)) {
            qsizetype end = at + 1;
            while (end < format.size() && format.at(end) == c)
                ++end;
            pieces.append({format.mid(at, end - at), true});
            at = end;
        } else {
            literal(QString(c));
            ++at;
        }
    }
    return pieces;
}

// Where each section of the format lies in a text of that format: its
// position and length, in the order of the format. Empty when the text
// does not follow the format's separators.
using TextRange = std::pair<qsizetype, qsizetype>;

QList<TextRange> sectionsIn(const QList<FormatPiece> &pieces, const QString &text)
{
    QList<TextRange> sections;
    qsizetype at = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const FormatPiece &piece = pieces.at(i);
        if (!piece.section) {
            if (!QStringView(text).sliced(at).startsWith(piece.text))
                return {};
            at += piece.text.size();
            continue;
        }
        qsizetype end = text.size();
        if (i + 1 < pieces.size()) {
            if (pieces.at(i + 1).section)
                return {}; // sections that touch cannot be told apart by their text
            end = text.indexOf(pieces.at(i + 1).text, at);
            if (end < 0)
                return {};
        }
        sections.append({at, end - at});
        at = end;
    }
    return sections;
}

// Where the day of the month lies in a text of that format.
std::optional<TextRange> dayIn(const QString &format, const QString &text)
{
    const QList<FormatPiece> pieces = formatPieces(format);
    const QList<TextRange> sections = sectionsIn(pieces, text);
    qsizetype index = 0;
    for (const FormatPiece &piece : pieces) {
        if (!piece.section)
            continue;
        if (index < sections.size() && (piece.text == QLatin1String("d") || piece.text == QLatin1String("dd")))
            return sections.at(index);
        ++index;
    }
    return std::nullopt;
}

} // namespace

DateTimeField::DateTimeField(QWidget *parent)
    : QDateTimeEdit(parent)
{
    // Clicks land on the text inside the edit, not on the edit itself.
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &DateTimeField::typed);
}

void DateTimeField::forgetTyping()
{
    m_advancedByTyping = false;
    m_monthTyped.clear();
    m_dayTyped.clear();
}

// A day the month lacks is kept while the user goes on to the month or the
// year; the other sections take their value as the user moves on.
void DateTimeField::selectSection(int index)
{
    m_monthTyped.clear();
    m_dayTyped.clear();
    index = std::clamp(index, 0, sectionCount() - 1);
    if (holdsMissingDay()) {
        // Qt's edit takes the text as its value whenever the cursor enters
        // another section; a selection made in one step leaves it as it is.
        selectText(index);
        return;
    }
    interpretText();
    setCurrentSectionIndex(index);
    setSelectedSection(currentSection());
}

// Selects a section through the text's own positions.
bool DateTimeField::selectText(int index)
{
    const QList<TextRange> sections = sectionsIn(formatPieces(displayFormat()), lineEdit()->text());
    if (index < 0 || index >= sections.size())
        return false;
    lineEdit()->setSelection(int(sections.at(index).first), int(sections.at(index).second));
    return true;
}

// The section under a point of the text, the last one past its end; -1
// when the text does not follow the format.
int DateTimeField::sectionAtPoint(QPoint point) const
{
    const int at = lineEdit()->cursorPositionAt(point);
    const QList<TextRange> sections = sectionsIn(formatPieces(displayFormat()), lineEdit()->text());
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (at <= sections.at(i).first + sections.at(i).second)
            return int(i);
    }
    return int(sections.size()) - 1;
}

void DateTimeField::commitEntry()
{
    forgetTyping();
    settleMissingDay();
    interpretText();
}

// The day stands in the text as typed, even one its month lacks: such a
// date waits, as a short section does, until the entry is committed.
QValidator::State DateTimeField::validate(QString &text, int &pos) const
{
    QString settled = text;
    if (settleMissingDay(settled))
        return QValidator::Intermediate;
    // A day being typed that a further digit may still change ("3" over a
    // date in February) stays as typed; Qt's edit would take it as whole.
    if (m_dayTyped.size() == 1 && m_dayTyped.toInt() <= 3) {
        const auto day = dayIn(displayFormat(), text);
        if (day && text.mid(day->first, day->second) == m_dayTyped)
            return QValidator::Intermediate;
    }
    return QDateTimeEdit::validate(text, pos);
}

void DateTimeField::fixup(QString &text) const
{
    settleMissingDay(text);
    QDateTimeEdit::fixup(text);
}

// A day of 29 to 31 that the month and year of the text lack becomes the
// last day of that month. Returns whether the text held such a day.
bool DateTimeField::settleMissingDay(QString &text) const
{
    const auto day = dayIn(displayFormat(), text);
    if (!day)
        return false;
    bool number = false;
    const int typed = text.mid(day->first, day->second).toInt(&number);
    if (!number || typed < 29 || typed > 31)
        return false;
    // Every month has a 28th: the rest of the text tells the month and year.
    QString probe = text;
    probe.replace(day->first, day->second, QStringLiteral("28"));
    int pos = 0;
    if (QDateTimeEdit::validate(probe, pos) != QValidator::Acceptable)
        return false;
    const QDate month = dateTimeFromText(probe).date();
    if (!month.isValid() || QDate::isValid(month.year(), month.month(), typed))
        return false;
    text.replace(day->first, day->second, locale().toString(month.daysInMonth()));
    return true;
}

void DateTimeField::settleMissingDay()
{
    QString text = lineEdit()->text();
    if (settleMissingDay(text))
        lineEdit()->setText(text);
}

bool DateTimeField::holdsMissingDay() const
{
    QString text = lineEdit()->text();
    return settleMissingDay(text);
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
        if (typesNothing(key)) {
            event->accept();
            return true;
        }
        if (isTab(key) || isBacktab(key)) {
            const bool stay = isTab(key) && m_advancedByTyping;
            const int next = currentSectionIndex() + (stay ? 0 : isTab(key) ? 1 : -1);
            forgetTyping();
            if (next >= 0 && next < sectionCount()) {
                selectSection(next);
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
    // A click that would put the cursor into another section while a day
    // the month lacks waits selects that section at once instead.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress && hasFocus() && holdsMissingDay()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            forgetTyping();
            selectText(sectionAtPoint(mouse->position().toPoint()));
            return true;
        }
    }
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

// The month goes into its section as the format shows it; the day stays
// as typed, even one the month lacks.
void DateTimeField::showMonth(int month, bool complete)
{
    const int section = currentSectionIndex();
    replaceSection(MonthSection, locale().toString(QDate(2000, month, 1), sectionFormat(QLatin1Char('M'))));
    const bool moveOn = complete && section + 1 < sectionCount();
    const QString typedSoFar = m_monthTyped;
    selectSection(moveOn ? section + 1 : section);
    // A name is known before it is typed out: the rest of it may follow.
    if (!complete || !typedSoFar.front().isDigit())
        m_monthTyped = typedSoFar;
    m_advancedByTyping = moveOn;
    Q_EMIT typed();
}

// Qt's edit measures the day against the month it shows: it cuts a 31
// typed over a date in April, and a "3" typed over February moves on as
// though no digit could follow. The field takes 1 to 31 in any month.
bool DateTimeField::typeIntoDay(const QKeyEvent *event)
{
    const QChar typed = typedCharacter(event);
    if (currentSection() != DaySection || isReadOnly() || typed.isNull() || !typed.isDigit())
        return false;
    QString text = m_dayTyped + typed;
    if (text.size() > 2 || text.toInt() > 31 || text == QLatin1String("00"))
        text = typed;
    const int day = text.toInt();
    const bool more = text.size() == 1 && day <= 3; // "3" may become 30 or 31
    m_dayTyped = text;
    if (!more)
        text = sectionFormat(QLatin1Char('d')).size() == 2 ? QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'))
                                                           : QString::number(day);
    replaceSection(DaySection, text);
    if (!more)
        moveOnAfterTyping(currentSectionIndex());
    Q_EMIT this->typed();
    return true;
}

void DateTimeField::moveOnAfterTyping(int section)
{
    if (section + 1 >= sectionCount())
        return;
    selectSection(section + 1);
    m_advancedByTyping = true;
}

// Puts the text in place of the section's, through the edit's own
// checks, as typing over the selected section does.
void DateTimeField::replaceSection(Section section, const QString &text)
{
    int index = 0;
    while (index < sectionCount() && sectionAt(index) != section)
        ++index;
    if (!selectText(index))
        setSelectedSection(section);
    lineEdit()->insert(text);
}

// The format's letters for one section, "dd" or "MMM".
QString DateTimeField::sectionFormat(QChar letter) const
{
    for (const FormatPiece &piece : formatPieces(displayFormat())) {
        if (piece.section && piece.text.front() == letter)
            return piece.text;
    }
    return {};
}

void DateTimeField::keyPressEvent(QKeyEvent *event)
{
    if (moveBySection(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commitEntry();
        event->accept();
        Q_EMIT returnPressed();
        return;
    }
    if (stayAfterAdvance(event) || typeIntoDay(event) || typeIntoMonth(event)) {
        event->accept();
        return;
    }
    m_monthTyped.clear();
    m_dayTyped.clear();
    const int before = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(event);
    m_advancedByTyping = !typedCharacter(event).isNull() && currentSectionIndex() != before;
}

void DateTimeField::focusInEvent(QFocusEvent *event)
{
    forgetTyping();
    QDateTimeEdit::focusInEvent(event);
}

// Leaving the field commits the entry; a day the month lacks is settled
// first, so the box shows the date that is used.
void DateTimeField::focusOutEvent(QFocusEvent *event)
{
    forgetTyping();
    settleMissingDay();
    QDateTimeEdit::focusOutEvent(event);
}

} // namespace mrv
