#pragma once
// S-record lines for fixtures, any record type, with the checksum made right (or, on purpose,
// wrong) here rather than by the writer under test.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zxtest {

// One record line without its line end: type 0-9, the address in as many digits as the type
// has, the data, and the checksum plus delta (a delta of 0 gives the right one).
inline std::string Record(int type, uint32_t address, const std::vector<uint8_t>& data, int delta = 0)
{
    static const int addrBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};
    const int ab = addrBytes[type];
    const unsigned count = static_cast<unsigned>(ab + data.size() + 1);
    unsigned sum = count;
    char buf[16];
    std::snprintf(buf, sizeof buf, "S%d%02X", type, count);
    std::string line = buf;
    for (int i = ab - 1; i >= 0; --i) {
        const unsigned b = (address >> (8 * i)) & 0xFF;
        sum += b;
        std::snprintf(buf, sizeof buf, "%02X", b);
        line += buf;
    }
    for (uint8_t b : data) {
        sum += b;
        std::snprintf(buf, sizeof buf, "%02X", b);
        line += buf;
    }
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>((~sum + delta) & 0xFF));
    return line + buf;
}

inline std::vector<uint8_t> Counting(size_t n, uint8_t first = 0)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(first + i);
    return v;
}

} // namespace zxtest
