// The module builder against small fixture catalogues: the routine it picks, every byte it
// writes (read back with objcopy), and what it does when a build cannot succeed.
#include "modsmith/core/builder.h"

#include "modsmith/core/e10aprogctl.h"
#include "tests/modsmith_builder/fixture_catalogue.h"
#include "common/srecord.h"
#include "modsmith/core/pdatactl.h"
#include "tests/support/files.h"
#include "tests/support/processes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

using namespace zx;
using namespace zxtest;
using namespace mstest;

namespace {

using Bytes = std::vector<uint8_t>;

// Each test gets its own temporary folder holding a freshly written catalogue. That catalogue is
// loaded into the process-wide thePDataCtl and theE10AProgCtl, so SetUp replaces whatever an
// earlier test left there. Tests then build from Config() into m_out and look at the result, the
// file and the folder around it.
class BuilderTest : public ::testing::Test {
protected:
    // Kept apart from SetUp so that a derived fixture can pass other image lengths. The assertion
    // only returns from this helper, but a fatal failure during SetUp makes gtest skip the test
    // body.
    void SetUpCatalogue(const std::array<uint32_t, 16>& lengths)
    {
        m_dir = m_temp.path() + "/";
        WriteFixtureCatalogue(m_dir, lengths);
        std::string error;
        ASSERT_TRUE(LoadCatalogues(m_dir, error)) << error;
        // The builder does not create the output folder (a missing one is a WriteFailed), so it
        // has to exist before a build. The module itself is not there yet.
        std::filesystem::create_directories(m_dir + "module");
        m_out = m_dir + "module/zntx4e10a.mot";
    }
    void SetUp() override { SetUpCatalogue(StandardLengths()); }

    // A request that builds as it stands for a supported device and bus. Tests change one field of
    // it, so that a refusal can be put down to that field. The value 1 for endian means little and
    // any other value big, as in the sample catalogue test.
    MODULE_CONFIG Config(int32_t device, int32_t endian, const std::string& bus) const
    {
        MODULE_CONFIG c;
        c.nFlash = device;
        c.endian = endian == 1 ? Endian::Little : Endian::Big;
        c.dwBaseAddr = 0xA0000000;
        c.dwModuleAddr = 0x0C000000;
        c.strBusText = bus;
        // The end record has to be in the list: without it the build stops with NoEraseRuns.
        c.eraseRuns = {{0x20000, 64, 3}, kEraseSectorEnd};
        c.strOutputPath = m_out;
        c.strProgramDir = m_dir;
        return c;
    }

