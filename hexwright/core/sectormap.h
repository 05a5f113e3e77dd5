#pragma once
// A flash device's sectors laid over the image: which sector holds an image offset, where the
// boundaries between rows fall, and which sectors hold data, as Modsmith computes the sectors
// from the device's sector layout and Bus Size. Image offset 0 is the flash ROM base, so a
// sector's offsets are image offsets; its address is the base plus its offset.

#include "modsmith/core/sectors.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zx {

class CImageDocument;

class CSectorMap {
public:
    CSectorMap() = default;
    // The sectors of a SectorBlock text ("8*8|64*3") on a Bus Size text ("32(16 x 2)"), by
    // ParseSectorLayout. A layout that would pass 4 GiB ends at the last sector that fits.
    CSectorMap(const std::string& layoutText, const std::string& busText);

    size_t Count() const { return m_offsets.empty() ? 0 : m_offsets.size() - 1; }
    uint32_t Start(size_t i) const { return m_offsets[i]; }
    uint32_t Size(size_t i) const { return m_offsets[i + 1] - m_offsets[i]; }
    // One past the last sector.
    uint32_t End() const { return m_offsets.empty() ? 0 : m_offsets.back(); }
    // The sector starts followed by the end, as ParseSectorLayout gives them.
    const std::vector<uint32_t>& Offsets() const { return m_offsets; }

    // The sector that holds an image offset, none past the end. Sectors of size 0 hold nothing.
    std::optional<size_t> SectorAt(uint64_t offset) const;
    // Whether a sector starts, or the device ends, at the offset.
    bool IsBoundary(uint64_t offset) const;

private:
    std::vector<uint32_t> m_offsets;
};

// Where the image's data lies against the sectors.
struct CSectorUse {
    std::vector<int> positions;          // sectors that hold data, ascending
    std::vector<DataSpan> outside;    // image offsets of data past the device's end
};

// The stretches of the image that hold data as the record saves see them: the marked 64-byte
// blocks, merged and cut at the image size.
std::vector<DataSpan> MarkedSpans(const CImageDocument& doc);
CSectorUse FindSectorUse(const CSectorMap& map, const std::vector<DataSpan>& spans);

// The flash addresses (base + start) of the sectors at the positions.
std::vector<uint32_t> SectorStartAddresses(const CSectorMap& map, uint32_t dwBase, const std::vector<int>& positions);

} // namespace zx
