// zntx and ELF executables: every command that reads an image takes one by its content and
// sees what the same load segments written as S-records give; info reports the segments, their
// sections and run addresses, the entry and the machine; a refused file is told what and where.
#include "tests/support/bytes.h"
#include "tests/support/elf_file.h"
#include "tests/support/files.h"
#include "tests/support/srecord_text.h"
#include "tests/zntx/zntx_run.h"

#include <gtest/gtest.h>

using namespace zxtest;
using namespace zntxtest;

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kText = RandomBytes(0x40, 11);
const Bytes kData = RandomBytes(0x1C, 12);

// .text loaded and run at 0x1000; .data run in RAM at 0x0C000000 and loaded after .text at
// 0x1100, with a .bss tail; machine as asked.
ElfSpec Program(uint16_t machine = 42, bool big = true)
{
    ElfSpec spec;
    spec.bigEndian = big;
    spec.machine = machine;
    spec.entry = 0x1000;
    spec.segments = {ElfLoad(0x1000, 0x1000, kText), ElfLoad(0x0C000000, 0x1100, kData, 0x40)};
    spec.sections = {ElfSectionEntry(".text", 1, 6, 0x1000, 0, 0, 0x30),
                     ElfSectionEntry(".rodata", 1, 2, 0x1030, 0, 0x30, 0x10),
                     ElfSectionEntry(".data", 1, 3, 0x0C000000, 1, 0, kData.size()),
                     ElfSectionEntry(".bss", 8, 3, 0x0C00001C, -1, 0, 0x24)};
    spec.symbols = {ElfSymbolEntry("start", 0x1000, 0x30, 1)};
    return spec;
}

class ZntxElf : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteBytes(dir.file("prog.elf"), BuildElf(Program()).bytes);
        // The same load segments as S-records, at their load addresses.
        WriteText(dir.file("prog.mot"), SRecordFile(0x1000, kText) + SRecordLines(0x1100, kData));
    }
    ZntxRun Run(const std::vector<std::string>& args) { return RunZntx(args, dir.path()); }

    TempDir dir;
};

// Each command on the ELF file prints and exits as on the S-records of its segments.
TEST_F(ZntxElf, EveryImageCommandReadsItAsItsSegmentsAsRecords)
{
    const std::vector<std::vector<std::string>> commands = {
        {"image", "--base", "1000", "--size", "400", "--in", "{IN}", "--bin", "{IN}.bin", "--srec", "{IN}.srec"},
        {"sum", "{IN}", "--base", "1000", "--size", "400"},
        {"find", "{IN}", "--base", "1000", "--size", "400", "--hex", "FF FF"},
        {"sectors", "{IN}", "--catalogue", ZX_SAMPLE_CATALOGUE_DIR, "--device", "AV29F040", "--bus", "8"},
        {"diff", "{IN}", "prog.mot"},
    };
    for (std::vector<std::string> args : commands) {
        std::vector<std::string> asRecords = args;
        for (std::string& a : args)
            if (a.rfind("{IN}", 0) == 0)
                a = "prog.elf" + a.substr(4);
        for (std::string& a : asRecords)
            if (a.rfind("{IN}", 0) == 0)
                a = "prog.mot" + a.substr(4);
        const ZntxRun elf = Run(args), records = Run(asRecords);
        EXPECT_EQ(elf.status, 0) << args[0] << ": " << elf.err;
        // Told by the name it was given.
        std::string out = elf.out;
        for (size_t at = out.find("prog.elf"); at != std::string::npos; at = out.find("prog.elf", at))
            out.replace(at, 8, "prog.mot");
        EXPECT_EQ(out, records.out) << args[0];
        EXPECT_EQ(elf.err, records.err) << args[0];
    }
    EXPECT_EQ(ReadBytes(dir.file("prog.elf.bin")), ReadBytes(dir.file("prog.mot.bin")));
    EXPECT_EQ(ReadText(dir.file("prog.elf.srec")), ReadText(dir.file("prog.mot.srec")));
}

// The load segments at their load addresses, the gap and the .bss tail erased; File Start,
// Buffer Start and Size as for record files.
TEST_F(ZntxElf, ImagePlacesTheSegmentsAtTheirLoadAddresses)
{
    ZntxRun run = Run({"image", "--base", "1000", "--size", "400", "--in", "prog.elf", "--bin", "out.bin@1000:200"});
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes expected(0x140, 0xFF);
    std::copy(kText.begin(), kText.end(), expected.begin());
    std::copy(kData.begin(), kData.end(), expected.begin() + 0x100);
    EXPECT_EQ(ReadBytes(dir.file("out.bin")), expected);

    // From File Start 1100 on, placed at Buffer Start 1200: .data alone.
    run = Run({"image", "--base", "1000", "--size", "400", "--in", "prog.elf@1100:1200", "--bin", "part.bin@1200:40"});
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes part(0x40, 0xFF);
    std::copy(kData.begin(), kData.end(), part.begin());
    EXPECT_EQ(ReadBytes(dir.file("part.bin")), part);
}

