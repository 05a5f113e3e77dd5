// The checking pass's data ranges: records in any order, overlapping, touching or apart, as
// written or folded to the 29 bits the loader places data at.
#include "common/srecord.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/srecord_text.h"

#include <gtest/gtest.h>

namespace {

using zxtest::Counting;
using zxtest::Record;

struct Rec {
    int type;
    uint32_t address;
    size_t size;
};

std::string Text(std::initializer_list<Rec> records)
{
    std::string text;
    for (const Rec& r : records)
        text += Record(r.type, r.address, Counting(r.size)) + "\r\n";
    return text + "S9030000FC\r\n";
}

using Spans = std::vector<std::pair<uint64_t, uint64_t>>;

Spans SpansOf(const zx::RecordScan& scan)
{
    Spans spans;
    for (const zx::DataSpan& s : scan.spans)
        spans.emplace_back(s.start, s.end);
    return spans;
}

TEST(SRecordScan, RangesAreMergedAndOrdered)
{
    const struct {
        const char* name;
        std::string text;
        bool mask29;
        Spans spans;
    } cases[] = {
        {"an S1 record overlapped by a later one", Text({{1, 0x1000, 32}, {1, 0x1008, 8}}), false, {{0x1000, 0x1020}}},
        {"a later record reaching past an earlier one", Text({{1, 0x1008, 8}, {1, 0x1000, 32}}), false,
         {{0x1000, 0x1020}}},
        {"touching in order", Text({{2, 0x1000, 16}, {2, 0x1010, 16}}), false, {{0x1000, 0x1020}}},
        {"touching backwards", Text({{2, 0x1010, 16}, {2, 0x1000, 16}}), false, {{0x1000, 0x1020}}},
        {"one byte apart", Text({{3, 0x1000, 16}, {3, 0x1011, 1}}), false, {{0x1000, 0x1010}, {0x1011, 0x1012}}},
        {"a gap closed by a third record", Text({{1, 0x1000, 16}, {1, 0x1020, 16}, {1, 0x1010, 16}}), false,
         {{0x1000, 0x1030}}},
        {"sorted from back to front", Text({{1, 0x3000, 4}, {1, 0x2000, 4}, {1, 0x1000, 4}}), false,
         {{0x1000, 0x1004}, {0x2000, 0x2004}, {0x3000, 0x3004}}},
        {"ending at 4 GiB", Text({{3, 0xFFFFFFF0, 16}}), false, {{0xFFFFFFF0, 0x100000000}}},
        {"past 29 bits as written", Text({{3, 0xA0000000, 4}, {3, 0x4, 4}}), false,
         {{0x4, 0x8}, {0xA0000000, 0xA0000004}}},
        {"past 29 bits folded onto a touching record", Text({{3, 0xA0000000, 4}, {3, 0x4, 4}}), true, {{0, 8}}},
        {"folded, the bytes past the end of 29 bits going on at 0", Text({{3, 0x3FFFFFF8, 16}}), true,
         {{0, 8}, {0x1FFFFFF8, 0x20000000}}},
        {"folded over the end of 32 bits", Text({{3, 0xFFFFFFFC, 8}}), true, {{0, 4}, {0x1FFFFFFC, 0x20000000}}},
        {"no data records", Text({{0, 0, 4}, {5, 1, 0}}), false, {}},
    };
    for (const auto& c : cases) {
        zx::RecordScanOptions options;
        options.bMask29 = c.mask29;
        zx::RecordScan scan;
        zx::ScanSRecordText(c.text.data(), c.text.size(), scan, options);
        EXPECT_EQ(c.spans, SpansOf(scan)) << c.name;

        // The file scan reads in pieces and must come to the same ranges.
        zxtest::TempDir dir;
        zxtest::WriteText(dir.file("a.mot"), c.text);
        zx::RecordScan fromFile;
        ASSERT_EQ(0u, zx::ScanSRecordFile(dir.file("a.mot"), fromFile, options)) << c.name;
        EXPECT_EQ(c.spans, SpansOf(fromFile)) << c.name;
    }
}

} // namespace

namespace {

// The span arithmetic every stretch of bytes in the toolkit goes through.
TEST(DataSpanArithmetic, SizeContainsAndIntersect)
{
    const zx::DataSpan a{0x10, 0x20};
    EXPECT_EQ(a.size(), 0x10u);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a.contains(0x10));
    EXPECT_TRUE(a.contains(0x1F));
    EXPECT_FALSE(a.contains(0x20));
    EXPECT_FALSE(a.contains(0x0F));
    // An end not above the start is empty, with no size, whatever the start.
    EXPECT_TRUE((zx::DataSpan{0x20, 0x10}).empty());
    EXPECT_EQ((zx::DataSpan{0x20, 0x10}).size(), 0u);
    // A span ending at 4 GiB does not wrap.
    EXPECT_EQ(zx::DataSpan::OfSize(0xFFFFFFF0u, 0x10).size(), 0x10u);
    EXPECT_TRUE(zx::DataSpan::OfSize(0xFFFFFFF0u, 0x10).contains(0xFFFFFFFFu));

    struct Case { zx::DataSpan other; zx::DataSpan expected; };
    const Case cases[] = {
        {{0x00, 0x08}, {0x10, 0x10}},   // wholly before: empty
        {{0x00, 0x10}, {0x10, 0x10}},   // meets the start: nothing shared
        {{0x00, 0x11}, {0x10, 0x11}},
        {{0x18, 0x30}, {0x18, 0x20}},
        {{0x12, 0x14}, {0x12, 0x14}},   // inside
        {{0x20, 0x30}, {0x20, 0x20}},   // meets the end
        {{0x00, 0x40}, {0x10, 0x20}},   // covers
    };
    for (const Case& c : cases) {
        const zx::DataSpan got = a.intersect(c.other);
        EXPECT_EQ(got.start, c.expected.start) << std::hex << c.other.start << '-' << c.other.end;
        EXPECT_EQ(got.end, c.expected.end) << std::hex << c.other.start << '-' << c.other.end;
        EXPECT_EQ(got.size(), c.other.intersect(a).size());
    }
}

} // namespace
