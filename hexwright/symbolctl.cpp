/*
 * Ties a menu command to the list of symbols of the loaded files. A reported load replaces or
 * extends the list and then sets whether the command is enabled. Triggering the command shows the
 * list in a dialog, which answers with an index into that same list, and the view jumps to the
 * address stored there.
 */
#include "hexwright/symbolctl.h"

#include "common/elf.h"
#include "hexwright/childview.h"
#include "hexwright/core/imageload.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "hexwright/dialogs/symboldlg.h"
#include "hexwright/focusreturn.h"
#include "hexwright/mainframe.h"
#include "hexwright/resource.h"

#include <QAction>

CSymbolCtl::CSymbolCtl(CMainFrame& frame) : QObject(&frame), m_frame(frame)
{
    m_action = new QAction(QString::fromLatin1(kTextCmdGoToSymbol), this);
    m_action->setObjectName(QStringLiteral("ID_VIEW_GOTO_SYMBOL"));
    m_action->setProperty("commandId", ID_VIEW_GOTO_SYMBOL);
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    m_action->setShortcutContext(Qt::WindowShortcut);
    m_action->setEnabled(false);
    connect(m_action, &QAction::triggered, this, &CSymbolCtl::OnGoToSymbol);
    frame.AddMenuCommand(FrameMenu::View, m_action);
}

void CSymbolCtl::Loaded(const zx::CLoadRequest& request, const zx::CLoadOutcome& outcome, bool bMerge)
{
    const zx::LoadStatus status = outcome.result.status;
    // NothingInWindow counts as a completed load, so an Open still replaces the list and a Merge
    // can still add to it.
    const bool read = status == zx::LoadStatus::Ok || status == zx::LoadStatus::NothingInWindow;
    if (!read && bMerge)
        return;
    // An Open clears the list even when it failed, because the symbols of the earlier file no
    // longer match the image.
    if (!bMerge)
        m_symbols.clear();
    zx::ElfFile file;
    if (read && outcome.format == zx::ImageFormat::Elf && zx::ReadElfFile(request.path, file).Ok()) {
        const std::vector<zx::ImageSymbol> more = zx::SymbolsInImage(file, request.dwFileStart, request.dwBufferStart);
        m_symbols.insert(m_symbols.end(), more.begin(), more.end());
    }
    m_action->setEnabled(!m_symbols.empty());
}

void CSymbolCtl::OnGoToSymbol()
{
    // The command is disabled while the list is empty, but this method is public and can also be
    // called directly.
    if (m_symbols.empty())
        return;
    const CFocusReturn focus(&m_frame);
    CSymbolDlg dlg(&m_frame, m_symbols);
    if (dlg.exec() != QDialog::Accepted || !dlg.Chosen())
        return;
    m_frame.View()->JumpTo(m_symbols[*dlg.Chosen()].address);
}