    // Names in the module folder, to see that nothing was left beside the module.
    std::vector<std::string> ModuleFolder() const
    {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(m_dir + "module"))
            names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted before a test compares
        // them.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir m_temp;
    // Ends in '/', because file names are appended to it directly.
    std::string m_dir;
    std::string m_out;
};

// Bytes expected at an offset counted from the start of the module, not at a load address.
struct Check {
    uint32_t offset;
    Bytes bytes;
};

// One build and its expected outcome. The slot adds 8 for Type 2, 4 for little endian and 0 to 3
// for a device width of 8, 16, 32 or 64: Type 2, little, "32(16 x 2)" gives 8 + 4 + 1 = 13. The
// device width picks the routine while the bus width picks the instruction words, so "32(8 x 4)"
// pairs slot 0 with the 32-bit words.
struct Row {
    const char* name;
    int32_t device;
    int32_t endian;
    const char* bus;
    uint32_t moduleAddr;
    std::vector<ERASE_SECTOR> runs;
    int32_t slot;          // expected routine slot
    uint32_t command1, command2, mask;
    int wordsFor;          // bus width whose instruction words are expected
    // May be empty; the row then rests on the comparison of the whole module alone.
    std::vector<Check> checks;
    // 0x300 plus 8 bytes for each record in runs, the end record included: three runs and the end
    // make 0x320.
    uint32_t length;       // expected module length
};

// Start offset, sector size, sector count. In big-endian order it is stored as 00 02 00 00, 00 40,
// 00 03.
const ERASE_SECTOR kOneRun = {0x20000, 64, 3};
const std::vector<ERASE_SECTOR> kOne = {kOneRun, kEraseSectorEnd};
// The end record as stored. Its bytes are all equal, so it looks the same in both byte orders.
const Bytes kFF8 = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Takes a by value, so the bytes are appended to a copy and kFF8 can be shared between rows.
Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every case with its exact bytes; the whole module is compared as well.
const Row kRows[] = {
    {"16(8 x 2) big Type 1", kType1, 0, "16(8 x 2)", 0x0C000000, kOne, 0, 0x1554, 0x0AAA, 0xFFFF, 16,
     {{0x64, {0x00, 0x00, 0x15, 0x54}}, {0x68, {0x00, 0x00, 0x0A, 0xAA}}, {0x6C, {0x00, 0x00, 0xFF, 0xFF}},
      {0x70, {0x60, 0x0D, 0x00, 0x0B, 0x21, 0x01}}},
     0x310},
    {"32(16 x 2) little Type 2", kType2, 1, "32(16 x 2)", 0x0C000000, kOne, 13, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF00FF, 32,
     {{0x64, {0xFF, 0xFF, 0xFF, 0xFF}}, {0x68, {0xFF, 0xFF, 0xFF, 0xFF}}, {0x6C, {0xFF, 0x00, 0xFF, 0x00}},
      {0x70, {0x09, 0x00, 0x0B, 0x00, 0x02, 0x21}}},
     0x310},
    {"32(8 x 4) Type 1: routine by D, words by B", kType1, 0, "32(8 x 4)", 0x0C000000, kOne, 0, 0x2AA8, 0x1554,
     0xFFFFFFFF, 32,
     {{0x64, {0x00, 0x00, 0x2A, 0xA8}}, {0x68, {0x00, 0x00, 0x15, 0x54}}, {0x6C, {0xFF, 0xFF, 0xFF, 0xFF}},
      {0x70, {0x00, 0x09, 0x00, 0x0B, 0x21, 0x02}}},
     0x310},
    {"module base big", kType1, 0, "8", 0x0C000000, kOne, 0, 0x0AAA, 0x0555, 0xFF, 8,
     {{0x58, {0x0C, 0x00, 0x03, 0x00}}, {0x5C, {0x0C, 0x00, 0x00, 0x5C}}, {0x60, {0xA0, 0x00, 0x00, 0x00}}},
     0x310},
    {"module base little", kType1, 1, "8", 0x0C000000, kOne, 4, 0x0AAA, 0x0555, 0xFF, 8,
     {{0x58, {0x00, 0x03, 0x00, 0x0C}}, {0x5C, {0x5C, 0x00, 0x00, 0x0C}}, {0x60, {0x00, 0x00, 0x00, 0xA0}}},
     0x310},
    {"one run big", kType1, 0, "16", 0x0C000000, kOne, 1, 0x0AAA, 0x1554, 0xFF, 16,
     {{0x300, Cat({0x00, 0x02, 0x00, 0x00, 0x00, 0x40, 0x00, 0x03}, kFF8)}}, 0x310},
    {"one run little", kType1, 1, "16", 0x0C000000, kOne, 5, 0x0AAA, 0x1554, 0xFF, 16,
     {{0x300, Cat({0x00, 0x00, 0x02, 0x00, 0x03, 0x00, 0x40, 0x00}, kFF8)}}, 0x310},
    {"three runs", kType1, 0, "8", 0x0C000000,
     {{0x0, 8, 2}, {0x4000, 8, 1}, {0x10000, 64, 3}, kEraseSectorEnd}, 0, 0x0AAA, 0x0555, 0xFF, 8,
     {{0x300, {0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x02, 0x00, 0x00, 0x40, 0x00, 0x00, 0x08, 0x00, 0x01}},
      {0x318, kFF8}},
     0x320},
    {"end record only", kType1, 0, "8", 0x0C000000, {kEraseSectorEnd}, 0, 0x0AAA, 0x0555, 0xFF, 8,
     {{0x300, kFF8}}, 0x308},
    {"Type 3 one device", kType3, 0, "8", 0x0C000000, kOne, 0, 0x0555, 0x0AAA, 0xFF, 8,
     {{0x64, {0x00, 0x00, 0x05, 0x55}}, {0x68, {0x00, 0x00, 0x0A, 0xAA}}}, 0x310},
    {"Type 3 two devices", kType3, 1, "16(8 x 2)", 0x0C000000, kOne, 4, 0x0AAA, 0x1554, 0xFFFF, 16,
     {{0x64, {0xAA, 0x0A, 0x00, 0x00}}, {0x68, {0x54, 0x15, 0x00, 0x00}}}, 0x310},
    {"Type 3 four devices", kType3, 0, "32(8 x 4)", 0x0C000000, kOne, 0, 0x1554, 0x2AA8, 0xFFFFFFFF, 32,
     {{0x64, {0x00, 0x00, 0x15, 0x54}}, {0x68, {0x00, 0x00, 0x2A, 0xA8}}}, 0x310},
    {"Type 2 sixteen-bit", kType2, 0, "16", 0x0C000000, kOne, 9, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF, 16, {}, 0x310},
    {"on-chip Type 0, 32 bits", kOnChipType0, 0, "32", 0x0C000000, kOne, 2, 0x0AAA, 0x0555, 0xFF, 32, {},
     0x310},
    {"64-bit device: 8-bit words", kType2, 1, "64", 0x0C000000, kOne, 15, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF, 8,
     {{0x70, {0x0C, 0x60, 0x0B, 0x00}}}, 0x310},
    {"16-bit devices in fours", kType1, 0, "32(16 x 4)", 0x0C000000, kOne, 1, 0x0AAA, 0x1554, 0xFF, 32, {},
     0x310},
    {"module base near the top", kType1, 0, "8", 0xFFFFF000, kOne, 0, 0x0AAA, 0x0555, 0xFF, 8,
     {{0x58, {0xFF, 0xFF, 0xF3, 0x00}}, {0x5C, {0xFF, 0xFF, 0xF0, 0x5C}}}, 0x310},
};

} // namespace

