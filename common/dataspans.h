#pragma once
// The one type for a stretch of bytes, whether addresses or image offsets: the readers' record
// lists and data spans, the image's data range, find matches, checksum ranges, sector uses.
// Half-open, [start, end), in 64 bits so that a span may end at 4 GiB without wrapping; a span
// whose end is not above its start is empty, wherever it starts.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zx {

struct DataSpan {
    uint64_t start = 0;
    uint64_t end = 0;

    static constexpr DataSpan OfSize(uint64_t start, uint64_t size) { return {start, start + size}; }
    constexpr bool empty() const { return end <= start; }
    constexpr uint64_t size() const { return empty() ? 0 : end - start; }
    constexpr bool contains(uint64_t at) const { return at >= start && at < end; }
    // The bytes both spans hold; empty (at the later start) when they share none.
    constexpr DataSpan intersect(const DataSpan& other) const
    {
        const uint64_t s = std::max(start, other.start);
        return {s, std::max(s, std::min(end, other.end))};
    }
    friend constexpr bool operator==(const DataSpan&, const DataSpan&) = default;
};

// Sorts the spans by start and joins those that meet or overlap. Empty spans are kept as
// they come; the result is otherwise disjoint, its ends sorted too.
void MergeSpans(std::vector<DataSpan>& spans);

// The data of a file's records as they come: a record that follows on from the one before
// widens its span, any other opens a new one.
class CSpanCollector {
public:
    // n bytes at an address; with bMask29 at the 29-bit addresses the readers place data at,
    // bytes past 0x1FFFFFFF going on at 0 (ForEachFolded).
    void Add(uint32_t address, uint32_t n, bool bMask29);
    // Every span so far, sorted and merged, replacing what spans held.
    void Finish(std::vector<DataSpan>& spans);

private:
    void AddSpan(uint64_t start, uint64_t n);

    std::vector<DataSpan> m_spans;
    DataSpan m_span;
    bool m_bOpen = false;
};

} // namespace zx
