// Image comparison: the ranges where the built image (A) and the read-back one (B) differ,
// what a NOR flash makes of each, the ranges where only one holds data, and their summary.
#include "hexwright/core/imagecompare.h"
#include "tests/support/bytes.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <random>
#include <string>

namespace zx {

void PrintTo(const DiffRange& r, std::ostream* os)
{
    static const char* const kinds[] = {"differ", "only-a", "only-b"};
    static const char* const verdicts[] = {"needs erase", "not programmed", "other"};
    *os << kinds[static_cast<int>(r.kind)] << "/" << verdicts[static_cast<int>(r.verdict)] << " [" << std::hex
        << r.start << ", " << r.end << ")";
}

} // namespace zx

namespace {

using zx::DiffKind;
using zx::DiffRange;
using zx::FlashVerdict;
using zx::ImageSegment;
using Bytes = std::vector<uint8_t>;

constexpr DiffKind D = DiffKind::Differ, A = DiffKind::OnlyInA, B = DiffKind::OnlyInB;
constexpr FlashVerdict Erase = FlashVerdict::NeedsErase, Unwritten = FlashVerdict::NotProgrammed,
                       Other = FlashVerdict::Other;

struct Seg {
    uint64_t start;
    Bytes bytes;
};

struct DiffCase {
    const char* name;
    std::vector<Seg> a;
    std::vector<Seg> b;
    std::vector<DiffRange> found;
};

std::ostream& operator<<(std::ostream& o, const DiffCase& c)
{
    return o << c.name;
}

std::vector<ImageSegment> Segments(const std::vector<Seg>& list)
{
    std::vector<ImageSegment> out;
    for (const Seg& s : list)
        out.push_back({s.start, s.bytes.size(), s.bytes.data()});
    return out;
}

Bytes Filled(size_t n, uint8_t value)
{
    return Bytes(n, value);
}

Bytes With(Bytes bytes, size_t at, std::initializer_list<uint8_t> values)
{
    for (uint8_t v : values)
        bytes[at++] = v;
    return bytes;
}

const Bytes kPage = zxtest::Counting(5000, 0x10);   // past one 4 KiB piece of the byte comparison

class DiffCases : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DiffCases, FindsTheRangesAndVerdicts)
{
    const DiffCase& c = GetParam();
    EXPECT_EQ(c.found, zx::DiffImages(Segments(c.a), Segments(c.b)));
}