// Each row is built, converted back to plain bytes by outside tools and compared twice: as a whole
// with MakeExpected, then at chosen offsets with bytes written out by hand. The second comparison
// would still show a mistake that the builder and MakeExpected had in common.
TEST_F(BuilderTest, EveryCaseByteForByteThroughObjcopy)
{
    ZX_REQUIRE_PEERS("objcopy", "objdump");
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // A copy taken before the build, for the comparison at the end of the loop.
        const Bytes routineBefore = GetRoutineImage(row.slot);
        MODULE_CONFIG config = Config(row.device, row.endian, row.bus);
        config.dwModuleAddr = row.moduleAddr;
        config.eraseRuns = row.runs;
        const BUILD_RESULT result = BuildModule(config);
        ASSERT_EQ(result.status, BuildStatus::Built) << result.strPath << " " << result.dwError;
        EXPECT_EQ(result.Result(), 1);
        EXPECT_EQ(result.nSlot, row.slot);
        EXPECT_EQ(result.dwModuleLength, row.length);

        ExpectedModule m;
        // Computed afresh from the fixture's formula instead of taken from the catalogue, so a
        // damaged catalogue image cannot slip into the expectation.
        m.routine = FixtureRoutine(row.slot, 0x310);
        m.little = row.endian == 1;
        m.moduleAddr = row.moduleAddr;
        m.baseAddr = 0xA0000000;
        m.command1 = row.command1;
        m.command2 = row.command2;
        m.mask = row.mask;
        m.words = WordsFor(row.wordsFor);
        m.runs = row.runs;
        const Bytes expected = MakeExpected(m);
        // Checks the table against MakeExpected before the builder's output is judged, so a wrong
        // length in a row is not taken for a builder error.
        ASSERT_EQ(expected.size(), row.length);

        Bytes bytes;
        uint32_t address = 0;
        std::string why;
        ASSERT_TRUE(ReadBackModule(m_out, bytes, address, why)) << why;
        EXPECT_EQ(address, row.moduleAddr);
        EXPECT_EQ(bytes, expected);
        for (const Check& c : row.checks) {
            // Must come before the iterators below, which would otherwise run past the end of a
            // module that is too short.
            ASSERT_LE(c.offset + c.bytes.size(), bytes.size());
            EXPECT_EQ(Bytes(bytes.begin() + c.offset, bytes.begin() + c.offset + c.bytes.size()), c.bytes)
                << "at 0x" << std::hex << c.offset;
        }
        // The builder works on a copy: the catalogue's image is the one that was loaded.
        EXPECT_EQ(GetRoutineImage(row.slot), routineBefore);
        // ReadBackModule has removed its own two helper files by now, so another name here would
        // be something the build left behind.
        EXPECT_EQ(ModuleFolder(), std::vector<std::string> {"zntx4e10a.mot"});
    }
}

