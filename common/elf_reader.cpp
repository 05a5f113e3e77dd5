/*
 * Reads an ELF image from a file or a memory buffer, checks it completely, and only then copies
 * segment bytes into the caller's window. The parser is a chain of steps that stops at the first
 * refusal, and later steps rely on what earlier ones left in the ElfFile and the parser's members.
 * Loading goes on to place the segments, while the report and scan functions end after the checks.
 * One routine cuts segments into 29-bit pieces for the overlap check, the placement and the masked
 * scan, so all three agree on addresses.
 */
#include "common/elf.h"

#include "common/platform/fileread.h"
#include "common/progress.h"
#include "common/srecord_record.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zx {

namespace {

// The bytes of the file being read: the file itself, through the platform layer, or its
// contents in memory.
class CElfSource {
public:
    virtual ~CElfSource() = default;
    virtual uint64_t Size() const = 0;
    // n bytes from offset, which the caller has checked lie inside the file: 0 or the errno
    // of the failed read.
    virtual uint32_t ReadAt(uint64_t offset, void* dest, size_t n) const = 0;
};

// Borrows the caller's buffer without copying it, so the buffer has to stay valid until the read
// returns.
class CMemorySource : public CElfSource {
public:
    CMemorySource(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(length) {}
    uint64_t Size() const override { return m_length; }
    uint32_t ReadAt(uint64_t offset, void* dest, size_t n) const override
    {
        // memcpy must not be given a null pointer even for zero bytes, and an empty input may come
        // with one.
        if (n)
            std::memcpy(dest, m_bytes + offset, n);
        return 0;
    }

private:
    const uint8_t* m_bytes;
    size_t m_length;
};

// The size is taken once, in Open(), and the parser's bounds checks all rest on it. Open() has to
// succeed before the other two methods are used.
class CFileSource : public CElfSource {
public:
    uint32_t Open(const std::string& path)
    {
        FileStatus st;
        if (uint32_t err = OpenForReading(path, m_file, ReadLock::Shared, &st))
            return err;
        m_size = st.size;
        return 0;
    }
    uint64_t Size() const override { return m_size; }
    uint32_t ReadAt(uint64_t offset, void* dest, size_t n) const override
    {
        size_t got = 0;
        if (uint32_t err = ReadFullAt(m_file, dest, n, offset, got))
            return err;
        // The lock keeps writers out; a file cut short all the same is a failed read.
        return got == n ? 0 : EIO;
    }

private:
    CFileHandle m_file;
    uint64_t m_size = 0;
};

constexpr uint8_t kClass32 = 1, kClass64 = 2;
constexpr uint8_t kDataLittle = 1, kDataBig = 2;
constexpr uint8_t kVersionCurrent = 1;
constexpr uint16_t kPhNumExtended = 0xFFFF;   // PN_XNUM
constexpr uint16_t kShIndexExtended = 0xFFFF; // SHN_XINDEX

// Where each field of a header lies, and how wide the class makes the address-sized ones.
struct Layout {
    size_t headerSize, phEntry, shEntry, symEntry;
    size_t addr;   // 4 or 8
    // ELF header
    size_t entry, phoff, shoff, flags, phentsize, phnum, shentsize, shnum, shstrndx;
    // program header
    size_t pType, pFlags, pOffset, pVaddr, pPaddr, pFilesz, pMemsz, pAlign;
    // section header
    size_t sName, sType, sFlags, sAddr, sOffset, sSize, sLink, sInfo, sEntsize;
    // symbol
    size_t yName, yValue, ySize, yInfo, yOther, yShndx;
};

// Filled by position: the first line holds the sizes, then one line each for the ELF header,
// program header, section header and symbol. A change in the order of Layout's members has to be
// made in both tables too.
constexpr Layout kLayout32 = {52, 32, 40, 16, 4,
                              24, 28, 32, 36, 42, 44, 46, 48, 50,
                              0, 24, 4, 8, 12, 16, 20, 28,
                              0, 4, 8, 12, 16, 20, 24, 28, 36,
                              0, 4, 8, 12, 13, 14};
// The 64-bit class moves fields as well as widening them: a segment's flags go from offset 24 to
// 4, and a symbol's info, other and section index from 12, 13 and 14 to 4, 5 and 6.
constexpr Layout kLayout64 = {64, 56, 64, 24, 8,
                              24, 32, 40, 48, 54, 56, 58, 60, 62,
                              0, 4, 8, 16, 24, 32, 40, 48,
                              0, 4, 8, 16, 24, 32, 40, 44, 56,
                              0, 8, 16, 4, 5, 6};

// Fields taken in the file's byte order.
class CFields {
public:
    CFields(bool big, const Layout& layout) : m_big(big), m_layout(layout) {}
    // Builds the value from its least significant byte up, so neither the host's byte order nor
    // alignment matters. The bytes 12 34 give 0x1234 in a big-endian file and 0x3412 in a
    // little-endian one. width may be at most 8.
    uint64_t Get(const uint8_t* p, size_t width) const
    {
        uint64_t v = 0;
        for (size_t i = 0; i < width; ++i)
            v |= uint64_t{p[m_big ? width - 1 - i : i]} << (8 * i);
        return v;
    }
    uint16_t U16(const uint8_t* p) const { return static_cast<uint16_t>(Get(p, 2)); }
    uint32_t U32(const uint8_t* p) const { return static_cast<uint32_t>(Get(p, 4)); }
    uint64_t Addr(const uint8_t* p) const { return Get(p, m_layout.addr); }

private:
    bool m_big;
    // A reference, so the layout has to outlive this object; the parser passes one of the two
    // constants above.
    const Layout& m_layout;
};

// Whether size bytes from offset lie inside a file of fileSize bytes, without wrapping.
bool InsideFile(uint64_t offset, uint64_t size, uint64_t fileSize)
{
    // The first test keeps the subtraction from wrapping. In a 100-byte file, offset 90 with size
    // 10 passes, size 11 fails, and offset 100 passes only with size 0.
    return offset <= fileSize && size <= fileSize - offset;
}

// Reads the headers and tables, checking each before it is read; the first problem ends the
// read.
class CElfParser {
public:
    // Use one parser for one Run(): the cached section 0, the name offsets and the result are not
    // reset at its start.
    CElfParser(const CElfSource& source, ElfFile& file) : m_source(source), m_file(file) {}

