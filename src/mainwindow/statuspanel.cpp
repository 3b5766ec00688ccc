#include "statuspanel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace mrv {

QString ElideAroundName(const QString &text, const QString &name, const QFontMetrics &metrics, int width)
{
    const qsizetype at = name.isEmpty() ? -1 : text.indexOf(name);
    if (at < 0 || metrics.horizontalAdvance(text) <= width)
        return text;
    const QString kept = text.left(at + name.size());
    const QString rest = text.mid(at + name.size());
    // Kerning across the join can add a pixel or two: shorten until it fits.
    // Where not even the ellipsis fits beside the name, it stands all the
    // same: the message is shortened, not gone.
    for (int room = width - metrics.horizontalAdvance(kept); room > 0; --room) {
        const QString elided = metrics.elidedText(rest, Qt::ElideRight, room);
        if (elided.isEmpty())
            break;
        if (metrics.horizontalAdvance(kept + elided) <= width)
            return kept + elided;
    }
    return kept + QStringLiteral("…");
}

StatusTextPanel::StatusTextPanel(QWidget *parent)
    : QLabel(parent)
{
}

void StatusTextPanel::showText(const QString &text, const QString &name)
{
    m_name = text.contains(name) ? name : QString();
    setText(text);
    updateToolTip();
    updateGeometry();
    update();
}

// A text the panel cannot show whole is there to read in full under the
// mouse.
void StatusTextPanel::updateToolTip()
{
    const int room = contentsRect().width() - 2 * margin();
    setToolTip(fontMetrics().horizontalAdvance(text()) > room ? text() : QString());
}

void StatusTextPanel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

QString StatusTextPanel::shownText() const
{
    return ElideAroundName(text(), m_name, fontMetrics(), contentsRect().width() - 2 * margin());
}

QSize StatusTextPanel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    const qsizetype at = m_name.isEmpty() ? -1 : text().indexOf(m_name);
    if (at < 0)
        return size;
    const QString shortest = text().left(at + m_name.size()) + QStringLiteral("…");
    const int cut = fontMetrics().horizontalAdvance(text()) - fontMetrics().horizontalAdvance(shortest);
    size.setWidth(size.width() - qMax(0, cut));
    return size;
}

void StatusTextPanel::paintEvent(QPaintEvent *event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

} // namespace mrv