// Splits the written text into lines and checks the layout of the S3 records, which the objcopy
// read-back cannot show because it only yields the resulting bytes.
TEST_F(BuilderTest, RecordsStartAtTheModuleBaseSixteenBytesEach)
{
    ASSERT_EQ(BuildModule(Config(kType1, 0, "16")).status, BuildStatus::Built);
    const std::string text = ReadText(m_out);
    std::vector<std::string> s3;
    size_t from = 0;
    while (from < text.size()) {
        // A last line without CR LF fails the assertion below instead of ending the loop
        // unnoticed.
        size_t end = text.find("\r\n", from);
        ASSERT_NE(end, std::string::npos);
        std::string line = text.substr(from, end - from);
        if (line.rfind("S3", 0) == 0)
            s3.push_back(line);
        from = end + 2;
    }
    // 0x310 bytes are 784, and 784 / 16 = 49 full records.
    ASSERT_EQ(s3.size(), 49u);
    for (size_t i = 0; i < s3.size(); ++i) {
        // Eight hex digits and the terminating null.
        char addr[9];
        std::snprintf(addr, sizeof addr, "%08X", 0x0C000000u + 16u * static_cast<uint32_t>(i));
        // "15" is the record's byte count in hex: 4 address bytes, 16 data bytes and 1 checksum
        // byte make 21. The eight address digits follow it directly.
        EXPECT_EQ(s3[i].substr(2, 10), std::string("15") + addr) << i;
    }
    // Record 48 starts at 48 * 16 = 0x300, so the one erase run and the end record fill the last
    // record exactly.
    EXPECT_EQ(s3.back().substr(4, 8), "0C000300");
    // sizeof counts the terminating null of the constant, which is not in the file, hence the 1
    // taken off here and for the trailer.
    EXPECT_EQ(text.substr(0, sizeof kMotoSHeader - 1), kMotoSHeader);
    EXPECT_EQ(text.substr(text.size() - (sizeof kMotoSTrailer - 1)), kMotoSTrailer);
}

// The new header at position 0 shows that the old text was replaced and not appended to.
TEST_F(BuilderTest, ReplacesAnExistingModule)
{
    WriteText(m_out, "an older module\r\n");
    ASSERT_EQ(BuildModule(Config(kType1, 0, "8")).status, BuildStatus::Built);
    EXPECT_EQ(ReadText(m_out).substr(0, sizeof kMotoSHeader - 1), kMotoSHeader);
    EXPECT_EQ(ModuleFolder(), std::vector<std::string> {"zntx4e10a.mot"});
}

// "16" and "32(16 x 4)" both have layout 1 and "32(16 x 2)" has layout 3, the two layouts without
// Type 3 command addresses. The status differs from WriteFailed, and the module already in place
// must survive all three attempts.
TEST_F(BuilderTest, Type3OnSixteenBitDeviceLayoutsWritesNothingAndSaysNothing)
{
    WriteText(m_out, "the module that stood here\r\n");
    for (const char* bus : {"16", "32(16 x 2)", "32(16 x 4)"}) {
        const BUILD_RESULT result = BuildModule(Config(kType3, 0, bus));
        EXPECT_EQ(result.status, BuildStatus::UnsupportedLayout) << bus;
        EXPECT_EQ(result.Result(), 0);
    }
    EXPECT_EQ(ReadText(m_out), "the module that stood here\r\n");
    EXPECT_EQ(ModuleFolder(), std::vector<std::string> {"zntx4e10a.mot"});
}

// Covers an empty list and a list with a real run but no end record. Both are refused before an
// output file appears.
TEST_F(BuilderTest, RunsWithoutTheEndRecordAreRefused)
{
    MODULE_CONFIG config = Config(kType1, 0, "8");
    for (const std::vector<ERASE_SECTOR>& runs :
         {std::vector<ERASE_SECTOR> {}, std::vector<ERASE_SECTOR> {kOneRun}}) {
        config.eraseRuns = runs;
        const BUILD_RESULT result = BuildModule(config);
        EXPECT_EQ(result.status, BuildStatus::NoEraseRuns);
    }
    EXPECT_FALSE(FileExists(m_out));
}