    CLoadResult Run()
    {
        // Drops whatever the caller's object held, so after a refusal it shows only what this file
        // gave up to that point.
        m_file = ElfFile{};
        m_file.fileSize = m_source.Size();
        // The image's own parts first: a file whose image cannot be read is told so before
        // anything about its sections.
        if (ReadHeader() && ReadProgramHeaders() && CheckSegments() && CheckOverlaps() && ReadSectionHeaders() &&
            NameSections() && ReadSymbols())
            return {};
        // A step that returns false has filled m_result first, through Fail or FailSystem.
        return m_result;
    }

private:
    // Returns false so that a step can end with "return Fail(...)" and stop the chain in Run().
    bool Fail(RecordIssue issue, LoadStatus status = LoadStatus::BadRecord)
    {
        m_result.status = status;
        m_result.issue = issue;
        return false;
    }
    bool FailSystem(uint32_t err)
    {
        m_result = CLoadResult::System(err);
        return false;
    }
    bool Outside(ElfPart part, uint32_t entry, uint64_t offset, uint64_t size)
    {
        RecordIssue issue;
        issue.kind = RecordProblem::OutsideFile;
        issue.part = part;
        issue.entry = entry;
        issue.offset = offset;
        issue.size = size;
        issue.fileSize = m_file.fileSize;
        return Fail(issue);
    }
    // A header field refused (value) with the size it is measured against: a table's entry size
    // and the class's, an index and the table it should lie in.
    bool Refuse(RecordProblem kind, ElfPart part, uint32_t entry, uint64_t value, uint64_t size)
    {
        RecordIssue issue;
        issue.kind = kind;
        issue.part = part;
        issue.entry = entry;
        issue.value = value;
        issue.size = size;
        return Fail(issue);
    }
    bool BadIndex(ElfPart part, uint32_t entry, uint64_t value, uint64_t size)
    {
        return Refuse(RecordProblem::BadIndex, part, entry, value, size);
    }
    bool EntrySize(ElfPart part, uint32_t entry, uint64_t value, uint64_t needed)
    {
        return Refuse(RecordProblem::EntrySize, part, entry, value, needed);
    }
    // count entries of entrySize bytes from offset, read whole after the check that they lie
    // inside the file (so that no count written in a header can make the reader allocate
    // more than the file holds).
    bool ReadTable(ElfPart part, uint32_t entry, uint64_t offset, uint64_t count, uint64_t entrySize,
                   std::vector<uint8_t>& out)
    {
        const uint64_t fileSize = m_file.fileSize;
        // Dividing avoids an overflow in the product. A 1,000-byte file has room for 25 entries of
        // 40 bytes, so 26 are refused here, and the multiplication below cannot wrap. The size
        // reported with the refusal is capped at UINT64_MAX if its own product would wrap.
        if (entrySize && count > fileSize / entrySize)
            return Outside(part, entry, offset, count > UINT64_MAX / entrySize ? UINT64_MAX : count * entrySize);
        const uint64_t size = count * entrySize;
        if (!InsideFile(offset, size, fileSize))
            return Outside(part, entry, offset, size);
        out.resize(static_cast<size_t>(size));
        if (uint32_t err = m_source.ReadAt(offset, out.data(), out.size()))
            return FailSystem(err);
        return true;
    }

