/*
 * Lays out a dialog with one hex field and hands its content back as a number; the address is not
 * compared with any image here, so the range is the caller's to test.
 */
#include "hexwright/dialogs/adrjumpdlg.h"

#include "common/qt/controlid.h"
#include "common/qt/hexfield.h"
#include "hexwright/dialogs/editdialog.h"

#include <QLabel>

CAdrJumpDlg::CAdrJumpDlg(QWidget* parent, const QString& address)
    : QDialog(parent)
{
    const zx::CDialogUnits du = SetUpEditDialog(*this, "IDD_ADRJUMP", "Address jump", 119, 63);

    du.Place(new QLabel(QStringLiteral("Address :"), this), 7, 7, 28, 8);
    m_edAddress = new zx::CHexField(this, zx::CHexField::FocusOut::KeepText);
    zx::SetControlId(m_edAddress, kIdAddress, "IDC_ADDRESS");
    m_edAddress->setText(address);
    du.Place(m_edAddress, 42, 7, 70, 14);
    AddOkCancel(*this, du, 7, 62, 42);
    // With the text selected, the first digit typed replaces the offered address.
    m_edAddress->setFocus();
    m_edAddress->selectAll();
}

uint32_t CAdrJumpDlg::Address() const
{
    return m_edAddress->Value();
}
