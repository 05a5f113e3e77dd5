// The main dialog's derivations: Bus Size entries, chip count, sector offsets, erase runs.
#include "modsmith/core/sectors.h"

#include <gtest/gtest.h>

using namespace zx;

namespace {

using Strings = std::vector<std::string>;
using Offsets = std::vector<uint32_t>;

bool operator==(const ERASE_SECTOR& a, const ERASE_SECTOR& b)
{
    return a.dwStart == b.dwStart && a.wSize == b.wSize && a.wCount == b.wCount;
}

} // namespace

TEST(BusSizeEntries, FollowTheDevicesAccessWidths)
{
    struct Case { const char* access; Strings entries; };
    const Case cases[] = {
        {"16", {"16", "32(16 x 2)"}},
        {"8", {"8", "16(8 x 2)", "32(8 x 4)"}},
        {"8,16", {"8", "16(8 x 2)", "16", "32(8 x 4)", "32(16 x 2)"}},
        {"32", {"32"}},
        {"16,8", {"8", "16", "16(8 x 2)", "32(16 x 2)", "32(8 x 4)"}},
        // Widths that are not positive multiples of 8 are dropped; 64 fits no bus of 32 bits.
        {"0,-8,12,64", {}},
        {"", {}},
        {"24", {}},
        // A width that is no whole number of bytes names no Bus Size, though it divides one.
        {"4,8", {"8", "16(8 x 2)", "32(8 x 4)"}},
        {" 16bit", {"16", "32(16 x 2)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BusSizeEntries(c.access), c.entries) << "Access=" << c.access;
}

TEST(BusSizeEntries, StoredIndexPastTheListSelectsTheLastEntry)
{
    EXPECT_EQ(ClampBusIndex(4, 2), 1);
    EXPECT_EQ(ClampBusIndex(1, 2), 1);
    EXPECT_EQ(ClampBusIndex(0, 5), 0);
    EXPECT_EQ(ClampBusIndex(0, 0), -1);   // a device without usable widths: nothing selected
    EXPECT_EQ(ClampBusIndex(3, 0), -1);
}

TEST(ParseChipCount, ReadsTheDeviceCountOfTheBusText)
{
    struct Case { const char* text; int32_t chips; };
    const Case cases[] = {
        {"32(16 x 2)", 2}, {"16", 1}, {"32(8 x 4)", 4}, {"16(8 x 2)", 2},
        {"32(8 x 0)", 1}, {"32(8 x -3)", 1}, {"32(8 x 4", 1}, {"32(8)", 1}, {"", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseChipCount(c.text), c.chips) << c.text;
}

TEST(ParseSectorLayout, BootBlockLayoutWithOneAndTwoChips)
{
    const Offsets one = {0x0000, 0x2000, 0x4000, 0x6000, 0x8000, 0xA000, 0xC000, 0xE000,
                         0x10000, 0x20000, 0x30000, 0x40000};
    Offsets offsets {0xDEAD};   // emptied first
    ParseSectorLayout("8*8|64*3", 1, offsets);
    EXPECT_EQ(offsets, one);

    Offsets two;
    for (uint32_t v : one)
        two.push_back(v * 2);
    ParseSectorLayout("8*8|64*3", 2, offsets);
    EXPECT_EQ(offsets, two);
}

TEST(ParseSectorLayout, FieldForms)
{
    struct Case { const char* text; int32_t chips; Offsets offsets; };
    const Case cases[] = {
        {"64", 1, {0, 0x10000}},
        {"64*2|128", 1, {0, 0x10000, 0x20000, 0x40000}},
        {"8*0|64", 1, {0, 0x10000}},          // a count of 0 adds nothing
        {"8*-2|64", 1, {0, 0x10000}},
        {"64*2", 4, {0, 0x40000, 0x80000}},
        {"4194304*2", 1, {0, 0, 0}},          // 4 GiB sectors wrap to 0 in 32 bits
    };
    for (const Case& c : cases) {
        Offsets offsets;
        ParseSectorLayout(c.text, c.chips, offsets);
        EXPECT_EQ(offsets, c.offsets) << c.text;
    }
}

TEST(ParseSectorLayout, HugeCountsStopAtTheSectorLimit)
{
    Offsets offsets;
    ParseSectorLayout("64*2000000000|8", 1, offsets);
    ASSERT_EQ(kMaxSectors + 1, offsets.size());
    EXPECT_EQ(static_cast<uint32_t>(0x10000u * (kMaxSectors - 1)), offsets[kMaxSectors - 1]);
    EXPECT_EQ(static_cast<uint32_t>(0x10000u * kMaxSectors), offsets.back());   // the end offset, wrapped as offsets do
}

TEST(CollectEraseSectors, JoinsAdjacentEqualSectorsIntoRuns)
{
    Offsets layout;
    ParseSectorLayout("8*8|64*3", 1, layout);
    const uint32_t end = layout.back();
    layout.pop_back();

    struct Case { const char* name; std::vector<int> selected; std::vector<ERASE_SECTOR> runs; };
    const Case cases[] = {
        // 0x4000, 0x6000 and 0x10000 of 8*8|64*3.
        {"example", {2, 3, 8}, {{0x4000, 8, 2}, {0x10000, 64, 1}, kEraseSectorEnd}},
        {"any order", {8, 3, 2}, {{0x4000, 8, 2}, {0x10000, 64, 1}, kEraseSectorEnd}},
        {"gap splits", {0, 2}, {{0x0000, 8, 1}, {0x4000, 8, 1}, kEraseSectorEnd}},
        {"size change splits", {7, 8}, {{0xE000, 8, 1}, {0x10000, 64, 1}, kEraseSectorEnd}},
        // The last sector's size comes from the end of the flash.
        {"last sector", {10}, {{0x30000, 64, 1}, kEraseSectorEnd}},
        {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {{0, 8, 8}, {0x10000, 64, 3}, kEraseSectorEnd}},
        {"none", {}, {kEraseSectorEnd}},
        {"outside the list", {-1, 11, 2}, {{0x4000, 8, 1}, kEraseSectorEnd}},
    };
    for (const Case& c : cases) {
        std::vector<ERASE_SECTOR> runs {{1, 2, 3}};   // emptied first
        CollectEraseSectors(layout, end, c.selected, runs);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (size_t i = 0; i < runs.size(); ++i)
            EXPECT_TRUE(runs[i] == c.runs[i]) << c.name << " run " << i << ": " << std::hex << runs[i].dwStart
                                              << " " << runs[i].wSize << " " << runs[i].wCount;
    }
}

TEST(CollectEraseSectors, TwoChipsDoubleStartsAndSizes)
{
    Offsets layout;
    ParseSectorLayout("8*8|64*3", 2, layout);
    const uint32_t end = layout.back();
    layout.pop_back();
    std::vector<ERASE_SECTOR> runs;
    CollectEraseSectors(layout, end, {2, 3, 10}, runs);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0] == (ERASE_SECTOR {0x8000, 16, 2}));
    EXPECT_TRUE(runs[1] == (ERASE_SECTOR {0x60000, 128, 1}));
    EXPECT_TRUE(IsEraseSectorEnd(runs[2]));
}

TEST(CollectEraseSectors, ARunLongerThanSixteenBitsGoesOnInANewRecord)
{
    // 65536 sectors of 1 KB (as many as a layout holds): a single record would count 65536
    // in 16 bits, that is 0.
    Offsets layout;
    ParseSectorLayout("1*65536", 1, layout);
    const uint32_t end = layout.back();
    layout.pop_back();
    std::vector<int> all(layout.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    std::vector<ERASE_SECTOR> runs;
    CollectEraseSectors(layout, end, all, runs);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0] == (ERASE_SECTOR {0, 1, 0xFFFF}));
    EXPECT_TRUE(runs[1] == (ERASE_SECTOR {0xFFFF * 1024, 1, 1}));
    EXPECT_TRUE(IsEraseSectorEnd(runs[2]));
}

TEST(SectorsTouched, SectorsMetByAnyByteOfTheData)
{
    // "8*8|64*3" from base 0x01000000: eight 8 KB sectors, then three of 64 KB up to 0x40000.
    Offsets layout;
    ParseSectorLayout("8*8|64*3", 1, layout);
    const uint32_t base = 0x01000000;
    struct Case {
        const char* name;
        std::vector<DataSpan> spans;
        std::vector<int> sectors;
        std::vector<DataSpan> outside;
    };
    const Case cases[] = {
        {"OneByteAtASectorStart", {{0x01002000, 0x01002001}}, {1}, {}},
        {"LastByteOfASector", {{0x01001FFF, 0x01002000}}, {0}, {}},
        {"AcrossABoundary", {{0x01001FFF, 0x01002001}}, {0, 1}, {}},
        {"SpansInAnyOrderAndOverlapping",
         {{0x01030000, 0x01030010}, {0x01000000, 0x01000100}, {0x01000080, 0x01004000}}, {0, 1, 10}, {}},
        {"OneSpanOverManySectors", {{0x0100E000, 0x01021000}}, {7, 8, 9}, {}},
        {"EmptySpansTouchNothing", {{0x01000000, 0x01000000}}, {}, {}},
        {"BeforeAndPastTheDevice", {{0x00FFFFF0, 0x01000010}, {0x0103FFF0, 0x01040020}}, {0, 10},
         {{0x00FFFFF0, 0x01000000}, {0x01040000, 0x01040020}}},
        {"WhollyOutside", {{0x02000000, 0x02000100}}, {}, {{0x02000000, 0x02000100}}},
        // Data up to the device's last byte lies inside it.
        {"EndingAtTheDevicesEnd", {{0x0103FFF0, 0x01040000}}, {10}, {}},
        // Spans that touch are one stretch of data, outside as inside.
        {"TouchingSpansPastTheDevice", {{0x01040010, 0x01040020}, {0x01040000, 0x01040010}}, {},
         {{0x01040000, 0x01040020}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SectorsTouched(layout, base, c.spans), c.sectors) << c.name;
        const std::vector<DataSpan> outside = SpansOutsideSectors(layout, base, c.spans);
        ASSERT_EQ(outside.size(), c.outside.size()) << c.name;
        for (size_t i = 0; i < outside.size(); ++i) {
            EXPECT_EQ(outside[i].start, c.outside[i].start) << c.name;
            EXPECT_EQ(outside[i].end, c.outside[i].end) << c.name;
        }
    }
}

TEST(SectorsTouched, TwoChipsAndAFlashEndingAt4GiB)
{
    // Two chips side by side double every sector; a base near the top must not wrap to 0.
    Offsets layout;
    ParseSectorLayout("64*4", 2, layout);
    EXPECT_EQ(SectorsTouched(layout, 0xFFF80000, {{0xFFFA0000, 0xFFFA0001}, {0x00000000, 0x00000010}}),
              (std::vector<int>{1}));
    EXPECT_EQ(SectorsTouched(layout, 0xFFF80000, {{0xFFFFFFFF, 0x100000000}}), (std::vector<int>{3}));
    // Zero-sized sectors hold nothing.
    ParseSectorLayout("0*2|8", 1, layout);
    EXPECT_EQ(SectorsTouched(layout, 0, {{0, 0x2000}}), (std::vector<int>{2}));
}
