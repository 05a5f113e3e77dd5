#pragma once
// Two images compared as the addresses they hold data at: where both hold data and the
// bytes differ, and where only one of them holds data.

#include <cstdint>
#include <vector>

namespace zx {

// Data at [start, start + size); an image is a list of them, sorted and not overlapping.
struct ImageSegment {
    uint64_t start = 0;
    uint64_t size = 0;
    const uint8_t* data = nullptr;
};

enum class DiffKind { Differ, OnlyInA, OnlyInB };

// [start, end) of one finding.
struct DiffRange {
    DiffKind kind = DiffKind::Differ;
    uint64_t start = 0;
    uint64_t end = 0;
    bool operator==(const DiffRange&) const = default;
};

// Findings in address order; adjacent findings of one kind are joined.
std::vector<DiffRange> DiffImages(const std::vector<ImageSegment>& a, const std::vector<ImageSegment>& b);

} // namespace zx
