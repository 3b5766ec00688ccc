#pragma once

#include <QWidget>

class QToolButton;

namespace mrv {

// A pair of up and down buttons that hold an integer position inside a range.
// It notifies every change of the position, whether a button or the owner
// made it; setting the position it already has notifies nothing.
//
// In a layout it keeps its own width and takes the height of its row, so it
// stands beside the edit it serves; an owner may also place it by hand.
class UpDown : public QWidget
{
    Q_OBJECT

public:
    // The width of the control at design time, in twips.
    static constexpr int kDesignWidth = 255;

    explicit UpDown(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    qint32 value() const { return m_value; }
    qint32 minimum() const { return m_minimum; }
    qint32 maximum() const { return m_maximum; }
    qint32 increment() const { return m_increment; }
    bool wrap() const { return m_wrap; }

    // Returns whether the position moved; a value outside the range is
    // brought to its nearer end.
    bool setValue(qint32 value);
    // A position outside the new range is brought into it, which notifies.
    void setRange(qint32 minimum, qint32 maximum);
    void setIncrement(qint32 increment);
    // With wrap a click at one end of the range goes on at the other end.
    void setWrap(bool wrap);

    // What a click on the up or the down button does.
    void stepUp();
    void stepDown();

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

Q_SIGNALS:
    void valueChanged();

private:
    qint32 bounded(qint64 value) const;

    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    qint32 m_value = 0;
    qint32 m_minimum = 0;
    qint32 m_maximum = 10;
    qint32 m_increment = 1;
    bool m_wrap = false;
};

} // namespace mrv
