// The sector map over the image: the sector under an offset and the boundaries between rows,
// for boot-block layouts, devices side by side and empty sectors; which sectors the marked
// blocks touch and what lies past the device, against a count byte by byte.
#include "hexwright/core/sectormap.h"

#include "tests/hexwright_core/storefixture.h"

#include <optional>

namespace {

using zx::CSectorMap;

struct LookupCase {
    const char* layout;
    const char* bus;
    uint64_t offset;
    std::optional<size_t> sector;
    bool boundary;
};

TEST(SectorMap, SectorUnderAnOffsetAndTheBoundaries)
{
    const LookupCase cases[] = {
        // 8 KB x 2 then 64 KB x 2: 0, 0x2000, 0x4000, 0x14000, end 0x24000.
        {"8*2|64*2", "16", 0, 0u, true},
        {"8*2|64*2", "16", 0x1FFF, 0u, false},
        {"8*2|64*2", "16", 0x2000, 1u, true},
        {"8*2|64*2", "16", 0x13FFF, 2u, false},
        {"8*2|64*2", "16", 0x14000, 3u, true},
        {"8*2|64*2", "16", 0x23FFF, 3u, false},
        {"8*2|64*2", "16", 0x24000, std::nullopt, true},
        {"8*2|64*2", "16", 0x24010, std::nullopt, false},
        // Two devices side by side double every sector.
        {"8*2|64*2", "32(16 x 2)", 0x2000, 0u, false},
        {"8*2|64*2", "32(16 x 2)", 0x4000, 1u, true},
        {"8*2|64*2", "32(16 x 2)", 0x48000, std::nullopt, true},
        // A sector of size 0 holds nothing: the offset belongs to the one after it.
        {"8|0|8", "8", 0x2000, 2u, true},
        {"8|0|8", "8", 0x1FFF, 0u, false},
        // No layout, no sectors.
        {"", "8", 0, std::nullopt, false},
    };
    for (const LookupCase& c : cases) {
        const CSectorMap map(c.layout, c.bus);
        EXPECT_EQ(c.sector, map.SectorAt(c.offset)) << c.layout << " on " << c.bus << " at " << std::hex << c.offset;
        EXPECT_EQ(c.boundary, map.IsBoundary(c.offset)) << c.layout << " on " << c.bus << " at " << std::hex << c.offset;
    }
    const CSectorMap map("8*2|64*2", "32(16 x 2)");
    ASSERT_EQ(4u, map.Count());
    EXPECT_EQ(0x20000u, map.Size(2));
    EXPECT_EQ(0x48000u, map.End());
}

TEST(SectorMap, ALayoutPastFourGigabytesEndsWhereItStillFits)
{
    // 2 GB sectors: the third would start past 4 GiB and wrap.
    const CSectorMap map("2097152*4", "8");
    ASSERT_EQ(1u, map.Count());
    EXPECT_EQ(0u, map.SectorAt(0x7FFFFFFF));
    EXPECT_EQ(std::nullopt, map.SectorAt(0x80000000u));
}

class SectorUse : public StoreTest {};

TEST_F(SectorUse, TheMarkedBlocksTouchTheSectorsTheirBytesLieIn)
{
    // 0x400, 0x400, 0x800, then 0x1000 x 2: end 0x3000; the image is larger than the device.
    const CSectorMap map("1*2|2|4*2", "8");
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> marked;   // [start, end) given to MarkBlocks
    };
    const Case cases[] = {
        {"one byte in the second sector", {{0x400, 0x401}}},
        {"a block on each side of a boundary", {{0x7C0, 0x840}}},
        {"the last block of the device and beyond", {{0x2FC0, 0x3100}}},
        {"nothing", {}},
        {"two runs far apart", {{0, 0x40}, {0x2000, 0x2040}}},
    };
    for (const Case& c : cases) {
        doc.Clear();
        for (const auto& [from, to] : c.marked)
            doc.MarkBlocks(from, to);
        const std::vector<zx::DataSpan> spans = zx::MarkedSpans(doc);
        const zx::CSectorUse use = zx::FindSectorUse(map, spans);
        // By brute force: each marked block's bytes, sector by sector.
        std::vector<int> expected;
        uint64_t outsideBytes = 0;
        for (size_t i = 0; i < map.Count(); ++i) {
            bool touched = false;
            for (uint32_t k : MarkedBlocks())
                touched |= k * 64u < map.Start(i) + map.Size(i) && k * 64u + 64 > map.Start(i);
            if (touched)
                expected.push_back(static_cast<int>(i));
        }
        for (uint32_t k : MarkedBlocks())
            outsideBytes += k * 64u >= map.End() ? 64 : 0;
        EXPECT_EQ(expected, use.positions) << c.name;
        uint64_t told = 0;
        for (const zx::DataSpan& s : use.outside) {
            EXPECT_GE(s.start, map.End()) << c.name;
            told += s.end - s.start;
        }
        EXPECT_EQ(outsideBytes, told) << c.name;
    }
}

TEST_F(SectorUse, MarkedSpansAreMergedAndCutAtTheImageSize)
{
    StartStore(0x1010);   // a last, partial block of 16 bytes
    doc.MarkBlocks(0x40, 0xC0);
    doc.MarkBlocks(0x100, 0x140);
    doc.MarkBlocks(0x1000, 0x1010);
    const std::vector<zx::DataSpan> spans = zx::MarkedSpans(doc);
    ASSERT_EQ(3u, spans.size());
    EXPECT_EQ(0x40u, spans[0].start);
    EXPECT_EQ(0xC0u, spans[0].end);
    EXPECT_EQ(0x100u, spans[1].start);
    EXPECT_EQ(0x1010u, spans[2].end);
    // A Size cut below the marks leaves them in the map but not in the image.
    doc.SetImageSize(0x400);
    EXPECT_EQ(2u, zx::MarkedSpans(doc).size());
}

TEST(SectorMap, TheEraseListIsTheFormZntxTakes)
{
    const CSectorMap map("8*2|64*2", "16");
    EXPECT_EQ("FFC02000,FFC14000", zx::FormatEraseList(zx::SectorStartAddresses(map, 0xFFC00000u, {1, 3})));
    EXPECT_EQ("", zx::FormatEraseList({}));
}

} // namespace
