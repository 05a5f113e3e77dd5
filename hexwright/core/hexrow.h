#pragma once
// The text of one hex view row: address, 16 bytes as units of the view width in either byte
// order, and the character column, e.g. "  00000010  3031 3233 ... 3E3F   0123456789:;<=>?  ".

#include "common/byteorder.h"

#include <cstdint>
#include <string>

namespace zx {

// Row lengths in characters: BYTE, WORD, LONG.
inline constexpr int32_t kRowChars[3] = {81, 73, 69};

// The row starting at image offset 'offset' of pImage (16 bytes are read). In the Little byte
// order WORD and LONG units show their bytes reversed, and the character column follows the
// displayed order.
std::string FormatRow(const uint8_t* pImage, uint32_t offset, uint32_t dwBaseAddr, UnitWidth width,
                      Endian endian);

// The character column's byte: 0x20-0x7E and 0xA1-0xDF (half-width katakana in the Shift-JIS
// set) show as themselves, everything else as '.'.
inline char RowChar(uint8_t b)
{
    return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF) ? static_cast<char>(b) : '.';
}
// The Unicode character a column byte stands for (0xA1-0xDF map to U+FF61-U+FF9F).
inline char32_t RowCharCode(uint8_t b)
{
    const char c = RowChar(b);
    const uint8_t u = static_cast<uint8_t>(c);
    return u >= 0xA1 ? static_cast<char32_t>(0xFF61 + (u - 0xA1)) : static_cast<char32_t>(u);
}

} // namespace zx