    bool ReadHeader()
    {
        // Sized for the larger header, so a single read serves both classes; the 32-bit one uses
        // the first 52 bytes.
        uint8_t head[64] = {};
        const size_t got = static_cast<size_t>(std::min<uint64_t>(sizeof head, m_file.fileSize));
        if (uint32_t err = m_source.ReadAt(0, head, got))
            return FailSystem(err);
        // The literal is in two parts because a hex escape takes in every hex digit that follows,
        // and the E would be one.
        if (got < 4 || std::memcmp(head, "\x7f" "ELF", 4) != 0) {
            RecordIssue issue;
            issue.kind = RecordProblem::NotElf;
            issue.fileSize = m_file.fileSize;
            return Fail(issue);
        }
        // e_ident: class, byte order, version; a file cut inside them is cut inside its header.
        for (size_t at = 4; at <= 6; ++at) {
            // A 5-byte file gets its class checked, leaves the loop here and is refused as
            // truncated below.
            if (got <= at)
                break;
            const uint8_t v = head[at];
            const bool known = at == 4   ? v == kClass32 || v == kClass64
                               : at == 5 ? v == kDataLittle || v == kDataBig
                                         : v == kVersionCurrent;
            if (!known) {
                RecordIssue issue;
                issue.kind = RecordProblem::ElfIdent;
                issue.offset = at;
                issue.value = v;
                return Fail(issue);
            }
        }
        // With only the four magic bytes the class is unknown; the 32-bit layout is then assumed,
        // and the truncation is reported against 52 bytes.
        m_file.is64 = got > 4 && head[4] == kClass64;
        m_file.bigEndian = got > 5 && head[5] == kDataBig;
        m_layout = m_file.is64 ? &kLayout64 : &kLayout32;
        if (got < m_layout->headerSize) {
            RecordIssue issue;
            issue.kind = RecordProblem::ElfTruncated;
            issue.size = m_layout->headerSize;
            issue.fileSize = m_file.fileSize;
            return Fail(issue);
        }
        const Layout& l = *m_layout;
        const CFields f(m_file.bigEndian, l);
        m_file.type = f.U16(head + 16);
        m_file.machine = f.U16(head + 18);
        m_file.entry = f.Addr(head + l.entry);
        m_file.flags = f.U32(head + l.flags);
        m_phoff = f.Addr(head + l.phoff);
        m_shoff = f.Addr(head + l.shoff);
        m_phentsize = f.U16(head + l.phentsize);
        m_phnum = f.U16(head + l.phnum);
        m_shentsize = f.U16(head + l.shentsize);
        m_shnum = f.U16(head + l.shnum);
        m_shstrndx = f.U16(head + l.shstrndx);
        // Judged after the fields are stored, so a file refused for its type still leaves its
        // machine, entry and flags in the ElfFile.
        if (m_file.type != kElfTypeExec) {
            RecordIssue issue;
            issue.kind = RecordProblem::NotExecutable;
            issue.value = m_file.type;
            return Fail(issue);
        }
        return true;
    }

