/*
 * Builds the About box in code, placing an icon, the product text and an OK button in dialog units
 * on a box of fixed size. ProductText is static, so the text can be had without a dialog.
 */
#include "enlister/aboutdlg.h"

#include "common/qt/controlid.h"
#include "common/qt/dialogunits.h"
#include "enlister/enlistericon.h"
#include "enlister/enlistertexts.h"
#include "common/qt/fonts.h"
#include "enlister/resource.h"

#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_ABOUTBOX"));
    setProperty("dialogId", IDD_ABOUTBOX);
    setWindowTitle(QString::fromUtf8(zx::kAboutCaption));
    setWindowIcon(EnlisterIcon());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The font must be set before the dialog units are made, since they are taken from font().
    setFont(zx::DialogFont());
    zx::CDialogUnits du(font());
    du.FixSize(this, 235, 55);

    auto* icon = new QLabel(this);
    du.Place(icon, 11, 17, 20, 20);
    // Horizontal and vertical units can differ in pixels; the smaller side keeps the icon square
    // and inside its label.
    const int side = qMin(du.X(20), du.Y(20));
    icon->setPixmap(EnlisterIcon().pixmap(side, side));

    auto* text = new QLabel(ProductText(), this);
    zx::SetControlId(text, IDC_ABOUT_TEXT, "IDC_ABOUT_TEXT");
    du.Place(text, 40, 10, 119, 8);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    zx::SetControlId(ok, IDOK, "IDOK");
    ok->setDefault(true);
    du.Place(ok, 178, 7, 50, 14);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString CAboutDlg::ProductText()
{
    return QString::fromUtf8(zx::kAboutProduct) +
           QStringLiteral(" %1.%2").arg(ZX_VERSION_MAJOR).arg(ZX_VERSION_MINOR);
}
