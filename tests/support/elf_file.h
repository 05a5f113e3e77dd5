#pragma once
// Small ELF executables built in a test, written field by field the plain way: ELFCLASS32 or
// ELFCLASS64, either byte order, with load segments, sections and symbols, and the fields a
// case breaks on purpose.
//
// The file is laid out as linkers lay theirs: the ELF header, the program headers, each
// segment's bytes (16-byte aligned), the string and symbol tables, and the section header
// table last.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zxtest {

struct ElfSegmentSpec {
    uint32_t type = 1;   // PT_LOAD
    uint64_t vaddr = 0;
    uint64_t paddr = 0;
    std::vector<uint8_t> bytes;     // the file image; p_filesz its size
    uint64_t memSize = 0;           // p_memsz; 0 gives the file size
    std::optional<uint64_t> offset;     // p_offset written instead of where the bytes are
    std::optional<uint64_t> fileSize;   // p_filesz written instead of the bytes' size
};

struct ElfSectionSpec {
    std::string name;
    uint32_t type = 1;      // SHT_PROGBITS; 8 is SHT_NOBITS
    uint64_t flags = 6;     // SHF_ALLOC | SHF_EXECINSTR
    uint64_t addr = 0;
    int segment = -1;       // its bytes are those of this segment from within on; -1: no file bytes
    uint64_t within = 0;
    uint64_t size = 0;
    std::optional<uint32_t> nameOffset;   // sh_name written instead of its name's
};

struct ElfSymbolSpec {
    std::string name;
    uint64_t value = 0;
    uint64_t size = 0;
    uint16_t section = 0;   // section index: 1 is the first of ElfSpec::sections
    uint8_t info = 0x12;    // STB_GLOBAL, STT_FUNC
    std::optional<uint32_t> nameOffset;
};

struct ElfSpec {
    bool is64 = false;
    bool bigEndian = true;
    uint16_t type = 2;       // ET_EXEC
    uint16_t machine = 42;   // EM_SH
    uint64_t entry = 0;
    std::vector<ElfSegmentSpec> segments;
    std::vector<ElfSectionSpec> sections;   // after the null section; .symtab, .strtab and
                                            // .shstrtab follow them
    std::vector<ElfSymbolSpec> symbols;     // after the null symbol; none: no .symtab
    bool withSectionHeaders = true;
    // Header fields written instead of the right ones.
    std::optional<uint8_t> identClass, identData, identVersion;
    std::optional<uint16_t> phentsize, shentsize, shstrndx, phnum;
    std::optional<uint64_t> phoff, shoff;
    std::optional<uint64_t> symEntSize;
    std::optional<uint32_t> symtabLink;
};

// The entries as a table of cases writes them, the fields to break left at their defaults.
ElfSegmentSpec ElfLoad(uint64_t vaddr, uint64_t paddr, std::vector<uint8_t> bytes, uint64_t memSize = 0,
                       uint32_t type = 1);
ElfSectionSpec ElfSectionEntry(std::string name, uint32_t type, uint64_t flags, uint64_t addr, int segment,
                               uint64_t within, uint64_t size);
ElfSymbolSpec ElfSymbolEntry(std::string name, uint64_t value, uint64_t size, uint16_t section, uint8_t info = 0x12);

// The file, and where its parts landed.
struct ElfBuilt {
    std::vector<uint8_t> bytes;
    uint64_t phoff = 0;
    uint64_t shoff = 0;
    std::vector<uint64_t> segmentOffsets;
    uint32_t symtabIndex = 0;    // 0 without symbols
    uint32_t shstrtabIndex = 0;
};

ElfBuilt BuildElf(const ElfSpec& spec);

// A small SH program built by Debian's cross toolchain, which nobody here wrote: compiled by
// sh4-linux-gnu-gcc (-ml or -mb), linked by sh-elf-ld with a linker script that puts .text
// and .rodata in flash, .data to run in RAM with its load address in flash after them, and a
// .bss in RAM. The tools it needs are ZX_SH_TOOLCHAIN, for ZX_REQUIRE_PEERS.
#define ZX_SH_TOOLCHAIN "sh4-linux-gnu-gcc", "sh-elf-ld", "sh-elf-objcopy"
struct ShProgram {
    const char* name;
    bool bigEndian;
    uint32_t flash;   // where .text starts
    uint32_t ram;     // where .data runs
};
inline void PrintTo(const ShProgram& p, std::ostream* os)
{
    *os << p.name;
}
// Builds it as folder/NAME.elf; the path, or empty with the tools' output in log.
std::string BuildShProgram(const std::string& folder, const ShProgram& program, std::string& log);

} // namespace zxtest