    // Section 0 holds the real counts when the header's fields overflow; read when needed.
    bool ReadSectionZero()
    {
        if (m_haveZero)
            return true;
        // Has to come before the read: the table entry is m_shentsize bytes long, and decoding a
        // shorter one would run past its end.
        if (m_shentsize < m_layout->shEntry)
            return EntrySize(ElfPart::SectionHeaders, 0, m_shentsize, m_layout->shEntry);
        std::vector<uint8_t> zero;
        if (!ReadTable(ElfPart::SectionHeaders, 0, m_shoff, 1, m_shentsize, zero))
            return false;
        m_zero = DecodeSection(zero.data(), 0);
        m_haveZero = true;
        return true;
    }

    bool ReadProgramHeaders()
    {
        uint64_t count = m_phnum;
        // The value 0xFFFF says that the real count is in section 0's info field. Without a
        // section header table there is no section 0, and 0xFFFF is taken as the count itself.
        if (m_phnum == kPhNumExtended && m_shoff != 0) {
            if (!ReadSectionZero())
                return false;
            count = m_zero.info;
        }
        // Not a refusal yet: the segment list stays empty and CheckSegments answers with
        // NoRecords.
        if (m_phoff == 0 || count == 0)
            return true;
        const Layout& l = *m_layout;
        // Entries larger than the class needs are accepted, because the loop below steps by the
        // file's own entry size.
        if (m_phentsize < l.phEntry)
            return EntrySize(ElfPart::ProgramHeaders, 0, m_phentsize, l.phEntry);
        std::vector<uint8_t> table;
        if (!ReadTable(ElfPart::ProgramHeaders, 0, m_phoff, count, m_phentsize, table))
            return false;
        const CFields f(m_file.bigEndian, l);
        m_file.segments.resize(static_cast<size_t>(count));
        for (size_t i = 0; i < m_file.segments.size(); ++i) {
            const uint8_t* p = table.data() + i * m_phentsize;
            ElfSegment& s = m_file.segments[i];
            s.index = static_cast<uint32_t>(i);
            s.type = f.U32(p + l.pType);
            s.flags = f.U32(p + l.pFlags);
            s.offset = f.Addr(p + l.pOffset);
            s.vaddr = f.Addr(p + l.pVaddr);
            s.paddr = f.Addr(p + l.pPaddr);
            s.fileSize = f.Addr(p + l.pFilesz);
            s.memSize = f.Addr(p + l.pMemsz);
            s.align = f.Addr(p + l.pAlign);
        }
        return true;
    }

    // Segments that place nothing are passed over without a bounds check, since their bytes are
    // never read. At least one segment has to remain.
    bool CheckSegments()
    {
        bool any = false;
        for (const ElfSegment& s : m_file.segments) {
            if (!s.Loaded())
                continue;
            if (!InsideFile(s.offset, s.fileSize, m_file.fileSize))
                return Outside(ElfPart::Segment, s.index, s.offset, s.fileSize);
            any = true;
        }
        if (!any) {
            RecordIssue issue;
            issue.kind = RecordProblem::NoRecords;
            return Fail(issue, LoadStatus::NoRecords);
        }
        return true;
    }

    // The name cannot be looked up until the string table is read, so its offset is appended to
    // m_nameOffsets and the name stays empty. p must point to at least shEntry bytes.
    ElfSection DecodeSection(const uint8_t* p, uint32_t index)
    {
        const Layout& l = *m_layout;
        const CFields f(m_file.bigEndian, l);
        ElfSection s;
        s.index = index;
        s.type = f.U32(p + l.sType);
        s.flags = f.Addr(p + l.sFlags);
        s.addr = f.Addr(p + l.sAddr);
        s.offset = f.Addr(p + l.sOffset);
        s.size = f.Addr(p + l.sSize);
        s.link = f.U32(p + l.sLink);
        s.info = f.U32(p + l.sInfo);
        s.entSize = f.Addr(p + l.sEntsize);
        m_nameOffsets.push_back(f.U32(p + l.sName));
        return s;
    }

