#pragma once
// A flash device's sectors on a Bus Size, as Modsmith lists them: built from the device's
// sector layout text and the number of devices the Bus Size puts side by side. The module's
// erase list, `zntx sectors` and Hexwright's sector map all read the sectors from here.
// Offsets count from the flash ROM base; a sector's address is the base plus its offset.

#include "common/dataspans.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zx {

// Where data lies against the sectors.
struct SectorUse {
    std::vector<int> positions;       // sectors that hold data, ascending
    std::vector<DataSpan> outside;    // data no sector holds: before the first or past the end
};

class CSectorLayout {
public:
    CSectorLayout() = default;
    // The sectors of a SectorBlock text ("8*8|64*3") on a Bus Size text ("32(16 x 2)"), by
    // ParseSectorLayout: every sector the module's list shows, in 32-bit offsets that wrap.
    CSectorLayout(const std::string& layoutText, const std::string& busText);
    // The same for a device of the loaded catalogue (a flash device index).
    static CSectorLayout OfDevice(int32_t nFlash, const std::string& busText);

    // The layout laid over an image, whose offsets never reach 4 GiB: it ends at the last
    // sector that fits, and a layout without a byte (empty, or sectors of size 0 only) lays
    // nothing. Its offsets are in order, as SectorAt and IsBoundary need them.
    CSectorLayout InImage() const;

    size_t Count() const { return m_offsets.empty() ? 0 : m_offsets.size() - 1; }
    uint32_t Start(size_t i) const { return m_offsets[i]; }
    uint32_t Size(size_t i) const { return m_offsets[i + 1] - m_offsets[i]; }
    // One past the last sector.
    uint32_t End() const { return m_offsets.empty() ? 0 : m_offsets.back(); }
    // The sector starts followed by the end, as ParseSectorLayout gives them.
    const std::vector<uint32_t>& Offsets() const { return m_offsets; }

    // The sector that holds an offset, none past the end. Sectors of size 0 hold nothing.
    std::optional<size_t> SectorAt(uint64_t offset) const;
    // Whether a sector starts, or the device ends, at the offset.
    bool IsBoundary(uint64_t offset) const;

    // List positions, ascending, of the sectors that data in the spans touch with the flash
    // ROM at dwBase (SectorsTouched), and the parts of the spans that no sector holds.
    std::vector<int> Touched(uint32_t dwBase, const std::vector<DataSpan>& spans) const;
    std::vector<DataSpan> Outside(uint32_t dwBase, const std::vector<DataSpan>& spans) const;
    // Both; without a sector all the data lies outside, the spans as given.
    SectorUse Use(uint32_t dwBase, const std::vector<DataSpan>& spans) const;
    // The flash addresses (base + start) of the sectors at the positions; of every sector
    // when none are given.
    std::vector<uint32_t> StartAddresses(uint32_t dwBase, const std::vector<int>& positions) const;
    std::vector<uint32_t> StartAddresses(uint32_t dwBase) const;

private:
    std::vector<uint32_t> m_offsets;
};

} // namespace zx
