#pragma once
// Progress of a long read or write on stderr, shown only when stderr is a terminal so that
// logs of scripts and CI stay clean.

#include "common/progress.h"

#include <string>

namespace zx {

class CTerminalProgress : public CProgress {
public:
    explicit CTerminalProgress(std::string what);
    ~CTerminalProgress() override;

    bool Enabled() const { return m_bEnabled; }
    void Progress(uint64_t done, uint64_t total) override;
    // A step of work without a measure of its own: its name alone is shown.
    void Step(const std::string& what);

private:
    void Show(int nPercent);
    void Clear();

    std::string m_strWhat;
    bool m_bEnabled = false;
    bool m_bShown = false;
    int m_nShown = -1;
};

} // namespace zx
