// Image differences: bytes that differ where both hold data, and what only one holds, in
// address order with neighbours of one kind joined.
#include "zntx/core/imagediff.h"

#include <gtest/gtest.h>
#include <ostream>

namespace zx {

void PrintTo(const DiffRange& r, std::ostream* os)
{
    *os << static_cast<int>(r.kind) << " [" << std::hex << r.start << ", " << r.end << ")";
}

} // namespace zx

namespace {

using zx::DiffKind;
using zx::DiffRange;
using zx::ImageSegment;

// A segment's bytes given as text; the buffers live as long as the case.
struct Seg {
    uint64_t start;
    std::string bytes;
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
        out.push_back({s.start, s.bytes.size(), reinterpret_cast<const uint8_t*>(s.bytes.data())});
    return out;
}

const std::string kPage(5000, 'p');   // past one 4 KiB piece of the byte comparison

std::string WithByte(std::string text, size_t at, char c)
{
    return text.replace(at, 1, 1, c);
}

class DiffCases : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DiffCases, FindsTheRanges)
{
    const DiffCase& c = GetParam();
    EXPECT_EQ(c.found, zx::DiffImages(Segments(c.a), Segments(c.b)));
}

INSTANTIATE_TEST_SUITE_P(
    Images, DiffCases,
    ::testing::Values(
        DiffCase{"BothEmpty", {}, {}, {}},
        DiffCase{"Equal", {{0x100, "abcd"}}, {{0x100, "abcd"}}, {}},
        // The same bytes cut into other segments are the same image.
        DiffCase{"EqualInOtherPieces", {{0x100, "abcdef"}}, {{0x100, "ab"}, {0x102, "cdef"}}, {}},
        DiffCase{"OneByteDiffers", {{0x100, "abcd"}}, {{0x100, "abXd"}}, {{DiffKind::Differ, 0x102, 0x103}}},
        DiffCase{"RunsOfDifferingBytes",
                 {{0, "aaaaaaaa"}},
                 {{0, "aXXaaXaa"}},
                 {{DiffKind::Differ, 1, 3}, {DiffKind::Differ, 5, 6}}},
        DiffCase{"OnlyInEither", {{0x10, "ab"}}, {{0x20, "cd"}},
                 {{DiffKind::OnlyInA, 0x10, 0x12}, {DiffKind::OnlyInB, 0x20, 0x22}}},
        // A overlaps B's start: A's head only in A, the rest compared, B's tail only in B.
        DiffCase{"PartlyOverlapping", {{0x10, "abcd"}}, {{0x12, "cXef"}},
                 {{DiffKind::OnlyInA, 0x10, 0x12}, {DiffKind::Differ, 0x13, 0x14}, {DiffKind::OnlyInB, 0x14, 0x16}}},
        // A hole in B inside A's one segment.
        DiffCase{"HoleInTheMiddle", {{0, "abcdef"}}, {{0, "ab"}, {4, "ef"}}, {{DiffKind::OnlyInA, 2, 4}}},
        // A difference that runs from one 4 KiB piece into the next stays one range.
        DiffCase{"DifferenceAcrossAPieceBoundary",
                 {{0, kPage}},
                 {{0, WithByte(WithByte(kPage, 4095, 'x'), 4096, 'y')}},
                 {{DiffKind::Differ, 4095, 4097}}},
        // Ranges end at 4 GiB without wrapping.
        DiffCase{"AtTheTopOfTheAddressSpace", {{0xFFFFFFFE, "ab"}}, {{0xFFFFFFFF, "X"}},
                 {{DiffKind::OnlyInA, 0xFFFFFFFE, 0xFFFFFFFF}, {DiffKind::Differ, 0xFFFFFFFF, 0x100000000}}}),
    [](const ::testing::TestParamInfo<DiffCase>& info) { return std::string(info.param.name); });

} // namespace
