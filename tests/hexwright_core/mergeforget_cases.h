#pragma once
// The typed bytes a Merge must forget, the same for every record format: 0x20 bytes of data
// at flash address 0x00401000, merged over an image at base 0x00400000 with these bytes typed.

#include <cstdint>
#include <vector>

namespace hwtest {

struct MergeForgetCase {
    const char* name;
    uint32_t fileStart, bufferStart;
    std::vector<uint32_t> kept;   // the typed offsets still marked after the Merge
};

inline const std::vector<uint32_t> kMergeTyped = {0x4, 0xFFF, 0x1000, 0x101F, 0x1020, 0x2FFF, 0x3000, 0x3017, 0x3018};

inline const MergeForgetCase kMergeForgetCases[] = {
    {"where the file says", 0x00401000, 0x00401000, {0x4, 0xFFF, 0x1020, 0x2FFF, 0x3000, 0x3017, 0x3018}},
    {"moved up by Buffer Start", 0x00401000, 0x00403000, {0x4, 0xFFF, 0x1000, 0x101F, 0x1020, 0x2FFF}},
    {"moved and cut by File Start", 0x00401008, 0x00403000, {0x4, 0xFFF, 0x1000, 0x101F, 0x1020, 0x2FFF, 0x3018}},
};

} // namespace hwtest
