#pragma once
// Dialog layouts are given in dialog units, which scale with the dialog's font: a horizontal
// unit is a quarter of the font's average character width, a vertical unit an eighth of its
// height. CDialogUnits converts them to pixels for one font.

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

namespace zx {

class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;

    // Places a child at a rectangle given in dialog units.
    void Place(QWidget* widget, int x, int y, int width, int height) const;
    // Gives a dialog its fixed client size in dialog units.
    void FixSize(QWidget* dialog, int width, int height) const;

private:
    int m_baseX;
    int m_baseY;
};

} // namespace zx