    bool ReadSectionHeaders()
    {
        // A file without section headers is accepted; it simply ends up with no sections and no
        // symbols.
        if (m_shoff == 0)
            return true;
        uint64_t count = m_shnum;
        // A zero count beside a real table offset means that the count did not fit the header;
        // section 0's size field holds it.
        if (count == 0) {
            if (!ReadSectionZero())
                return false;
            count = m_zero.size;
        }
        if (count == 0)
            return true;
        if (m_shentsize < m_layout->shEntry)
            return EntrySize(ElfPart::SectionHeaders, 0, m_shentsize, m_layout->shEntry);
        std::vector<uint8_t> table;
        if (!ReadTable(ElfPart::SectionHeaders, 0, m_shoff, count, m_shentsize, table))
            return false;
        // Decoding section 0 for the extended counts may have left an offset here. Without the
        // clear, each section would be named with the offset of the one before it.
        m_nameOffsets.clear();
        m_file.sections.reserve(static_cast<size_t>(count));
        for (size_t i = 0; i < count; ++i)
            m_file.sections.push_back(DecodeSection(table.data() + i * m_shentsize, static_cast<uint32_t>(i)));
        // Sections of type SHT_NOBITS are exempt: they state a size but occupy no bytes in the
        // file.
        for (const ElfSection& s : m_file.sections)
            if (s.HasFileBytes() && !InsideFile(s.offset, s.size, m_file.fileSize))
                return Outside(ElfPart::Section, s.index, s.offset, s.size);
        return true;
    }

    // The bytes of a string table the header or a section names; false (with the problem)
    // when it is not there or holds no bytes in the file.
    bool ReadStrings(ElfPart part, uint32_t entry, uint64_t index, std::vector<uint8_t>& out)
    {
        // The section's type is not compared with a string table's; what counts is that the index
        // exists and the section holds bytes. The table passed on is therefore never empty.
        if (index >= m_file.sections.size() || !m_file.sections[index].HasFileBytes())
            return BadIndex(part, entry, index, m_file.sections.size());
        const ElfSection& s = m_file.sections[index];
        return ReadTable(ElfPart::Section, s.index, s.offset, s.size, 1, out);
    }

    // The string at offset of a table, up to its NUL or the table's end; false when the
    // offset lies past the table.
    static bool StringAt(const std::vector<uint8_t>& table, uint64_t offset, std::string& out)
    {
        // An offset equal to the size is refused as well, so at least one byte is left to search.
        // In the table 00 61 62 00, offset 1 gives "ab" and offset 2 gives "b".
        if (offset >= table.size())
            return false;
        const uint8_t* p = table.data() + offset;
        const size_t rest = table.size() - static_cast<size_t>(offset);
        const void* nul = std::memchr(p, 0, rest);
        out.assign(reinterpret_cast<const char*>(p), nul ? static_cast<const uint8_t*>(nul) - p : rest);
        return true;
    }

    bool NameSections()
    {
        // Also guards the access to section 0 below.
        if (m_file.sections.empty())
            return true;
        uint64_t index = m_shstrndx;
        // The header field is too narrow for this index, so section 0's link field carries it.
        if (index == kShIndexExtended)
            index = m_file.sections[0].link;
        if (index == 0)
            return true;   // no names: allowed, if unusual
        std::vector<uint8_t> names;
        if (!ReadStrings(ElfPart::Header, 0, index, names))
            return false;
        // s.index also selects the name offset, which works because both lists were filled in
        // table order from empty.
        for (ElfSection& s : m_file.sections)
            if (!StringAt(names, m_nameOffsets[s.index], s.name))
                return BadIndex(ElfPart::SectionNames, s.index, m_nameOffsets[s.index], names.size());
        return true;
    }