INSTANTIATE_TEST_SUITE_P(
    Images, DiffCases,
    ::testing::Values(
        DiffCase{"BothEmpty", {}, {}, {}},
        DiffCase{"Equal", {{0x100, {1, 2, 3, 4}}}, {{0x100, {1, 2, 3, 4}}}, {}},
        // The same bytes cut into other segments are the same image.
        DiffCase{"EqualInOtherPieces", {{0x100, {1, 2, 3, 4, 5, 6}}}, {{0x100, {1, 2}}, {0x102, {3, 4, 5, 6}}}, {}},
        DiffCase{"OneByte", {{0x100, {0xA5, 0xA5, 0xA5}}}, {{0x100, {0xA5, 0x25, 0xA5}}}, {{D, Erase, 0x101, 0x102}}},
        // 1 -> 0 only: the flash holds a 0 the image wants as 1, which no write can undo.
        DiffCase{"OneToZeroOnly", {{0, {0xFF, 0xF0, 0x81}}}, {{0, {0x7F, 0x00, 0x80}}}, {{D, Erase, 0, 3}}},
        // 0 -> 1 only: bits a write could still clear; FF is the write that never happened.
        DiffCase{"ZeroToOneOnly", {{0, {0x00, 0x12, 0x80}}}, {{0, {0x01, 0x13, 0xFF}}},
                 {{D, Other, 0, 2}, {D, Unwritten, 2, 3}}},
        // Bits both ways in one byte: the 1 -> 0 bit decides.
        DiffCase{"MixedBits", {{0, {0x0F, 0xAA}}}, {{0, {0xF0, 0x55}}}, {{D, Erase, 0, 2}}},
        DiffCase{"AllFFAgainstData", {{0x2000, {0x12, 0x34, 0xFF, 0x56}}}, {{0x2000, Filled(4, 0xFF)}},
                 {{D, Unwritten, 0x2000, 0x2002}, {D, Unwritten, 0x2003, 0x2004}}},
        // The other way round: data where the image wants FF needs the sector erased.
        DiffCase{"DataAgainstAllFF", {{0x2000, Filled(2, 0xFF)}}, {{0x2000, {0x00, 0xFE}}}, {{D, Erase, 0x2000, 0x2002}}},
        // A run of differing bytes is split where the verdict changes, and joined where it
        // does not, whatever lies between the bytes.
        DiffCase{"VerdictChangesInsideARun", {{0, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0}}}, {{0, {0x70, 0xF1, 0xFF, 0xFF, 0x00}}},
                 {{D, Erase, 0, 1}, {D, Other, 1, 2}, {D, Unwritten, 2, 4}, {D, Erase, 4, 5}}},
        DiffCase{"RunsOfDifferingBytes", {{0, Filled(8, 0x55)}}, {{0, {0x55, 0x54, 0x54, 0x55, 0x55, 0x54, 0x55, 0x55}}},
                 {{D, Erase, 1, 3}, {D, Erase, 5, 6}}},
        // Across a 64-byte block, a 4 KiB piece and a segment boundary of either image: one range.
        DiffCase{"RunAcrossBlockAndPieceBoundaries", {{0, kPage}}, {{0, With(kPage, 4094, {0, 0, 0, 0})}},
                 {{D, Erase, 4094, 4098}}},
        DiffCase{"RunAcrossSegmentBoundaries",
                 {{0x1000, Filled(0x40, 0)}, {0x1040, Filled(0x40, 0)}},
                 {{0x1000, Filled(0x20, 0)}, {0x1020, Filled(0x40, 0x0F)}, {0x1060, Filled(0x20, 0)}},
                 {{D, Other, 0x1020, 0x1060}}},
        // Present against absent, both ways: a kind of its own, FF or not.
        DiffCase{"OnlyInEither", {{0x10, {0xFF, 0xFF}}}, {{0x20, {0xC3, 0xFF}}},
                 {{A, Unwritten, 0x10, 0x12}, {B, Other, 0x20, 0x22}}},
        // A overlaps B's start: A's head only in A, the rest compared, B's tail only in B.
        DiffCase{"PartlyOverlapping", {{0x10, {1, 2, 3, 4}}}, {{0x12, {3, 0, 5, 6}}},
                 {{A, Unwritten, 0x10, 0x12}, {D, Erase, 0x13, 0x14}, {B, Other, 0x14, 0x16}}},
        DiffCase{"HoleInTheMiddle", {{0, {1, 2, 3, 4, 5, 6}}}, {{0, {1, 2}}, {4, {5, 6}}}, {{A, Unwritten, 2, 4}}},
        // Neighbours of different kinds stay apart even with the same verdict.
        DiffCase{"OnlyInAThenNotProgrammed", {{0, {1, 2, 3, 4}}}, {{2, {0xFF, 0xFF}}},
                 {{A, Unwritten, 0, 2}, {D, Unwritten, 2, 4}}},
        // Ranges end at 4 GiB without wrapping.
        DiffCase{"AtTheTopOfTheAddressSpace", {{0xFFFFFFFE, {1, 2}}}, {{0xFFFFFFFF, {0}}},
                 {{A, Unwritten, 0xFFFFFFFE, 0xFFFFFFFF}, {D, Erase, 0xFFFFFFFF, 0x100000000}}}),
    [](const ::testing::TestParamInfo<DiffCase>& info) { return std::string(info.param.name); });

