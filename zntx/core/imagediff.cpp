/*
 * Finds where two segment lists disagree. DiffImages has Uncovered report the stretches of each
 * image at which the other holds no data, then walks both lists side by side and hands each
 * overlap to CompareBytes. Both helpers report into one CFindings, which joins neighbours and
 * sorts at the end. The search and the walk rely on lists that are sorted and free of overlaps.
 */
#include "zntx/core/imagediff.h"

#include <algorithm>
#include <cstring>

namespace zx {

namespace {

class CFindings {
public:
    void Add(DiffKind kind, uint64_t start, uint64_t end)
    {
        if (start >= end)
            return;
        // Only the last finding is tried, so neighbours must be added one after the other: Differ
        // [10, 14) then Differ [14, 18) becomes [10, 18).
        if (!m_out.empty() && m_out.back().kind == kind && m_out.back().end == start) {
            m_out.back().end = end;
            return;
        }
        m_out.push_back(DiffRange{kind, start, end});
    }
    std::vector<DiffRange> Take()
    {
        // Only-in ranges are found per segment, differing bytes inside the overlaps: one sort
        // puts them in address order.
        std::stable_sort(m_out.begin(), m_out.end(),
                         [](const DiffRange& x, const DiffRange& y) { return x.start < y.start; });
        return std::move(m_out);
    }

private:
    std::vector<DiffRange> m_out;
};

// Differing runs of two equal-length byte stretches; equal 4 KiB pieces are passed by memcmp.
void CompareBytes(CFindings& out, uint64_t address, const uint8_t* a, const uint8_t* b, uint64_t n)
{
    constexpr uint64_t kPiece = 4096;
    uint64_t i = 0;
    while (i < n) {
        const uint64_t piece = std::min(kPiece, n - i);
        if (std::memcmp(a + i, b + i, piece) == 0) {
            i += piece;
            continue;
        }
        const uint64_t stop = i + piece;
        while (i < stop) {
            if (a[i] == b[i]) {
                ++i;
                continue;
            }
            const uint64_t from = i;
            // Bounded by n, not stop, so a run that crosses a piece boundary stays whole; the next
            // piece then starts wherever the run ended.
            while (i < n && a[i] != b[i])
                ++i;
            out.Add(DiffKind::Differ, address + from, address + i);
        }
    }
}

// The parts of [start, end) that no segment of the list covers.
void Uncovered(CFindings& out, DiffKind kind, uint64_t start, uint64_t end, const std::vector<ImageSegment>& list)
{
    uint64_t at = start;
    // Steps back to the last segment starting at or before start, as it may reach into the range.
    // For [2, 16) and segments [0, 4) and [8, 12), the findings are [4, 8) and [12, 16).
    auto it = std::upper_bound(list.begin(), list.end(), start,
                               [](uint64_t v, const ImageSegment& s) { return v < s.start; });
    if (it != list.begin())
        --it;
    for (; it != list.end() && it->start < end; ++it) {
        const uint64_t sEnd = it->start + it->size;
        if (sEnd <= at)
            continue;
        if (it->start > at)
            out.Add(kind, at, it->start);
        at = std::max(at, sEnd);
    }
    if (at < end)
        out.Add(kind, at, end);
}

} // namespace

std::vector<DiffRange> DiffImages(const std::vector<ImageSegment>& a, const std::vector<ImageSegment>& b)
{
    CFindings out;
    for (const ImageSegment& s : a)
        Uncovered(out, DiffKind::OnlyInA, s.start, s.start + s.size, b);
    for (const ImageSegment& s : b)
        Uncovered(out, DiffKind::OnlyInB, s.start, s.start + s.size, a);
    // Overlaps by walking both sorted lists.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const uint64_t aEnd = a[i].start + a[i].size;
        const uint64_t bEnd = b[j].start + b[j].size;
        const uint64_t lo = std::max(a[i].start, b[j].start);
        const uint64_t hi = std::min(aEnd, bEnd);
        if (lo < hi)
            CompareBytes(out, lo, a[i].data + (lo - a[i].start), b[j].data + (lo - b[j].start), hi - lo);
        // The segment that ends first can meet nothing more. On equal ends b advances, and a
        // follows on a later turn without an overlap.
        if (aEnd < bEnd)
            ++i;
        else
            ++j;
    }
    return out.Take();
}

} // namespace zx
