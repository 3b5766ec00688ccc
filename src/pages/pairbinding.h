#pragma once

#include <QObject>
#include <QPalette>

class QLineEdit;

namespace mrv {

class EditPair;
class InvalidPositionPair;
class PageFrame;
class UpDown;

// Binds a text box and an up-down to the logic of an edit pair: what the
// user types or clicks goes to the pair, what the pair shows comes back.
// Up and Down in the box step the pair; Return commits the entry and is the
// page's Return, and so is leaving the box. An emptied box shows white on
// red. For a pair with an invalid position a refused entry shows white on
// red and keeps the focus; an accepted one gets the box's normal colours
// back.
class PairBinding : public QObject
{
    Q_OBJECT

public:
    PairBinding(EditPair &pair, PageFrame &page, QLineEdit *textBox, UpDown *upDown);
    PairBinding(InvalidPositionPair &pair, PageFrame &page, QLineEdit *textBox, UpDown *upDown);

    // Whether the user emptied the box, which then holds no value to send.
    bool holdsEmptiedEntry() const;
    QLineEdit *textBox() const { return m_textBox; }
    // Commits the entry as Return and leaving the box do, without the
    // page's Return.
    void commitEntry();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRefused(bool refused);
    void showColours();

    EditPair &m_pair;
    PageFrame &m_page;
    InvalidPositionPair *m_checked = nullptr;
    QLineEdit *m_textBox;
    UpDown *m_upDown;
    QPalette m_normal;
};

} // namespace mrv