TEST_F(ZntxElf, InfoListsSegmentsSectionsEntryAndMachine)
{
    const ZntxRun text = Run({"info", "prog.elf"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "file      prog.elf\n"
                        "format    ELF (ELF32, big-endian)\n"
                        "machine   SH (42)\n"
                        "entry     00001000\n"
                        "segments  2 loaded, 92 bytes\n"
                        "  00001000-0000103F  64 bytes  segment 0: .text .rodata\n"
                        "  00001100-0000111B  28 bytes  segment 1: .data; runs at 0C000000; not loaded: .bss\n"
                        "symbols   1\n"
                        "problems  0\n");

    const ZntxRun json = Run({"info", "--json", "prog.elf"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out,
              "{\"file\":\"prog.elf\",\"format\":\"elf\",\"class\":32,\"endian\":\"big\",\"machine\":42,"
              "\"machine_name\":\"SH\",\"entry\":\"00001000\",\"segments\":["
              "{\"index\":0,\"load\":\"00001000\",\"run\":\"00001000\",\"read_at\":\"00001000\",\"size\":64,"
              "\"memory_size\":64,\"sections\":[\".text\",\".rodata\"],\"not_loaded\":[]},"
              "{\"index\":1,\"load\":\"00001100\",\"run\":\"0C000000\",\"read_at\":\"00001100\",\"size\":28,"
              "\"memory_size\":64,\"sections\":[\".data\"],\"not_loaded\":[\".bss\"]}],\"symbols\":1,"
              "\"problems\":[]}\n");

    // Another machine is read all the same, with a note; a P1 load address with where it is read.
    ElfSpec arm = Program(40, false);
    arm.segments[1].paddr = 0x80001100;
    WriteBytes(dir.file("arm.elf"), BuildElf(arm).bytes);
    const ZntxRun other = Run({"info", "arm.elf"});
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_NE(other.out.find("format    ELF (ELF32, little-endian)\nmachine   ARM (40); note: not an SH executable\n"),
              std::string::npos)
        << other.out;
    EXPECT_NE(other.out.find("  80001100-8000111B  28 bytes  segment 1: .data; runs at 0C000000; read at 00001100"),
              std::string::npos)
        << other.out;
}

struct Refused {
    const char* name;
    void (*change)(ElfSpec&);
    const char* message;
};

const Refused kRefused[] = {
    {"Overlap", [](ElfSpec& s) { s.segments[1].paddr = 0x1020; },
     "segments 0 and 1 both place bytes at 00001020-0000103B (29-bit addresses)"},
    {"Object", [](ElfSpec& s) { s.type = 1; }, "ELF type 1, a relocatable object, not an executable"},
    {"SegmentPastTheEnd", [](ElfSpec& s) { s.segments[1].offset = 0x10000; },
     "segment 1 (file offset 0x10000, 28 bytes) reaches past the end of the file"},
};

// Refused wherever it is read, with the reader's words after the file's name; info shows the
// problem and exits 1, as for record files with problems.
TEST_F(ZntxElf, RefusedFilesAreToldWhatAndWhere)
{
    for (const Refused& c : kRefused) {
        ElfSpec spec = Program();
        c.change(spec);
        WriteBytes(dir.file("bad.elf"), BuildElf(spec).bytes);
        const std::string expected = "zntx: bad.elf: " + std::string(c.message);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"image", "--base", "1000", "--in", "bad.elf", "--bin", "out.bin"},
              std::vector<std::string>{"diff", "bad.elf", "prog.mot"},
              std::vector<std::string>{"sum", "bad.elf", "--base", "1000"}}) {
            const ZntxRun run = Run(args);
            EXPECT_EQ(run.status, 3) << c.name << " " << args[0];
            EXPECT_EQ(run.err.rfind(expected, 0), 0u) << c.name << " " << args[0] << ": " << run.err;
        }
        EXPECT_FALSE(FileExists(dir.file("out.bin")));
        const ZntxRun info = Run({"info", "bad.elf"});
        EXPECT_EQ(info.status, 1) << c.name;
        EXPECT_NE(info.out.find("problems  1\n  bad.elf: " + std::string(c.message)), std::string::npos) << info.out;
    }
}

} // namespace