// dwError carries the errno value and strPath the path as it was requested, so a caller can tell
// the user both.
TEST_F(BuilderTest, MissingDirectoryReportsThePathAndTheSystemsReason)
{
    MODULE_CONFIG config = Config(kType1, 0, "8");
    config.strOutputPath = m_dir + "no such folder/zntx4e10a.mot";
    const BUILD_RESULT result = BuildModule(config);
    EXPECT_EQ(result.status, BuildStatus::WriteFailed);
    EXPECT_EQ(result.Result(), 0);
    EXPECT_EQ(result.strPath, config.strOutputPath);
    EXPECT_EQ(result.dwError, static_cast<uint32_t>(ENOENT));
}

TEST_F(BuilderTest, OutputPathThatIsAFolderFailsAndLeavesNoTemporaryFile)
{
    // A folder with the module's own name stands where the file should go. It is therefore the
    // single entry expected in the listing below, and a second one would be a leftover temporary
    // file.
    std::filesystem::create_directories(m_out);
    const BUILD_RESULT result = BuildModule(Config(kType1, 0, "8"));
    EXPECT_EQ(result.status, BuildStatus::WriteFailed);
    // Only a nonzero code is asked for; which error the system gives here is left open.
    EXPECT_NE(result.dwError, 0u);
    EXPECT_EQ(result.strPath, m_out);
    EXPECT_EQ(ModuleFolder(), std::vector<std::string> {"zntx4e10a.mot"});
    EXPECT_TRUE(std::filesystem::is_directory(m_out));
}

// An output path naming a device is written as it is: a full device fails the build with its
// own error, and the node is never replaced by a module file.
TEST_F(BuilderTest, AFullDeviceFailsTheBuildAndStays)
{
    ZX_POSIX_ONLY("/dev/full");
    // Writes to /dev/full fail with ENOSPC. Reaching it through a link inside the module folder
    // lets the test see whether the entry itself was replaced.
    std::filesystem::create_symlink("/dev/full", m_out);
    const BUILD_RESULT result = BuildModule(Config(kType1, 0, "8"));
    EXPECT_EQ(result.status, BuildStatus::WriteFailed);
    EXPECT_EQ(result.dwError, static_cast<uint32_t>(ENOSPC));
    // Reads the link and not its target: a finished file renamed over m_out would have removed the
    // link.
    EXPECT_EQ(std::filesystem::read_symlink(m_out).string(), "/dev/full");
    EXPECT_EQ(ModuleFolder(), std::vector<std::string> {"zntx4e10a.mot"});
}

TEST_F(BuilderTest, AWriteCutShortNeverReplacesTheOldModule)
{
    ZX_POSIX_ONLY("a file-size limit");
    // A file-size limit below the module's S-record text makes the write fail halfway,
    // for root as for anyone.
    const std::string old = "the good module of yesterday\r\n";
    WriteText(m_out, old);
    // Declared outside the block so that it can be checked after the limit object is gone.
    BUILD_RESULT result;
    {
        // The 49 data records alone take 49 * 48 = 2352 characters with their line ends, so the
        // limit of 1000 bytes is hit partway through them. The block keeps the limit object alive
        // for the build only.
        const FileSizeLimit small(1000);
        ASSERT_TRUE(small.set());
        result = BuildModule(Config(kType1, 0, "8"));
    }

    EXPECT_EQ(result.status, BuildStatus::WriteFailed);
    EXPECT_EQ(result.dwError, static_cast<uint32_t>(EFBIG));
    EXPECT_EQ(ReadText(m_out), old);
    EXPECT_EQ(ModuleFolder(), std::vector<std::string> {"zntx4e10a.mot"});
}

// The same catalogue with three unusable images, all in little-endian slots. The other slots keep
// the standard length, so a build that picks one of them still succeeds.
class BuilderRoutineTest : public BuilderTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the catalogue is written and loaded once, with
        // these lengths.
        std::array<uint32_t, 16> lengths = StandardLengths();
        lengths[5] = 0x300;   // NameL16=, in FLASH/
        lengths[13] = 0x320;  // NameL16I=, in FLASH/sub/
        lengths[6] = 0;       // NameL32=
        SetUpCatalogue(lengths);
    }
};

