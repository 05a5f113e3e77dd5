// A device's sector layout on a Bus Size: the sectors as Modsmith lists them, the same laid over
// an image (in order, ending below 4 GiB), the sector under an offset and the boundaries between
// rows, which sectors data touch and what lies outside, and the erase list in the form zntx
// takes.
#include "modsmith/core/sectorlayout.h"

#include "modsmith/core/sectors.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using zx::CSectorLayout;
using zx::DataSpan;

struct LookupCase {
    const char* layout;
    const char* bus;
    uint64_t offset;
    std::optional<size_t> sector;
    bool boundary;
};

TEST(SectorLayout, SectorUnderAnOffsetAndTheBoundaries)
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
        {"0*3", "8", 0, std::nullopt, false},
    };
    for (const LookupCase& c : cases) {
        const CSectorLayout map = CSectorLayout(c.layout, c.bus).InImage();
        EXPECT_EQ(c.sector, map.SectorAt(c.offset)) << c.layout << " on " << c.bus << " at " << std::hex << c.offset;
        EXPECT_EQ(c.boundary, map.IsBoundary(c.offset)) << c.layout << " on " << c.bus << " at " << std::hex << c.offset;
    }
    const CSectorLayout map("8*2|64*2", "32(16 x 2)");
    ASSERT_EQ(4u, map.Count());
    EXPECT_EQ(0x20000u, map.Size(2));
    EXPECT_EQ(0x48000u, map.End());
}

TEST(SectorLayout, TheListKeepsEverySectorAndTheImageEndsWhereTheyStillFit)
{
    // 2 GB sectors: the third would start past 4 GiB and wrap. Modsmith's list keeps all four
    // (its 32-bit offsets wrap); over an image the layout ends after the first.
    const CSectorLayout list("2097152*4", "8");
    EXPECT_EQ(4u, list.Count());
    EXPECT_EQ((std::vector<uint32_t>{0, 0x80000000u, 0, 0x80000000u}), list.StartAddresses(0));
    const CSectorLayout map = list.InImage();
    ASSERT_EQ(1u, map.Count());
    EXPECT_EQ(0u, map.SectorAt(0x7FFFFFFF));
    EXPECT_EQ(std::nullopt, map.SectorAt(0x80000000u));
    // Sectors of size 0 only: a list of three, nothing over an image.
    EXPECT_EQ(3u, CSectorLayout("0*3", "8").Count());
    EXPECT_EQ(0u, CSectorLayout("0*3", "8").InImage().Count());
}

TEST(SectorLayout, UseNamesTheSectorsTouchedAndTheDataOutside)
{
    // 0x400, 0x400, 0x800, then 0x1000 x 2 from base 0x1000: 0x1000 to 0x4000.
    const CSectorLayout map("1*2|2|4*2", "8");
    const zx::SectorUse use = map.Use(0x1000, {{0x3FFF, 0x4100}, {0x0800, 0x1401}});
    EXPECT_EQ((std::vector<int>{0, 1, 4}), use.positions);
    EXPECT_EQ((std::vector<DataSpan>{{0x0800, 0x1000}, {0x4000, 0x4100}}), use.outside);
    // Without a sector all the data lies outside, as given.
    const std::vector<DataSpan> spans = {{0x40, 0x80}, {0x10, 0x20}};
    const zx::SectorUse none = CSectorLayout("", "8").InImage().Use(0, spans);
    EXPECT_TRUE(none.positions.empty());
    EXPECT_EQ(spans, none.outside);
}

TEST(SectorLayout, TheEraseListIsTheFormZntxTakes)
{
    const CSectorLayout map("8*2|64*2", "16");
    EXPECT_EQ("FFC02000,FFC14000", zx::FormatEraseList(map.StartAddresses(0xFFC00000u, {1, 3})));
    EXPECT_EQ("FFC00000,FFC02000,FFC04000,FFC14000", zx::FormatEraseList(map.StartAddresses(0xFFC00000u)));
    EXPECT_EQ("", zx::FormatEraseList({}));
}

} // namespace
