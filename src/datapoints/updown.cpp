#include "updown.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mrv {

namespace {

QToolButton *arrowButton(Qt::ArrowType arrow, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // The buttons leave the focus in the edit they serve.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return button;
}

} // namespace

UpDown::UpDown(QWidget *parent)
    : QWidget(parent)
    , m_up(arrowButton(Qt::UpArrow, this))
    , m_down(arrowButton(Qt::DownArrow, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::stepDown);
}

qint32 UpDown::bounded(qint64 value) const
{
    // Written so that a reversed range cannot make it undefined.
    return static_cast<qint32>(std::max<qint64>(m_minimum, std::min<qint64>(m_maximum, value)));
}

bool UpDown::setValue(qint32 value)
{
    const qint32 next = bounded(value);
    if (next == m_value)
        return false;
    m_value = next;
    Q_EMIT valueChanged();
    return true;
}

void UpDown::setRange(qint32 minimum, qint32 maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    setValue(m_value);
}

void UpDown::setIncrement(qint32 increment)
{
    m_increment = increment;
}

void UpDown::setWrap(bool wrap)
{
    m_wrap = wrap;
}

void UpDown::stepUp()
{
    if (m_value < m_maximum)
        setValue(bounded(qint64(m_value) + m_increment));
    else if (m_wrap)
        setValue(m_minimum);
}

void UpDown::stepDown()
{
    if (m_value > m_minimum)
        setValue(bounded(qint64(m_value) - m_increment));
    else if (m_wrap)
        setValue(m_maximum);
}

} // namespace mrv
