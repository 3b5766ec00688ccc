#include "updown.h"

#include "datapoints/twips.h"

#include <QStyle>
#include <QStyleOptionFrame>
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
    // The two buttons share whatever size the control has.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return button;
}

// Each button must stay large enough to be hit.
constexpr int kSmallestButtonHeight = 6;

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
    // The buttons' own policy leaves the control no size of its own in a
    // layout; it keeps its width and follows the height of its row.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

// As wide as designed, or as the font's line where that is wider; as high as
// the edit box it stands beside.
QSize UpDown::sizeHint() const
{
    const int width = std::max(twipsToPixels(kDesignWidth), fontMetrics().height());
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const QSize line(fontMetrics().averageCharWidth(), std::max(fontMetrics().height(), 14) + 2);
    return QSize(width, style()->sizeFromContents(QStyle::CT_LineEdit, &option, line, this).height());
}

QSize UpDown::minimumSizeHint() const
{
    return QSize(sizeHint().width(), 2 * kSmallestButtonHeight);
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
