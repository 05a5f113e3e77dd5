#include "hexwright/core/imagecompare.h"

#include <algorithm>
#include <cstring>

namespace zx {

namespace {

// Collects findings in address order, joining a finding to the one before when they meet and
// share kind and verdict.
class CFindings {
public:
    void Add(DiffKind kind, FlashVerdict verdict, uint64_t start, uint64_t end)
    {
        if (!m_out.empty()) {
            DiffRange& last = m_out.back();
            if (last.end == start && last.kind == kind && last.verdict == verdict) {
                last.end = end;
                return;
            }
        }
        m_out.push_back(DiffRange{kind, verdict, start, end});
    }
    std::vector<DiffRange> Take() { return std::move(m_out); }

private:
    std::vector<DiffRange> m_out;
};

uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The differing bytes of [i, stop) as runs of one verdict, equal words passed eight bytes at a
// time; a run may go on past stop, up to n. Returns where it stopped.
uint64_t ScanBytes(CFindings& out, uint64_t address, const uint8_t* a, const uint8_t* b, uint64_t i, uint64_t stop,
                   uint64_t n)
{
    while (i < stop) {
        while (i + 8 <= stop && Load64(a + i) == Load64(b + i))
            i += 8;
        if (i >= stop)
            break;
        if (a[i] == b[i]) {
            ++i;
            continue;
        }
        const FlashVerdict verdict = VerdictOf(a[i], b[i]);
        const uint64_t from = i++;
        while (i < n && a[i] != b[i] && VerdictOf(a[i], b[i]) == verdict)
            ++i;
        out.Add(DiffKind::Differ, verdict, address + from, address + i);
    }
    return i;
}

// The differing bytes of two stretches of n bytes. Equal 4 KiB pieces are passed by memcmp,
// which keeps two equal images at the speed of one memcmp; a piece that differs is looked
// through in 256-byte parts the same way, and only a part that differs byte by byte, so that
// scattered differences cost little more than the equal bytes around them.
void CompareBytes(CFindings& out, uint64_t address, const uint8_t* a, const uint8_t* b, uint64_t n)
{
    constexpr uint64_t kPiece = 4096, kPart = 256;
    uint64_t i = 0;
    while (i < n) {
        const uint64_t stop = std::min(i + kPiece, n);
        if (std::memcmp(a + i, b + i, stop - i) == 0) {
            i = stop;
            continue;
        }
        while (i < stop) {
            const uint64_t partStop = std::min(i + kPart, stop);
            if (std::memcmp(a + i, b + i, partStop - i) == 0)
                i = partStop;
            else
                i = ScanBytes(out, address, a, b, i, partStop, n);
        }
    }
}

uint64_t EndOf(const ImageSegment& s)
{
    return s.start + s.size;
}

} // namespace

std::vector<DiffRange> DiffImages(const std::vector<ImageSegment>& a, const std::vector<ImageSegment>& b)
{
    CFindings out;
    size_t i = 0, j = 0;
    uint64_t at = 0;
    // One walk over both lists: between two neighbouring segment ends or starts, each image
    // either holds data throughout or holds none.
    for (;;) {
        while (i < a.size() && EndOf(a[i]) <= at)
            ++i;
        while (j < b.size() && EndOf(b[j]) <= at)
            ++j;
        const bool aLeft = i < a.size(), bLeft = j < b.size();
        if (!aLeft && !bLeft)
            break;
        const bool inA = aLeft && a[i].start <= at;
        const bool inB = bLeft && b[j].start <= at;
        if (!inA && !inB) {
            at = std::min(aLeft ? a[i].start : UINT64_MAX, bLeft ? b[j].start : UINT64_MAX);
            continue;
        }
        // The next place where either image starts or stops holding data.
        const uint64_t aNext = !aLeft ? UINT64_MAX : inA ? EndOf(a[i]) : a[i].start;
        const uint64_t bNext = !bLeft ? UINT64_MAX : inB ? EndOf(b[j]) : b[j].start;
        const uint64_t end = std::min(aNext, bNext);
        if (inA && inB)
            CompareBytes(out, at, a[i].data + (at - a[i].start), b[j].data + (at - b[j].start), end - at);
        else if (inA)
            out.Add(DiffKind::OnlyInA, FlashVerdict::NotProgrammed, at, end);
        else
            out.Add(DiffKind::OnlyInB, FlashVerdict::Other, at, end);
        at = end;
    }
    return out.Take();
}

void DiffSummary::Count(const DiffRange& range, int sign)
{
    const uint64_t bytes = range.size() * static_cast<uint64_t>(static_cast<int64_t>(sign));
    const uint64_t one = static_cast<uint64_t>(static_cast<int64_t>(sign));
    if (range.kind != DiffKind::Differ) {
        onlyBytes += bytes;
        onlyRanges += one;
        return;
    }
    differBytes += bytes;
    differRanges += one;
    if (range.verdict == FlashVerdict::NeedsErase) {
        eraseBytes += bytes;
        eraseRanges += one;
    }
}

DiffSummary SummarizeDiff(const std::vector<DiffRange>& ranges)
{
    DiffSummary sum;
    for (const DiffRange& r : ranges)
        sum.Count(r);
    return sum;
}

std::vector<DataSpan> NeedsEraseSpans(const std::vector<DiffRange>& ranges)
{
    std::vector<DataSpan> spans;
    for (const DiffRange& r : ranges)
        if (r.kind == DiffKind::Differ && r.verdict == FlashVerdict::NeedsErase)
            spans.push_back({r.start, r.end});
    return spans;
}

} // namespace zx
