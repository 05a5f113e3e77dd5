#pragma once
// What the main dialog derives from a flash device before a module is built: the Bus Size
// entries its access widths allow, the number of devices a Bus Size text puts side by side,
// the sector offsets of its sector layout and the erase runs of the selected sectors.
// Plain functions, so that the rules are tested without a window.

#include "common/dataspans.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zx {

// One run of equal, adjacent flash sectors to erase. The size comes before the count, so the
// second 32-bit word read on a little-endian host is count << 16 | size.
struct ERASE_SECTOR {
    uint32_t dwStart;   // offset of the run's first sector from the flash ROM base
    uint16_t wSize;     // size of each sector in KB
    uint16_t wCount;    // number of sectors
};

// The record that ends a list of runs: every bit set.
inline constexpr ERASE_SECTOR kEraseSectorEnd = {0xFFFFFFFFu, 0xFFFF, 0xFFFF};

inline bool IsEraseSectorEnd(const ERASE_SECTOR& r)
{
    return r.dwStart == 0xFFFFFFFFu && r.wSize == 0xFFFF && r.wCount == 0xFFFF;
}

// Bus Size entries for a device's Access text (a comma list of widths in bits): for each bus
// width 8, 16, 32 and each device width W that fits it, "B" when W is B, else "B(W x B/W)".
std::vector<std::string> BusSizeEntries(const std::string& accessText);
// The entry to select after a refill: the previous index, or the last entry when the previous
// one is past the end (-1 for an empty list).
int32_t ClampBusIndex(int32_t previousIndex, size_t entryCount);

// Devices side by side on the bus: the number between "x" and ")" of "B(D x N)", else 1;
// never below 1.
int32_t ParseChipCount(const std::string& busText);

// Sector start offsets of a SectorBlock text such as "8*8|64*3" (fields of "S*N" or "S",
// S in KB), each times the chip count, followed by the end offset. 32-bit arithmetic wraps.
// A mistyped count such as "64*2000000000" would ask for gigabytes and a list nobody can
// use: sectors past kMaxSectors are left out.
inline constexpr size_t kMaxSectors = 65536;
void ParseSectorLayout(const std::string& layoutText, int32_t nChips, std::vector<uint32_t>& offsets);

// Erase runs of the selected sectors. itemOffsets are the sector list's offsets (every
// element of ParseSectorLayout's array but the last), dwFlashEnd the last; selected holds
// list positions in any order (positions outside the list are ignored). The runs end with
// kEraseSectorEnd.
void CollectEraseSectors(const std::vector<uint32_t>& itemOffsets, uint32_t dwFlashEnd,
                         const std::vector<int>& selected, std::vector<ERASE_SECTOR>& runs);

// List positions, ascending, of the sectors that data touch: sector i covers
// [dwBase + offsets[i], dwBase + offsets[i + 1]) of ParseSectorLayout's array, counted in 64
// bits; spans in any order. A sector of size 0 holds nothing and is never touched. These are
// the positions CollectEraseSectors takes to erase exactly what an image is written over.
std::vector<int> SectorsTouched(const std::vector<uint32_t>& offsets, uint32_t dwBase,
                                const std::vector<DataSpan>& spans);
// Sector start addresses as `zntx module --erase` takes them: eight upper-case hex digits
// each, separated by commas ("00010000,00020000"); empty for none.
std::string FormatEraseList(const std::vector<uint32_t>& addresses);

// The parts of the spans that lie outside every sector: before the first or past the end.
std::vector<DataSpan> SpansOutsideSectors(const std::vector<uint32_t>& offsets, uint32_t dwBase,
                                             const std::vector<DataSpan>& spans);

} // namespace zx
