#pragma once
// The few number readers the file formats and fields need, each with its exact rule.

#include <cstdint>
#include <string>
#include <string_view>

namespace zx {

// 0 to 15 for a hex digit of either case, else -1.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// List-file numbers: leading white space skipped, one optional sign ("-" negates modulo 2^32),
// for base 16 an optional 0x/0X prefix, digits up to the first non-digit of the base, the
// rest ignored. No digits give 0; a magnitude past 32 bits gives 0xFFFFFFFF whatever the sign.
uint32_t ParseListNumber(std::string_view text, int base);

// Signed 32-bit numbers in the same manner (white space, sign, for hex the 0x prefix, stop at
// the first other character, no digits giving 0); values out of range saturate to INT32_MAX
// or INT32_MIN. The decimal one is what the catalogue texts get (device type, access widths,
// bus size texts, sector layouts).
int32_t ParseSignedHex32(std::string_view text);
int32_t ParseSignedDecimal(std::string_view text);

// Hexadecimal fields: zero to eight hex digits of either case, nothing else.
bool IsHexFieldText(const std::string& text);
// Value of a hex field's text (0 for empty text); false when the text is not a valid field.
bool ParseHexField(const std::string& text, uint32_t& value);
enum class HexCase { Lower, Upper };
// At least eight digits, more only for a value past 32 bits: lower case as the fields show a
// value once they lose the focus, upper case as zntx prints addresses and sizes.
std::string FormatHex8(uint64_t value, HexCase letters = HexCase::Lower);

} // namespace zx
