#include "enlister/enlistericon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap ListPixmap(int side)
{
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = side / 16.0;
    // A sheet with three lines of entries.
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), u * 0.6));
    p.setBrush(QColor(0xf4, 0xf4, 0xf0));
    p.drawRoundedRect(QRectF(1.5 * u, 1 * u, 10 * u, 13.5 * u), 1 * u, 1 * u);
    p.setPen(QPen(QColor(0x30, 0x50, 0x90), u));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(3.5 * u, (4 + i * 3) * u), QPointF(9.5 * u, (4 + i * 3) * u));
    // A green plus: the entry being added.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x90, 0x40));
    p.drawEllipse(QRectF(8.5 * u, 8.5 * u, 7 * u, 7 * u));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(11.4 * u, 9.8 * u, 1.2 * u, 4.4 * u));
    p.drawRect(QRectF(9.8 * u, 11.4 * u, 4.4 * u, 1.2 * u));
    return pm;
}

} // namespace

QIcon EnlisterIcon()
{
    static const QIcon icon = [] {
        QIcon i;
        for (int side : {16, 24, 32, 48, 64})
            i.addPixmap(ListPixmap(side));
        return i;
    }();
    return icon;
}
