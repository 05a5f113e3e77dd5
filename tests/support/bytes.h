#pragma once
// Bytes for images in tests: data that shows where each byte landed, and data with no pattern.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zxtest {

// n bytes counting up from first (wrapping past 0xFF): data that shows where each byte landed.
std::vector<uint8_t> Counting(size_t n, uint8_t first = 0);
// n bytes of a fixed pseudo-random sequence: every byte value, no pattern a fault could hide in.
std::vector<uint8_t> RandomBytes(size_t n, unsigned seed);

} // namespace zxtest
