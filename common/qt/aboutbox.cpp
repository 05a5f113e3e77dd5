/*
 * Builds a small dialog of fixed size from the caption, product line and icon it is given, adding
 * the version text and an OK button that closes it as accepted. The layout is converted from
 * dialog units and so follows the font.
 */
#include "common/qt/aboutbox.h"

#include "common/qt/controlid.h"
#include "common/qt/dialogunits.h"
#include "common/qt/fonts.h"
#include "common/qt/version.h"

#include <QLabel>
#include <QPushButton>

namespace zx {

CAboutBox::CAboutBox(const AboutBoxInfo& info, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_ABOUTBOX"));
    setWindowTitle(info.caption);
    setWindowIcon(info.icon);
    setFont(DialogFont());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The units are measured from the font the dialog has at this moment, so setFont must come
    // first.
    CDialogUnits du(font());
    du.FixSize(this, 246, 55);

    auto* icon = new QLabel(this);
    du.Place(icon, 11, 17, 20, 20);
    // Horizontal and vertical units differ in pixels, and the smaller side keeps the square icon
    // inside its label: with base sizes 6 and 13, 20 units are 30 by 33 pixels, so the side is 30.
    int side = qMin(du.X(20), du.Y(20));
    icon->setPixmap(info.icon.pixmap(side, side));

    auto* product = new QLabel(info.productText, this);
    du.Place(product, 40, 10, 119, 8);

    m_version = new QLabel(VersionText(), this);
    SetControlId(m_version, IDC_VERSION, "IDC_VERSION");
    du.Place(m_version, 40, 25, 119, 8);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, 1, "IDOK");
    ok->setDefault(true);
    du.Place(ok, 189, 7, 50, 14);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString CAboutBox::VersionShown() const
{
    return m_version->text();
}

} // namespace zx