// With little endian and bus "16", Type 1 selects slot 4 + 1 = 5 and Type 2 slot 8 + 4 + 1 = 13,
// one image too short and one too long. The result must give the file and its actual length, and
// the old module must stay.
TEST_F(BuilderRoutineTest, ImageNotOf0x310BytesIsRefusedNamingTheFile)
{
    WriteText(m_out, "kept\r\n");
    struct Case { int32_t device; const char* file; uint32_t length; };
    const Case cases[] = {
        {kType1, "FLASH/r5.zxr", 0x300},
        {kType2, "FLASH/sub/r13.zxr", 0x320},
    };
    for (const Case& c : cases) {
        const BUILD_RESULT result = BuildModule(Config(c.device, 1, "16"));
        EXPECT_EQ(result.status, BuildStatus::BadRoutineLength) << c.file;
        EXPECT_EQ(result.strRoutineFile, m_dir + c.file);
        EXPECT_EQ(result.dwRoutineLength, c.length);
    }
    // Without the program folder the slot's key stands for the file.
    MODULE_CONFIG config = Config(kType1, 1, "16");
    config.strProgramDir.clear();
    EXPECT_EQ(BuildModule(config).strRoutineFile, "NameL16=");
    EXPECT_EQ(ReadText(m_out), "kept\r\n");
}

// The list file is edited to use a backslash and loaded again. The build must then name the file
// with a forward slash, not with the text found in the list.
TEST_F(BuilderRoutineTest, RoutineListedWithABackslashIsNamedByThePathItWasLoadedFrom)
{
    std::string list = ReadText(m_dir + "ZXE10A.LST");
    const size_t at = list.find("sub/r13.zxr");
    ASSERT_NE(at, std::string::npos);
    // Index 3 within "sub/r13.zxr" is the slash.
    list[at + 3] = '\\';
    WriteText(m_dir + "ZXE10A.LST", list);
    std::string error;
    // The edit has no effect until the catalogues are loaded again; LoadCatalogues empties them
    // first.
    ASSERT_TRUE(LoadCatalogues(m_dir, error)) << error;

    const BUILD_RESULT result = BuildModule(Config(kType2, 1, "16"));
    EXPECT_EQ(result.status, BuildStatus::BadRoutineLength);
    EXPECT_EQ(result.strRoutineFile, m_dir + "FLASH/sub/r13.zxr");
}

// Little endian with a 32-bit device selects slot 4 + 2 = 6, whose image has length 0. That is
// reported as NoRoutine and not as a bad length.
TEST_F(BuilderRoutineTest, EmptyImageFailsNamingTheFile)
{
    const BUILD_RESULT result = BuildModule(Config(kType1, 1, "32"));
    EXPECT_EQ(result.status, BuildStatus::NoRoutine);
    EXPECT_EQ(result.nSlot, 6);
    EXPECT_EQ(result.strRoutineFile, m_dir + "FLASH/r6.zxr");
    EXPECT_FALSE(FileExists(m_out));
    // Slots of the right length still build.
    EXPECT_EQ(BuildModule(Config(kType1, 0, "32")).status, BuildStatus::Built);
}

// Uses no fixture, so no catalogue is written. The resets are needed because the catalogues are
// global and may still hold what an earlier test loaded.
TEST(BuilderEmptyCatalogue, NoRoutineLoadedFailsAsNoRoutine)
{
    thePDataCtl.Reset();
    theE10AProgCtl.Reset();
    TempDir temp;
    MODULE_CONFIG config;
    config.strBusText = "8";
    // With the end record present, missing erase runs cannot be the reason for the refusal.
    config.eraseRuns = {kEraseSectorEnd};
    config.strOutputPath = temp.file("zntx4e10a.mot");
    const BUILD_RESULT result = BuildModule(config);
    EXPECT_EQ(result.status, BuildStatus::NoRoutine);
    EXPECT_EQ(result.strRoutineFile, "");
    EXPECT_FALSE(FileExists(config.strOutputPath));
}
