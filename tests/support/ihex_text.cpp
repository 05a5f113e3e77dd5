/*
 * Builds Intel HEX lines as upper-case hex text. The two address helpers only split their 16-bit
 * value, high byte first, and leave count and checksum to the general record builder.
 */
#include "tests/support/ihex_text.h"

#include "tests/support/srecord_text.h"

#include <cstdio>

namespace zxtest {

std::string IHexRecord(int type, uint16_t offset, const std::vector<uint8_t>& data, int delta)
{
    const unsigned head[4] = {static_cast<unsigned>(data.size() & 0xFF), static_cast<unsigned>(offset >> 8),
                              static_cast<unsigned>(offset & 0xFF),
                              static_cast<unsigned>(type)};
    std::string line = ":";
    unsigned sum = 0;
    char buf[8];
    for (unsigned b : head) {
        sum += b;
        std::snprintf(buf, sizeof buf, "%02X", b);
        line += buf;
    }
    sum += AppendHexBytes(line, data);
    // Two's complement of the byte sum, so the bytes of a right record add up to 0 modulo 256: the
    // end record's sum of 1 gives FF.
    std::snprintf(buf, sizeof buf, "%02X", (0x100u - (sum & 0xFF) + static_cast<unsigned>(delta)) & 0xFF);
    return line + buf;
}

std::string IHexLinear(uint16_t upper)
{
    return IHexRecord(4, 0, {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper)});
}

std::string IHexSegment(uint16_t segment)
{
    return IHexRecord(2, 0, {static_cast<uint8_t>(segment >> 8), static_cast<uint8_t>(segment)});
}

} // namespace zxtest
