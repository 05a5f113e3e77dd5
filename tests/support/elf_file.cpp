/*
 * Builds ELF images in memory from a spec, and a compiled SH program through outside tools.
 * BuildElf fills one buffer front to back: room for the headers, segment bytes, symbol and string
 * tables, then section headers; where each part landed is noted as it is appended, and the headers
 * that point at it are written afterwards. The optional override fields change only the value
 * written, not the layout. BuildShProgram writes a source and a linker script, then compiles and
 * links, stopping at the first tool that fails.
 */
#include "tests/support/elf_file.h"

#include "tests/support/files.h"
#include "tests/support/processes.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace zxtest {

namespace {

class Writer {
public:
    explicit Writer(bool big) : m_big(big) {}
    std::vector<uint8_t> bytes;

    // Writes the low width bytes of value, growing the buffer with zeros where needed. Big-endian
    // 0x1234 in 2 bytes puts 0x34 at at + 1, then 0x12 at at. Higher bytes are dropped, so a
    // 64-bit address in a 4-byte field is cut. width is at most 8, the size of value.
    void Put(uint64_t at, uint64_t value, unsigned width)
    {
        if (bytes.size() < at + width)
            bytes.resize(at + width);
        for (unsigned i = 0; i < width; ++i)
            bytes[at + (m_big ? width - 1 - i : i)] = static_cast<uint8_t>(value >> (8 * i));
    }
    // Pads with zeros to the next multiple of align, which must not be 0, and returns where data
    // starts: 84 bytes with align 16 give (84 + 15) / 16 * 16 = 96. Empty data still pads.
    uint64_t Append(const std::vector<uint8_t>& data, uint64_t align)
    {
        const uint64_t at = (bytes.size() + align - 1) / align * align;
        bytes.resize(at);
        bytes.insert(bytes.end(), data.begin(), data.end());
        return at;
    }

private:
    bool m_big;
};

// A string table: names appended, each at the offset returned.
struct Strings {
    // Offset 0 is the empty name, which the null section and null symbol use, so the first Add
    // returns 1.
    std::vector<uint8_t> bytes{0};
    uint32_t Add(const std::string& s)
    {
        const auto at = static_cast<uint32_t>(bytes.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
        return at;
    }
};

struct SectionOut {
    uint32_t name = 0;
    uint32_t type = 0;
    uint64_t flags = 0, addr = 0, offset = 0, size = 0;
    uint32_t link = 0, info = 0;
    uint64_t align = 1, entsize = 0;
};

} // namespace

ElfSegmentSpec ElfLoad(uint64_t vaddr, uint64_t paddr, std::vector<uint8_t> bytes, uint64_t memSize, uint32_t type)
{
    ElfSegmentSpec s;
    s.type = type;
    s.vaddr = vaddr;
    s.paddr = paddr;
    s.bytes = std::move(bytes);
    s.memSize = memSize;
    return s;
}

ElfSectionSpec ElfSectionEntry(std::string name, uint32_t type, uint64_t flags, uint64_t addr, int segment,
                               uint64_t within, uint64_t size)
{
    ElfSectionSpec s;
    s.name = std::move(name);
    s.type = type;
    s.flags = flags;
    s.addr = addr;
    s.segment = segment;
    s.within = within;
    s.size = size;
    return s;
}

ElfSymbolSpec ElfSymbolEntry(std::string name, uint64_t value, uint64_t size, uint16_t section, uint8_t info)
{
    ElfSymbolSpec y;
    y.name = std::move(name);
    y.value = value;
    y.size = size;
    y.section = section;
    y.info = info;
    return y;
}

ElfBuilt BuildElf(const ElfSpec& spec)
{
    const bool w = spec.is64;
    const unsigned addr = w ? 8 : 4;
    const uint64_t ehsize = w ? 64 : 52, phent = w ? 56 : 32, shent = w ? 64 : 40, syment = w ? 24 : 16;
    Writer out(spec.bigEndian);
    ElfBuilt built;
    // Reserves the ELF header, so that offsets taken from here on count it; bytes not filled in at
    // the end stay 0.
    out.bytes.assign(ehsize, 0);

    built.phoff = spec.segments.empty() ? 0 : ehsize;
    // The program header table needs its room before any segment is appended. In a 32-bit file two
    // entries end at 52 + 64 = 116, so the first segment lands at 128.
    out.bytes.resize(ehsize + phent * spec.segments.size());
    for (const ElfSegmentSpec& s : spec.segments)
        built.segmentOffsets.push_back(out.Append(s.bytes, 16));
    for (size_t i = 0; i < spec.segments.size(); ++i) {
        const ElfSegmentSpec& s = spec.segments[i];
        const uint64_t p = built.phoff + i * phent;
        const uint64_t offset = s.offset.value_or(built.segmentOffsets[i]);
        const uint64_t filesz = s.fileSize.value_or(s.bytes.size());
        // Without a memSize this is the real byte count, even when fileSize overrides p_filesz.
        const uint64_t memsz = s.memSize ? s.memSize : s.bytes.size();
        out.Put(p, s.type, 4);
        // The classes order the fields differently: p_flags (7: read, write and execute) comes
        // second in 64-bit entries and next to last in 32-bit ones.
        if (w) {
            out.Put(p + 4, 7, 4);
            out.Put(p + 8, offset, 8);
            out.Put(p + 16, s.vaddr, 8);
            out.Put(p + 24, s.paddr, 8);
            out.Put(p + 32, filesz, 8);
            out.Put(p + 40, memsz, 8);
            out.Put(p + 48, 16, 8);
        } else {
            out.Put(p + 4, offset, 4);
            out.Put(p + 8, s.vaddr, 4);
            out.Put(p + 12, s.paddr, 4);
            out.Put(p + 16, filesz, 4);
            out.Put(p + 20, memsz, 4);
            out.Put(p + 24, 7, 4);
            out.Put(p + 28, 16, 4);
        }
    }

    // Sections: the null one, those asked for, the symbol and string tables, the name table.
    std::vector<SectionOut> sections(1);
    Strings names;
    for (const ElfSectionSpec& s : spec.sections) {
        SectionOut o;
        // value_or evaluates its argument first, so the name enters the table even when nameOffset
        // replaces its offset, and the names after it keep their places.
        o.name = s.nameOffset.value_or(names.Add(s.name));
        o.type = s.type;
        o.flags = s.flags;
        o.addr = s.addr;
        o.size = s.size;
        // Counts from where the segment's bytes really are, not from its offset override: a
        // segment at 96 and within 8 give 104. The index must be one of spec.segments.
        if (s.segment >= 0)
            o.offset = built.segmentOffsets[static_cast<size_t>(s.segment)] + s.within;
        sections.push_back(o);
    }
    if (!spec.symbols.empty()) {
        Strings strings;
        Writer table(spec.bigEndian);
        // The extra zeroed entry is the null symbol, so symbol i of the spec has index i + 1.
        table.bytes.assign(syment * (spec.symbols.size() + 1), 0);
        for (size_t i = 0; i < spec.symbols.size(); ++i) {
            const ElfSymbolSpec& y = spec.symbols[i];
            const uint64_t p = syment * (i + 1);
            table.Put(p, y.nameOffset.value_or(strings.Add(y.name)), 4);
            if (w) {
                table.Put(p + 4, y.info, 1);
                table.Put(p + 6, y.section, 2);
                table.Put(p + 8, y.value, 8);
                table.Put(p + 16, y.size, 8);
            } else {
                table.Put(p + 4, y.value, 4);
                table.Put(p + 8, y.size, 4);
                table.Put(p + 12, y.info, 1);
                table.Put(p + 14, y.section, 2);
            }
        }
        // The index is the count before the push: with two sections asked for, .symtab is 3,
        // .strtab 4 and .shstrtab 5. The link below relies on .strtab being pushed straight after.
        built.symtabIndex = static_cast<uint32_t>(sections.size());
        SectionOut symtab;
        symtab.name = names.Add(".symtab");
        symtab.type = 2;
        symtab.offset = out.Append(table.bytes, addr);
        symtab.size = table.bytes.size();
        symtab.link = spec.symtabLink.value_or(built.symtabIndex + 1);
        symtab.info = 1;
        symtab.align = addr;
        symtab.entsize = spec.symEntSize.value_or(syment);
        sections.push_back(symtab);
        SectionOut strtab;
        strtab.name = names.Add(".strtab");
        strtab.type = 3;
        strtab.offset = out.Append(strings.bytes, 1);
        strtab.size = strings.bytes.size();
        sections.push_back(strtab);
    }
    built.shstrtabIndex = static_cast<uint32_t>(sections.size());
    SectionOut shstrtab;
    // The table holds its own name too, so this comes before its bytes are appended.
    shstrtab.name = names.Add(".shstrtab");
    shstrtab.type = 3;
    shstrtab.offset = out.Append(names.bytes, 1);
    shstrtab.size = names.bytes.size();
    sections.push_back(shstrtab);

    if (spec.withSectionHeaders) {
        // Appending nothing only pads to the alignment and gives the table's start. Without
        // section headers shoff stays 0, though the tables above are still in the file.
        built.shoff = out.Append({}, addr);
        for (size_t i = 0; i < sections.size(); ++i) {
            const SectionOut& s = sections[i];
            const uint64_t p = built.shoff + i * shent;
            out.Put(p, s.name, 4);
            out.Put(p + 4, s.type, 4);
            if (w) {
                out.Put(p + 8, s.flags, 8);
                out.Put(p + 16, s.addr, 8);
                out.Put(p + 24, s.offset, 8);
                out.Put(p + 32, s.size, 8);
                out.Put(p + 40, s.link, 4);
                out.Put(p + 44, s.info, 4);
                out.Put(p + 48, s.align, 8);
                out.Put(p + 56, s.entsize, 8);
            } else {
                out.Put(p + 8, s.flags, 4);
                out.Put(p + 12, s.addr, 4);
                out.Put(p + 16, s.offset, 4);
                out.Put(p + 20, s.size, 4);
                out.Put(p + 24, s.link, 4);
                out.Put(p + 28, s.info, 4);
                out.Put(p + 32, s.align, 4);
                out.Put(p + 36, s.entsize, 4);
            }
        }
    }

    // The ELF header last: it names where everything went.
    const uint8_t magic[4] = {0x7F, 'E', 'L', 'F'};
    std::copy(magic, magic + 4, out.bytes.begin());
    // Overrides change these identification bytes only; field widths and byte order still follow
    // is64 and bigEndian.
    out.bytes[4] = spec.identClass.value_or(w ? 2 : 1);
    out.bytes[5] = spec.identData.value_or(spec.bigEndian ? 2 : 1);
    out.bytes[6] = spec.identVersion.value_or(1);
    out.Put(16, spec.type, 2);
    out.Put(18, spec.machine, 2);
    out.Put(20, 1, 4);
    const uint64_t shnum = spec.withSectionHeaders ? sections.size() : 0;
    const uint64_t shoff = spec.shoff.value_or(built.shoff);
    const uint64_t phoff = spec.phoff.value_or(built.phoff);
    // Entry, phoff and shoff are address-sized and follow each other from 24: at 24, 28 and 32 in
    // a 32-bit file, at 24, 32 and 40 in a 64-bit one.
    const uint64_t fields[] = {spec.entry, phoff, shoff};
    for (unsigned i = 0; i < 3; ++i)
        out.Put(24 + i * addr, fields[i], addr);
    const uint64_t rest = 24 + 3 * addr;   // e_flags, then the 16-bit fields
    out.Put(rest, 1, 4);
    out.Put(rest + 4, ehsize, 2);
    out.Put(rest + 6, spec.phentsize.value_or(phent), 2);
    out.Put(rest + 8, spec.phnum.value_or(static_cast<uint16_t>(spec.segments.size())), 2);
    out.Put(rest + 10, spec.shentsize.value_or(shent), 2);
    out.Put(rest + 12, shnum, 2);
    out.Put(rest + 14, spec.shstrndx.value_or(spec.withSectionHeaders ? built.shstrtabIndex : 0), 2);
    built.bytes = std::move(out.bytes);
    return built;
}

namespace {

// Code, constants in .rodata (a table of 16-bit values, whose bytes show the byte order),
// initialised data and a .bss.
std::string ShSource()
{
    std::string text = "const char message[] = \"flash image\";\n"
                       "const unsigned short ramp[300] = {";
    // Entry i is i * 0x0101 + 1 kept to 16 bits: entry 1 is 0x0102, entry 255 wraps to 0.
    for (int i = 0; i < 300; ++i)
        text += std::to_string((i * 0x0101 + 1) & 0xFFFF) + (i < 299 ? ", " : "};\n");
    text += "int counter = 0x12345678;\n"
            "int table[8] = {1, 2, 3, 4, 5, 6, 7, 8};\n"
            "char buffer[64];\n"
            "int start(void)\n"
            "{\n"
            "    buffer[counter & 63] = message[table[1]] + ramp[counter & 255];\n"
            "    return counter + table[2];\n"
            "}\n";
    return text;
}

std::string ShLinkerScript(const ShProgram& p)
{
    char text[640];
    std::snprintf(text, sizeof text,
                  "MEMORY { flash (rx) : ORIGIN = 0x%08X, LENGTH = 64K\n"
                  "         ram (rwx) : ORIGIN = 0x%08X, LENGTH = 64K }\n"
                  "ENTRY(start)\n"
                  "SECTIONS {\n"
                  "  .text : { *(.text*) } > flash\n"
                  "  .rodata : { *(.rodata*) } > flash\n"
                  "  .data : { *(.data*) } > ram AT > flash\n"
                  "  .bss : { *(.bss*) *(COMMON) } > ram\n"
                  "  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }\n"
                  "}\n",
                  p.flash, p.ram);
    return text;
}

} // namespace

// Needs an existing folder, as WriteText makes none and reports no failure. log is replaced by the
// compiler's output and then extended by the linker's, on success too.
std::string BuildShProgram(const std::string& folder, const ShProgram& program, std::string& log)
{
    const std::string stem = folder + "/" + program.name;
    WriteText(stem + ".c", ShSource());
    WriteText(stem + ".ld", ShLinkerScript(program));
    const ProgramRun cc =
        RunProgram("sh4-linux-gnu-gcc", {program.bigEndian ? "-mb" : "-ml", "-O2", "-ffreestanding", "-nostdlib",
                                         "-fno-pic", "-c", stem + ".c", "-o", stem + ".o"});
    log = cc.out + cc.err;
    if (cc.status != 0)
        return {};
    const ProgramRun ld = RunProgram("sh-elf-ld", {program.bigEndian ? "-EB" : "-EL", "-T", stem + ".ld", stem + ".o",
                                                   "-o", stem + ".elf"});
    log += ld.out + ld.err;
    return ld.status == 0 ? stem + ".elf" : std::string();
}

} // namespace zxtest
