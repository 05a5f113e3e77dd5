/*
 * Turns text into 32-bit numbers and back into hex. The list and signed readers share ScanNumber,
 * which stops at the first foreign character, and differ in how they treat sign and overflow; the
 * field functions instead reject text that is not wholly hex digits.
 */
#include "common/numparse.h"

#include <cinttypes>
#include <cstdio>

namespace zx {

namespace {

// A digit's value for the bases read here (10 and 16); anything else is past every base.
int DigitValue(char c)
{
    const int d = HexDigitValue(c);
    // 99 lies above both bases, so one test against the base ends the scan for letters and
    // punctuation alike.
    return d < 0 ? 99 : d;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Shared scan: sign, prefix, digits. Returns the magnitude saturated at 'limit' and whether
// it overflowed.
struct Scan {
    bool negative = false;
    bool overflow = false;
    uint64_t magnitude = 0;
};

Scan ScanNumber(std::string_view text, int base, uint64_t limit)
{
    Scan s;
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        s.negative = text[i] == '-';
        ++i;
    }
    // "0x" counts as a prefix only when a hex digit follows; otherwise the 0 is the number.
    if (base == 16 && i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        DigitValue(text[i + 2]) < 16)
        i += 2;
    for (; i < text.size(); ++i) {
        int d = DigitValue(text[i]);
        if (d >= base)
            break;
        // After an overflow the remaining digits are passed over and the magnitude stays as it
        // was, so callers must test overflow first. With limits of at most 32 bits the 64-bit
        // product cannot wrap.
        if (!s.overflow) {
            s.magnitude = s.magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
            if (s.magnitude > limit)
                s.overflow = true;
        }
    }
    return s;
}

int32_t SignedResult(const Scan& s)
{
    // The limit 80000000 hex admits the magnitude of INT32_MIN, so "-80000000" converts exactly;
    // negating in 64 bits avoids signed overflow. The same magnitude without a sign gives
    // INT32_MAX.
    if (s.negative)
        return s.overflow ? INT32_MIN : static_cast<int32_t>(-static_cast<int64_t>(s.magnitude));
    if (s.overflow || s.magnitude > 0x7FFFFFFFull)
        return INT32_MAX;
    return static_cast<int32_t>(s.magnitude);
}

} // namespace

uint32_t ParseListNumber(std::string_view text, int base)
{
    Scan s = ScanNumber(text, base, 0xFFFFFFFFull);
    if (s.overflow)
        return 0xFFFFFFFFu;
    uint32_t v = static_cast<uint32_t>(s.magnitude);
    // Unsigned subtraction wraps, so "-1" gives FFFFFFFF.
    return s.negative ? 0u - v : v;
}

int32_t ParseSignedHex32(std::string_view text)
{
    return SignedResult(ScanNumber(text, 16, 0x80000000ull));
}

int32_t ParseSignedDecimal(std::string_view text)
{
    return SignedResult(ScanNumber(text, 10, 0x80000000ull));
}

bool IsHexFieldText(const std::string& text)
{
    // Eight digits fill exactly 32 bits, so ParseHexField cannot overflow.
    if (text.size() > 8)
        return false;
    for (char c : text) {
        if (HexDigitValue(c) < 0)
            return false;
    }
    return true;
}

bool ParseHexField(const std::string& text, uint32_t& value)
{
    if (!IsHexFieldText(text))
        return false;
    uint32_t v = 0;
    for (char c : text)
        v = v * 16 + static_cast<uint32_t>(HexDigitValue(c));
    // Assigned only on success; a rejected text leaves the caller's value alone.
    value = v;
    return true;
}

std::string FormatHex8(uint64_t value, HexCase letters)
{
    // Room for the 16 digits of a 64-bit value and the NUL.
    char buf[24];
    std::snprintf(buf, sizeof buf, letters == HexCase::Upper ? "%08" PRIX64 : "%08" PRIx64, value);
    return buf;
}

} // namespace zx
