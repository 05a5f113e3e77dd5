#pragma once
// Go to Symbol (View > Go to symbol..., Ctrl+G): the symbols of the ELF files loaded, kept from
// each load (an Open replaces them, a Merge adds its own), listed with a filter; the one chosen
// puts the caret where its bytes lie in the image. The address jump stays as it is: a symbol
// named like a hex number is found here, an address there. The command is grey while no ELF
// file with symbols is loaded.

#include "hexwright/core/imagesymbols.h"

#include <QObject>
#include <vector>

class CMainFrame;
class QAction;

namespace zx {
struct CLoadRequest;
struct CLoadOutcome;
}

class CSymbolCtl : public QObject {
    Q_OBJECT
public:
    // Adds the command to the frame's View menu.
    explicit CSymbolCtl(CMainFrame& frame);

    // After a load through the file commands or a drop: an Open read whole keeps the symbols of
    // its file (none for a file of another format), a Merge read whole adds its file's; a
    // failed Open leaves the image erased and no symbols, a failed Merge changes nothing.
    void Loaded(const zx::CLoadRequest& request, const zx::CLoadOutcome& outcome, bool bMerge);

    const std::vector<zx::ImageSymbol>& Symbols() const { return m_symbols; }
    QAction* Command() const { return m_action; }
    // The command: the dialog, then the caret on the symbol chosen, its row centred.
    void OnGoToSymbol();

private:
    CMainFrame& m_frame;
    std::vector<zx::ImageSymbol> m_symbols;
    QAction* m_action = nullptr;
};
