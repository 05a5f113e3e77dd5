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

TEST_F(ZntxDiff, DifferingBytesAreRanges)
{
    std::vector<uint8_t> changed = m_data;
    changed[4] ^= 1;
    changed[5] ^= 1;
    changed[63] = 0;
    WriteBytes(dir.file("b.bin"), changed);
    const ZntxRun run = RunZntx({"diff", "--base", "1000", "a.mot", "b.bin"}, dir.path());
    EXPECT_EQ(run.status, 1);
    // 44 -> 45 sets a bit, 45 -> 44 clears one: two verdicts, two ranges.
    EXPECT_EQ(run.out, "differ     00001004-00001004  1 bytes\ndiffer     00001005-00001005  1 bytes\n"
                       "differ     0000103F-0000103F  1 bytes\n");

    const ZntxRun json = RunZntx({"diff", "--json", "--base", "1000", "a.mot", "b.bin"}, dir.path());
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out, "{\"a\":\"a.mot\",\"b\":\"b.bin\",\"equal\":false,\"ranges\":["
                        "{\"kind\":\"differ\",\"start\":\"00001004\",\"last\":\"00001004\",\"size\":1},"
                        "{\"kind\":\"differ\",\"start\":\"00001005\",\"last\":\"00001005\",\"size\":1},"
                        "{\"kind\":\"differ\",\"start\":\"0000103F\",\"last\":\"0000103F\",\"size\":1}]}\n");
}

TEST_F(ZntxDiff, PartlyOverlappingImages)
{
    // B holds 0x1020..0x105F: its first half equals A's second half, the rest only B has.
    std::vector<uint8_t> tail = Slice(32, 64);
    tail.resize(64, 0x77);
    WriteText(dir.file("b.mot"), Record(3, 0x1020, tail) + "\n" + Record(9, 0, {}) + "\n");
    const ZntxRun run = RunZntx({"diff", "a.mot", "b.mot"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "only in A  00001000-0000101F  32 bytes\nonly in B  00001040-0000105F  32 bytes\n");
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
