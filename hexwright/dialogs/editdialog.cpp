/*
 * Gives small dialogs their common frame. SetUpEditDialog has to come first, because AddOkCancel
 * and the dialogs place their controls with the units it returns.
 */
#include "hexwright/dialogs/editdialog.h"

#include "common/qt/controlid.h"
#include "common/qt/fonts.h"

#include <QDialog>
#include <QPushButton>

zx::CDialogUnits SetUpEditDialog(QDialog& dialog, const char* name, const char* caption, int width, int height)
{
    dialog.setObjectName(QString::fromLatin1(name));
    dialog.setWindowTitle(QString::fromLatin1(caption));
    // Takes away the question-mark button that Qt can put in a dialog's title bar.
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog.setFont(zx::DialogFont());
    // The units are made from the dialog's font, so the font has to be set before this line.
    zx::CDialogUnits du(dialog.font());
    du.FixSize(&dialog, width, height);
    return du;
}

void AddOkCancel(QDialog& dialog, const zx::CDialogUnits& du, int okX, int cancelX, int y)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    zx::SetControlId(ok, 1, "IDOK");
    ok->setDefault(true);
    du.Place(ok, okX, y, 50, 14);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    zx::SetControlId(cancel, 2, "IDCANCEL");
    du.Place(cancel, cancelX, y, 50, 14);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}
