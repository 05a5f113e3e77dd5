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

// The whole percent that done of total stands for; 100 for a total of 0.
inline int ProgressPercent(uint64_t done, uint64_t total)
{
    return total ? static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * 100.0) : 100;
}

} // namespace zx
