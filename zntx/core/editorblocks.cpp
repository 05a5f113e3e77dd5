#include "zntx/core/editorblocks.h"

#include "hexwright/core/imagestore.h"

#include <cstring>

namespace zx {

bool CEditorBlocks::Make(const std::vector<ImageSegment>& segments, uint32_t base)
{
    m_bytes.clear();
    m_segments.clear();
    if (segments.empty())
        return true;
    // Blocks start at base + 64k; the arithmetic wraps as the editor's offsets do, and data
    // below the base starts at 0 at the most.
    const uint64_t first = segments.front().start;
    const uint64_t last = segments.back().start + segments.back().size;
    const uint64_t below = (first - base) & (kBlockSize - 1);
    const uint64_t start = first >= below ? first - below : 0;
    const uint64_t end = last + ((kBlockSize - ((last - base) & (kBlockSize - 1))) & (kBlockSize - 1));
    if (end - start > kMaxImageSize)
        return false;
    m_bytes.assign(end - start, kErasedByte);
    for (const ImageSegment& s : segments)
        std::memcpy(m_bytes.data() + (s.start - start), s.data, s.size);
    m_segments.push_back({start, m_bytes.size(), m_bytes.data()});
    return true;
}

} // namespace zx