    bool ReadSymbols()
    {
        const auto symtab = std::find_if(m_file.sections.begin(), m_file.sections.end(),
                                         [](const ElfSection& s) { return s.type == kElfSectionSymbols; });
        if (symtab == m_file.sections.end())
            return true;
        const Layout& l = *m_layout;
        // Besides protecting the decoding, this rules out an entry size of 0 before the divisions
        // below.
        if (symtab->entSize < l.symEntry)
            return EntrySize(ElfPart::Symbols, symtab->index, symtab->entSize, l.symEntry);
        std::vector<uint8_t> strings, table;
        // The division drops an incomplete last entry: 50 bytes of 16-byte entries give 3 symbols.
        if (!ReadStrings(ElfPart::Symbols, symtab->index, symtab->link, strings) ||
            !ReadTable(ElfPart::Symbols, symtab->index, symtab->offset, symtab->size / symtab->entSize,
                       symtab->entSize, table))
            return false;
        const CFields f(m_file.bigEndian, l);
        const size_t count = table.size() / static_cast<size_t>(symtab->entSize);
        m_file.symbols.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = table.data() + i * symtab->entSize;
            ElfSymbol& y = m_file.symbols[i];
            const uint32_t name = f.U32(p + l.yName);
            if (!StringAt(strings, name, y.name))
                return BadIndex(ElfPart::SymbolName, static_cast<uint32_t>(i), name, strings.size());
            y.value = f.Addr(p + l.yValue);
            y.size = f.Addr(p + l.ySize);
            y.info = p[l.yInfo];
            y.other = p[l.yOther];
            y.section = f.U16(p + l.yShndx);
        }
        // Set only after the last symbol is decoded, so a refusal part-way leaves it at 0.
        m_file.symbolTable = symtab->index;
        return true;
    }

    // Pieces sorted by address: each must start at or after the end of every one before it.
    bool CheckOverlaps()
    {
        std::vector<ElfPiece> pieces = ElfLoadPieces(m_file);
        for (const ElfSegment& s : m_file.segments) {
            // More bytes than the address space holds fall on one another whatever the
            // pieces say (they are cut to 32 bits).
            if (s.Loaded() && s.fileSize > kAddressSpace29) {
                RecordIssue issue;
                issue.kind = RecordProblem::SegmentsOverlap;
                // The segment collides with itself, so both entries name it and the range is the
                // whole 29-bit space.
                issue.entry = issue.otherEntry = s.index;
                issue.address = 0;
                issue.lastAddress = kAddressMask29;
                return Fail(issue);
            }
        }
        // Stable, so pieces at the same address stay in program header order and the same file
        // gives the same report.
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const ElfPiece& a, const ElfPiece& b) { return a.address < b.address; });
        const ElfPiece* reach = nullptr;   // the piece that ends last of those so far
        for (const ElfPiece& p : pieces) {
            // Pieces that only touch pass. [0x0, 0x100) and [0x80, 0x180) collide, and the issue
            // gives 0x80 to 0xFF, the last address included.
            if (reach && p.address < uint64_t{reach->address} + reach->size) {
                RecordIssue issue;
                issue.kind = RecordProblem::SegmentsOverlap;
                // The segments are named in program header order, whichever of them lies lower in
                // memory.
                issue.entry = std::min(reach->segment, p.segment);
                issue.otherEntry = std::max(reach->segment, p.segment);
                issue.address = p.address;
                issue.lastAddress = static_cast<uint32_t>(
                    std::min(uint64_t{reach->address} + reach->size, uint64_t{p.address} + p.size) - 1);
                return Fail(issue);
            }
            if (!reach || uint64_t{p.address} + p.size > uint64_t{reach->address} + reach->size)
                reach = &p;
        }
        return true;
    }

    const CElfSource& m_source;
    ElfFile& m_file;
    CLoadResult m_result;
    // Stands at the 32-bit layout until ReadHeader has seen the class.
    const Layout* m_layout = &kLayout32;
    uint64_t m_phoff = 0, m_shoff = 0;
    uint16_t m_phentsize = 0, m_phnum = 0, m_shentsize = 0, m_shnum = 0, m_shstrndx = 0;
    bool m_haveZero = false;
    // Meaningful only while m_haveZero is set.
    ElfSection m_zero;
    std::vector<uint32_t> m_nameOffsets;
};

