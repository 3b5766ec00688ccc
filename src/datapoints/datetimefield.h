#pragma once

#include <QDateTimeEdit>

namespace mrv {

// The date and time picker of the pages: a date/time edit that takes typed
// digits section by section, as a user of such a picker expects.
//
// A click selects the section under the mouse, so that digits typed replace
// its value; Left and Right, Shift+Tab and Tab select the previous and the
// next section, and Tab and Shift+Tab leave the field past its last and its
// first section. Qt's edit already moves on to the next section when typing
// completes one; Right, Tab or the separator that follows the section
// (":" "." or a blank) pressed right after such a move keep that section
// selected rather than skipping it.
//
// The month takes digits and names in any format: "3", "03", "Mar" and, in
// a German program, "Mär" all select March, whether the month is shown as a
// number or by the name of the user's locale.
//
// A section typed short ("5" in the minutes) waits for a further digit, so
// the value follows the text only once the field is left (a click on Write
// leaves it), another section is selected or Return is pressed; typed()
// tells at once that the user changed the text.
//
// The day takes any day of a month, 1 to 31, whatever month the field
// shows while it is typed, so that a date typed day first ("31.05." over
// a date in April) comes out as typed. A date that does not exist once the
// entry is committed (31 February) becomes the last day of its month, shown
// in the box before the value is used.
//
// Keys that type nothing by themselves (Shift, AltGr, Ctrl, a dead key)
// change nothing: a ":" typed with Shift is the separator it shows.
class DateTimeField : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit DateTimeField(QWidget *parent = nullptr);

    // Makes what the box shows the field's value, as Return and leaving the
    // field do, with an impossible day settled first.
    void commitEntry();

Q_SIGNALS:
    // The user typed into the text; the value may follow later.
    void typed();
    // Return or Enter, after the text typed has become the value.
    void returnPressed();

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void forgetTyping();
    void selectSection(int index);
    bool selectText(int index);
    int sectionAtPoint(QPoint point) const;
    bool typeIntoDay(const QKeyEvent *event);
    void moveOnAfterTyping(int section);
    void replaceSection(Section section, const QString &text);
    bool settleMissingDay(QString &text) const;
    void settleMissingDay();
    bool holdsMissingDay() const;
    QString sectionFormat(QChar letter) const;
    bool moveBySection(const QKeyEvent *event);
    bool stayAfterAdvance(const QKeyEvent *event);
    bool typeIntoMonth(const QKeyEvent *event);
    void showMonth(int month, bool complete);
    QList<int> monthsStartingWith(const QString &typed) const;

    // The section was entered by typing past the end of the one before, and
    // nothing has been typed into it yet.
    bool m_advancedByTyping = false;
    // What has been typed into the month section since it was selected.
    QString m_monthTyped;
    // What has been typed into the day section since it was selected.
    QString m_dayTyped;
};

} // namespace mrv
