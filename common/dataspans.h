#pragma once
// Stretches of addresses that hold data, as the checking passes of the S-record and Intel HEX
// readers report them and the sector arithmetic takes them: collected record by record, then
// sorted and joined.

#include <cstdint>
#include <vector>

namespace zx {

struct DataSpan {
    uint64_t start = 0;   // [start, end), in 64 bits so that a span may end at 4 GiB
    uint64_t end = 0;
};

// Sorts the spans by start and joins those that meet or overlap. Empty spans are kept as
// they come; the result is otherwise disjoint, its ends sorted too.
void MergeSpans(std::vector<DataSpan>& spans);

// The data of a file's records as they come: a record that follows on from the one before
// widens its span, any other opens a new one.
class CSpanCollector {
public:
    // n bytes at an address; with bMask29 at the 29-bit address the readers place data at,
    // cut at 0x20000000.
    void Add(uint32_t address, uint32_t n, bool bMask29);
    // Every span so far, sorted and merged, replacing what spans held.
    void Finish(std::vector<DataSpan>& spans);

private:
    std::vector<DataSpan> m_spans;
    DataSpan m_span;
    bool m_bOpen = false;
};

} // namespace zx
