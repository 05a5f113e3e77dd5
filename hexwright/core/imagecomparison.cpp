#include "hexwright/core/imagecomparison.h"

#include <algorithm>

namespace zx {

namespace {

constexpr DataSpan kEverything{0, UINT64_MAX};

// The whole blocks around a span of bytes: their marks may have changed with them.
DataSpan BlocksAround(const DataSpan& bytes)
{
    return {bytes.start / kBlockSize * kBlockSize, (bytes.end + kBlockSize - 1) / kBlockSize * kBlockSize};
}

bool ReadyFor(CImageDocument& other, const CImageDocument& doc)
{
    if (!other.Reserve())
        return false;
    // The same base and Size as the edited image, so that Buffer Start and the offsets mean the
    // same in both; a Size the memory cannot hold fails here.
    other.SetBase(doc.Params().m_dwBaseAddr);
    other.SetEndian(doc.Params().m_endian);
    if (!other.SetSize(doc.Size()))
        return false;
    other.Clear();
    return true;
}

} // namespace

std::vector<ImageSegment> MarkedSegments(const CImageDocument& doc, const DataSpan& window)
{
    std::vector<ImageSegment> out;
    const DataSpan inside = window.intersect({0, doc.UsableSize(doc.Size())});
    if (inside.empty())
        return out;
    const uint64_t lastBlock = std::min<uint64_t>((inside.end + kBlockSize - 1) / kBlockSize, doc.BlockCount());
    for (uint64_t k = inside.start / kBlockSize; k < lastBlock; ++k) {
        if (!doc.IsBlockMarked(static_cast<uint32_t>(k)))
            continue;
        const DataSpan span = DataSpan::OfSize(k * kBlockSize, kBlockSize).intersect(inside);
        if (!out.empty() && out.back().start + out.back().size == span.start)
            out.back().size += span.size();
        else
            out.push_back({span.start, span.size(), doc.Image() + span.start});
    }
    return out;
}

CImageComparison::CImageComparison() = default;
CImageComparison::~CImageComparison() = default;

std::optional<CLoadOutcome> CImageComparison::Load(const CImageDocument& doc, const CLoadRequest& request)
{
    // A new image of its own: the one compared so far stays until this one is read whole.
    auto other = std::make_unique<CImageDocument>();
    if (!ReadyFor(*other, doc))
        return std::nullopt;
    // Nothing inside the window is an Open that keeps its bytes, but no image to compare.
    CLoadOutcome out = OpenImageFile(*other, request);
    if (out.result.status != LoadStatus::Ok)
        return out;
    m_pOther = std::move(other);
    m_strPath = request.path;
    m_ranges.clear();
    m_summary = {};
    Recompare(doc, kEverything);
    return out;
}

void CImageComparison::Close()
{
    m_pOther.reset();
    m_strPath.clear();
    m_ranges.clear();
    m_summary = {};
}

void CImageComparison::Follow(const CImageDocument& doc, const DocumentChange& change)
{
    if (!m_pOther)
        return;
    if (change.base)
        m_pOther->SetBase(doc.Params().m_dwBaseAddr);
    if (change.size) {
        // The other image follows the Size as the edited one does: cut and raised again, it
        // shows its old bytes; grown past them, bytes without data. Without the memory it keeps
        // its size, and what lies past it counts as holding no data.
        m_pOther->SetSize(doc.Size());
        Recompare(doc, kEverything);
    } else if (change.range && change.bytes.empty()) {
        Recompare(doc, kEverything);
    } else if (!change.bytes.empty()) {
        Recompare(doc, BlocksAround(change.bytes));
    }
}

void CImageComparison::Recompare(const CImageDocument& doc, const DataSpan& window)
{
    const std::vector<DiffRange> fresh = DiffImages(MarkedSegments(doc, window), MarkedSegments(*m_pOther, window));
    // The ranges that reach into the window or touch it: their parts outside it stay, and may
    // join what was found inside.
    const auto lo = std::partition_point(m_ranges.begin(), m_ranges.end(),
                                         [&](const DiffRange& r) { return r.end < window.start; });
    const auto hi = std::partition_point(lo, m_ranges.end(), [&](const DiffRange& r) { return r.start <= window.end; });
    std::vector<DiffRange> pieces;
    for (auto it = lo; it != hi; ++it)
        if (it->start < window.start)
            pieces.push_back({it->kind, it->verdict, it->start, std::min(it->end, window.start)});
    pieces.insert(pieces.end(), fresh.begin(), fresh.end());
    for (auto it = lo; it != hi; ++it)
        if (it->end > window.end)
            pieces.push_back({it->kind, it->verdict, std::max(it->start, window.end), it->end});
    std::vector<DiffRange> joined;
    for (const DiffRange& r : pieces) {
        if (!joined.empty() && joined.back().end == r.start && joined.back().SameLabel(r))
            joined.back().end = r.end;
        else
            joined.push_back(r);
    }
    for (auto it = lo; it != hi; ++it)
        m_summary.Count(*it, -1);
    for (const DiffRange& r : joined)
        m_summary.Count(r);
    const auto at = m_ranges.erase(lo, hi);
    m_ranges.insert(at, joined.begin(), joined.end());
}

size_t CImageComparison::FirstEndingAfter(uint64_t offset) const
{
    return static_cast<size_t>(std::partition_point(m_ranges.begin(), m_ranges.end(),
                                                    [offset](const DiffRange& r) { return r.end <= offset; }) -
                               m_ranges.begin());
}

std::optional<size_t> CImageComparison::FirstStartingFrom(uint64_t offset) const
{
    const auto it = std::partition_point(m_ranges.begin(), m_ranges.end(),
                                         [offset](const DiffRange& r) { return r.start < offset; });
    if (it == m_ranges.end())
        return std::nullopt;
    return static_cast<size_t>(it - m_ranges.begin());
}

std::optional<size_t> CImageComparison::LastStartingBefore(uint64_t offset) const
{
    const auto it = std::partition_point(m_ranges.begin(), m_ranges.end(),
                                         [offset](const DiffRange& r) { return r.start < offset; });
    if (it == m_ranges.begin())
        return std::nullopt;
    return static_cast<size_t>(it - m_ranges.begin()) - 1;
}

} // namespace zx
