// A file's data laid out as the editor's Open marks it: from its first to its last byte in whole
// 64-byte blocks counted from the base, the bytes no record placed erased.
#include "zntx/core/editorblocks.h"

#include <gtest/gtest.h>

namespace {

struct BlocksCase {
    const char* name;
    std::vector<std::pair<uint64_t, uint64_t>> segments;   // start, size; bytes 0x11
    uint32_t base;
    bool ok;
    uint64_t start, end;                                   // the one segment made; start == end for none
};

TEST(EditorBlocks, FromTheFirstToTheLastByteInWholeBlocks)
{
    static const std::vector<uint8_t> data(0x200, 0x11);
    const BlocksCase cases[] = {
        {"no data", {}, 0, true, 0, 0},
        {"inside one block", {{0x1010, 0x10}}, 0, true, 0x1000, 0x1040},
        {"whole blocks stay", {{0x1000, 0x80}}, 0, true, 0x1000, 0x1080},
        {"a gap between records is data", {{0x1000, 0x8}, {0x1100, 0x4}}, 0, true, 0x1000, 0x1140},
        {"blocks counted from the base", {{0x1000, 0x8}}, 0x20, true, 0x0FE0, 0x1020},
        {"data below the base starts at 0", {{0x10, 0x8}}, 0x1000, true, 0, 0x40},
        {"past the editor's largest image", {{0, 1}, {0x08000000, 1}}, 0, false, 0, 0},
        {"the largest image itself", {{0, 1}, {0x07FFFFFF, 1}}, 0, true, 0, 0x08000000},
    };
    for (const BlocksCase& c : cases) {
        std::vector<zx::ImageSegment> segments;
        for (const auto& [start, size] : c.segments)
            segments.push_back({start, size, data.data()});
        zx::CEditorBlocks blocks;
        ASSERT_EQ(c.ok, blocks.Make(segments, c.base)) << c.name;
        const std::vector<zx::ImageSegment>& made = blocks.Segments();
        if (c.start == c.end) {
            EXPECT_TRUE(made.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(1u, made.size()) << c.name;
        EXPECT_EQ(c.start, made[0].start) << c.name;
        EXPECT_EQ(c.end - c.start, made[0].size) << c.name;
        // The placed bytes where they were placed, FF everywhere else.
        for (uint64_t at = c.start; at < c.end; at += 0x100000 > c.end - c.start ? 1 : 0x10000) {
            bool placed = false;
            for (const auto& [start, size] : c.segments)
                placed = placed || (at >= start && at < start + size);
            ASSERT_EQ(placed ? 0x11 : 0xFF, made[0].data[at - c.start]) << c.name << " at " << std::hex << at;
        }
    }
}

} // namespace