// The pieces' bytes into the window, as the record readers place theirs.
CLoadResult Place(const ElfFile& file, const CElfSource& source, const LoadWindow& window)
{
    // The window's start is folded like the piece addresses, so the two can be compared directly.
    const uint32_t fileStart = window.fileStart & kAddressMask29;
    CSpanCollector records, placed;
    uint64_t low = UINT64_MAX, high = 0;
    CReadProgress progress(window.pProgress, file.fileSize);
    uint64_t done = 0;
    uint32_t err = 0;
    for (const ElfPiece& p : ElfLoadPieces(file)) {
        if (uint64_t{p.address} + p.size <= fileStart)
            continue;
        // Cuts off what lies before the window. A piece of 0x300 bytes at 0x1000 with the window
        // starting at 0x1100 gives skip 0x100, at 0 and n 0x200.
        const uint32_t skip = p.address < fileStart ? fileStart - p.address : 0;
        const uint32_t at = p.address + skip - fileStart;   // window offset of the first byte
        const uint32_t n = p.size - skip;
        // The records list takes the stretch before it is cut to the capacity, so it also shows
        // data that does not fit; the placed list gets only the cut part.
        if (window.records)
            records.Add(at, n, false);
        // Goes on instead of stopping: pieces come in program header order, so a later one may lie
        // lower and fit, and the records list needs them all.
        if (at >= window.capacity)
            continue;
        const uint32_t m = std::min(n, window.capacity - at);
        if (window.placed)
            placed.Add(at, m, false);
        // The result is one span from the lowest to the highest offset, gaps included.
        low = std::min<uint64_t>(low, at);
        high = std::max<uint64_t>(high, uint64_t{at} + m);
        // In steps, so that a long read is told as it goes.
        constexpr uint32_t kStep = 16u << 20;
        for (uint32_t from = 0; from < m && !err; from += kStep) {
            const uint32_t k = std::min(kStep, m - from);
            // The skipped bytes move the file offset too; otherwise the window would receive the
            // piece's first bytes instead of those that belong there. A 40 MiB piece is read as
            // 16, 16 and 8 MiB.
            err = source.ReadAt(p.offset + skip + from, window.data + at + from, k);
            done += k;
            progress.Read(done);
        }
        if (err)
            break;
    }
    // After a failed read the lines below still run, so the span and the lists include the piece
    // that was being read.
    CLoadResult result = err ? CLoadResult::System(err) : CLoadResult{};
    // When nothing was placed, low is still UINT64_MAX and the result keeps its default span.
    if (low < high)
        result.placed = {low, high};
    if (window.records)
        records.Finish(*window.records);
    if (window.placed)
        placed.Finish(*window.placed);
    if (!err)
        progress.Done(file.fileSize);
    return result;
}

CLoadResult ReadAndPlace(const CElfSource& source, const LoadWindow& window, ElfFile* pFile)
{
    ElfFile local;
    // Placing needs the parsed segments even when the caller did not ask for them, so a local
    // object takes their place.
    ElfFile& file = pFile ? *pFile : local;
    const CLoadResult result = CElfParser(source, file).Run();
    if (!result.Ok())
        return result;
    return Place(file, source, window);
}

} // namespace

CLoadResult LoadElfFile(const std::string& path, const LoadWindow& window, ElfFile* pFile)
{
    CFileSource source;
    // A failed open returns before the parser runs, so pFile keeps what it held.
    if (uint32_t err = source.Open(path))
        return CLoadResult::System(err);
    return ReadAndPlace(source, window, pFile);
}

CLoadResult ParseElfBytes(const uint8_t* bytes, size_t length, const LoadWindow& window, ElfFile* pFile)
{
    // The temporary source lives until the end of this full expression, which covers both parsing
    // and placing.
    return ReadAndPlace(CMemorySource(bytes, length), window, pFile);
}

CLoadResult ReadElfFile(const std::string& path, ElfFile& file)
{
    CFileSource source;
    if (uint32_t err = source.Open(path))
        return CLoadResult::System(err);
    return CElfParser(source, file).Run();
}

CLoadResult ReadElfBytes(const uint8_t* bytes, size_t length, ElfFile& file)
{
    return CElfParser(CMemorySource(bytes, length), file).Run();
}

