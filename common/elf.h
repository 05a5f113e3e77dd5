#pragma once
// ELF executables as image files: a linker's output read as the image it puts into flash,
// with its sections and symbols kept for reports and look-ups.
//
// What the image is:
// - ELFCLASS32 and ELFCLASS64, either byte order (e_ident's EI_DATA). Every header field is
//   decoded in the file's byte order; the segments' bytes are copied as they lie in the file,
//   being in the target's memory order already.
// - The image is the PT_LOAD segments that have file bytes: p_filesz bytes from p_offset, placed
//   at p_paddr, the load address (p_vaddr is where they run: .data linked to run in RAM is
//   loaded from flash). The zero-filled rest up to p_memsz (.bss) is never placed; a segment
//   with no file bytes places nothing.
// - Addresses fold into 29 bits byte by byte, as record addresses do (kAddressMask29 in
//   common/srecord_record.h; a byte at address A goes where the window puts 29-bit address
//   A & kAddressMask29, common/recordload.h), so a segment linked for P1 or P2 lands where its
//   P0 twin does, and one that crosses a 512 MiB boundary goes on from the bottom.
//
// What is refused (status BadRecord, the issue naming what and where; common/recordload.h):
// a file without the ELF magic (NotElf), an unknown class, byte order or version (ElfIdent),
// a type other than ET_EXEC (NotExecutable), a file shorter than its ELF header
// (ElfTruncated), a program or section header table, a segment's or section's bytes reaching
// past the end of the file (OutsideFile: a file cut short loses its section header table
// first, which the linkers put last), table entries smaller than the class's (EntrySize), a
// header naming a section or string that is not there (BadIndex), and two load segments
// whose bytes fall on the same 29-bit addresses (SegmentsOverlap, both named; one segment of
// more than 512 MiB falls on itself). A file without a load segment that has file bytes gives
// NoRecords. Every check is made before the first byte is placed: a refused file leaves the
// window as it was. A failed read gives SystemError with its errno.
//
// Also read: the section headers (names, addresses, file bytes) and the first symbol table
// (SHT_SYMTAB, .symtab) with its string table. Extended numbering (e_phnum PN_XNUM, e_shnum 0,
// e_shstrndx SHN_XINDEX, the real values in section 0) is followed.

#include "common/recordload.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zx {

inline constexpr uint16_t kElfTypeExec = 2;       // ET_EXEC
inline constexpr uint16_t kElfMachineSh = 42;     // EM_SH
inline constexpr uint32_t kElfSegmentLoad = 1;    // PT_LOAD
inline constexpr uint32_t kElfSectionSymbols = 2; // SHT_SYMTAB
inline constexpr uint32_t kElfSectionNoBits = 8;  // SHT_NOBITS
inline constexpr uint64_t kElfSectionAlloc = 2;   // SHF_ALLOC

// One program header as the file holds it.
struct ElfSegment {
    uint32_t index = 0;   // in the program header table
    uint32_t type = 0;
    uint32_t flags = 0;
    uint64_t offset = 0;
    uint64_t vaddr = 0;   // where it runs
    uint64_t paddr = 0;   // where it is loaded
    uint64_t fileSize = 0;
    uint64_t memSize = 0;
    uint64_t align = 0;

    // A segment the image holds bytes of.
    bool Loaded() const { return type == kElfSegmentLoad && fileSize > 0; }
};

// One section header, its name looked up.
struct ElfSection {
    uint32_t index = 0;   // in the section header table; 0 is the null section
    std::string name;
    uint32_t type = 0;
    uint64_t flags = 0;
    uint64_t addr = 0;    // where it runs
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t link = 0;
    uint32_t info = 0;
    uint64_t entSize = 0;

    // Bytes in the file: every type but SHT_NULL and SHT_NOBITS, when not empty.
    bool HasFileBytes() const { return type != 0 && type != kElfSectionNoBits && size > 0; }
};

// One entry of the symbol table.
struct ElfSymbol {
    std::string name;
    uint64_t value = 0;
    uint64_t size = 0;
    uint16_t section = 0;   // st_shndx as written (SHN_UNDEF 0, SHN_ABS 0xFFF1, ...)
    uint8_t info = 0;       // binding << 4 | type
    uint8_t other = 0;

    uint8_t Type() const { return info & 0x0F; }
    uint8_t Binding() const { return info >> 4; }
};

struct ElfFile {
    bool is64 = false;              // ELFCLASS64
    bool bigEndian = false;         // ELFDATA2MSB
    uint16_t type = 0;
    uint16_t machine = 0;
    uint32_t flags = 0;
    uint64_t entry = 0;
    uint64_t fileSize = 0;
    std::vector<ElfSegment> segments;   // every program header, in table order
    std::vector<ElfSection> sections;   // every section header, in table order
    std::vector<ElfSymbol> symbols;     // of the first SHT_SYMTAB, in table order (0 the null one)
    uint32_t symbolTable = 0;           // that table's section index; 0 when the file has none
};

// Where a load segment's bytes go: a stretch of 29-bit addresses that does not cross a
// 512 MiB boundary, from the file offset given.
struct ElfPiece {
    uint32_t segment = 0;   // program header index
    uint32_t address = 0;   // folded to 29 bits
    uint32_t size = 0;
    uint64_t offset = 0;
};

// Reads an ELF file into a caller's window (common/recordload.h) as the rules above say; the
// result's placed span, and the window's records and placed lists, are filled as the record
// readers fill them. pFile, when given, receives the headers, sections and symbols (whatever
// the result: they are complete only when it is Ok).
CLoadResult LoadElfFile(const std::string& path, const LoadWindow& window, ElfFile* pFile = nullptr);
// The same on the file's bytes in memory.
CLoadResult ParseElfBytes(const uint8_t* bytes, size_t length, const LoadWindow& window, ElfFile* pFile = nullptr);

// Reads and checks everything a load reads and checks, without placing a byte: the report of
// a file. Ok, or the problem a load would refuse the file for.
CLoadResult ReadElfFile(const std::string& path, ElfFile& file);
CLoadResult ReadElfBytes(const uint8_t* bytes, size_t length, ElfFile& file);

// The stretches the load segments place, in program header order, each segment cut where it
// crosses a 512 MiB boundary.
std::vector<ElfPiece> ElfLoadPieces(const ElfFile& file);

// The sections that hold bytes of a segment's file image (allocated, with file bytes inside
// p_offset to p_offset + p_filesz), and those of its memory tail that the file holds no bytes
// of (SHT_NOBITS, allocated, with addresses inside p_vaddr to p_vaddr + p_memsz: .bss), as
// section indices in table order.
std::vector<uint32_t> SectionsLoadedBy(const ElfFile& file, const ElfSegment& segment);
std::vector<uint32_t> SectionsNotLoadedBy(const ElfFile& file, const ElfSegment& segment);

// A short name of a machine (e_machine): "SH", "ARM", ...; empty for one not in the list.
const char* ElfMachineName(uint16_t machine);

// The checking pass of an ELF file (ScanRecordFile): the 29-bit spans the load segments place,
// or their addresses as written without bMask29; the entry point as the start; the problem a
// load refuses the file for as the one issue. 0 or the errno of a failed open or read.
uint32_t ScanElfFile(const std::string& path, RecordScan& scan, const RecordScanOptions& options = {});

} // namespace zx
