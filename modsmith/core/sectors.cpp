/*
 * Turns a device's access and layout texts into Bus Size entries and sector offsets, then matches
 * selected sectors or data spans against those offsets. ParseChipCount reads back the text that
 * BusSizeEntries writes, and its result scales the offsets of ParseSectorLayout. The last element
 * of such an array is the end of the device, not a sector start, so the loops over sectors stop
 * one short of it. Spans are half-open and are cleaned and merged before they are compared.
 */
#include "modsmith/core/sectors.h"

#include "common/numparse.h"

#include <algorithm>
#include <string_view>

namespace zx {

namespace {

// Parts of a comma list of widths that are positive multiples of 8, in their order.
std::vector<int32_t> WidthList(std::string_view text)
{
    std::vector<int32_t> widths;
    size_t from = 0;
    for (;;) {
        size_t comma = text.find(',', from);
        int32_t w = ParseSignedDecimal(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (w > 0 && w % 8 == 0)
            widths.push_back(w);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    return widths;
}

} // namespace

std::vector<std::string> BusSizeEntries(const std::string& accessText)
{
    std::vector<std::string> entries;
    const std::vector<int32_t> devices = WidthList(accessText);
    // The bus width leads the order and the device's own list order follows: "8,16" gives "8",
    // "16(8 x 2)", "16", "32(8 x 4)", "32(16 x 2)".
    for (int32_t b : WidthList("8,16,32")) {
        if (b > 32)
            continue;
        for (int32_t w : devices) {
            if (w > b || b % w != 0)
                continue;
            if (w == b)
                entries.push_back(std::to_string(b));
            else
                entries.push_back(std::to_string(b) + "(" + std::to_string(w) + " x " + std::to_string(b / w) + ")");
        }
    }
    return entries;
}

int32_t ClampBusIndex(int32_t previousIndex, size_t entryCount)
{
    // A negative index passes through unchanged, so no selection stays no selection. Index 5 on 3
    // entries becomes 2.
    if (previousIndex >= 0 && static_cast<size_t>(previousIndex) >= entryCount)
        return static_cast<int32_t>(entryCount) - 1;
    return previousIndex;
}

int32_t ParseChipCount(const std::string& busText)
{
    const std::string_view text(busText);
    size_t open = text.find('(');
    if (open == std::string::npos)
        return 1;
    size_t x = text.find('x', open + 1);
    if (x == std::string::npos)
        return 1;
    size_t close = text.find(')', x + 1);
    if (close == std::string::npos)
        return 1;
    // The slice keeps the blank behind the x: "32(16 x 2)" hands over " 2".
    int32_t n = ParseSignedDecimal(text.substr(x + 1, close - x - 1));
    return n > 0 ? n : 1;
}

void ParseSectorLayout(const std::string& layoutText, int32_t nChips, std::vector<uint32_t>& offsets)
{
    offsets.clear();
    const uint32_t chips = static_cast<uint32_t>(nChips);
    const std::string_view text(layoutText);
    uint32_t r = 0;
    size_t from = 0;
    for (;;) {
        size_t bar = text.find('|', from);
        std::string_view field = text.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        size_t star = field.find('*');
        // Without a star the whole field is the size, and the field stands for one sector.
        uint32_t sizeKb = static_cast<uint32_t>(ParseSignedDecimal(field.substr(0, star)));
        int32_t count = star == std::string::npos ? 1 : ParseSignedDecimal(field.substr(star + 1));
        // A zero or negative count adds no sector. At the cap r stops growing too, so the end
        // offset still lies right behind the last sector kept.
        for (int32_t i = 0; i < count && offsets.size() < kMaxSectors; ++i) {
            // r counts the bytes of one device and is scaled only when stored. "8*2|64*1" on 2
            // chips gives 0, 0x4000, 0x8000 and the end 0x28000.
            offsets.push_back(r * chips);
            r += sizeKb * 1024u;
        }
        if (bar == std::string::npos)
            break;
        from = bar + 1;
    }
    // The end is added whatever the text holds, so the array is never empty.
    offsets.push_back(r * chips);
}

void CollectEraseSectors(const std::vector<uint32_t>& itemOffsets, uint32_t dwFlashEnd,
                         const std::vector<int>& selected, std::vector<ERASE_SECTOR>& runs)
{
    runs.clear();
    std::vector<int> positions;
    for (int p : selected)
        if (p >= 0 && static_cast<size_t>(p) < itemOffsets.size())
            positions.push_back(p);
    // Runs grow only from one position to the next, so neighbours must be adjacent here. A
    // position given twice would open a second run and list its sector again.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    bool open = false;
    ERASE_SECTOR run {};
    for (int p : positions) {
        const size_t i = static_cast<size_t>(p);
        const uint32_t start = itemOffsets[i];
        // The last sector has no following start in itemOffsets, so dwFlashEnd closes it.
        const uint32_t next = i + 1 < itemOffsets.size() ? itemOffsets[i + 1] : dwFlashEnd;
        const uint16_t size = static_cast<uint16_t>((next - start) / 1024u);
        // A 16-bit count cannot go past 0xFFFF: a longer run continues in a new record.
        if (open && size == run.wSize && run.wCount < 0xFFFF
            && start == run.dwStart + uint32_t(run.wCount) * run.wSize * 1024u) {
            ++run.wCount;
            continue;
        }
        if (open)
            runs.push_back(run);
        // A gap or another size opens a new run. Starts 0, 0x2000, 0x4000 with the end 0x14000,
        // all selected, give {0, 8, 2} and {0x4000, 64, 1}.
        run = {start, size, 1};
        open = true;
    }
    if (open)
        runs.push_back(run);
    // The end record is written even when nothing is selected, so a reader that stops at it always
    // finds it.
    runs.push_back(kEraseSectorEnd);
}

namespace {

// The spans sorted and joined where they meet or overlap: disjoint, so their ends are
// sorted too.
std::vector<DataSpan> MergedSpans(std::vector<DataSpan> spans)
{
    // An empty span holds no data, but left in the list it could make Meets report the sector
    // around it.
    std::erase_if(spans, [](const DataSpan& s) { return s.start >= s.end; });
    MergeSpans(spans);
    return spans;
}

// Whether any of the merged spans meets [start, end).
bool Meets(const std::vector<DataSpan>& merged, uint64_t start, uint64_t end)
{
    // Finds the first span that ends after start, which needs the ends in order. A span ending
    // exactly at start does not meet the sector, nor does one beginning at end.
    auto it = std::upper_bound(merged.begin(), merged.end(), start,
                               [](uint64_t value, const DataSpan& s) { return value < s.end; });
    return it != merged.end() && it->start < end;
}

} // namespace

std::vector<int> SectorsTouched(const std::vector<uint32_t>& offsets, uint32_t dwBase,
                                const std::vector<DataSpan>& spans)
{
    const std::vector<DataSpan> merged = MergedSpans(spans);
    std::vector<int> touched;
    for (size_t i = 0; i + 1 < offsets.size(); ++i) {
        // In 64 bits a sector that ends at the top of the address space keeps its order: base
        // 0xFFFF0000 plus 0x10000 is 0x100000000, not 0.
        const uint64_t start = uint64_t{dwBase} + offsets[i];
        const uint64_t end = uint64_t{dwBase} + offsets[i + 1];
        if (start < end && Meets(merged, start, end))
            touched.push_back(static_cast<int>(i));
    }
    return touched;
}

std::vector<DataSpan> SpansOutsideSectors(const std::vector<uint32_t>& offsets, uint32_t dwBase,
                                             const std::vector<DataSpan>& spans)
{
    std::vector<DataSpan> outside;
    // Without offsets both limits are 0, so the second test below returns each merged span whole.
    const uint64_t first = offsets.empty() ? 0 : uint64_t{dwBase} + offsets.front();
    const uint64_t last = offsets.empty() ? 0 : uint64_t{dwBase} + offsets.back();
    for (const DataSpan& s : MergedSpans(spans)) {
        // One span can leave two pieces: with sectors over [0x1000, 0x3000), the span [0, 0x4000)
        // gives [0, 0x1000) and [0x3000, 0x4000).
        if (s.start < first)
            outside.push_back({s.start, std::min(s.end, first)});
        if (s.end > last)
            outside.push_back({std::max(s.start, last), s.end});
    }
    return outside;
}

std::string FormatEraseList(const std::vector<uint32_t>& addresses)
{
    std::string list;
    for (uint32_t addr : addresses)
        list += (list.empty() ? "" : ",") + FormatHex8(addr, HexCase::Upper);
    return list;
}

} // namespace zx
