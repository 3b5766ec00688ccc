#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace mrv {

class PageFrame;

// A text box with an up-down that holds a whole number, as pages use them in
// place of a numeric edit control. The pair's logic lives here, apart from
// the widgets: a binding shows text and value and hands in what the user did.
// An edit of the user marks the pair's item changed on the page (and enables
// Write); changes the page makes while its busy flag is set do not. A
// keystroke never rewrites the box: the pair takes the value the text gives
// at once, and the box shows the text that value goes out as when the entry
// is committed (Return, or the focus leaving the box). An emptied box holds
// no value: it is refused until the user types one.

// The text and value a plain pair shows after reconciling a typed text with
// its up-down: an empty text changes nothing; the invalid text sets -1 where
// the range holds -1; a number is cut to maxLength characters, and when it
// is out of range its last character is dropped instead; any other text
// takes the up-down's value. The result is kept within the range and the
// text shows it.
struct PairState
{
    QString text;
    int value = 0;
};
PairState SyncTextWithUpDown(const QString &text, int value, int minimum, int maximum, int maxLength);

// The interface a binding drives and listens to.
class EditPair : public QObject
{
    Q_OBJECT

public:
    EditPair(PageFrame &page, int itemPosition, int minimum, int maximum);

    QString text() const { return m_text; }
    int value() const { return m_value; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int itemPosition() const { return m_item; }
    // The field of the page's value the pair edits (PageFrame::declareField);
    // without one the pair's edits mark only its item.
    void setField(int key) { m_field = key; }

    // The page puts a text into the box; the change handling runs.
    void setText(const QString &text) { putText(text); }
    // The user changed the box's text.
    void textEdited(const QString &text);
    // The user committed the entry: the box shows the text the pair's value
    // goes out as. An emptied box stays empty.
    void commit();
    // Whether the user emptied the box.
    bool emptied() const { return m_emptied; }
    // The up-down moved (click or key), or the page moves it; a value it
    // holds already changes nothing.
    void setValue(int value);
    // The Up and Down keys in the text box: one step, from one end of the
    // range to the other.
    void stepUp();
    void stepDown();

Q_SIGNALS:
    // The box must show this text, caret behind its last character.
    void textShown(const QString &text);
    void valueShown(int value);
    void emptiedChanged(bool emptied);

protected:
    // What the pair does after its text changed and after its up-down moved.
    virtual void textChanged() = 0;
    virtual void valueChanged() = 0;
    // The text a committed entry shows; the text as typed unless the pair
    // replaces it.
    virtual QString committedText() const { return m_text; }
    // Puts a text into the box as the page does; its change handling runs.
    void putText(const QString &text);
    // Puts a text into the box with the page's busy flag set.
    void putTextQuietly(const QString &text);
    PageFrame &page() const { return m_page; }
    void edited();

private:
    PageFrame &m_page;
    const int m_item;
    int m_field = -1;
    const int m_minimum;
    const int m_maximum;
    void setEmptied(bool emptied);

    QString m_text;
    int m_value = 0;
    bool m_typing = false;
    bool m_emptied = false;
};

// The plain pair: every number within the range is a value.
class PlainPair final : public EditPair
{
    Q_OBJECT

public:
    PlainPair(PageFrame &page, int itemPosition, int minimum, int maximum, int maxLength);

protected:
    void textChanged() override;
    void valueChanged() override;
    QString committedText() const override;

private:
    const int m_maxLength;
    std::optional<int> m_lastAccepted;
};

// The pair whose one end of the range (the invalid position) stands for a
// value that is not set; the box shows the invalid text there. A typed text
// that is neither the invalid text nor a number of at most four characters
// within the range is refused, and so is an emptied box: it stays in the
// box, shown red, and Write sends nothing while it is there.
class InvalidPositionPair final : public EditPair
{
    Q_OBJECT

public:
    InvalidPositionPair(PageFrame &page, int itemPosition, int minimum, int maximum, int invalidPosition);

    int invalidPosition() const { return m_invalid; }
    // The last text the change handling took over.
    QString storedText() const { return m_stored; }
    bool refused() const { return m_refused; }
    // The check when the box is about to lose the focus: false keeps it. An
    // emptied box gets its last text back and stays refused until the next
    // check.
    bool check();
    // Whether the text would pass the check.
    bool accepts(const QString &text) const;
    // Empties the box as no entry of the user's: nothing is refused, and
    // there is no last text to bring back.
    void clear();
    // An accepted number goes out in steps of 1/stepsPerUnit and within
    // [lowest, highest], and a committed entry shows it so; without this it
    // goes out as the whole number it rounds to.
    void allowFractions(int stepsPerUnit, double lowest, double highest);

Q_SIGNALS:
    void refusedChanged(bool refused);

protected:
    void textChanged() override;
    void valueChanged() override;
    QString committedText() const override;

private:
    // The whole number a text of at most four characters means.
    std::optional<int> shortNumber(const QString &text) const;
    bool isValue(int value) const;
    void setRefused(bool refused);

    const int m_invalid;
    QString m_stored;
    bool m_refused = false;
    int m_stepsPerUnit = 1;
    double m_lowest = 0;
    double m_highest = 0;
};

} // namespace mrv
