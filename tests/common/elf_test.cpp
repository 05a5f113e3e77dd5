// The ELF reader on small executables built here: what it places where, in both classes and
// byte orders, and every way a file is refused, with the window left as it was.
#include "common/elf.h"
#include "common/imageformat.h"
#include "common/srecord.h"
#include "tests/support/bytes.h"
#include "tests/support/elf_file.h"
#include "tests/support/files.h"
#include "tests/support/srecord_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <ostream>

namespace {

using zx::DataSpan;
using zx::ElfPart;
using zx::RecordProblem;
using zxtest::ElfLoad;
using zxtest::ElfSectionEntry;
using zxtest::ElfSpec;
using zxtest::ElfSymbolEntry;
using zxtest::TempDir;
using Bytes = std::vector<uint8_t>;

// A fill value rather than zero, so a stray write of zeros, such as a cleared .bss, shows up as a
// change.
constexpr uint8_t kUntouched = 0xEE;

// What one load leaves behind, copied out of the guarded buffer so a test can compare it after the
// buffer is gone. Offsets in window, records and placed count from File Start, not from address 0.
struct Loaded {
    zx::CLoadResult result;
    zx::ElfFile file;
    Bytes window;
    std::vector<DataSpan> records, placed;
    bool guardsIntact = true;
};

// The two ways in, LoadElfFile and ParseElfBytes. Tests loop over both with the same expectations,
// so the two cannot drift apart unnoticed.
enum class From { File, Memory };

// A window inside guard bytes that must survive every load.
Loaded Load(const Bytes& elf, uint32_t fileStart, uint32_t capacity, From from = From::Memory)
{
    // Guard bytes on each side of the window. With a capacity of 0x400 the buffer has 1152 bytes
    // and the window takes indexes 64 to 1087.
    const size_t guard = 64;
    Bytes buffer(capacity + 2 * guard, kUntouched);
    Loaded r;
    zx::LoadWindow w;
    // The loader gets a pointer into the middle of the buffer, so a write up to 64 bytes before or
    // behind the window lands in memory the test owns and can check.
    w.data = buffer.data() + guard;
    w.capacity = capacity;
    w.fileStart = fileStart;
    // Both lists point into the result being filled, so r must stay in place until the load call
    // has returned.
    w.records = &r.records;
    w.placed = &r.placed;
    if (from == From::File) {
        TempDir dir;
        zxtest::WriteBytes(dir.file("in.elf"), elf);
        r.result = zx::LoadElfFile(dir.file("in.elf"), w, &r.file);
    } else {
        r.result = zx::ParseElfBytes(elf.data(), elf.size(), w, &r.file);
    }
    // The guards are left out of the copy, so index 0 of window is the byte at File Start.
    r.window.assign(buffer.begin() + guard, buffer.begin() + static_cast<std::ptrdiff_t>(guard + capacity));
    // One pass checks both guards: index i walks the front one, guard + capacity + i the one
    // behind the window.
    for (size_t i = 0; i < guard; ++i)
        r.guardsIntact = r.guardsIntact && buffer[i] == kUntouched && buffer[guard + capacity + i] == kUntouched;
    return r;
}

// The range is half open, from included and to excluded; an empty range counts as untouched. The
// caller keeps to within b.size(), as the index is not checked.
bool AllUntouched(const Bytes& b, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (b[i] != kUntouched)
            return false;
    return true;
}

// Text for failed assertions: the problem's name ahead of its description, so a wrong kind can be
// told from a wrong wording.
std::string Describe(const zx::CLoadResult& r)
{
    return std::string(zx::RecordProblemName(r.issue.kind)) + ": " +
           zx::DescribeRecordIssue(zx::ImageFormat::Elf, r.issue);
}

// One combination of ELF class and byte order. The name becomes part of a GoogleTest test name, so
// it must be unique and hold just letters, digits and underscores.
struct Form {
    const char* name;
    bool is64;
    bool big;
};
// The order matters: the ElfFile tests pick kForms[0] (32-bit big endian) and kForms[1] (32-bit
// little endian) by index.
const Form kForms[] = {{"Elf32Big", false, true}, {"Elf32Little", false, false}, {"Elf64Big", true, true},
                       {"Elf64Little", true, false}};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of Form. Without it the raw bytes of the struct would be printed.
void PrintTo(const Form& f, std::ostream* os)
{
    *os << f.name;
}

// The sizes of these three blocks are built into expected values below. Text of 0x40 bytes at
// 0x1000 ends at 0x1040, which gives the overlap 00001030-0000103F, and data of 0x1C bytes is the
// "28 bytes" of a refusal message.
const Bytes kText = zxtest::RandomBytes(0x40, 1);
const Bytes kData = zxtest::RandomBytes(0x1C, 2);
const Bytes kNote = zxtest::RandomBytes(0x10, 3);

// What a linker makes of a program whose .data runs in RAM and is loaded from flash after
// .text, with a .bss: .text at 0x1000, .data run at 0x0C000000 and loaded at 0x1100 with a
// memory tail, a segment of .bss alone whose load address lies in the window too, and a note
// segment with bytes of its own that is no load segment.
ElfSpec Program(const Form& f)
{
    ElfSpec spec;
    spec.is64 = f.is64;
    spec.bigEndian = f.big;
    // The 64-bit entry has a bit above the lower 32, so a reader that cut it to 32 bits would
    // return 0x1002 and fail the comparison.
    spec.entry = f.is64 ? 0x0000000100001002 : 0x00001002;
    // The first number is the run address, the second the load address. Segments 2 and 3 have load
    // addresses 0x1200 and 0x1300, inside the 0x400-byte window at 0x1000, so placing them by
    // mistake would be seen there.
    spec.segments = {ElfLoad(0x00001000, 0x00001000, kText), ElfLoad(0x0C000000, 0x00001100, kData, 0x40),
                     ElfLoad(0x0C000040, 0x00001200, {}, 0x100), ElfLoad(0, 0x00001300, kNote, 0, 4)};
    // The built file has a section 0 ahead of these, so spec.sections[0] is section 1 in the file.
    // The .bss at 0x0C00001C starts right behind the 0x1C bytes of .data and its 0x24 bytes end at
    // 0x40, the memory size of segment 1.
    spec.sections = {ElfSectionEntry(".text", 1, 6, 0x1000, 0, 0, kText.size()),
                     ElfSectionEntry(".data", 1, 3, 0x0C000000, 1, 0, kData.size()),
                     ElfSectionEntry(".bss", 8, 3, 0x0C00001C, -1, 0, 0x24),
                     ElfSectionEntry(".bss2", 8, 3, 0x0C000040, -1, 0, 0x100),
                     ElfSectionEntry(".note", 7, 0, 0, 3, 0, kNote.size())};
    // The file's symbol table also has an entry 0 ahead of these, so "counter" is symbol 2. The
    // fourth argument is the section index as the file counts it: 1 for .text, 2 for .data, 3 for
    // .bss.
    spec.symbols = {ElfSymbolEntry("start", 0x1000, 0x40, 1), ElfSymbolEntry("counter", 0x0C000004, 4, 2, 0x11),
                    ElfSymbolEntry("zeros", 0x0C00001C, 0x24, 3, 0x11)};
    return spec;
}

class ElfForms : public ::testing::TestWithParam<Form> {};

// The load segments' file bytes at their load addresses and nothing else: not the .bss tail,
// not the segment of .bss alone, not the note; header fields, sections and symbols decoded in
// the file's byte order.
TEST_P(ElfForms, PlacesLoadSegmentsAtTheirLoadAddresses)
{
    const zxtest::ElfBuilt built = zxtest::BuildElf(Program(GetParam()));
    for (From from : {From::Memory, From::File}) {
        const Loaded r = Load(built.bytes, 0x1000, 0x400, from);
        ASSERT_TRUE(r.result.Ok()) << Describe(r.result);
        EXPECT_TRUE(r.guardsIntact);
        EXPECT_TRUE(std::equal(kText.begin(), kText.end(), r.window.begin()));
        EXPECT_TRUE(std::equal(kData.begin(), kData.end(), r.window.begin() + 0x100));
        // The gap between the segments, offsets 0x40 to 0x100, must not be filled.
        EXPECT_TRUE(AllUntouched(r.window, kText.size(), 0x100));
        // From offset 0x11C to the window's end: this takes in the memory tail of segment 1 (up to
        // 0x140), the load address of the .bss segment (0x200) and that of the note (0x300).
        EXPECT_TRUE(AllUntouched(r.window, 0x100 + kData.size(), r.window.size()));
        // The result's own span reaches from the first byte placed to the last, gap included: 0 to
        // 0x11C. The separate runs are in the two lists compared next.
        EXPECT_EQ(r.result.placed, (DataSpan{0, 0x100 + kData.size()}));
        // The window holds the whole program here, so the records and the placed list agree.
        // FileStartAndCapacityCutTheSegments shows where they part.
        const std::vector<DataSpan> spans = {DataSpan::OfSize(0, kText.size()), DataSpan::OfSize(0x100, kData.size())};
        EXPECT_EQ(r.placed, spans);
        EXPECT_EQ(r.records, spans);
    }

    zx::ElfFile file;
    // Reading without a window: the same bytes are decoded into an ElfFile and nothing is placed.
    ASSERT_TRUE(zx::ReadElfBytes(built.bytes.data(), built.bytes.size(), file).Ok());
    EXPECT_EQ(file.is64, GetParam().is64);
    EXPECT_EQ(file.bigEndian, GetParam().big);
    EXPECT_EQ(file.machine, zx::kElfMachineSh);
    EXPECT_EQ(file.entry, GetParam().is64 ? 0x0000000100001002u : 0x00001002u);
    // Segments that load nothing stay in the list, so an index here is the index in the file's
    // program header table, the one refusals name.
    ASSERT_EQ(file.segments.size(), 4u);
    EXPECT_EQ(file.segments[1].vaddr, 0x0C000000u);
    EXPECT_EQ(file.segments[1].paddr, 0x00001100u);
    EXPECT_EQ(file.segments[1].memSize, 0x40u);
    std::vector<std::string> names;
    for (const zx::ElfSection& s : file.sections)
        names.push_back(s.name);
    // The builder adds .symtab, .strtab and .shstrtab behind the sections of the spec, nine
    // sections in all. That makes the symbol table section 6, the number the refusal table
    // expects.
    EXPECT_EQ(names, (std::vector<std::string>{"", ".text", ".data", ".bss", ".bss2", ".note", ".symtab", ".strtab",
                                               ".shstrtab"}));
    EXPECT_EQ(file.sections[2].addr, 0x0C000000u);
    // The answers are section indexes in the file, so 1 is .text and 2 is .data.
    EXPECT_EQ(zx::SectionsLoadedBy(file, file.segments[0]), std::vector<uint32_t>{1});
    EXPECT_EQ(zx::SectionsLoadedBy(file, file.segments[1]), std::vector<uint32_t>{2});
    // .bss lies in the memory of segment 1 but behind its file bytes, so it is reported as not
    // loaded. Segment 2 has no file bytes, which leaves .bss2 in the same position.
    EXPECT_EQ(zx::SectionsNotLoadedBy(file, file.segments[1]), std::vector<uint32_t>{3});
    EXPECT_EQ(zx::SectionsNotLoadedBy(file, file.segments[2]), std::vector<uint32_t>{4});
    // Three symbols from the spec and the table's entry 0.
    ASSERT_EQ(file.symbols.size(), 4u);
    EXPECT_EQ(file.symbols[2].name, "counter");
    EXPECT_EQ(file.symbols[2].value, 0x0C000004u);
    EXPECT_EQ(file.symbols[2].size, 4u);
    EXPECT_EQ(file.symbols[2].section, 2);
    // The info byte 0x11 holds the binding in its upper four bits and the type in its lower four,
    // so both are 1.
    EXPECT_EQ(file.symbols[2].Binding(), 1);
    EXPECT_EQ(file.symbols[2].Type(), 1);
    EXPECT_EQ(file.symbolTable, built.symtabIndex);
}

// A window that starts inside the first segment and ends inside the second: the records list
// every byte from File Start on, the placed list what the window holds.
TEST_P(ElfForms, FileStartAndCapacityCutTheSegments)
{
    const zxtest::ElfBuilt built = zxtest::BuildElf(Program(GetParam()));
    // The window covers 0x1010 to 0x1107. It loses the first 0x10 bytes of .text, and .data starts
    // at 0x1100 - 0x1010 = 0xF0, where 8 of its 28 bytes still fit.
    const Loaded r = Load(built.bytes, 0x1010, 0xF8);
    ASSERT_TRUE(r.result.Ok()) << Describe(r.result);
    EXPECT_TRUE(r.guardsIntact);
    EXPECT_TRUE(std::equal(kText.begin() + 0x10, kText.end(), r.window.begin()));
    EXPECT_TRUE(std::equal(kData.begin(), kData.begin() + 8, r.window.begin() + 0xF0));
    EXPECT_EQ(r.placed, (std::vector<DataSpan>{{0, 0x30}, {0xF0, 0xF8}}));
    // The second record runs to 0xF0 + 0x1C = 0x10C, past the capacity of 0xF8, so a caller can
    // tell from the records that the file had more than the window took.
    EXPECT_EQ(r.records, (std::vector<DataSpan>{{0, 0x30}, DataSpan::OfSize(0xF0, kData.size())}));
    EXPECT_EQ(r.result.placed, (DataSpan{0, 0xF8}));
}

INSTANTIATE_TEST_SUITE_P(Elf, ElfForms, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

// One way a file is refused: the change to the good program, and what the issue must say.
struct Refusal {
    const char* name;
    // Runs on the spec before the file is built, for faults that can be written as a field value.
    std::function<void(ElfSpec&)> change;
    // Runs on the finished bytes, for faults that need the built layout, such as a cut at the
    // section headers' offset.
    std::function<void(Bytes&, const zxtest::ElfBuilt&)> cut;   // applied to the built file
    zx::LoadStatus status;
    RecordProblem kind;
    ElfPart part;
    // What this counts depends on part: a segment, section or symbol index as the file numbers
    // them. Where nothing is numbered it is 0.
    uint32_t entry;
    // The second segment of an overlap, the higher index of the two; 0 for the other refusals.
    uint32_t otherEntry;
    // Matched as a substring, because each row runs in all four forms and offsets or entry sizes
    // may differ between them. Such rows stop the text before the number, as in "file offset 0x".
    std::string message;   // a part of the description
};

void PrintTo(const Refusal& c, std::ostream* os)
{
    *os << c.name;
}

// RefusesWithWhatAndWhere calls both functions of a row without testing them, and an empty
// std::function would throw, so a row without a change or cut names one of these.
const auto kNoCut = [](Bytes&, const zxtest::ElfBuilt&) {};
const auto kNoChange = [](ElfSpec&) {};

// Values must suit both classes. A cut at 40 bytes falls inside the 52-byte ELF32 header as well
// as the 64-byte ELF64 one, and the offsets set here fit 32 bits. Spec indexes are one below the
// reported ones for sections and symbols: changing sections[1] reports section 2. Segments are
// reported under their spec index.
const Refusal kRefusals[] = {
    {"NotElf", kNoChange, [](Bytes& b, const zxtest::ElfBuilt&) { b[1] = 'e'; }, zx::LoadStatus::BadRecord,
     RecordProblem::NotElf, ElfPart::None, 0, 0, "not an ELF file"},
    {"UnknownClass", [](ElfSpec& s) { s.identClass = 3; }, kNoCut, zx::LoadStatus::BadRecord, RecordProblem::ElfIdent,
     ElfPart::None, 0, 0, "ELF class 3 unknown at byte 4"},
    {"UnknownByteOrder", [](ElfSpec& s) { s.identData = 0; }, kNoCut, zx::LoadStatus::BadRecord,
     RecordProblem::ElfIdent, ElfPart::None, 0, 0, "ELF byte order 0 unknown at byte 5"},
    {"UnknownVersion", [](ElfSpec& s) { s.identVersion = 2; }, kNoCut, zx::LoadStatus::BadRecord,
     RecordProblem::ElfIdent, ElfPart::None, 0, 0, "ELF version 2 unknown at byte 6"},
    {"RelocatableObject", [](ElfSpec& s) { s.type = 1; }, kNoCut, zx::LoadStatus::BadRecord,
     RecordProblem::NotExecutable, ElfPart::None, 0, 0, "ELF type 1, a relocatable object, not an executable"},
    {"SharedObject", [](ElfSpec& s) { s.type = 3; }, kNoCut, zx::LoadStatus::BadRecord, RecordProblem::NotExecutable,
     ElfPart::None, 0, 0, "ELF type 3, a shared object"},
    {"CutInsideTheHeader", kNoChange, [](Bytes& b, const zxtest::ElfBuilt&) { b.resize(40); },
     zx::LoadStatus::BadRecord, RecordProblem::ElfTruncated, ElfPart::None, 0, 0, "the file ends after 40 bytes"},
    {"CutInsideTheIdent", kNoChange, [](Bytes& b, const zxtest::ElfBuilt&) { b.resize(5); },
     zx::LoadStatus::BadRecord, RecordProblem::ElfTruncated, ElfPart::None, 0, 0, "inside its ELF header"},
    // Linkers put the section header table last: a file cut short loses it first.
    {"CutInsideTheSectionHeaders", kNoChange,
     [](Bytes& b, const zxtest::ElfBuilt& e) { b.resize(static_cast<size_t>(e.shoff) + 50); },
     zx::LoadStatus::BadRecord, RecordProblem::OutsideFile, ElfPart::SectionHeaders, 0, 0,
     "the section header table (file offset 0x"},
    {"CutInsideASegment", kNoChange,
     [](Bytes& b, const zxtest::ElfBuilt& e) { b.resize(static_cast<size_t>(e.segmentOffsets[1]) + 4); },
     zx::LoadStatus::BadRecord, RecordProblem::OutsideFile, ElfPart::Segment, 1, 0,
     "segment 1 (file offset 0x"},
    {"ProgramHeadersPastTheEnd", [](ElfSpec& s) { s.phoff = 0x100000; }, kNoCut, zx::LoadStatus::BadRecord,
     RecordProblem::OutsideFile, ElfPart::ProgramHeaders, 0, 0, "the program header table (file offset 0x100000"},
    {"ProgramHeaderCountPastTheEnd", [](ElfSpec& s) { s.phnum = 0xFFF0; }, kNoCut, zx::LoadStatus::BadRecord,
     RecordProblem::OutsideFile, ElfPart::ProgramHeaders, 0, 0, "reaches past the end of the file"},
    {"SegmentOffsetPastTheEnd", [](ElfSpec& s) { s.segments[1].offset = 0xFFFFFF00; }, kNoCut,
     zx::LoadStatus::BadRecord, RecordProblem::OutsideFile, ElfPart::Segment, 1, 0,
     "segment 1 (file offset 0xFFFFFF00, 28 bytes)"},
    {"SegmentSizePastTheEnd", [](ElfSpec& s) { s.segments[0].fileSize = 0xFFFFFFFF; }, kNoCut,
     zx::LoadStatus::BadRecord, RecordProblem::OutsideFile, ElfPart::Segment, 0, 0, "4294967295 bytes"},
    {"SectionPastTheEnd", [](ElfSpec& s) { s.sections[0].within = 0x100000; }, kNoCut, zx::LoadStatus::BadRecord,
     RecordProblem::OutsideFile, ElfPart::Section, 1, 0, "section 1 (file offset 0x"},
    {"SectionHeadersPastTheEnd", [](ElfSpec& s) { s.shoff = 0x7FFFFFF0; }, kNoCut, zx::LoadStatus::BadRecord,
     RecordProblem::OutsideFile, ElfPart::SectionHeaders, 0, 0, "the section header table (file offset 0x7FFFFFF0"},
    {"ProgramHeaderEntriesTooSmall", [](ElfSpec& s) { s.phentsize = 20; }, kNoCut, zx::LoadStatus::BadRecord,
     RecordProblem::EntrySize, ElfPart::ProgramHeaders, 0, 0, "program header entries of 20 bytes, fewer than"},
    {"SectionHeaderEntriesTooSmall", [](ElfSpec& s) { s.shentsize = 8; }, kNoCut, zx::LoadStatus::BadRecord,
     RecordProblem::EntrySize, ElfPart::SectionHeaders, 0, 0, "section header entries of 8 bytes"},
    {"SymbolEntriesTooSmall", [](ElfSpec& s) { s.symEntSize = 0; }, kNoCut, zx::LoadStatus::BadRecord,
     RecordProblem::EntrySize, ElfPart::Symbols, 6, 0, "symbol entries of 0 bytes"},
    {"NameTableNotThere", [](ElfSpec& s) { s.shstrndx = 99; }, kNoCut, zx::LoadStatus::BadRecord,
     RecordProblem::BadIndex, ElfPart::Header, 0, 0,
     "the ELF header names section 99 for its section names, which holds no bytes in the file (9 sections)"},
    {"NameTableIsBss", [](ElfSpec& s) { s.shstrndx = 3; }, kNoCut, zx::LoadStatus::BadRecord, RecordProblem::BadIndex,
     ElfPart::Header, 0, 0, "names section 3 for its section names"},
    {"SectionNamePastItsTable", [](ElfSpec& s) { s.sections[1].nameOffset = 500; }, kNoCut,
     zx::LoadStatus::BadRecord, RecordProblem::BadIndex, ElfPart::SectionNames, 2, 0,
     "section 2's name at offset 500 lies past the end of the section name table"},
    {"SymbolStringsNotThere", [](ElfSpec& s) { s.symtabLink = 40; }, kNoCut, zx::LoadStatus::BadRecord,
     RecordProblem::BadIndex, ElfPart::Symbols, 6, 0, "the symbol table (section 6) names section 40 for its strings"},
    {"SymbolNamePastItsTable", [](ElfSpec& s) { s.symbols[1].nameOffset = 0x1000; }, kNoCut,
     zx::LoadStatus::BadRecord, RecordProblem::BadIndex, ElfPart::SymbolName, 2, 0,
     "symbol 2's name at offset 4096 lies past the end of its string table"},
    // A note segment between the two: both load segments are named by their own index.
    {"SegmentsOverlap", [](ElfSpec& s) { s.segments[1].paddr = 0x1030; }, kNoCut, zx::LoadStatus::BadRecord,
     RecordProblem::SegmentsOverlap, ElfPart::None, 0, 1,
     "segments 0 and 1 both place bytes at 00001030-0000103F (29-bit addresses)"},
    // P2 and P0 addresses of the same bytes.
    {"SegmentsOverlapAfterTheFold",
     [](ElfSpec& s) {
         // Type 1 turns the note into a load segment. Its address 0xA0001108 folds to 0x1108, so
         // its 16 bytes end at 0x1117, inside the .data bytes at 0x1100 to 0x111B.
         s.segments[3].type = 1;
         s.segments[3].paddr = 0xA0001108;
     },
     kNoCut, zx::LoadStatus::BadRecord, RecordProblem::SegmentsOverlap, ElfPart::None, 1, 3,
     "segments 1 and 3 both place bytes at 00001108-00001117"},
    {"NoLoadSegmentWithBytes",
     [](ElfSpec& s) {
         // Both changes are needed: segment 0 is no longer a load segment and segment 1 has no
         // file bytes left. Segment 2 never had file bytes and segment 3 is a note, so nothing
         // remains to place.
         s.segments[0].type = 6;
         s.segments[1].fileSize = 0;
     },
     kNoCut, zx::LoadStatus::NoRecords, RecordProblem::NoRecords, ElfPart::None, 0, 0, "no load segment with bytes"},
};

class ElfRefusals : public ::testing::TestWithParam<std::tuple<Refusal, Form>> {};

// A refused file leaves the window as it was, from a file as from memory, and says what and
// where.
TEST_P(ElfRefusals, RefusesWithWhatAndWhere)
{
    const auto& [c, form] = GetParam();
    // A fresh spec for each test, so one row's change cannot reach the next.
    ElfSpec spec = Program(form);
    c.change(spec);
    const zxtest::ElfBuilt built = zxtest::BuildElf(spec);
    Bytes bytes = built.bytes;
    // The cut works on a copy and still gets the built file's offsets, which stay those of the
    // uncut layout.
    c.cut(bytes, built);
    for (From from : {From::Memory, From::File}) {
        const Loaded r = Load(bytes, 0x1000, 0x400, from);
        EXPECT_EQ(r.result.status, c.status) << Describe(r.result);
        EXPECT_EQ(r.result.issue.kind, c.kind) << Describe(r.result);
        EXPECT_EQ(r.result.issue.part, c.part) << Describe(r.result);
        EXPECT_EQ(r.result.issue.entry, c.entry) << Describe(r.result);
        EXPECT_EQ(r.result.issue.otherEntry, c.otherEntry) << Describe(r.result);
        // The issue type also serves text records, which have line numbers; an ELF issue leaves
        // the line at 0.
        EXPECT_EQ(r.result.issue.line, 0u);
        EXPECT_NE(zx::DescribeRecordIssue(zx::ImageFormat::Elf, r.result.issue).find(c.message), std::string::npos)
            << Describe(r.result);
        EXPECT_TRUE(r.guardsIntact);
        // This must hold even where segment 0 is good and the fault lies in segment 1 or in a
        // symbol name, so placing as one goes along and stopping at the fault would fail here.
        EXPECT_TRUE(AllUntouched(r.window, 0, r.window.size()));
        EXPECT_TRUE(r.records.empty());
        EXPECT_TRUE(r.result.placed.empty());
    }
    // The read without a window must refuse with the same kind, overlaps and missing load bytes
    // included, so these checks may not depend on File Start or capacity.
    zx::ElfFile file;
    const zx::CLoadResult read = zx::ReadElfBytes(bytes.data(), bytes.size(), file);
    EXPECT_EQ(read.issue.kind, c.kind);
}

INSTANTIATE_TEST_SUITE_P(Elf, ElfRefusals,
                         ::testing::Combine(::testing::ValuesIn(kRefusals), ::testing::ValuesIn(kForms)),
                         [](const auto& info) {
                             // The two names together keep the test name unique, as in
                             // NotElf_Elf32Big.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// Addresses past 29 bits fold byte by byte: a P2 segment lands on its P0 twin, a 64-bit
// address loses its upper half, and a segment across a 512 MiB boundary goes on from the
// bottom. The same bytes as S-records split at the boundary land in the same places.
TEST(ElfFold, AddressesFoldAsRecordAddressesDo)
{
    // The 0x20 bytes of a start 0x10 below 0x40000000, a multiple of 512 MiB, so half of them fold
    // to 0x1FFFFFF0 and the other half to 0.
    const Bytes a = zxtest::RandomBytes(0x20, 4), b = zxtest::RandomBytes(0x18, 5);
    ElfSpec spec;
    spec.is64 = true;
    spec.segments = {ElfLoad(0x3FFFFFF0, 0x3FFFFFF0, a), ElfLoad(0x0000000100000100, 0x0000000100000100, b)};
    const Bytes elf = zxtest::BuildElf(spec).bytes;
    // An S-record address has at most 32 bits, so b is written at 0x100, the address its 64-bit
    // one folds to.
    const std::string srec = zxtest::SRecordLines(0x3FFFFFF0, Bytes(a.begin(), a.begin() + 0x10)) +
                             zxtest::SRecordLines(0x40000000, Bytes(a.begin() + 0x10, a.end())) +
                             zxtest::SRecordLines(0x00000100, b);
    // The first window folds to 0x1FFFFF00 and ends exactly at the top of the 29-bit space, so it
    // gets the first half of a at 0xF0. The second starts at 0 and gets the other half, then b at
    // 0x100.
    struct Window {
        uint32_t fileStart, capacity;
        std::vector<DataSpan> placed;
    } windows[] = {
        {0xBFFFFF00, 0x100, {{0xF0, 0x100}}},   // the top of the space, named by its P2 address
        {0x00000000, 0x200, {{0, 0x10}, {0x100, 0x118}}},
    };
    for (const Window& w : windows) {
        const Loaded r = Load(elf, w.fileStart, w.capacity);
        ASSERT_TRUE(r.result.Ok()) << Describe(r.result);
        EXPECT_EQ(r.placed, w.placed) << std::hex << w.fileStart;

        // Filled with the same value as the window in Load, so comparing the whole windows also
        // compares the bytes neither reader wrote.
        Bytes window(w.capacity, kUntouched);
        std::vector<DataSpan> placed;
        zx::LoadWindow lw{window.data(), w.capacity, w.fileStart, nullptr, &placed};
        CMotoSFile reader;
        ASSERT_TRUE(reader.ParseText(srec.data(), srec.size(), lw).Ok());
        EXPECT_EQ(r.window, window) << std::hex << w.fileStart;
        EXPECT_EQ(r.placed, placed);
    }

    zx::ElfFile file;
    ASSERT_TRUE(zx::ReadElfBytes(elf.data(), elf.size(), file).Ok());
    // Segment 0 comes back as two pieces, cut where the folded address wraps to 0. The second goes
    // on 0x10 bytes later in the file, so no byte is lost or repeated at the cut.
    const std::vector<zx::ElfPiece> pieces = zx::ElfLoadPieces(file);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].address, 0x1FFFFFF0u);
    EXPECT_EQ(pieces[0].size, 0x10u);
    EXPECT_EQ(pieces[1].address, 0u);
    EXPECT_EQ(pieces[1].offset, pieces[0].offset + 0x10);
    EXPECT_EQ(pieces[2].address, 0x100u);
}

TEST(ElfFile, ReadErrorsAreTheSystemsAndFileAndMemoryAgree)
{
    TempDir dir;
    Bytes window(16, kUntouched);
    zx::LoadWindow w{window.data(), 16, 0};
    const zx::CLoadResult missing = zx::LoadElfFile(dir.file("missing.elf"), w);
    // A file that cannot be opened has a status of its own, apart from one that is read and
    // refused, and the errno value travels in error.
    EXPECT_EQ(missing.status, zx::LoadStatus::SystemError);
    EXPECT_EQ(missing.error, uint32_t{ENOENT});
    zx::ElfFile file;
    EXPECT_EQ(zx::ReadElfFile(dir.file("missing.elf"), file).error, uint32_t{ENOENT});

    const Bytes elf = zxtest::BuildElf(Program(kForms[1])).bytes;
    const Loaded a = Load(elf, 0x1000, 0x400, From::File), b = Load(elf, 0x1000, 0x400, From::Memory);
    EXPECT_EQ(a.window, b.window);
    EXPECT_EQ(a.records, b.records);
}

// The checking pass zntx info uses: the spans at the load addresses, folded or as written.
TEST(ElfFile, ScanListsTheLoadSpansAndTheEntry)
{
    TempDir dir;
    ElfSpec spec = Program(kForms[0]);
    // This address folds to 0x1100, so the scan's result differs with and without the mask.
    spec.segments[1].paddr = 0x80001100;
    zxtest::WriteBytes(dir.file("a.elf"), zxtest::BuildElf(spec).bytes);
    zx::RecordScan scan;
    // The return value reports whether the file could be read, not whether it is good: the refused
    // b.elf below also returns 0 and shows its fault in scan.issues.
    ASSERT_EQ(zx::ScanRecordFile(zx::ImageFormat::Elf, dir.file("a.elf"), scan), 0u);
    EXPECT_TRUE(scan.issues.empty());
    EXPECT_TRUE(scan.hasStart);
    EXPECT_EQ(scan.startAddress, 0x1002u);
    // 0x40 + 0x1C = 92 bytes; neither the .bss memory nor the note's 16 bytes count.
    EXPECT_EQ(scan.dataBytes, kText.size() + kData.size());
    EXPECT_EQ(scan.spans, (std::vector<DataSpan>{DataSpan::OfSize(0x1000, kText.size()),
                                                 DataSpan::OfSize(0x80001100, kData.size())}));
    zx::RecordScanOptions folded;
    folded.bMask29 = true;
    ASSERT_EQ(zx::ScanRecordFile(zx::ImageFormat::Elf, dir.file("a.elf"), scan, folded), 0u);
    EXPECT_EQ(scan.spans.back(), DataSpan::OfSize(0x1100, kData.size()));

    spec.type = 1;
    zxtest::WriteBytes(dir.file("b.elf"), zxtest::BuildElf(spec).bytes);
    ASSERT_EQ(zx::ScanRecordFile(zx::ImageFormat::Elf, dir.file("b.elf"), scan), 0u);
    ASSERT_EQ(scan.issues.size(), 1u);
    EXPECT_EQ(scan.issues[0].kind, RecordProblem::NotExecutable);
}

// The magic decides wherever an image file is read, except under a binary name.
TEST(ElfFile, ContentSniffKnowsTheMagic)
{
    TempDir dir;
    const Bytes elf = zxtest::BuildElf(Program(kForms[0])).bytes;
    // The magic needs its four bytes at the very start: three of them, or a blank ahead, fall back
    // to S-record. A .mot or .hex name gives way to the magic, a .bin name does not.
    struct Case {
        const char* name;
        Bytes bytes;
        zx::ImageFormat format;
    } cases[] = {
        {"a.elf", elf, zx::ImageFormat::Elf},
        {"a.mot", elf, zx::ImageFormat::Elf},
        {"a.hex", elf, zx::ImageFormat::Elf},
        {"a.bin", elf, zx::ImageFormat::Binary},
        {"magic", {0x7F, 'E', 'L', 'F'}, zx::ImageFormat::Elf},
        {"short", {0x7F, 'E', 'L'}, zx::ImageFormat::SRecord},
        {"late", {' ', 0x7F, 'E', 'L', 'F'}, zx::ImageFormat::SRecord},
    };
    for (const Case& c : cases) {
        zxtest::WriteBytes(dir.file(c.name), c.bytes);
        EXPECT_EQ(zx::DetectImageFormat(dir.file(c.name)), c.format) << c.name;
        // DetectTextFormat gets the bytes but no name, so it cannot give the answer a binary name
        // forces; that case is left out.
        if (zx::FormatForPath(c.name) != zx::ImageFormat::Binary) {
            EXPECT_EQ(zx::DetectTextFormat(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size()), c.format)
                << c.name;
        }
    }
}

} // namespace