// Segments of both images in every arrangement: findings in address order whichever image
// starts first, neighbours of one kind joined, segments of one image touching or apart.
TEST(DiffImages, FindingsInAddressOrder)
{
    // Image bytes: 0x10 everywhere, 0x20 where an image differs (a bit 0 -> 1 as B sees it).
    static const Bytes same(0x100, 0x10), other(0x100, 0x30);
    struct S {
        uint64_t start, size;
        bool differs = false;
    };
    const auto image = [](std::initializer_list<S> segs) {
        std::vector<ImageSegment> list;
        for (const S& s : segs)
            list.push_back({s.start, s.size, (s.differs ? other : same).data()});
        return list;
    };
    const struct {
        const char* name;
        std::vector<ImageSegment> a, b;
        std::vector<DiffRange> ranges;
    } cases[] = {
        {"B starts first", image({{0x1010, 0x20}}), image({{0x1000, 0x20}}),
         {{B, Other, 0x1000, 0x1010}, {A, Unwritten, 0x1020, 0x1030}}},
        {"A starts first", image({{0x1000, 0x20}}), image({{0x1010, 0x20}}),
         {{A, Unwritten, 0x1000, 0x1010}, {B, Other, 0x1020, 0x1030}}},
        {"B inside A, differing", image({{0x1000, 0x30}}), image({{0x1010, 0x10, true}}),
         {{A, Unwritten, 0x1000, 0x1010}, {D, Other, 0x1010, 0x1020}, {A, Unwritten, 0x1020, 0x1030}}},
        {"A's touching segments against one of B", image({{0x1000, 0x10, true}, {0x1010, 0x10, true}}),
         image({{0x1000, 0x20}}), {{D, Erase, 0x1000, 0x1020}}},
        {"touching segments only A has", image({{0x1000, 0x10}, {0x1010, 0x10}, {0x1040, 0x8}}), image({}),
         {{A, Unwritten, 0x1000, 0x1020}, {A, Unwritten, 0x1040, 0x1048}}},
        {"B across a gap of A", image({{0x1000, 0x10}, {0x1020, 0x10}}), image({{0x1008, 0x20}}),
         {{A, Unwritten, 0x1000, 0x1008}, {B, Other, 0x1010, 0x1020}, {A, Unwritten, 0x1028, 0x1030}}},
        {"each starting in the other's gap", image({{0x1000, 0x10}, {0x1030, 0x10}}),
         image({{0x1008, 0x10}, {0x1020, 0x18, true}}),
         {{A, Unwritten, 0x1000, 0x1008},
          {B, Other, 0x1010, 0x1018},
          {B, Other, 0x1020, 0x1030},
          {D, Other, 0x1030, 0x1038},
          {A, Unwritten, 0x1038, 0x1040}}},
        {"empty segments count for nothing", image({{0x1000, 0}, {0x1000, 0x10}}), image({{0x1000, 0x10}, {0x1010, 0}}),
         {}},
        {"equal", image({{0x1000, 0x10}, {0xFFFFFFF0, 0x10}}), image({{0x1000, 0x10}, {0xFFFFFFF0, 0x10}}), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ranges, zx::DiffImages(c.a, c.b)) << c.name;
}

// The label of one address, the definition spelt out byte by byte.
std::optional<std::pair<DiffKind, FlashVerdict>> LabelAt(const std::vector<std::optional<uint8_t>>& a,
                                                         const std::vector<std::optional<uint8_t>>& b, size_t i)
{
    if (a[i] && b[i]) {
        if (*a[i] == *b[i])
            return std::nullopt;
        const bool erase = (*a[i] & ~*b[i] & 0xFF) != 0;
        return std::pair{D, erase ? Erase : *b[i] == 0xFF ? Unwritten : Other};
    }
    if (a[i])
        return std::pair{A, Unwritten};
    if (b[i])
        return std::pair{B, Other};
    return std::nullopt;
}

// Random images of few byte values, with holes, cut into random segments: the ranges are the
// maximal runs of one label, exactly.
TEST(DiffImages, RangesAreTheRunsOfEachBytesLabel)
{
    std::mt19937 rng(31);
    const uint8_t values[] = {0x00, 0x0F, 0xF0, 0xFF, 0x5A};
    for (int round = 0; round < 200; ++round) {
        // Every fourth round long, in long segments and nearly equal: past the comparison's
        // 256-byte parts and 4 KiB pieces, with few differences to find in them.
        const bool sparse = round % 4 == 0;
        const size_t n = 1 + rng() % (sparse ? 9000 : 300);
        const unsigned holes = sparse ? 3000 : 7, cuts = sparse ? 3000 : 11;
        std::vector<std::optional<uint8_t>> image[2];
        std::vector<Seg> segs[2];
        for (int side = 0; side < 2; ++side) {
            for (size_t i = 0; i < n; ++i) {
                if (side == 1 && sparse && rng() % 50 != 0)
                    image[side].push_back(image[0][i]);
                else if (rng() % holes == 0)
                    image[side].push_back(std::nullopt);
                else
                    image[side].push_back(values[rng() % 5]);
            }
            // Runs of present bytes, cut at random places too.
            for (size_t i = 0; i < n;) {
                if (!image[side][i]) {
                    ++i;
                    continue;
                }
                Seg s{i, {}};
                while (i < n && image[side][i] && (s.bytes.empty() || rng() % cuts != 0))
                    s.bytes.push_back(*image[side][i++]);
                segs[side].push_back(std::move(s));
            }
        }
        std::vector<DiffRange> expected;
        for (size_t i = 0; i < n; ++i) {
            const auto label = LabelAt(image[0], image[1], i);
            if (!label)
                continue;
            if (!expected.empty() && expected.back().end == i && expected.back().kind == label->first &&
                expected.back().verdict == label->second)
                ++expected.back().end;
            else
                expected.push_back({label->first, label->second, i, i + 1});
        }
        ASSERT_EQ(expected, zx::DiffImages(Segments(segs[0]), Segments(segs[1]))) << "round " << round;
    }
}

TEST(DiffImages, SummaryCountsDifferingBytesNeedingEraseAndOneSidedDataApart)
{
    const std::vector<DiffRange> ranges = {
        {D, Erase, 0, 3}, {D, Other, 3, 4}, {A, Unwritten, 8, 0x10}, {D, Unwritten, 0x10, 0x12},
        {B, Other, 0x20, 0x21}, {D, Erase, 0x30, 0x31}};
    const zx::DiffSummary sum = zx::SummarizeDiff(ranges);
    EXPECT_EQ(7u, sum.differBytes);
    EXPECT_EQ(4u, sum.differRanges);
    EXPECT_EQ(4u, sum.eraseBytes);
    EXPECT_EQ(2u, sum.eraseRanges);
    EXPECT_EQ(9u, sum.onlyBytes);
    EXPECT_EQ(2u, sum.onlyRanges);
    // The erase list comes from the ranges that need an erase, and only those.
    EXPECT_EQ((std::vector<zx::DataSpan>{{0, 3}, {0x30, 0x31}}), zx::NeedsEraseSpans(ranges));
    // Counted out again, nothing is left.
    zx::DiffSummary back = sum;
    for (const DiffRange& r : ranges)
        back.Count(r, -1);
    EXPECT_EQ(zx::DiffSummary{}, back);
}

} // namespace
