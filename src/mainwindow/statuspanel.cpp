#include "statuspanel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace mrv {

namespace {

// The letters of a name that stay however narrow the panel is.
constexpr int kNameLettersKept = 3;

} // namespace

QString ElideNameInText(const QString &text, const QString &name, const QFontMetrics &metrics, int width)
{
    const qsizetype at = name.isEmpty() ? -1 : text.indexOf(name);
    if (at < 0 || metrics.horizontalAdvance(text) <= width)
        return text;
    const QString before = text.left(at);
    const QString after = text.mid(at + name.size());
    // Kerning across the joins can add a pixel or two: shorten until it fits.
    for (int room = width - metrics.horizontalAdvance(before + after); room > 0; --room) {
        const QString shortened = before + metrics.elidedText(name, Qt::ElideRight, room) + after;
        if (metrics.horizontalAdvance(shortened) <= width)
            return shortened;
    }
    return before + QStringLiteral("…") + after;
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
    return ElideNameInText(text(), m_name, fontMetrics(), contentsRect().width() - 2 * margin());
}

QSize StatusTextPanel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    if (m_name.isEmpty())
        return size;
    const QString shortest = QString(text()).replace(text().indexOf(m_name), m_name.size(),
                                                     m_name.left(kNameLettersKept) + QStringLiteral("…"));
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
