// zntx diff: equal, differing and partly overlapping images, S-records against binaries.
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/srecord_text.h"
#include "tests/zntx/zntx_run.h"
#include "zntx/core/imagediff.h"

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
    EXPECT_EQ(run.out, "differ     00001004-00001005  2 bytes\ndiffer     0000103F-0000103F  1 bytes\n");

    const ZntxRun json = RunZntx({"diff", "--json", "--base", "1000", "a.mot", "b.bin"}, dir.path());
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out, "{\"a\":\"a.mot\",\"b\":\"b.bin\",\"equal\":false,\"ranges\":["
                        "{\"kind\":\"differ\",\"start\":\"00001004\",\"last\":\"00001005\",\"size\":2},"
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

// The difference itself on images made up here: findings in address order whichever image
// starts first, neighbours of one kind joined, segments of one image touching or apart.
TEST(DiffImages, FindingsInAddressOrder)
{
    // Image bytes: 0x10 everywhere, 0x20 where an image differs.
    static const std::vector<uint8_t> same(0x100, 0x10), other(0x100, 0x20);
    struct Seg {
        uint64_t start, size;
        bool differs = false;
    };
    const auto image = [](std::initializer_list<Seg> segs) {
        std::vector<zx::ImageSegment> list;
        for (const Seg& s : segs)
            list.push_back({s.start, s.size, (s.differs ? other : same).data()});
        return list;
    };
    using K = zx::DiffKind;
    using Ranges = std::vector<std::tuple<K, uint64_t, uint64_t>>;
    const struct {
        const char* name;
        std::vector<zx::ImageSegment> a, b;
        Ranges ranges;
    } cases[] = {
        {"B starts first", image({{0x1010, 0x20}}), image({{0x1000, 0x20}}),
         {{K::OnlyInB, 0x1000, 0x1010}, {K::OnlyInA, 0x1020, 0x1030}}},
        {"A starts first", image({{0x1000, 0x20}}), image({{0x1010, 0x20}}),
         {{K::OnlyInA, 0x1000, 0x1010}, {K::OnlyInB, 0x1020, 0x1030}}},
        {"B inside A, differing", image({{0x1000, 0x30}}), image({{0x1010, 0x10, true}}),
         {{K::OnlyInA, 0x1000, 0x1010}, {K::Differ, 0x1010, 0x1020}, {K::OnlyInA, 0x1020, 0x1030}}},
        {"A's touching segments against one of B", image({{0x1000, 0x10, true}, {0x1010, 0x10, true}}),
         image({{0x1000, 0x20}}), {{K::Differ, 0x1000, 0x1020}}},
        {"touching segments only A has", image({{0x1000, 0x10}, {0x1010, 0x10}, {0x1040, 0x8}}), image({}),
         {{K::OnlyInA, 0x1000, 0x1020}, {K::OnlyInA, 0x1040, 0x1048}}},
        {"B across a gap of A", image({{0x1000, 0x10}, {0x1020, 0x10}}), image({{0x1008, 0x20}}),
         {{K::OnlyInA, 0x1000, 0x1008}, {K::OnlyInB, 0x1010, 0x1020}, {K::OnlyInA, 0x1028, 0x1030}}},
        {"each starting in the other's gap", image({{0x1000, 0x10}, {0x1030, 0x10}}),
         image({{0x1008, 0x10}, {0x1020, 0x18, true}}),
         {{K::OnlyInA, 0x1000, 0x1008}, {K::OnlyInB, 0x1010, 0x1018}, {K::OnlyInB, 0x1020, 0x1030},
          {K::Differ, 0x1030, 0x1038}, {K::OnlyInA, 0x1038, 0x1040}}},
        {"equal", image({{0x1000, 0x10}, {0xFFFFFFF0, 0x10}}), image({{0x1000, 0x10}, {0xFFFFFFF0, 0x10}}), {}},
    };
    for (const auto& c : cases) {
        Ranges got;
        for (const zx::DiffRange& r : zx::DiffImages(c.a, c.b))
            got.emplace_back(r.kind, r.start, r.end);
        EXPECT_EQ(c.ranges, got) << c.name;
    }
}

} // namespace
