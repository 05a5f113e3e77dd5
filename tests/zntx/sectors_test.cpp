// zntx sectors and zntx module --erase-for against Modsmith's own sector computation: the
// sectors printed are those the image's bytes lie in, and the module erases exactly them.
#include "common/ihex.h"
#include "common/srecord.h"
#include "modsmith/core/builder.h"
#include "modsmith/core/modsmithstartup.h"
#include "modsmith/core/pdatactl.h"
#include "modsmith/core/sectors.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/zntx/zntx_run.h"

#include <gtest/gtest.h>

#include <ostream>
#include <chrono>
#include <filesystem>
#include <regex>

using namespace zxtest;
using namespace zntxtest;

namespace {

using Bytes = std::vector<uint8_t>;

struct DataRun {
    uint32_t address;
    size_t size;
};

// A binary file is placed at the address after '@', or without one at --base.
enum class Form { IntelHex, SRecord, Binary, BinaryAtBase };

struct SectorsCase {
    const char* name;
    const char* device;
    const char* bus;
    uint32_t base;
    Form form;
    std::vector<DataRun> runs;
};

void PrintTo(const SectorsCase& c, std::ostream* os)
{
    *os << c.name;
}

const SectorsCase kCases[] = {
    // Uniform 64 KB sectors; one run ends on a boundary, one crosses it.
    {"UniformChipIntelHex", "AV29F040", "8", 0, Form::IntelHex, {{0x10000, 0x10000}, {0x3FFF0, 0x20}}},
    // Boot-block sectors of two chips side by side, from S-records at a base.
    {"PairedBootBlockSRecords", "AV29LV160B", "32(16 x 2)", 0x01000000, Form::SRecord,
     {{0x01003FFF, 2}, {0x01010000, 1}, {0x0107FFFF, 1}}},
    // A binary file placed in the P2 area: compared in 29 bits with a base given there too.
    {"BinaryInTheP2Area", "AV29F800B", "16", 0xA0000000, Form::Binary, {{0xA0003000, 0x2000}}},
    {"BinaryAtANonZeroBase", "AV29LV160B", "16", 0x01000000, Form::BinaryAtBase, {{0x01000000, 0x12000}}},
};

std::string Hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

class ZntxSectors : public ::testing::TestWithParam<SectorsCase> {
protected:
    static void SetUpTestSuite()
    {
        zx::LoadError error;
        ASSERT_TRUE(zx::LoadModsmithCatalogues(ZX_SAMPLE_CATALOGUE_DIR, error)) << error.Text();
    }

    // Writes the runs (random bytes) as one image; returns its name, with @BASE for binaries.
    std::string WriteImage(const SectorsCase& c)
    {
        if (c.form == Form::Binary || c.form == Form::BinaryAtBase) {
            WriteBytes(dir.file("image.bin"), RandomBytes(c.runs[0].size, 9));
            return dir.file("image.bin") + (c.form == Form::Binary ? "@" + Hex(c.runs[0].address) : "");
        }
        const std::string path = dir.file(c.form == Form::IntelHex ? "image.hex" : "image.mot");
        zx::CIHexWriter ihex;
        zx::CSRecordWriter srec;
        if (c.form == Form::IntelHex)
            EXPECT_EQ(ihex.Create(path), 0u);
        else
            EXPECT_EQ(srec.Create(path), 0u);
        for (const DataRun& r : c.runs) {
            const Bytes data = RandomBytes(r.size, r.address);
            const uint32_t n = static_cast<uint32_t>(data.size());
            EXPECT_EQ(c.form == Form::IntelHex ? ihex.WriteData(r.address, data.data(), n)
                                               : srec.WriteData(r.address, data.data(), n),
                      0u);
        }
        EXPECT_EQ(c.form == Form::IntelHex ? ihex.Close() : srec.Close(), 0u);
        return path;
    }

