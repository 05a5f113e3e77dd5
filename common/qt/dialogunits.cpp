#include "common/qt/dialogunits.h"

#include <QFontMetrics>
#include <QWidget>

namespace zx {

namespace {

// a * b / c rounded to nearest, as dialog-unit conversion has always rounded.
int MulDiv(int a, int b, int c)
{
    long long p = static_cast<long long>(a) * b;
    return static_cast<int>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

} // namespace

CDialogUnits::CDialogUnits(const QFont& font)
{
    QFontMetrics fm(font);
    // The average width over the 52 letters, rounded, is the font's base width.
    int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_baseX = (letters / 26 + 1) / 2;
    m_baseY = fm.height();
    if (m_baseX < 1)
        m_baseX = 1;
    if (m_baseY < 1)
        m_baseY = 1;
}

int CDialogUnits::X(int units) const
{
    return MulDiv(units, m_baseX, 4);
}

int CDialogUnits::Y(int units) const
{
    return MulDiv(units, m_baseY, 8);
}

QRect CDialogUnits::Rect(int x, int y, int width, int height) const
{
    return QRect(X(x), Y(y), X(width), Y(height));
}

QSize CDialogUnits::Size(int width, int height) const
{
    return QSize(X(width), Y(height));
}

void CDialogUnits::Place(QWidget* widget, int x, int y, int width, int height) const
{
    widget->setGeometry(Rect(x, y, width, height));
}

void CDialogUnits::FixSize(QWidget* dialog, int width, int height) const
{
    dialog->setFixedSize(Size(width, height));
}

} // namespace zx
