#pragma once
// Intel HEX record lines written the plain way, one at a time, to feed the readers and to
// hold the writer against.

#include <cstdint>
#include <string>
#include <vector>

namespace zxtest {

// One record line without its line end: ':', count, 16-bit offset, type, data and the
// checksum plus delta (a delta of 0 gives the right one).
std::string IHexRecord(int type, uint16_t offset, const std::vector<uint8_t>& data, int delta = 0);
// The address records: 04 (upper 16 bits) and 02 (segment, times 16).
std::string IHexLinear(uint16_t upper);
std::string IHexSegment(uint16_t segment);
inline constexpr char kIHexEnd[] = ":00000001FF";

} // namespace zxtest
