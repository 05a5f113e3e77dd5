#include "hexwright/hexwrighticon.h"

#include <QPainter>
#include <QPixmap>

QIcon HexwrightIcon()
{
    static const QIcon icon = [] {
        QPixmap pm(32, 32);
        pm.fill(QColor(0x20, 0x30, 0x50));
        QPainter p(&pm);
        p.setPen(QColor(0xff, 0xc8, 0x20));
        QFont f(QStringLiteral("monospace"));
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("0F"));
        return QIcon(pm);
    }();
    return icon;
}
