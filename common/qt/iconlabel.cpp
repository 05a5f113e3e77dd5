/*
 * Shows an icon as a square pixmap, asked for anew at each resize, and turns a left-button release
 * inside the label into clicked().
 */
#include "common/qt/iconlabel.h"

#include <QMouseEvent>

namespace zx {

CIconLabel::CIconLabel(const QIcon& icon, QWidget* parent)
    : QLabel(parent), m_icon(icon)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void CIconLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // A 40 by 24 label asks for a 24-pixel icon.
    int side = qMin(width(), height());
    setPixmap(m_icon.pixmap(side, side));
}

void CIconLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace zx
