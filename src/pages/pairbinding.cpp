/*
 * Ties an edit pair's logic to a line edit and an up-down in both directions. The constructor
 * sizes and seeds the up-down, then connects user input to the pair and the pair's shown text and
 * value back to the controls. Writes coming back from the pair are made with signals blocked, so
 * they do not return to the pair as new input. An event filter on the box commits on focus-out,
 * takes the focus back after a failed check, and turns Up, Down and Return into pair steps and the
 * page's Return.
 */
#include "pairbinding.h"

#include "datapoints/refusedcolour.h"
#include "datapoints/updown.h"
#include "pages/editpairs.h"
#include "pages/pageframe.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace mrv {

// Parented to the text box, so the binding is destroyed together with it.
PairBinding::PairBinding(EditPair &pair, PageFrame &page, QLineEdit *textBox, UpDown *upDown)
    : QObject(textBox)
    , m_pair(pair)
    , m_page(page)
    , m_textBox(textBox)
    , m_upDown(upDown)
    , m_normal(textBox->palette())
{
    // The up-down stands beside the box, as high as it.
    const int height = textBox->sizeHint().height();
    // Two thirds of the box height wide; for example, a box 24 high gets a 16×24 up-down.
    m_upDown->setFixedSize(height * 2 / 3, height);
    m_upDown->setRange(pair.minimum(), pair.maximum());
    {
        const QSignalBlocker blocker(m_upDown);
        // Blocked so that the first value does not pass through valueChanged back into
        // m_pair.setValue.
        m_upDown->setValue(pair.value());
    }
    connect(textBox, &QLineEdit::textEdited, &pair, &EditPair::textEdited);
    connect(upDown, &UpDown::valueChanged, &pair, [this] { m_pair.setValue(m_upDown->value()); });
    connect(&pair, &EditPair::textShown, textBox, [this](const QString &text) {
        const QSignalBlocker blocker(m_textBox);
        m_textBox->setText(text);
        // The cursor goes to the end of the replaced text.
        m_textBox->setCursorPosition(static_cast<int>(text.size()));
    });
    connect(&pair, &EditPair::valueShown, upDown, [this](int value) {
        const QSignalBlocker blocker(m_upDown);
        m_upDown->setValue(value);
    });
    connect(&pair, &EditPair::emptiedChanged, this, &PairBinding::showColours);
    textBox->installEventFilter(this);
}

PairBinding::PairBinding(InvalidPositionPair &pair, PageFrame &page, QLineEdit *textBox, UpDown *upDown)
    : PairBinding(static_cast<EditPair &>(pair), page, textBox, upDown)
{
    // Set only after delegation, so a non-null m_checked marks a pair with an invalid position;
    // showColours and eventFilter use it to apply the refusal rules.
    m_checked = &pair;
    connect(&pair, &InvalidPositionPair::refusedChanged, this, &PairBinding::showColours);
}

bool PairBinding::holdsEmptiedEntry() const
{
    return m_pair.emptied();
}

void PairBinding::showColours()
{
    showRefused(m_pair.emptied() || (m_checked && m_checked->refused()));
}

void PairBinding::showRefused(bool refused)
{
    if (!refused) {
        m_textBox->setPalette(m_normal);
        return;
    }
    // Starts from the normal palette so that only the base and text roles change.
    QPalette red = m_normal;
    red.setColor(QPalette::Base, kRefusedBackground);
    red.setColor(QPalette::Text, QColor(255, 255, 255));
    m_textBox->setPalette(red);
}

void PairBinding::commitEntry()
{
    m_pair.commit();
}

bool PairBinding::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_textBox)
        return false;
    // The commit comes first, so the check below judges the entry just committed.
    if (event->type() == QEvent::FocusOut)
        m_pair.commit();
    if (event->type() == QEvent::FocusOut && m_checked && !m_checked->check()) {
        // Taken back once the focus change is through.
        QTimer::singleShot(0, m_textBox, [box = m_textBox] { box->setFocus(); });
        // Returns false so the box still receives its own FocusOut.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    // Returning true keeps the arrow key from reaching the box.
    case Qt::Key_Up: m_pair.stepUp(); return true;
    case Qt::Key_Down: m_pair.stepDown(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The commit comes before ReturnPressed so that the page sees the committed value.
        m_pair.commit();
        m_page.ReturnPressed();
        return true;
    default: return false;
    }
}

} // namespace mrv
