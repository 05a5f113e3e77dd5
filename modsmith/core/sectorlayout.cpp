/*
 * Keeps the sector starts and the closing end offset in one array and answers lookups on it,
 * leaving the text parsing and the span arithmetic to the functions of sectors.h. SectorAt and
 * IsBoundary search by bisection, so a layout whose offsets may have wrapped goes through InImage
 * first.
 */
#include "modsmith/core/sectorlayout.h"

#include "modsmith/core/pdatactl.h"
#include "modsmith/core/sectors.h"

#include <algorithm>

namespace zx {

CSectorLayout::CSectorLayout(const std::string& layoutText, const std::string& busText)
{
    ParseSectorLayout(layoutText, ParseChipCount(busText), m_offsets);
}

CSectorLayout CSectorLayout::OfDevice(int32_t nFlash, const std::string& busText)
{
    return CSectorLayout(thePDataCtl.GetSectorBlock(nFlash), busText);
}

CSectorLayout CSectorLayout::InImage() const
{
    CSectorLayout in = *this;
    std::vector<uint32_t>& offsets = in.m_offsets;
    // The offsets wrap past 4 GiB; an image never reaches that far, and the lookups need
    // them in order.
    for (size_t i = 1; i < offsets.size(); ++i) {
        // Two sectors of 2 GiB give 0, 0x80000000, 0: the cut at index 2 leaves one sector, ending
        // at 0x80000000.
        if (offsets[i] < offsets[i - 1]) {
            offsets.resize(i);
            break;
        }
    }
    if (offsets.size() < 2 || offsets.back() == offsets.front())
        offsets.clear();
    return in;
}

std::optional<size_t> CSectorLayout::SectorAt(uint64_t offset) const
{
    if (m_offsets.empty() || offset < m_offsets.front() || offset >= m_offsets.back())
        return std::nullopt;
    // The last start at or below the offset: of equal starts, the one that is no empty sector.
    const auto it = std::upper_bound(m_offsets.begin(), m_offsets.end(), offset);
    // With offsets 0, 0x2000, 0x2000, 0x4000, offset 0x2000 finds index 3 and gives sector 2, not
    // the empty sector 1.
    return static_cast<size_t>(it - m_offsets.begin()) - 1;
}

bool CSectorLayout::IsBoundary(uint64_t offset) const
{
    return std::binary_search(m_offsets.begin(), m_offsets.end(), offset);
}

std::vector<int> CSectorLayout::Touched(uint32_t dwBase, const std::vector<DataSpan>& spans) const
{
    return SectorsTouched(m_offsets, dwBase, spans);
}

std::vector<DataSpan> CSectorLayout::Outside(uint32_t dwBase, const std::vector<DataSpan>& spans) const
{
    return SpansOutsideSectors(m_offsets, dwBase, spans);
}

SectorUse CSectorLayout::Use(uint32_t dwBase, const std::vector<DataSpan>& spans) const
{
    SectorUse use;
    // Outside would sort and join the spans, so they are copied here instead.
    if (Count() == 0) {
        use.outside = spans;
        return use;
    }
    use.positions = Touched(dwBase, spans);
    use.outside = Outside(dwBase, spans);
    return use;
}

// The positions are not checked against the layout, so they must come from it, as those of Touched
// do. The sums wrap at 32 bits.
std::vector<uint32_t> CSectorLayout::StartAddresses(uint32_t dwBase, const std::vector<int>& positions) const
{
    std::vector<uint32_t> addresses;
    for (int p : positions)
        addresses.push_back(dwBase + m_offsets[static_cast<size_t>(p)]);
    return addresses;
}

std::vector<uint32_t> CSectorLayout::StartAddresses(uint32_t dwBase) const
{
    std::vector<uint32_t> addresses;
    for (size_t i = 0; i < Count(); ++i)
        addresses.push_back(dwBase + m_offsets[i]);
    return addresses;
}

} // namespace zx