    TempDir dir;
};

// The sectors by brute force: every sector from Modsmith's layout that holds a byte of a run.
std::vector<int> ExpectedPositions(const SectorsCase& c, const std::vector<uint32_t>& offsets)
{
    std::vector<int> positions;
    for (size_t i = 0; i + 1 < offsets.size(); ++i) {
        const uint64_t start = (c.base & 0x1FFFFFFF) + uint64_t{offsets[i]};
        const uint64_t end = (c.base & 0x1FFFFFFF) + uint64_t{offsets[i + 1]};
        for (const DataRun& r : c.runs) {
            const uint64_t a = r.address & 0x1FFFFFFF;
            if (a < end && a + r.size > start) {
                positions.push_back(static_cast<int>(i));
                break;
            }
        }
    }
    return positions;
}

TEST_P(ZntxSectors, ModuleErasesExactlyThePrintedSectors)
{
    const SectorsCase& c = GetParam();
    const std::string image = WriteImage(c);
    const std::vector<std::string> where = {"--catalogue", ZX_SAMPLE_CATALOGUE_DIR, "--device", c.device,
                                            "--bus",       c.bus,                   "--base",   Hex(c.base)};
    std::vector<std::string> args = {"sectors", image, "--json"};
    args.insert(args.end(), where.begin(), where.end());
    const ZntxRun sectors = RunZntx(args);
    ASSERT_EQ(sectors.status, 0) << sectors.err;

    // Modsmith's own computation of the device's sectors on that Bus Size.
    const int32_t nFlash = zx::FindFlashIndex(c.device);
    std::vector<uint32_t> offsets;
    zx::ParseSectorLayout(zx::thePDataCtl.GetSectorBlock(nFlash), zx::ParseChipCount(c.bus), offsets);
    std::vector<int> printed;
    const std::regex index("\"index\":([0-9]+)");
    for (auto it = std::sregex_iterator(sectors.out.begin(), sectors.out.end(), index); it != std::sregex_iterator();
         ++it)
        printed.push_back(std::stoi((*it)[1]));
    const std::vector<int> expected = ExpectedPositions(c, offsets);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(printed, expected) << sectors.out;
    std::string erase;
    for (int p : expected)
        erase += (erase.empty() ? "" : ",") + Hex(c.base + offsets[static_cast<size_t>(p)]);
    EXPECT_NE(sectors.out.find("\"erase\":\"" + erase + "\""), std::string::npos) << sectors.out;

    // The text form ends with the same list.
    args.erase(args.begin() + 2);
    const ZntxRun text = RunZntx(args);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("\nerase " + erase + "\n"), std::string::npos) << text.out;

    // The module zntx builds for the image, against the builder fed with the erase runs the
    // main dialog makes of the same sector selection.
    args = {"module", "--erase-for", image, "--output", dir.file("cli.mot")};
    args.insert(args.end(), where.begin(), where.end());
    const ZntxRun module = RunZntx(args);
    ASSERT_EQ(module.status, 0) << module.err;
    zx::MODULE_CONFIG config;
    config.nFlash = nFlash;
    config.dwBaseAddr = c.base;
    config.strBusText = c.bus;
    const std::vector<uint32_t> items(offsets.begin(), offsets.end() - 1);
    zx::CollectEraseSectors(items, offsets.back(), expected, config.eraseRuns);
    config.strOutputPath = dir.file("dialog.mot");
    config.strProgramDir = ZX_SAMPLE_CATALOGUE_DIR;
    ASSERT_EQ(zx::BuildModule(config).status, zx::BuildStatus::Built);
    EXPECT_EQ(ReadBytes(dir.file("cli.mot")), ReadBytes(dir.file("dialog.mot")));
}

