/*
 * Decodes and sums a record's character pairs one by one, for lines without spare room behind them
 * for the wide decoder.
 */
#include "common/srecord_record.h"

namespace zx {

uint8_t DecodeHexBytes(const char* p, uint32_t nBytes, uint32_t first, uint32_t copyCount, uint8_t* pDest)
{
    unsigned sum = 0;
    for (uint32_t i = 0; i < nBytes; ++i) {
        const uint8_t b = DecodeHexPair(p + 2 * i);
        sum += b;
        // Subtracting, rather than adding first and copyCount, cannot wrap.
        if (i >= first && i - first < copyCount)
            pDest[i - first] = b;
    }
    return static_cast<uint8_t>(sum);
}

} // namespace zx
