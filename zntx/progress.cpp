/*
 * Draws one status line on stderr and rewrites it in place: Progress and Step both draw through
 * Show, and the destructor erases what is left.
 */
#include "zntx/progress.h"

#include "common/platform/filesystem.h"

#include <cstdio>

namespace zx {

CTerminalProgress::CTerminalProgress(std::string what)
    : m_strWhat(std::move(what)), m_bEnabled(StandardErrorIsTerminal())
{
}

CTerminalProgress::~CTerminalProgress()
{
    Clear();
}

void CTerminalProgress::Progress(uint64_t done, uint64_t total)
{
    Show(ProgressPercent(done, total));
}

void CTerminalProgress::Step(const std::string& what)
{
    m_strWhat = what;
    m_nShown = -1;
    Show(-1);
}

void CTerminalProgress::Show(int nPercent)
{
    // A repeated percentage is not redrawn; the -1 that Step passes gets through each time when
    // output is enabled.
    if (!m_bEnabled || (nPercent >= 0 && nPercent == m_nShown))
        return;
    m_nShown = nPercent;
    if (nPercent >= 0)
        std::fprintf(stderr, "\r\033[Kzntx: %s %3d%%", m_strWhat.c_str(), nPercent);
    else
        std::fprintf(stderr, "\r\033[Kzntx: %s...", m_strWhat.c_str());
    std::fflush(stderr);
    m_bShown = true;
}

void CTerminalProgress::Clear()
{
    // Writes no escape codes if nothing was drawn, as when stderr is not a terminal.
    if (m_bShown) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        m_bShown = false;
    }
}

} // namespace zx
