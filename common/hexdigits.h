#pragma once
// Bytes as two upper-case hex digits, by table: the record writers format every byte of an
// image this way.

#include <cstdint>

namespace zx {

struct HexPairTable {
    char pair[256][2];
    constexpr HexPairTable() : pair()
    {
        const char* digits = "0123456789ABCDEF";
        for (int i = 0; i < 256; ++i) {
            pair[i][0] = digits[i >> 4];
            pair[i][1] = digits[i & 15];
        }
    }
};
inline constexpr HexPairTable kHexPairs;

// Writes the byte's two digits at out; returns one past them.
inline char* PutHexByte(char* out, uint8_t b)
{
    out[0] = kHexPairs.pair[b][0];
    out[1] = kHexPairs.pair[b][1];
    return out + 2;
}

} // namespace zx
