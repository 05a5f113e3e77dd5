#pragma once
// Two images compared byte by byte where either holds data, and what a NOR flash makes of each
// difference. Image A is the one built (what the flash should hold), image B the other one
// (what was read back from the board). NOR flash programs bits from 1 to 0 only and an erase
// sets a whole sector to FF, so a byte can tell why it differs:
//
//   both hold data, the bytes differ:
//     NeedsErase     some bit is 1 in A and 0 in B: no programming makes that 1 again; the
//                    sector was not erased, or was programmed twice
//     NotProgrammed  B holds FF: the write never reached it
//     Other          B holds only bits that programming A could still clear (B has 1s where
//                    A has 0s, and is not FF): an interrupted or partial write
//   only A holds data (OnlyInA): NotProgrammed, as if B held FF there
//   only B holds data (OnlyInB): Other; A says nothing about those bytes
//
// "Holds data" is what each image says of itself (records placed, blocks marked), never a
// byte value: FF where the other image holds nothing is a difference of its own kind
// (OnlyInA, OnlyInB), counted apart from the bytes that differ.
//
// A range is a maximal run of adjacent bytes with the same kind and verdict: a run of
// differing bytes is split where the verdict changes, and ranges meet across block, sector
// and segment boundaries (neither of which the comparison knows of). Per-byte labels make
// the ranges of a part of the images the same as that part of the ranges of the whole, which
// lets the editor compare again only what an edit touched.

#include "common/dataspans.h"

#include <cstdint>
#include <vector>

namespace zx {

// Data at [start, start + size); an image is a list of them, sorted and not overlapping
// (touching is fine).
struct ImageSegment {
    uint64_t start = 0;
    uint64_t size = 0;
    const uint8_t* data = nullptr;
};

enum class DiffKind { Differ, OnlyInA, OnlyInB };
enum class FlashVerdict { NeedsErase, NotProgrammed, Other };

// What the flash makes of one byte of A where B holds b: both hold data and a != b.
constexpr FlashVerdict VerdictOf(uint8_t a, uint8_t b)
{
    if (a & ~b & 0xFF)
        return FlashVerdict::NeedsErase;
    return b == 0xFF ? FlashVerdict::NotProgrammed : FlashVerdict::Other;
}

// [start, end) of one finding.
struct DiffRange {
    DiffKind kind = DiffKind::Differ;
    FlashVerdict verdict = FlashVerdict::Other;
    uint64_t start = 0;
    uint64_t end = 0;

    uint64_t size() const { return end - start; }
    bool SameLabel(const DiffRange& other) const { return kind == other.kind && verdict == other.verdict; }
    bool operator==(const DiffRange&) const = default;
};

// The ranges in address order. Bytes equal in both images, and addresses neither holds data
// at, are in none.
std::vector<DiffRange> DiffImages(const std::vector<ImageSegment>& a, const std::vector<ImageSegment>& b);

// What the ranges add up to.
struct DiffSummary {
    uint64_t differBytes = 0;    // both hold data, the bytes differ
    uint64_t differRanges = 0;
    uint64_t eraseBytes = 0;     // of those, the ones that need an erase
    uint64_t eraseRanges = 0;
    uint64_t onlyBytes = 0;      // one image holds data, the other none (either way)
    uint64_t onlyRanges = 0;

    // Counts a range in (sign 1) or out (sign -1).
    void Count(const DiffRange& range, int sign = 1);
    bool operator==(const DiffSummary&) const = default;
};
DiffSummary SummarizeDiff(const std::vector<DiffRange>& ranges);

// The ranges that need an erase, as spans: the sectors they touch make the erase list.
std::vector<DataSpan> NeedsEraseSpans(const std::vector<DiffRange>& ranges);

} // namespace zx
