#pragma once
// Builds S-record lines for the tests: type 1, 2 or 3, address, data, correct checksum.

#include "tests/support/srecord_text.h"

#include <cstdint>
#include <string>
#include <vector>

inline std::string SRecordLine(int type, uint32_t address, const std::vector<uint8_t>& data)
{
    return zxtest::Record(type, address, data) + "\r\n";
}

// Records of 16 bytes covering [address, address + data size).
inline std::string SRecordFile(uint32_t address, const std::vector<uint8_t>& data, int type = 3)
{
    std::string text = "S00600004844521B\r\n";
    for (size_t i = 0; i < data.size(); i += 16) {
        const size_t n = data.size() - i < 16 ? data.size() - i : 16;
        text += SRecordLine(type, address + static_cast<uint32_t>(i),
                            std::vector<uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(i),
                                                 data.begin() + static_cast<std::ptrdiff_t>(i + n)));
    }
    return text + "S9030000FC\r\n";
}