std::vector<ElfPiece> ElfLoadPieces(const ElfFile& file)
{
    std::vector<ElfPiece> pieces;
    for (const ElfSegment& s : file.segments) {
        if (!s.Loaded())
            continue;
        // Past 512 MiB the bytes fall on one another; the check refuses such a segment, and the
        // pieces stop at the size of the space.
        uint64_t left = std::min<uint64_t>(s.fileSize, kAddressSpace29);
        // A segment of 0x300 bytes at 0x9FFFFF00 folds to 0x1FFFFF00. The first piece takes the
        // 0x100 bytes up to the boundary, the second the other 0x200 at address 0, read 0x100
        // further into the file. With the length capped, a segment gives two pieces at most.
        uint64_t address = s.paddr & kAddressMask29;
        uint64_t offset = s.offset;
        while (left > 0) {
            const uint64_t n = std::min(left, kAddressSpace29 - address);
            pieces.push_back({s.index, static_cast<uint32_t>(address), static_cast<uint32_t>(n), offset});
            left -= n;
            offset += n;
            address = 0;
        }
    }
    return pieces;
}

std::vector<uint32_t> SectionsLoadedBy(const ElfFile& file, const ElfSegment& segment)
{
    std::vector<uint32_t> out;
    // Goes by file offsets, not addresses, and wants the whole section inside. For a segment of
    // 0x200 bytes at offset 0x1000, a section at 0x1100 may have 0x100 bytes but not 0x101.
    // Subtracting only after the comparison keeps the unsigned differences from wrapping.
    for (const ElfSection& s : file.sections)
        if ((s.flags & kElfSectionAlloc) && s.HasFileBytes() && s.offset >= segment.offset &&
            s.offset - segment.offset < segment.fileSize && s.size <= segment.fileSize - (s.offset - segment.offset))
            out.push_back(s.index);
    return out;
}

std::vector<uint32_t> SectionsNotLoadedBy(const ElfFile& file, const ElfSegment& segment)
{
    std::vector<uint32_t> out;
    // Tests the type and not Loaded(), so a segment with memory but no file bytes still lists its
    // .bss.
    if (segment.type != kElfSegmentLoad)
        return out;
    // Compares with vaddr, since a section's address is where it runs, not where it is loaded.
    for (const ElfSection& s : file.sections)
        if ((s.flags & kElfSectionAlloc) && s.type == kElfSectionNoBits && s.size > 0 && s.addr >= segment.vaddr &&
            s.addr - segment.vaddr < segment.memSize)
            out.push_back(s.index);
    return out;
}

// Returns a string literal, never null, so callers can print it without a test.
const char* ElfMachineName(uint16_t machine)
{
    switch (machine) {
    case 2: return "SPARC";
    case 3: return "x86";
    case 4: return "68000";
    case 8: return "MIPS";
    case 20: return "PowerPC";
    case 40: return "ARM";
    case 42: return "SH";
    case 43: return "SPARC V9";
    case 46: return "H8/300";
    case 50: return "IA-64";
    case 62: return "x86-64";
    case 87: return "V850";
    case 88: return "M32R";
    case 173: return "RX";
    case 183: return "AArch64";
    case 243: return "RISC-V";
    }
    return "";
}

uint32_t ScanElfFile(const std::string& path, RecordScan& scan, const RecordScanOptions& options)
{
    scan = RecordScan{};
    ElfFile file;
    const CLoadResult r = ReadElfFile(path, file);
    // Only a failed open or read is an error of the scan. A refused file is a finding: it becomes
    // the one issue and the function returns 0.
    if (r.status == LoadStatus::SystemError)
        return r.error;
    if (!r.Ok()) {
        scan.issues.push_back(r.issue);
        return 0;
    }
    scan.hasStart = true;
    // The entry point is not folded to 29 bits, even when bMask29 is set.
    scan.startAddress = static_cast<uint32_t>(file.entry);
    std::vector<DataSpan> spans;
    if (options.bMask29) {
        for (const ElfPiece& p : ElfLoadPieces(file))
            spans.push_back(DataSpan::OfSize(p.address, p.size));
    } else {
        for (const ElfSegment& s : file.segments)
            if (s.Loaded())
                spans.push_back(DataSpan::OfSize(s.paddr, s.fileSize));
    }
    // The overlap check has passed by now, so no byte is counted twice.
    for (const DataSpan& s : spans)
        scan.dataBytes += s.size();
    MergeSpans(spans);
    scan.spans = std::move(spans);
    // Reported once, as complete, since the scan never reads the segments' bytes.
    if (options.pProgress)
        options.pProgress->Progress(file.fileSize, file.fileSize);
    return 0;
}

} // namespace zx
