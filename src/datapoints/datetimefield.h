#pragma once

#include "datetimetext.h"

#include <QAbstractSpinBox>
#include <QDateTime>

class QCalendarWidget;
class QFrame;
class QToolButton;

namespace mrv {

// The date and time picker of the pages. Its text is the user's: keys
// change it section by section (see DateTimeText), and its value is read
// from the whole text only when the entry is committed: Return, leaving the
// field, or commitEntry() (Write by any route). A text that is no date or
// time of the field's range is refused there: the box turns red, keeps the
// text and the value stays as it was until the entry is corrected.
//
// A click selects the section under the mouse, a double-click too; Left and
// Right, Shift+Tab and Tab select the previous and the next section, and Tab
// and Shift+Tab leave the field past its last and its first section. Home
// and End go to the first and the last section; with Shift, Ctrl+A or the
// mouse several sections may be selected, and a key typed then starts over
// at the first of them. Up and Down step the selected section, the wheel
// too, or over a box that shows no section chosen the one under the
// pointer. Keys that type nothing by themselves (Shift, AltGr, Ctrl, a dead
// key) change nothing, nor does a key held with Alt. A field disabled while
// it holds a refused text shows its value again.
//
// With the calendar popup on, an arrow beside the text opens a month's
// calendar; the day clicked there is the new value.
class DateTimeField : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit DateTimeField(QWidget *parent = nullptr);
    ~DateTimeField() override;

    void setDisplayFormat(const QString &format);
    QString displayFormat() const { return m_text.format(); }
    void setDateRange(const QDate &earliest, const QDate &latest);
    void setCalendarPopup(bool popup);

    QDateTime dateTime() const { return m_text.value(); }
    QDate date() const { return m_text.value().date(); }
    QTime time() const { return m_text.value().time(); }
    // The value shown; a date out of the range is taken as the nearest date
    // of the range, an invalid one not at all.
    void setDateTime(const QDateTime &value);
    void setDate(const QDate &date);
    void setTime(const QTime &time);

    // Makes what the box shows the field's value, as Return and leaving the
    // field do: false, with the box red, when the text is no date or time of
    // the field's range.
    bool commitEntry();
    // The last commit refused the text, and the user has not corrected it.
    bool holdsRefusedEntry() const { return m_refused; }
    // Takes the keyboard for the user to correct a refused entry: the first
    // section that makes it no value of the field is chosen, also when the
    // field gets the keyboard only later, once its window is active again
    // (a window manager gives it back after a question).
    void focusFirstWrongSection();

    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void dateTimeChanged(const QDateTime &value);
    void timeChanged(const QTime &time);
    // The user changed the text; the value follows at the commit.
    void typed();
    // Return or Enter, after the entry was committed.
    void returnPressed();

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    StepEnabled stepEnabled() const override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showText();
    void showValue(const QDateTime &value);
    void afterKey(const QString &before);
    void setRefused(bool refused);
    bool handleEditingKey(QKeyEvent *event);
    bool typeOverFreeText(QKeyEvent *event);
    void closeTyping();
    void selectSectionAt(QPoint point);
    void placeCalendarButton();
    void openCalendar();
    void dropCalendarTyping();
    int widestText() const;

    DateTimeText m_text;
    bool m_showing = false;
    bool m_refused = false;
    // The box shows the section the next key changes: it has the keyboard
    // and has shown its text since it got it.
    bool m_sectionShown = false;
    // A section was chosen for the keyboard the field did not have yet.
    bool m_sectionChosenWithoutKeyboard = false;
    QToolButton *m_calendarButton = nullptr;
    QFrame *m_calendarPopup = nullptr;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace mrv
