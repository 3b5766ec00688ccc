#include "treepictures.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

namespace mrv {

namespace {

constexpr int kSize = 16;

QPixmap canvas()
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap drawnShape(int kind, bool active)
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = active ? QColor(0x2a, 0x7a, 0xd5) : QColor(0xb0, 0xb8, 0xc0);
    painter.setBrush(fill);
    painter.setPen(QPen(fill.darker(150), 1));
    switch (kind) {
    case 0: // quad: the device
        painter.drawRect(2, 2, 11, 11);
        break;
    case 1: // tri: objects and folders
        painter.drawPolygon(QPolygon({QPoint(3, 2), QPoint(13, 8), QPoint(3, 14)}));
        break;
    default: // line: pages
        painter.drawRect(2, 6, 12, 4);
        break;
    }
    return pixmap;
}

// Every node of the tree shows one of these, so each is drawn once.
QPixmap shape(int kind, bool active)
{
    const QString key = QStringLiteral("mrv-tree-picture-%1-%2").arg(kind).arg(active);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = drawnShape(kind, active);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

QPixmap drawnStateIcon(const QColor &colour)
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(3, 3, 10, 10);
    return pixmap;
}

} // namespace

QIcon treePicture(int number)
{
    if (number < 1 || number > 6)
        return {};
    const int kind = (number - 1) / 2;
    const bool active = number % 2 == 1;
    return QIcon(shape(kind, active));
}

QPixmap stateIcon(int number)
{
    // Every monitored update shows one of these: each is drawn once, and the
    // panel is handed the same pixmap every time.
    static const QPixmap icons[] = {drawnStateIcon(QColor(0x2e, 0xa0, 0x43)), drawnStateIcon(QColor(0xa0, 0xa0, 0xa0)),
                                    drawnStateIcon(QColor(0xd0, 0x30, 0x30))};
    if (number < 1 || number > 3)
        return {};
    return icons[number - 1];
}

} // namespace mrv
