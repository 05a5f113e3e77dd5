#pragma once
// Go to Symbol: the symbols of the ELF files loaded into the image, each at the flash address
// where its bytes lie in the image, and the filter the list is narrowed by.
//
// Where a symbol's bytes lie: its value is an address where it runs, in the section it names;
// the load segment that holds that section's bytes in the file moves it by the segment's load
// offset (p_paddr - p_vaddr), so a variable of .data linked to run in RAM is found in flash
// where the load put it. The address is then folded to 29 bits as the load folded it, and
// taken from File Start to Buffer Start as the load took the file's bytes.
//
// Listed are the symbols that name bytes the load placed: a name, a section that holds bytes
// in a load segment (not .bss, not an undefined, absolute or common symbol), a type other than
// a section's or a file's, and a folded address at or past File Start. Symbols whose address is
// also a hex number (such as "dead") are listed as any other: the address jump is a command of
// its own.

#include "common/elf.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zx {

struct ImageSymbol {
    std::string name;
    uint32_t address = 0;   // flash address of its first byte in the image
    uint64_t value = 0;     // as the file gives it: where it runs
    uint64_t size = 0;
};

// The symbols of a file loaded with File Start and Buffer Start, in the file's order.
std::vector<ImageSymbol> SymbolsInImage(const ElfFile& file, uint32_t dwFileStart, uint32_t dwBufferStart);

// The indices of the symbols whose names hold text, ASCII letters of either case alike; every
// index for an empty text.
std::vector<size_t> FilterSymbols(const std::vector<ImageSymbol>& symbols, std::string_view text);

} // namespace zx
