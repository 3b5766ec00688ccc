/*
 * Keeps a text box and its up-down in step for whole-number entry. Keystrokes reach textEdited,
 * which runs the subclass's textChanged with m_typing set, so any text the pair would show waits
 * for commit. Up-down moves go through setValue, which clamps and runs valueChanged. Both handlers
 * return at once while the page is busy, which lets a pair change its own box without recursing or
 * marking its item edited.
 */
#include "editpairs.h"

#include "datapoints/localenumbers.h"
#include "pages/pageframe.h"

#include <algorithm>
#include <cmath>

namespace mrv {

namespace {

// Reads a text as a number and rounds it to a whole one; non-finite values and magnitudes above
// 1e9 give nothing, so the cast to int cannot overflow.
std::optional<int> wholeNumber(const QString &text)
{
    const std::optional<double> number = readNumber(text);
    if (!number || !std::isfinite(*number) || std::abs(*number) > 1e9)
        return std::nullopt;
    return static_cast<int>(roundHalfEven(*number));
}

} // namespace

PairState SyncTextWithUpDown(const QString &text, int value, int minimum, int maximum, int maxLength)
{
    if (text.isEmpty())
        return {text, value};
    // The invalid text maps to -1 only where -1 is in range; elsewhere it is no number, so it
    // keeps the up-down's value.
    if (text == invalidText() && minimum <= -1 && -1 <= maximum)
        return {text, -1};
    int result = value;
    // For minimum 0, maximum 100, maxLength 3: "1234" cuts to "123", which is out of range, so
    // "12" is taken; "150" gives 15; "abc" keeps the value.
    if (wholeNumber(text)) {
        const QString cut = text.left(maxLength);
        const std::optional<int> number = wholeNumber(cut);
        if (number && *number >= minimum && *number <= maximum)
            result = *number;
        else if (const std::optional<int> shorter = wholeNumber(cut.chopped(1)))
            result = *shorter;
    }
    result = std::clamp(result, minimum, maximum);
    return {QString::number(result), result};
}

EditPair::EditPair(PageFrame &page, int itemPosition, int minimum, int maximum)
    : m_page(page)
    , m_item(itemPosition)
    , m_minimum(minimum)
    , m_maximum(maximum)
{
}

void EditPair::textEdited(const QString &text)
{
    // An unchanged text runs nothing; m_typing makes putText drop any rewrite the change handling
    // tries, so the keystroke stays in the box.
    if (text == m_text)
        return;
    m_text = text;
    setEmptied(text.isEmpty());
    m_typing = true;
    textChanged();
    m_typing = false;
}

void EditPair::commit()
{
    if (m_text.isEmpty())
        return;
    putTextQuietly(committedText());
}

// While the user types, the box keeps the keystroke: what the pair would
// show instead waits for the entry to be committed.
void EditPair::putText(const QString &text)
{
    if (m_typing)
        return;
    setEmptied(false);
    const bool changed = text != m_text;
    m_text = text;
    Q_EMIT textShown(text);
    if (changed)
        textChanged();
}

void EditPair::setEmptied(bool emptied)
{
    if (emptied == m_emptied)
        return;
    m_emptied = emptied;
    Q_EMIT emptiedChanged(emptied);
}

void EditPair::putTextQuietly(const QString &text)
{
    // Restores the earlier busy state rather than clearing it, so a quiet put inside a busy
    // section leaves the page busy.
    const bool wasBusy = m_page.busy();
    m_page.setBusy(true);
    putText(text);
    m_page.setBusy(wasBusy);
}

void EditPair::setValue(int value)
{
    value = std::clamp(value, m_minimum, m_maximum);
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueShown(value);
    valueChanged();
}

void EditPair::stepUp()
{
    // At the maximum a step up wraps to the minimum; stepDown wraps the other way.
    setValue(m_value < m_maximum ? m_value + 1 : m_minimum);
}

void EditPair::stepDown()
{
    setValue(m_value > m_minimum ? m_value - 1 : m_maximum);
}

void EditPair::edited()
{
    if (m_field >= 0)
        m_page.markFieldEdited(m_field);
    else
        m_page.markEdited(m_item);
}

PlainPair::PlainPair(PageFrame &page, int itemPosition, int minimum, int maximum, int maxLength)
    : EditPair(page, itemPosition, minimum, maximum)
    , m_maxLength(maxLength)
{
}

void PlainPair::valueChanged()
{
    // The up-down's value becomes the box text and marks the item, unless the page moved it.
    if (page().busy())
        return;
    putText(QString::number(value()));
    edited();
}

QString PlainPair::committedText() const
{
    return SyncTextWithUpDown(text(), value(), minimum(), maximum(), m_maxLength).text;
}

void PlainPair::textChanged()
{
    if (page().busy())
        return;
    const PairState synced = SyncTextWithUpDown(text(), value(), minimum(), maximum(), m_maxLength);
    // With busy set, setValue's valueChanged and putText's textChanged return early, so this
    // handler does not run again or mark the item.
    page().setBusy(true);
    setValue(synced.value);
    putText(synced.text);
    page().setBusy(false);
    const std::optional<int> number = wholeNumber(synced.text);
    // Only a new number marks the item: retyping the number last accepted, or a text that gives
    // none, does not.
    if (!text().isEmpty() && number && number != m_lastAccepted) {
        m_lastAccepted = number;
        edited();
    }
}

InvalidPositionPair::InvalidPositionPair(PageFrame &page, int itemPosition, int minimum, int maximum,
                                         int invalidPosition)
    : EditPair(page, itemPosition, minimum, maximum)
    , m_invalid(invalidPosition)
{
}

std::optional<int> InvalidPositionPair::shortNumber(const QString &text) const
{
    if (text.size() > 4)
        return std::nullopt;
    return wholeNumber(text);
}

bool InvalidPositionPair::isValue(int value) const
{
    return value >= minimum() && value <= maximum() && value != m_invalid;
}

bool InvalidPositionPair::accepts(const QString &text) const
{
    if (text == invalidText() || text == QString::number(m_invalid))
        return true;
    const std::optional<int> number = shortNumber(text);
    return number && isValue(*number);
}

bool InvalidPositionPair::check()
{
    if (text().isEmpty() && !m_stored.isEmpty()) {
        // Leaving an emptied box brings its last text back, still refused.
        putTextQuietly(m_stored);
        setRefused(true);
        return false;
    }
    // An empty box that never held a text is no entry of the user's.
    const bool refused = !text().isEmpty() && !accepts(text());
    setRefused(refused);
    return !refused;
}

void InvalidPositionPair::clear()
{
    putTextQuietly(QString());
    m_stored.clear();
    setRefused(false);
}

void InvalidPositionPair::setRefused(bool refused)
{
    if (refused == m_refused)
        return;
    m_refused = refused;
    Q_EMIT refusedChanged(refused);
}

void InvalidPositionPair::allowFractions(int stepsPerUnit, double lowest, double highest)
{
    // Fewer than one step per unit counts as one, which turns the fractional form off.
    m_stepsPerUnit = std::max(stepsPerUnit, 1);
    m_lowest = lowest;
    m_highest = highest;
}

QString InvalidPositionPair::committedText() const
{
    if (m_refused)
        return text();
    if (text() == QString::number(m_invalid) || text() == invalidText())
        return invalidText();
    if (value() == m_invalid)
        return invalidText();
    const std::optional<double> number = readNumber(text());
    // With 2 steps per unit, "3.3" becomes 6.6, rounds to 7 and goes out as 3.5, then is clamped
    // to [m_lowest, m_highest].
    if (m_stepsPerUnit > 1 && number && accepts(text())) {
        const double kept = std::clamp(roundHalfEven(*number * m_stepsPerUnit) / m_stepsPerUnit, m_lowest, m_highest);
        return singleToText(static_cast<float>(kept + 0.0)); // never "-0"
    }
    return QString::number(value());
}

void InvalidPositionPair::valueChanged()
{
    putText(value() == m_invalid ? invalidText() : QString::number(value()));
}

void InvalidPositionPair::textChanged()
{
    if (page().busy())
        return;
    // A text longer than the invalid text loses its last character; the quiet put keeps this
    // handler from running again.
    if (text().size() > invalidText().size())
        putTextQuietly(text().chopped(1));
    if (text().isEmpty()) {
        // An emptied box holds no value: Write sends nothing until it does.
        setRefused(true);
        return;
    }
    // Items the page does not hold stop here: no value, no mark, no check.
    if (!page().holdsItem(itemPosition()))
        return;
    if (text() == QString::number(m_invalid) || text() == invalidText()) {
        m_stored = invalidText();
        page().setBusy(true);
        setValue(m_invalid);
        page().setBusy(false);
        // At the invalid position already the up-down does not move; the box
        // shows the invalid text all the same.
        putTextQuietly(invalidText());
        edited();
    } else if (const std::optional<int> number = shortNumber(text()); number && isValue(*number)) {
        setValue(*number);
    }
    // The invalid branch has already stored the invalid text, so it is not marked twice.
    if (text() != m_stored) {
        m_stored = text();
        edited();
    }
    check();
}

} // namespace mrv