INSTANTIATE_TEST_SUITE_P(SampleCatalogue, ZntxSectors, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ZntxSectorsRefused : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(ZntxSectorsRefused, DataOutsideTheDevice)
{
    // AV29F040 holds 512 KB: a byte past it is reported, and no module erases part of the image.
    const uint8_t bytes[2] = {1, 2};
    ASSERT_EQ(zx::IHexWriteFile(dir.file("wide.hex"), 0x0007FFFF, bytes, 2), 0u);
    const std::vector<std::string> device = {"--catalogue", ZX_SAMPLE_CATALOGUE_DIR, "--device", "AV29F040"};
    std::vector<std::string> args = {"sectors", dir.file("wide.hex")};
    args.insert(args.end(), device.begin(), device.end());
    const ZntxRun sectors = RunZntx(args);
    EXPECT_EQ(sectors.status, 1);
    EXPECT_EQ(sectors.out, "AV29F040 on Bus Size 8 at base 00000000: 1 of 8 sectors\n"
                           "      7  00070000-0007FFFF      64 KB\n"
                           "erase 00070000\n");
    EXPECT_NE(sectors.err.find("data at 00080000-00080000 lies outside AV29F040"), std::string::npos) << sectors.err;
    args.push_back("--json");
    const ZntxRun json = RunZntx(args);
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.out.find("\"sector_count\":8,\"sectors\":[{\"index\":7,\"start\":\"00070000\",\"last\":\"0007FFFF\","
                            "\"size\":65536}],\"erase\":\"00070000\",\"outside\":[{\"start\":\"00080000\","
                            "\"last\":\"00080000\",\"size\":1}]}"),
              std::string::npos)
        << json.out;

    args = {"module", "--erase-for", dir.file("wide.hex"), "--output", dir.file("m.mot")};
    args.insert(args.end(), device.begin(), device.end());
    const ZntxRun module = RunZntx(args);
    EXPECT_EQ(module.status, 2);
    EXPECT_NE(module.err.find("lies outside AV29F040"), std::string::npos) << module.err;
    EXPECT_FALSE(FileExists(dir.file("m.mot")));

    // A bad image names its line; --erase and --erase-for do not go together.
    WriteText(dir.file("bad.hex"), ":0100000001FF\r\n");
    args = {"sectors", dir.file("bad.hex")};
    args.insert(args.end(), device.begin(), device.end());
    const ZntxRun bad = RunZntx(args);
    EXPECT_EQ(bad.status, 3);
    EXPECT_NE(bad.err.find("bad.hex:1: wrong checksum"), std::string::npos) << bad.err;
    args = {"module", "--erase-for", dir.file("wide.hex"), "--erase", "all", "--output", dir.file("m.mot")};
    args.insert(args.end(), device.begin(), device.end());
    EXPECT_EQ(RunZntx(args).status, 2);

    // A device the catalogue lacks is the command line's fault, not the image's: no file named.
    const ZntxRun unknown =
        RunZntx({"sectors", dir.file("wide.hex"), "--catalogue", ZX_SAMPLE_CATALOGUE_DIR, "--device", "NOPE"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err.rfind("zntx: unknown device 'NOPE'", 0), 0u) << unknown.err;
}

TEST(ZntxSectorsCatalogue, ReadingTheCatalogueLeavesModsmithsSettingsAlone)
{
    TempDir dir;
    const std::string catalogue = dir.file("program");
    CopySampleCatalogue(catalogue);
    ASSERT_FALSE(FileExists(catalogue + "/Modsmith.INI"));
    const uint8_t bytes[1] = {7};
    ASSERT_EQ(zx::IHexWriteFile(dir.file("a.hex"), 0x100, bytes, 1), 0u);
    const std::vector<std::vector<std::string>> commands = {
        {"sectors", dir.file("a.hex"), "--catalogue", catalogue, "--device", "AV29F040"},
        {"module", "--erase-for", dir.file("a.hex"), "--catalogue", catalogue, "--device", "AV29F040", "--output",
         dir.file("m.mot")},
    };
    for (const auto& args : commands) {
        const ZntxRun run = RunZntx(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(FileExists(catalogue + "/Modsmith.INI")) << args[0] << " created the settings file";
    }

    // An existing settings file keeps its bytes and its time.
    const std::string ini = catalogue + "/Modsmith.INI";
    const std::string settings = "[Initialize]\r\nFROM_Name=AV29F800B\r\nFROM_Write=00001000\r\n";
    WriteText(ini, settings);
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20);
    std::filesystem::last_write_time(Fs(ini), longAgo);
    const auto before = std::filesystem::last_write_time(Fs(ini));
    const uint64_t identity = FileIdentity(ini);
    ASSERT_NE(identity, 0u);
    for (const auto& args : commands)
        EXPECT_EQ(RunZntx(args).status, 0);
    EXPECT_EQ(ReadText(ini), settings);
    EXPECT_TRUE(std::filesystem::last_write_time(Fs(ini)) == before);
    EXPECT_EQ(FileIdentity(ini), identity);
}

} // namespace
