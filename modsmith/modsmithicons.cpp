#include "modsmith/modsmithicons.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap ChipPixmap(int side)
{
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = side / 16.0;
    // Pins on both long sides.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xb0, 0xb0, 0xb0));
    for (int i = 0; i < 4; ++i) {
        p.drawRect(QRectF(1 * u, (3 + i * 3) * u, 2 * u, 1.4 * u));
        p.drawRect(QRectF(13 * u, (3 + i * 3) * u, 2 * u, 1.4 * u));
    }
    // Package.
    p.setBrush(QColor(0x20, 0x30, 0x50));
    p.drawRoundedRect(QRectF(3 * u, 1.5 * u, 10 * u, 13 * u), 1.2 * u, 1.2 * u);
    // A lightning stroke for "flash".
    QPolygonF bolt;
    bolt << QPointF(9 * u, 3 * u) << QPointF(5.5 * u, 8.5 * u) << QPointF(7.8 * u, 8.5 * u)
         << QPointF(6.5 * u, 13 * u) << QPointF(10.5 * u, 7 * u) << QPointF(8.2 * u, 7 * u);
    p.setBrush(QColor(0xff, 0xc8, 0x20));
    p.drawPolygon(bolt);
    return pm;
}

} // namespace

QIcon ModsmithIcon()
{
    static const QIcon icon = [] {
        QIcon i;
        for (int side : {16, 24, 32, 48, 64})
            i.addPixmap(ChipPixmap(side));
        return i;
    }();
    return icon;
}

QIcon SelectFlashBitmap()
{
    static const QIcon icon = [] {
        QPixmap pm(12, 12);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon({QPoint(2, 4), QPoint(10, 4), QPoint(6, 9)}));
        return QIcon(pm);
    }();
    return icon;
}
