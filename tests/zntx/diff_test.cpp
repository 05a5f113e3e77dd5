// zntx diff: equal, differing and partly overlapping images, S-records against binaries.
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/srecord_text.h"
#include "tests/zntx/zntx_run.h"

#include <gtest/gtest.h>

using namespace zxtest;
using namespace zntxtest;

namespace {

class ZntxDiff : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 64 bytes at 0x1000 in two records; the same bytes as a binary for base 0x1000.
        m_data = Counting(64, 0x40);
        WriteText(dir.file("a.mot"), Record(0, 0, {}) + "\n" + Record(3, 0x1000, Slice(0, 32)) + "\n" +
                                         Record(3, 0x1020, Slice(32, 64)) + "\n" + Record(7, 0, {}) + "\n");
        WriteBytes(dir.file("a.bin"), m_data);
    }
    std::vector<uint8_t> Slice(size_t from, size_t to) const
    {
        return std::vector<uint8_t>(m_data.begin() + static_cast<long>(from), m_data.begin() + static_cast<long>(to));
    }

    TempDir dir;
    std::vector<uint8_t> m_data;
};

TEST_F(ZntxDiff, EqualImagesInEitherFormat)
{
    const ZntxRun run = RunZntx({"diff", "--base", "1000", "a.mot", "a.bin"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "a.mot and a.bin hold the same data\n");

    // The S-record reader folds addresses to 29 bits, and the binary's base is folded alike.
    const ZntxRun folded = RunZntx({"diff", "a.mot", "a.bin@80001000"}, dir.path());
    EXPECT_EQ(folded.status, 0) << folded.out << folded.err;
}

TEST_F(ZntxDiff, DifferingBytesAreRangesWithWhatTheFlashMakesOfThem)
{
    // 44 -> 45 sets a bit (other), 45 -> 44 clears one (needs erase), 7F -> FF was never written.
    std::vector<uint8_t> changed = m_data;
    changed[4] ^= 1;
    changed[5] ^= 1;
    changed[63] = 0xFF;
    WriteBytes(dir.file("b.bin"), changed);
    const ZntxRun run = RunZntx({"diff", "--base", "1000", "a.mot", "b.bin"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "differ     00001004-00001004  1 bytes  other\n"
                       "differ     00001005-00001005  1 bytes  needs erase\n"
                       "differ     0000103F-0000103F  1 bytes  not programmed\n"
                       "3 bytes differ in 3 ranges, 1 bytes in 1 ranges need erase; "
                       "0 bytes in 0 ranges are only in one image\n");

    const ZntxRun json = RunZntx({"diff", "--json", "--base", "1000", "a.mot", "b.bin"}, dir.path());
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out,
              "{\"a\":\"a.mot\",\"b\":\"b.bin\",\"equal\":false,\"ranges\":["
              "{\"kind\":\"differ\",\"verdict\":\"other\",\"start\":\"00001004\",\"last\":\"00001004\",\"size\":1},"
              "{\"kind\":\"differ\",\"verdict\":\"needs-erase\",\"start\":\"00001005\",\"last\":\"00001005\",\"size\":1},"
              "{\"kind\":\"differ\",\"verdict\":\"not-programmed\",\"start\":\"0000103F\",\"last\":\"0000103F\",\"size\":1}],"
              "\"summary\":{\"differ_bytes\":3,\"differ_ranges\":3,\"erase_bytes\":1,\"erase_ranges\":1,"
              "\"only_bytes\":0,\"only_ranges\":0}}\n");
}

TEST_F(ZntxDiff, PartlyOverlappingImages)
{
    // B holds 0x1020..0x105F: its first half equals A's second half, the rest only B has.
    std::vector<uint8_t> tail = Slice(32, 64);
    tail.resize(64, 0x77);
    WriteText(dir.file("b.mot"), Record(3, 0x1020, tail) + "\n" + Record(9, 0, {}) + "\n");
    const ZntxRun run = RunZntx({"diff", "a.mot", "b.mot"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "only in A  00001000-0000101F  32 bytes  not programmed\n"
                       "only in B  00001040-0000105F  32 bytes  other\n"
                       "0 bytes differ in 0 ranges, 0 bytes in 0 ranges need erase; "
                       "64 bytes in 2 ranges are only in one image\n");
}

// With a device: AV29F040 on its 8-bit bus, eight sectors of 64 KB from 0 to 7FFFF.
TEST_F(ZntxDiff, TheSectorsOfEachRangeAndTheEraseList)
{
    std::vector<uint8_t> built(0x80010, 0x5A);
    std::vector<uint8_t> back = built;
    back[0xFFFF] = 0x50;    // needs erase, across the boundary of sectors 0 and 1
    back[0x10000] = 0x00;
    back[0x20000] = 0xFF;   // not programmed, in sector 2: no erase needed for it
    back[0x80008] = 0x7B;   // bits set only, past the device
    WriteBytes(dir.file("built.bin"), built);
    WriteBytes(dir.file("back.bin"), back);
    const std::vector<std::string> device = {"--catalogue", ZX_SAMPLE_CATALOGUE_DIR, "--device", "AV29F040"};
    std::vector<std::string> args = {"diff", "built.bin", "back.bin"};
    args.insert(args.end(), device.begin(), device.end());
    const ZntxRun run = RunZntx(args, dir.path());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "differ     0000FFFF-00010000  2 bytes  needs erase  sectors 0-1\n"
                       "differ     00020000-00020000  1 bytes  not programmed  sector 2\n"
                       "differ     00080008-00080008  1 bytes  other  outside\n"
                       "4 bytes differ in 3 ranges, 2 bytes in 1 ranges need erase; "
                       "0 bytes in 0 ranges are only in one image\n"
                       "erase 00000000,00010000\n");

    args.push_back("--json");
    const ZntxRun json = RunZntx(args, dir.path());
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.out.find("\"size\":2,\"first_sector\":0,\"last_sector\":1,\"outside\":false}"), std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"first_sector\":null,\"last_sector\":null,\"outside\":true}"), std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find(",\"device\":\"AV29F040\",\"bus\":\"8\",\"base\":\"00000000\","
                            "\"erase\":\"00000000,00010000\"}"),
              std::string::npos)
        << json.out;

    // The list is one zntx module --erase takes.
    const ZntxRun module = RunZntx({"module", "--catalogue", ZX_SAMPLE_CATALOGUE_DIR, "--device", "AV29F040",
                                    "--erase", "00000000,00010000", "--output", dir.file("m.mot")});
    EXPECT_EQ(module.status, 0) << module.err;

    // The flash ROM base moves the sectors, and binary files with them.
    args = {"diff", "--base", "100000", "built.bin", "back.bin"};
    args.insert(args.end(), device.begin(), device.end());
    const ZntxRun based = RunZntx(args, dir.path());
    EXPECT_NE(based.out.find("differ     0010FFFF-00110000  2 bytes  needs erase  sectors 0-1\n"), std::string::npos)
        << based.out;
    EXPECT_NE(based.out.find("\nerase 00100000,00110000\n"), std::string::npos) << based.out;
}

