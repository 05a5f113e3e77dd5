/*
 * Gathers the digits in 64 bits and clamps to the 32-bit range only at the end, after the sign is
 * applied.
 */
#include "decimal.h"

namespace zx {

int32_t ParseSignedDecimal(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Past INT32_MAX further digits are consumed but not added, so even a very long number
        // cannot overflow v.
        if (v <= INT32_MAX)
            v = v * 10 + (text[i] - '0');
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

} // namespace zx
