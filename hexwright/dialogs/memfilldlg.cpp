/*
 * Builds a fixed-layout dialog for filling a range of the image and hands the entries back as one
 * request. The constructor fills the fields and takes the image size from the size text, and
 * SetWidth keeps the stored width, the list and the value field in step. Accepting checks the
 * start first and then the value, and the dialog stays open if either fails. The caller reads
 * Request() while the dialog object still exists, since the fields are read at that moment.
 */
#include "hexwright/dialogs/memfilldlg.h"

#include "common/qt/controlid.h"
#include "common/qt/hexfield.h"
#include "common/qt/messagebox.h"
#include "hexwright/dialogs/editdialog.h"
#include "hexwright/dialogs/hexwrighttexts.h"

#include <QComboBox>
#include <QLabel>

namespace {

zx::CHexField* NewField(QWidget* parent, int id, const char* name)
{
    auto* field = new zx::CHexField(parent, zx::CHexField::FocusOut::KeepText);
    zx::SetControlId(field, id, name);
    return field;
}

void FocusAndSelect(zx::CHexField* field)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

} // namespace

CMemFillDlg::CMemFillDlg(QWidget* parent, uint32_t dwBase, const QString& start, const QString& size, zx::UnitWidth width)
    : QDialog(parent), m_dwBase(dwBase), m_strLastStart(start)
{
    const zx::CDialogUnits du = SetUpEditDialog(*this, "IDD_MEMFILL", "Memory fill", 162, 95);

    du.Place(new QLabel(QStringLiteral("Start Addr. :"), this), 9, 10, 39, 8);
    m_edStart = NewField(this, kIdStart, "IDC_FILLSTART");
    m_edStart->setText(start);
    du.Place(m_edStart, 50, 6, 100, 14);
    du.Place(new QLabel(QStringLiteral("Size :"), this), 9, 31, 34, 8);
    m_edSize = NewField(this, kIdSize, "IDC_FILLSIZE");
    m_edSize->setText(size);
    du.Place(m_edSize, 50, 28, 100, 14);
    du.Place(new QLabel(QStringLiteral("Value :"), this), 8, 51, 34, 8);
    m_cbWidth = new QComboBox(this);
    zx::SetControlId(m_cbWidth, kIdWidth, "IDC_FILLWIDTH");
    m_cbWidth->addItems({QStringLiteral("BYTE"), QStringLiteral("WORD"), QStringLiteral("LONG")});
    du.Place(m_cbWidth, 48, 48, 48, 14);
    m_edValue = NewField(this, kIdValue, "IDC_FILLVALUE");
    du.Place(m_edValue, 102, 48, 48, 14);
    AddOkCancel(*this, du, 30, 82, 72);

    // Read once here, after the size text is set: later edits of Size change the request but not
    // the range the start is checked against.
    m_dwImageSize = m_edSize->Value();
    // Needs the filled list and the value field. Running before the connect keeps the initial
    // selection from calling OnWidthChange.
    SetWidth(width);
    connect(m_cbWidth, qOverload<int>(&QComboBox::currentIndexChanged), this, &CMemFillDlg::OnWidthChange);
    FocusAndSelect(m_edStart);
}

void CMemFillDlg::SetWidth(zx::UnitWidth width)
{
    m_width = width;
    // The cast relies on the enumerators having the values of the list positions. When the user
    // made the change, the index is already current, so no second signal follows.
    m_cbWidth->setCurrentIndex(static_cast<int>(width));
    m_edValue->clear();
    // Two hex digits per byte: a width of 2 bytes allows 4 digits.
    m_edValue->setMaxLength(static_cast<int>(2 * zx::UnitBytes(width)));
}

void CMemFillDlg::OnWidthChange(int index)
{
    // The list holds the three widths in order; an emptied list reads as BYTE.
    SetWidth(index <= 0 ? zx::UnitWidth::Byte : index == 1 ? zx::UnitWidth::Word : zx::UnitWidth::Long);
}

zx::CFillRequest CMemFillDlg::Request() const
{
    zx::CFillRequest request;
    request.dwStart = m_edStart->Value();
    request.dwSize = m_edSize->Value();
    request.width = m_width;
    request.dwValue = m_edValue->Value();
    return request;
}

void CMemFillDlg::accept()
{
    if (!zx::IsFillStartValid(m_dwBase, m_dwImageSize, m_edStart->Value())) {
        // The range shown is inclusive: base 0x1000 with size 0x100 ends at 0x10FF.
        const QString text = QString::asprintf(kTextStartRange, m_dwBase, m_dwBase + m_dwImageSize - 1);
        zx::messageBox(this, text, QMessageBox::Warning);
        // This is the text the dialog opened with, not the last valid entry.
        m_edStart->setText(m_strLastStart);
        FocusAndSelect(m_edStart);
        return;
    }
    // Tests the text, so a typed 0 passes. A width change clears the field, so the value must then
    // be typed again.
    if (m_edValue->text().isEmpty()) {
        zx::messageBox(this, QString::fromLatin1(kTextInputValue), QMessageBox::Warning);
        FocusAndSelect(m_edValue);
        return;
    }
    QDialog::accept();
}
