// The view's Address jump and Memory fill commands with their dialogs.
#include "hexwright/childview.h"

#include "common/numparse.h"
#include "hexwright/core/memfill.h"
#include "hexwright/dialogs/adrjumpdlg.h"
#include "hexwright/dialogs/memfilldlg.h"
#include "hexwright/focusreturn.h"

#include <QApplication>

namespace {

// The caret's flash address as both dialogs offer it: lower-case hex without leading zeros.
QString CaretText(const zx::CImageDocument& doc, const zx::CHexCaret& caret)
{
    return QString::fromStdString(zx::CaretAddressText(doc.Params().m_dwBaseAddr, caret.m_nCaretUnit, caret.Shift()));
}

} // namespace

void CChildView::OnAddressJump()
{
    const CFocusReturn focus(window());
    CAdrJumpDlg dlg(this, CaretText(m_doc, m_caret));
    if (dlg.exec() != QDialog::Accepted)
        return;
    JumpTo(dlg.Address());
}

void CChildView::JumpTo(uint32_t dwAddress)
{
    MoveCaret(zx::JumpUnit(m_doc.Params().m_dwBaseAddr, dwAddress, m_caret.Shift(), m_caret.UnitCount()), false, true);
}

void CChildView::OnMemoryFill()
{
    const CFocusReturn focus(window());
    // The fill runs from the caret to the image end unless the user shortens it: the Size
    // field starts with the frame's Size text.
    const zx::CImageParams params = m_doc.Params();
    const QString sizeText =
        m_strSizeText.isEmpty() ? QString::fromStdString(zx::FormatHex8(params.m_dwSize)) : m_strSizeText;
    CMemFillDlg dlg(this, params.m_dwBaseAddr, CaretText(m_doc, m_caret), sizeText, m_caret.m_width);
    if (dlg.exec() != QDialog::Accepted)
        return;
    zx::CFillRequest request = dlg.Request();
    request.endian = params.m_endian;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    zx::MemoryFill(m_doc, request);
    // The caret goes to the fill's start, its row centred when it lies outside the window.
    const int32_t unit = zx::JumpUnit(params.m_dwBaseAddr, request.dwStart, m_caret.Shift(), m_caret.UnitCount());
    MoveCaret(unit, false, true);
    QApplication::restoreOverrideCursor();
}
