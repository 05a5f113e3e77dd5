#pragma once
// What a long read or write tells the window or terminal that shows it: how far it has come,
// and, between its steps, whether the user asked it to stop.

#include <cstdint>

namespace zx {

class CProgress {
public:
    virtual ~CProgress() = default;
    // done of total units of the work (bytes); called as the work advances and with
    // done == total at its end. A total of 0 is work with nothing to measure: it is complete.
    virtual void Progress(uint64_t done, uint64_t total) = 0;
    // Asked between steps of work that can stop; true stops it before the next step.
    virtual bool StopRequested() { return false; }
};

// A long read of a file told to a CProgress (or to none) every 16 MiB and at its end, so
// that a report costs nothing beside the read.
class CReadProgress {
public:
    CReadProgress(CProgress* pProgress, uint64_t total) : m_pProgress(pProgress), m_total(total) {}
    void Read(uint64_t bytesRead)
    {
        if (m_pProgress && bytesRead - m_told >= kStep) {
            m_pProgress->Progress(bytesRead, m_total);
            m_told = bytesRead;
        }
    }
    void Done(uint64_t bytesRead)
    {
        if (m_pProgress)
            m_pProgress->Progress(bytesRead, m_total);
    }
    uint64_t Total() const { return m_total; }

private:
    static constexpr uint64_t kStep = uint64_t{16} << 20;
    CProgress* m_pProgress;
    uint64_t m_total;
    uint64_t m_told = 0;
};

// The whole percent that done of total stands for; 100 for a total of 0.
inline int ProgressPercent(uint64_t done, uint64_t total)
{
    return total ? static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * 100.0) : 100;
}

} // namespace zx
