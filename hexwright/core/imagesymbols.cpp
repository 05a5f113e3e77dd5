/*
 * Turns the symbols of an ELF file into flash addresses within the image and narrows such a list
 * by name. SymbolsInImage first maps each section to the load segment holding its bytes, then
 * moves each symbol by that segment's offset. FilterSymbols returns indices into the list it was
 * given, so they hold only while that list is unchanged.
 */
#include "hexwright/core/imagesymbols.h"

#include "common/srecord_record.h"
#include "common/textcase.h"

#include <algorithm>

namespace zx {

namespace {

constexpr uint16_t kFirstReservedSection = 0xFF00;   // SHN_LORESERVE: ABS, COMMON, XINDEX, ...
constexpr uint8_t kTypeSection = 3, kTypeFile = 4;   // STT_SECTION, STT_FILE

// For each section, the load segment that holds its bytes; null where none does.
std::vector<const ElfSegment*> SegmentsBySection(const ElfFile& file)
{
    // The first loaded segment that claims a section wins. The pointers lead into file.segments,
    // so they must not outlive the file.
    std::vector<const ElfSegment*> by(file.sections.size(), nullptr);
    for (const ElfSegment& s : file.segments)
        if (s.Loaded())
            for (uint32_t section : SectionsLoadedBy(file, s))
                by[section] = by[section] ? by[section] : &s;
    return by;
}

} // namespace

std::vector<ImageSymbol> SymbolsInImage(const ElfFile& file, uint32_t dwFileStart, uint32_t dwBufferStart)
{
    std::vector<ImageSymbol> out;
    const uint32_t fileStart = dwFileStart & kAddressMask29;
    const std::vector<const ElfSegment*> segments = SegmentsBySection(file);
    for (const ElfSymbol& y : file.symbols) {
        // The test against segments.size() also protects the index below from a section number the
        // file does not have.
        if (y.name.empty() || y.section == 0 || y.section >= kFirstReservedSection || y.section >= segments.size() ||
            y.Type() == kTypeSection || y.Type() == kTypeFile)
            continue;
        const ElfSegment* segment = segments[y.section];
        if (!segment)
            continue;
        // With value 0x20000010, vaddr 0x20000000 and paddr 0x08001000 the symbol loads at
        // 0x08001010; File Start 0x08000000 and Buffer Start 0 then list it at 0x1010.
        const uint32_t loaded = static_cast<uint32_t>(y.value - segment->vaddr + segment->paddr) & kAddressMask29;
        if (loaded < fileStart)
            continue;
        out.push_back({y.name, loaded - fileStart + dwBufferStart, y.value, y.size});
    }
    return out;
}

std::vector<size_t> FilterSymbols(const std::vector<ImageSymbol>& symbols, std::string_view text)
{
    std::vector<size_t> out;
    for (size_t i = 0; i < symbols.size(); ++i) {
        const std::string& name = symbols[i].name;
        const auto hit = std::search(name.begin(), name.end(), text.begin(), text.end(),
                                     [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
        // An empty name searched for an empty text also yields end(), so the empty text needs its
        // own test.
        if (hit != name.end() || text.empty())
            out.push_back(i);
    }
    return out;
}

} // namespace zx
