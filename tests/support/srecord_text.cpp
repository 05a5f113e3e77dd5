/*
 * Writes S-record text in layers: single records, then data cut into runs of 16 bytes, then a
 * whole file with header and trailer. The hex digits and checksums of the data records come from
 * one builder, while the layers above it only cut data, advance addresses and join lines.
 */
#include "tests/support/srecord_text.h"

#include <cstdio>

namespace zxtest {

unsigned AppendHexBytes(std::string& line, const std::vector<uint8_t>& bytes)
{
    unsigned sum = 0;
    char buf[4];
    for (uint8_t b : bytes) {
        sum += b;
        std::snprintf(buf, sizeof buf, "%02X", b);
        line += buf;
    }
    return sum;
}

std::string Record(int type, uint32_t address, const std::vector<uint8_t>& data, int delta)
{
    // Indexed by the type directly, so the type must be 0 to 9.
    static const int addrBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};
    const int ab = addrBytes[type];
    // Counts address, data and checksum bytes: an S1 record with 16 data bytes has 2 + 16 + 1 =
    // 19, written 13. Two digits reach 255, so an S3 record has room for 250 data bytes.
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
    sum += AppendHexBytes(line, data);
    // Ones' complement of the sum's low byte: a sum of 3 gives FC.
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>((~sum + delta) & 0xFF));
    return line + buf;
}

std::string SRecordLine(int type, uint32_t address, const std::vector<uint8_t>& data)
{
    return Record(type, address, data);
}

std::string SRecordLines(uint32_t address, const std::vector<uint8_t>& data, int type)
{
    std::string text;
    for (size_t i = 0; i < data.size(); i += 16) {
        const size_t n = data.size() - i < 16 ? data.size() - i : 16;
        text += SRecordLine(type, address + static_cast<uint32_t>(i),
                            std::vector<uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(i),
                                                 data.begin() + static_cast<std::ptrdiff_t>(i + n)));
        text += "\r\n";
    }
    return text;
}

std::string SRecordFile(uint32_t address, const std::vector<uint8_t>& data, int type, const std::string& header)
{
    return header + "\r\n" + SRecordLines(address, data, type) + "S9030000FC\r\n";
}

} // namespace zxtest
