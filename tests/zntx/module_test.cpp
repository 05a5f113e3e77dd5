// zntx module against the builder the main dialog calls: the same choices must give the same
// bytes, from the sample catalogue shipped beside the programs.
#include "modsmith/core/builder.h"
#include "modsmith/core/modsmithstartup.h"
#include "modsmith/core/pdatactl.h"
#include "tests/support/files.h"
#include "tests/zntx/zntx_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace zxtest;
using namespace zntxtest;

namespace {

// Each row of choices goes two ways, through zntx as command-line words and through
// zx::BuildModule as a filled MODULE_CONFIG, and the two module files must match byte for byte.
// The builder side needs the sample catalogue loaded into the test's own process first, which the
// fixture does, while zntx is told the folder with --catalogue. A second table holds choices that
// zntx refuses, checked by exit status and a piece of the message. The last tests cover the
// catalogue itself: a missing list, one title shared by two makers, and the output of --list.
struct ModuleCase {
    const char* name;
    std::vector<std::string> args;   // besides --catalogue and --output
    // What the dialog hands the builder for the same choices.
    const char* device;
    // 1 selects little-endian and any other value big-endian; the rows write 0 for big.
    int32_t endian;
    const char* bus;
    uint32_t base;
    // Zero in the rows without --module-base, so those rows also pin the default that zntx uses.
    uint32_t moduleBase;
    // Each run is the offset of its first sector from the flash base, the sector size in KB and
    // the number of sectors; kEraseSectorEnd closes the list. {0x8000, 16, 2} covers offsets 8000
    // and C000, since 16 KB is 0x4000.
    std::vector<zx::ERASE_SECTOR> runs;
};

// Cases show by name in test lists.
void PrintTo(const ModuleCase& c, std::ostream* os)
{
    *os << c.name;
}

// The command line may be looser than the builder's values: sh4 in lower case, 32(16x2) without
// spaces, sectors out of order. In the SH3 row, A0006000, A0000000 and A0004000 less the base
// A0000000 are offsets 6000, 0 and 4000. Sorted, they give one 16 KB sector at 0 and two 8 KB
// sectors from 4000; these touch, but stay two runs because a run has a single sector size.
const ModuleCase kModuleCases[] = {
    {"WholeUniformChipOnSh2",
     {"--cpu", "SH2", "--device", "AV29F040", "--bus", "8", "--module-base", "FFFF8000", "--erase", "all"},
     "AV29F040", 0, "8", 0, 0xFFFF8000, {{0, 64, 8}, zx::kEraseSectorEnd}},
    // Two 16-bit chips side by side double every sector offset; addresses include the base.
    {"PairedChipsLittleEndian",
     {"--cpu", "sh4", "--endian", "little", "--device", "AV29LV160B", "--bus", "32(16x2)", "--base", "01000000",
      "--module-base", "0C000000", "--erase", "01008000,0100C000", "--erase", "01020000"},
     "AV29LV160B", 1, "32(16 x 2)", 0x01000000, 0x0C000000, {{0x8000, 16, 2}, {0x20000, 128, 1}, zx::kEraseSectorEnd}},
    {"BootBlockSectorsOnSh3",
     {"--cpu", "SH3", "--endian", "big", "--device", "AV29F800B", "--bus", "16", "--base", "A0000000", "--erase",
      "A0006000,A0000000,A0004000"},
     "AV29F800B", 0, "16", 0xA0000000, 0, {{0, 16, 1}, {0x4000, 8, 2}, zx::kEraseSectorEnd}},
    // Without --bus the device's first Bus Size entry is taken, as the dialog preselects it.
    {"FirstBusSizeByDefault",
     {"--cpu", "SH4A", "--device", "DM29GL032T", "--erase", "003E0000"},
     "DM29GL032T", 0, "8", 0, 0, {{0x3E0000, 64, 1}, zx::kEraseSectorEnd}},
};

class ZntxModule : public ::testing::TestWithParam<ModuleCase> {
protected:
    // Runs once before the first case, because FindFlashIndex and GetFlashTitle look devices up in
    // the catalogue loaded into this process.
    static void SetUpTestSuite()
    {
        zx::LoadError error;
        ASSERT_TRUE(zx::LoadModsmithCatalogues(ZX_SAMPLE_CATALOGUE_DIR, error)) << error.Text();
    }
    // gtest builds a new fixture for every case, so no case can compare against a module left by
    // another.
    TempDir dir;
};

TEST_P(ZntxModule, SameBytesAsTheDialogsBuild)
{
    const ModuleCase& c = GetParam();
    zx::MODULE_CONFIG config;
    config.nFlash = zx::FindFlashIndex(c.device);
    // Reading the title back shows that the lookup hit the intended device; a wrong index would
    // otherwise surface only as an unexplained difference in bytes.
    ASSERT_EQ(zx::GetFlashTitle(config.nFlash), c.device);
    config.endian = c.endian == 1 ? zx::Endian::Little : zx::Endian::Big;
    config.dwBaseAddr = c.base;
    config.dwModuleAddr = c.moduleBase;
    config.strBusText = c.bus;
    config.eraseRuns = c.runs;
    config.strOutputPath = dir.file("dialog.mot");
    config.strProgramDir = ZX_SAMPLE_CATALOGUE_DIR;
    ASSERT_EQ(zx::BuildModule(config).status, zx::BuildStatus::Built);

    std::vector<std::string> args = {"module", "--catalogue", ZX_SAMPLE_CATALOGUE_DIR, "--output", dir.file("cli.mot")};
    // The row's words follow the fixed ones, so a row must not repeat --catalogue or --output.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ZntxRun run = RunZntx(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Equality means something only because both builds were asserted to succeed above.
    EXPECT_EQ(ReadBytes(dir.file("cli.mot")), ReadBytes(dir.file("dialog.mot")));
}

// gtest accepts only letters, digits and underscores in these names, and they must be unique
// within the table.
INSTANTIATE_TEST_SUITE_P(SampleCatalogue, ZntxModule, ::testing::ValuesIn(kModuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each row gives its name, the extra arguments, the exit status and a part of the message. Status
// 2 stands for a choice that cannot be used, 4 for an output file that cannot be written.
const ZntxFailure kRefused[] = {
    {"UnknownDevice", {"--device", "NOPE", "--erase", "all"}, 2, "unknown device 'NOPE'"},
    {"UnknownMaker", {"--device", "AV29F040", "--maker", "Nobody", "--erase", "all"}, 2, "of maker 'Nobody'"},
    {"LittleEndianSh2A", {"--cpu", "SH2A", "--endian", "little", "--device", "AV29F040", "--erase", "all"}, 2,
     "SH2A modules are always big-endian"},
    {"UnknownCpu", {"--cpu", "SH5", "--device", "AV29F040", "--erase", "all"}, 2, "unknown CPU 'SH5'"},
    {"BusSizeNotOffered", {"--device", "AV29F040", "--bus", "16", "--erase", "all"}, 2,
     "offers no Bus Size '16'; it offers: \"8\" \"16(8 x 2)\" \"32(8 x 4)\""},
    {"NoSectorAtAddress", {"--device", "AV29F040", "--erase", "00001000"}, 2, "no sector of 'AV29F040'"},
    {"EraseNotAnAddress", {"--device", "AV29F040", "--erase", "most"}, 2, "'most' is neither a hex address nor all"},
    {"NoErase", {"--device", "AV29F040"}, 2, "--erase is required"},
    {"NoDevice", {"--erase", "all"}, 2, "--device is required"},
    {"OutputFolderMissing", {"--device", "AV29F040", "--erase", "all", "--output", "/nonexistent/dir/m.mot"}, 4,
     "cannot write /nonexistent/dir/m.mot"},
};

class ZntxModuleRefused : public ::testing::TestWithParam<ZntxFailure> {};

TEST_P(ZntxModuleRefused, ClearMessageAndStatus)
{
    const ZntxFailure& c = GetParam();
    TempDir dir;
    std::vector<std::string> args = {"module", "--catalogue", ZX_SAMPLE_CATALOGUE_DIR};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // --output is added only when the row has none of its own, so that each refusal comes from the
    // fault the row is about and OutputFolderMissing keeps its bad path.
    if (std::find(c.args.begin(), c.args.end(), "--output") == c.args.end()) {
        args.push_back("--output");
        args.push_back(dir.file("m.mot"));
    }
    const ZntxRun run = RunZntx(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(FileExists(dir.file("m.mot")));
}

INSTANTIATE_TEST_SUITE_P(Choices, ZntxModuleRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZntxModuleCatalogue, MissingCatalogueNamesTheFile)
{
    TempDir dir;
    // The new temporary folder holds no lists, so even --list, which builds nothing, ends with
    // status 3.
    const ZntxRun run = RunZntx({"module", "--catalogue", dir.path(), "--list"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find(dir.path() + "/ZNTX.LST"), std::string::npos) << run.err;
}

// Two makers' devices of one title: the title alone is refused with the makers to choose
// from, and --maker picks one.
TEST(ZntxModuleCatalogue, TitleOfSeveralMakersNeedsTheMaker)
{
    TempDir dir;
    // The test works on a copy because it appends a device, and the other tests count and look up
    // the sample's own entries.
    const std::string catalogue = dir.file("program");
    CopySampleCatalogue(catalogue);
    std::string devices = ReadText(catalogue + "/ZNTXF.LST");
    devices += "Title=AV29F040\r\nType=1\r\nMakerCode=42\r\nDeviceCode=A4\r\nSize=512\r\nAccess=8\r\n"
               "AddrSpace=80000\r\nSectorBlock=64*8\r\nLock=0\r\nClear=0\r\nSerial=42\r\n---\r\n";
    WriteText(catalogue + "/ZNTXF.LST", devices);
    const std::vector<std::string> args = {"module", "--catalogue", catalogue, "--device", "AV29F040",
                                           "--erase", "all", "--output", dir.file("m.mot")};
    const ZntxRun both = RunZntx(args);
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("the title 'AV29F040' is used by several makers; choose one with --maker:\n"
                            "  Aldervane Semiconductor\n  Brightwell Memory"),
              std::string::npos)
        << both.err;
    // This also prepares the second half: the file is absent now, so finding it later proves that
    // the run with --maker wrote it.
    EXPECT_FALSE(FileExists(dir.file("m.mot")));

    std::vector<std::string> chosen = args;
    chosen.insert(chosen.end(), {"--maker", "Brightwell Memory"});
    const ZntxRun one = RunZntx(chosen);
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_TRUE(FileExists(dir.file("m.mot")));
}

TEST(ZntxModuleCatalogue, ListShowsEveryChipWithMakerWidthsAndSectors)
{
    // The newline count below is 14 for 13 devices, one line each and one line more, so a device
    // added to the sample catalogue changes it.
    const ZntxRun run = RunZntx({"module", "--catalogue", ZX_SAMPLE_CATALOGUE_DIR, "--list"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Aldervane Semiconductor  AV29F800T"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("64*15|32|8*2|16"), std::string::npos);
    EXPECT_NE(run.out.find("8, 16(8 x 2), 16, 32(8 x 4), 32(16 x 2)"), std::string::npos);
    // The maker-less serial is shown as the selection dialog shows it.
    EXPECT_NE(run.out.find("Serial = [1c]"), std::string::npos);
    // Twelve chips of makers and one without: on-chip devices are not offered.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 14);

    // With --device, the list shows sector addresses for the given Bus Size and base. The base is
    // typed with seven digits but printed with eight.
    const ZntxRun one = RunZntx({"module", "--catalogue", ZX_SAMPLE_CATALOGUE_DIR, "--list", "--device",
                                 "AV29LV160B", "--bus", "32(16 x 2)", "--base", "1000000"});
    ASSERT_EQ(one.status, 0) << one.err;
    // Two chips side by side double an 8 KB sector to 16 KB, hence the step of 0x4000 at the
    // start; further up, 64 KB becomes 128 KB, a step of 0x20000.
    EXPECT_NE(one.out.find("  01000000\n  01004000\n"), std::string::npos) << one.out;
    EXPECT_NE(one.out.find("  01020000\n  01040000\n"), std::string::npos);
}

} // namespace
