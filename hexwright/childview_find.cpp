// The view's Find commands and the Checksum dialog. A match puts the caret on its first unit
// and stays highlighted until the caret moves or the image changes; what a find has to tell
// goes to the status bar, never into a box.
#include "hexwright/childview.h"

#include "common/numparse.h"
#include "hexwright/dialogs/checksumdlg.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "hexwright/focusreturn.h"

namespace {

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

void CChildView::OnFind()
{
    const CFocusReturn focus(window());
    CFindDlg dlg(this, m_findLast);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_findLast = dlg.Request();
    // A new pattern is looked for from the caret itself, not past the old one's match.
    if (m_findPattern != dlg.Pattern())
        ClearFindHit();
    m_findPattern = dlg.Pattern();
    FindAgain(m_findLast.direction);
}

void CChildView::OnFindNext()
{
    if (!m_findPattern)
        OnFind();
    else
        FindAgain(zx::FindDirection::Forward);
}

void CChildView::OnFindPrevious()
{
    if (!m_findPattern)
        OnFind();
    else
        FindAgain(zx::FindDirection::Backward);
}

void CChildView::FindAgain(zx::FindDirection direction)
{
    // From the match shown the search goes on past its first byte (forward) or before it
    // (backward); with none shown, from the caret's first byte. The match's own offset, not
    // the caret's unit, so that a match inside a WORD or LONG unit is not found again.
    const uint32_t caret = static_cast<uint32_t>(m_caret.m_nCaretUnit) << m_caret.Shift();
    size_t from = caret;
    if (m_findHit)
        from = static_cast<size_t>(direction == zx::FindDirection::Forward ? m_findHit->start + 1 : m_findHit->start);
    const std::optional<zx::FindHit> hit =
        zx::FindInImage(m_doc.Bytes(), m_doc.Params().m_dwBaseAddr, *m_findPattern, from, direction, true);
    if (!hit) {
        ClearFindHit();
        TellStatus(
            Text(kTextNotFound)
                .arg(m_findLast.bText ? QLatin1Char('"') + m_findLast.text + QLatin1Char('"') : m_findLast.text));
        return;
    }
    MoveCaret(m_caret.ClampUnit(static_cast<int64_t>(hit->offset >> m_caret.Shift())), false, true);
    m_findHit = zx::DataSpan::OfSize(hit->offset, m_findPattern->size());
    const char* text = !hit->wrapped                             ? kTextFound
                       : direction == zx::FindDirection::Forward ? kTextFoundWrappedEnd
                                                                 : kTextFoundWrappedStart;
    TellStatus(Text(text).arg(QString::fromStdString(zx::FormatHex8(hit->address, zx::HexCase::Upper))));
    Repaint();
}

void CChildView::TellStatus(const QString& text)
{
    m_strFindStatus = text;
    emit statusMessage(text);
}

void CChildView::ClearFindHit()
{
    if (m_findHit) {
        m_findHit.reset();
        Repaint();
    }
    if (!m_strFindStatus.isEmpty()) {
        m_strFindStatus.clear();
        emit statusMessage(QString());
    }
}

void CChildView::OnChecksum()
{
    const CFocusReturn focus(window());
    CChecksumDlg dlg(this, m_doc);
    dlg.exec();
}
