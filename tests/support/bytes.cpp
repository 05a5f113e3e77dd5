/*
 * Fills byte vectors from the arguments alone, so the same call gives the same bytes.
 */
#include "tests/support/bytes.h"

#include <random>

namespace zxtest {

std::vector<uint8_t> Counting(size_t n, uint8_t first)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(first + i);
    return v;
}

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    // Keeps the low 8 bits of each draw.
    for (auto& b : v)
        b = static_cast<uint8_t>(rng());
    return v;
}

} // namespace zxtest