// A built image with a gap between its records against a dump of the same flash: exactly, the
// dump alone holds the gap; as the editor marks it, the gap is erased data, and old data left
// in it needs an erase.
TEST_F(ZntxDiff, BlocksAsTheEditorMarksThem)
{
    WriteText(dir.file("gap.mot"), Record(3, 0x1000, Slice(0, 32)) + "\n" + Record(3, 0x1100, Slice(32, 48)) + "\n" +
                                       Record(7, 0, {}) + "\n");
    std::vector<uint8_t> dump(0x140, 0xFF);
    std::copy(m_data.begin(), m_data.begin() + 32, dump.begin());
    std::copy(m_data.begin() + 32, m_data.begin() + 48, dump.begin() + 0x100);
    dump[0x80] = 0x00;
    WriteBytes(dir.file("dump.bin"), dump);
    const ZntxRun exact = RunZntx({"diff", "--base", "1000", "gap.mot", "dump.bin"}, dir.path());
    EXPECT_EQ(exact.status, 1);
    EXPECT_EQ(exact.out, "only in B  00001020-000010FF  224 bytes  other\n"
                         "only in B  00001110-0000113F  48 bytes  other\n"
                         "0 bytes differ in 0 ranges, 0 bytes in 0 ranges need erase; "
                         "272 bytes in 2 ranges are only in one image\n");
    const ZntxRun blocks = RunZntx({"diff", "--blocks", "--base", "1000", "gap.mot", "dump.bin"}, dir.path());
    EXPECT_EQ(blocks.status, 1);
    EXPECT_EQ(blocks.out, "differ     00001080-00001080  1 bytes  needs erase\n"
                          "1 bytes differ in 1 ranges, 1 bytes in 1 ranges need erase; "
                          "0 bytes in 0 ranges are only in one image\n");
    // Data the editor could not hold in one image is refused, not compared.
    WriteText(dir.file("wide.mot"),
              Record(3, 0x1000, Slice(0, 1)) + "\n" + Record(3, 0x09000000, Slice(0, 1)) + "\n" + Record(7, 0, {}) + "\n");
    const ZntxRun wide = RunZntx({"diff", "--blocks", "wide.mot", "gap.mot"}, dir.path());
    EXPECT_EQ(wide.status, 3);
    EXPECT_EQ(wide.err, "zntx: wide.mot: --blocks: its data spans more than the editor's largest image (08000000 bytes)\n");
}

TEST_F(ZntxDiff, DeviceOptionsWithoutADeviceOrAnUnknownOne)
{
    const ZntxRun bus = RunZntx({"diff", "--bus", "8", "a.mot", "a.bin"}, dir.path());
    EXPECT_EQ(bus.status, 2);
    EXPECT_NE(bus.err.find("--bus requires --device"), std::string::npos) << bus.err;
    const ZntxRun unknown =
        RunZntx({"diff", "--catalogue", ZX_SAMPLE_CATALOGUE_DIR, "--device", "NO SUCH", "a.mot", "a.bin"}, dir.path());
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown device 'NO SUCH'"), std::string::npos) << unknown.err;
}

TEST_F(ZntxDiff, RefusedFilesAreErrorsNotDifferences)
{
    WriteText(dir.file("bad.mot"), Record(3, 0x1000, Slice(0, 32)) + "\n" + Record(3, 0x1020, Slice(32, 64), 1) + "\n");
    const ZntxRun bad = RunZntx({"diff", "a.mot", "bad.mot"}, dir.path());
    EXPECT_EQ(bad.status, 3);
    EXPECT_NE(bad.err.find("zntx: bad.mot:2: wrong checksum"), std::string::npos) << bad.err;

    const ZntxRun missing = RunZntx({"diff", "a.mot", "none.bin"}, dir.path());
    EXPECT_EQ(missing.status, 3);
    EXPECT_EQ(missing.err, "zntx: none.bin: " + NoSuchFile() + "\n");
}

} // namespace
