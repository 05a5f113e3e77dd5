// The sector map over the image: which sectors the document's marked blocks touch and what
// lies past the device, against a count byte by byte; the marked blocks as spans.
#include "modsmith/core/sectorlayout.h"

#include "tests/hexwright_core/storefixture.h"

namespace {

class SectorUse : public StoreTest {};

TEST_F(SectorUse, TheMarkedBlocksTouchTheSectorsTheirBytesLieIn)
{
    // 0x400, 0x400, 0x800, then 0x1000 x 2: end 0x3000; the image is larger than the device.
    const zx::CSectorLayout map = zx::CSectorLayout("1*2|2|4*2", "8").InImage();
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
        const zx::SectorUse use = map.Use(0, doc.MarkedSpans());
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
    const std::vector<zx::DataSpan> spans = doc.MarkedSpans();
    ASSERT_EQ(3u, spans.size());
    EXPECT_EQ(0x40u, spans[0].start);
    EXPECT_EQ(0xC0u, spans[0].end);
    EXPECT_EQ(0x100u, spans[1].start);
    EXPECT_EQ(0x1010u, spans[2].end);
    // A Size cut below the marks leaves them in the map but not in the image.
    ASSERT_TRUE(doc.SetSize(0x400));
    EXPECT_EQ(2u, doc.MarkedSpans().size());
}

} // namespace
