#pragma once
// The few number readers the file formats and fields need, each with its exact rule.

#include <cstdint>
#include <string>

namespace zx {

// List-file numbers: leading white space skipped, one optional sign ("-" negates modulo 2^32),
// for base 16 an optional 0x/0X prefix, digits up to the first non-digit of the base, the
// rest ignored. No digits give 0; a magnitude past 32 bits gives 0xFFFFFFFF whatever the sign.
uint32_t ParseListNumber(const std::string& text, int base);

// Signed 32-bit hexadecimal in the same manner (sign, 0x prefix, stop at the first non-hex
// character); values out of range saturate to INT32_MAX or INT32_MIN.
int32_t ParseSignedHex32(const std::string& text);

// Hexadecimal fields: zero to eight hex digits of either case, nothing else.
bool IsHexFieldText(const std::string& text);
// Value of a hex field's text (0 for empty text); false when the text is not a valid field.
bool ParseHexField(const std::string& text, uint32_t& value);
// Eight lower-case digits, as the fields show a value once they lose the focus.
std::string FormatHex8(uint32_t value);

} // namespace zx
