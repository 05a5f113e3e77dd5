#include "hexwright/core/sectormap.h"

#include "hexwright/core/imagedocument.h"
#include "hexwright/core/imagestore.h"

#include <algorithm>

namespace zx {

CSectorMap::CSectorMap(const std::string& layoutText, const std::string& busText)
{
    ParseSectorLayout(layoutText, ParseChipCount(busText), m_offsets);
    // The offsets wrap past 4 GiB; an image never reaches that far, and the lookups below
    // need them in order.
    for (size_t i = 1; i < m_offsets.size(); ++i) {
        if (m_offsets[i] < m_offsets[i - 1]) {
            m_offsets.resize(i);
            break;
        }
    }
    // A layout without a byte (empty, or sectors of size 0 only) lays nothing over the image.
    if (m_offsets.size() < 2 || m_offsets.back() == m_offsets.front())
        m_offsets.clear();
}

std::optional<size_t> CSectorMap::SectorAt(uint64_t offset) const
{
    if (m_offsets.empty() || offset < m_offsets.front() || offset >= m_offsets.back())
        return std::nullopt;
    // The last start at or below the offset: of equal starts, the one that is no empty sector.
    const auto it = std::upper_bound(m_offsets.begin(), m_offsets.end(), offset);
    return static_cast<size_t>(it - m_offsets.begin()) - 1;
}

bool CSectorMap::IsBoundary(uint64_t offset) const
{
    return std::binary_search(m_offsets.begin(), m_offsets.end(), offset);
}

std::vector<DataSpan> MarkedSpans(const CImageDocument& doc)
{
    std::vector<DataSpan> spans;
    const uint64_t size = doc.UsableSize(doc.ImageSize());
    const uint64_t blocks = std::min<uint64_t>(doc.BlockCount(), (size + kBlockSize - 1) / kBlockSize);
    const uint8_t* map = doc.BlockMap();
    for (uint64_t k = 0; k < blocks; ++k) {
        if (!map[k])
            continue;
        const uint64_t start = k * kBlockSize;
        const uint64_t end = std::min<uint64_t>(start + kBlockSize, size);
        if (!spans.empty() && spans.back().end == start)
            spans.back().end = end;
        else
            spans.push_back({start, end});
    }
    return spans;
}

CSectorUse FindSectorUse(const CSectorMap& map, const std::vector<DataSpan>& spans)
{
    CSectorUse use;
    if (map.Count() == 0) {
        use.outside = spans;
        return use;
    }
    // Image offsets are flash offsets: the sectors are counted from base 0.
    use.positions = SectorsTouched(map.Offsets(), 0, spans);
    use.outside = SpansOutsideSectors(map.Offsets(), 0, spans);
    return use;
}

std::vector<uint32_t> SectorStartAddresses(const CSectorMap& map, uint32_t dwBase, const std::vector<int>& positions)
{
    std::vector<uint32_t> addresses;
    for (int p : positions)
        addresses.push_back(dwBase + map.Start(static_cast<size_t>(p)));
    return addresses;
}

} // namespace zx
