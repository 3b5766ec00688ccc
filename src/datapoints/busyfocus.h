#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QEvent;
class QLineEdit;

namespace mrv {

// Where the keyboard goes after a busy spell. The busy lock disables the
// control that has the focus, and Qt moves the focus on along the chain
// until the window goes and takes it with it; a page may disable its own
// buttons just before a spell and enable them just after. So the control
// that had the focus when the spell began is the one that last took it by a
// move of the user's or the program's, not by one that a control disabled or
// hidden forced. Once the spell is over and the program is back in its event
// loop, the page's buttons set, that control gets the focus back where it
// can take it (shown, enabled, taking the focus), and the first control of
// its page otherwise. A control the program itself gave the focus during the
// spell (a refused box, the tree that opened a page) keeps it.
//
// The lock takes the focus as another window does, and gives it back so: a
// control it disables while it has the focus is left as when its window goes
// inactive (a box keeps its selection and commits nothing), and the control
// that gets the focus back finds its text, selection and caret as they were
// where the spell left its text as it was. A question the spell begins with
// (another window, gone before the lock) does not change the control.
//
// One object for the whole run, made by the first busy lock; it follows the
// focus from then on.
class BusyFocus final : public QObject
{
public:
    // nullptr without a widget application.
    static BusyFocus *instance();

    // A busy lock on the window begins or ends. Spells within one spell, and
    // spells that follow each other before the program is back in its event
    // loop, count as one. Where no control had the focus as it began (the
    // program starts), the first control of the window's page gets it.
    void spellBegins(QWidget *window);
    void spellEnds();

    // The program gives the control the focus: now where it can take it;
    // inside a busy spell, or before the focus went back after one, once the
    // spell is over, in place of the control it would go back to.
    static void placeFocus(QWidget *control);
    // The program gives the control the focus back once the move that took
    // it away is through: after the release of the mouse button where a
    // click took it, so that the click acts first, however long the button
    // is held; otherwise once the program is back in its event loop.
    static void placeFocusAfterMove(QWidget *control, Qt::FocusReason reason);

    // Whether the control can take the focus: shown, enabled and taking it.
    static bool canTakeFocus(const QWidget *control);
    // The first control in the tab order of the page that holds the control
    // (a window named "form…"), or of the page shown in its place where that
    // page went; of the page's window where the page has none; nullptr when
    // none takes the focus.
    static QWidget *firstControlOfPage(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit BusyFocus(QObject *parent);
    void focusMoved(QWidget *old, QWidget *now);
    void giveFocusBack();
    static QWidget *firstControlIn(QWidget *holder);
    static QWidget *shownPageIn(QWidget *window);
    bool leftAsByWindow(QWidget *control, QEvent *event);
    void noteFocusedEntry();
    void noteHeldEntry();
    void restoreHeldEntry(QWidget *target);

    // What a text box shows of its entry.
    struct Entry
    {
        QString text;
        int selectionStart = -1;
        int selectionLength = 0;
        int caret = 0;
    };
    static Entry entryOf(const QLineEdit *box);

    // The control that last took the focus by a move of its own.
    QPointer<QWidget> m_chosen;
    Qt::FocusReason m_lastReason = Qt::OtherFocusReason;
    int m_spells = 0;
    bool m_returnPending = false;
    quint64 m_endedSpell = 0; // the spell whose return is pending
    // The spell's: the control that had the focus when it began, its page
    // and window, and the control the program gave the focus since.
    QPointer<QWidget> m_held;
    QPointer<QWidget> m_heldPage;
    QPointer<QWidget> m_heldWindow;
    QPointer<QWidget> m_placed;
    // A focus move the lock forced, until it is through.
    bool m_forcedMove = false;
    // The held text box's entry as the spell began.
    std::optional<Entry> m_heldEntry;
    // The focused text box as the user's last input found it.
    QPointer<QWidget> m_notedBox;
    Entry m_noted;
};

} // namespace mrv
