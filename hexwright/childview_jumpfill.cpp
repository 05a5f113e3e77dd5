// The view's Address jump and Memory fill commands with their dialogs.
#include "hexwright/childview.h"

#include "common/numparse.h"
#include "hexwright/adrjumpdlg.h"
#include "hexwright/core/memfill.h"
#include "hexwright/focusreturn.h"
#include "hexwright/mainframe.h"
#include "hexwright/memfilldlg.h"

#include <QApplication>

namespace {

// The caret's flash address as both dialogs offer it: lower-case hex without leading zeros.
QString CaretText(const zx::CImageParams& params, const zx::CHexCaret& caret)
{
    return QString::fromStdString(zx::CaretAddressText(params.m_dwBaseAddr, caret.m_nCaretUnit, caret.Shift()));
}

} // namespace

void CChildView::OnAddressJump()
{
    const CFocusReturn focus(window());
    CAdrJumpDlg dlg(this, CaretText(m_params, m_caret));
    if (dlg.exec() != QDialog::Accepted)
        return;
    const int32_t unit = zx::JumpUnit(m_params.m_dwBaseAddr, dlg.Address(), m_caret.Shift(), m_caret.UnitCount());
    MoveCaret(unit, false, true);
}

void CChildView::OnMemoryFill()
{
    const CFocusReturn focus(window());
    // The fill runs from the caret to the image end unless the user shortens it: the Size
    // field starts with the frame's Size text.
    const auto* frame = qobject_cast<const CMainFrame*>(window());
    const QString sizeText = frame ? frame->SizeText() : QString::fromStdString(zx::FormatHex8(m_params.m_dwSize));
    CMemFillDlg dlg(this, m_params.m_dwBaseAddr, CaretText(m_params, m_caret), sizeText, m_caret.m_nViewWidth);
    if (dlg.exec() != QDialog::Accepted)
        return;
    zx::CFillRequest request = dlg.Request();
    request.nEndian = m_params.m_nEndian;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    zx::MemoryFill(m_range, m_history, m_params.m_dwBaseAddr, static_cast<uint32_t>(m_caret.m_nImageSize), request);
    // The caret goes to the fill's start, its row centred when it lies outside the window.
    const int32_t unit = zx::JumpUnit(m_params.m_dwBaseAddr, request.dwStart, m_caret.Shift(), m_caret.UnitCount());
    Repaint();
    MoveCaret(unit, false, true);
    QApplication::restoreOverrideCursor();
    // Undo and Redo are gone, and Merge and Save may have become possible.
    emit commandStateChanged();
}
