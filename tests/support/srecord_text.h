#pragma once
// S-record text written the plain way, one record at a time, to feed the readers and to hold
// the writers against: the one builder every test uses.

#include <cstdint>
#include <string>
#include <vector>

namespace zxtest {

// One S1, S2 or S3 record (type 1, 2 or 3) with a correct checksum, without a line end.
std::string SRecordLine(int type, uint32_t address, const std::vector<uint8_t>& data);

// Records of up to 16 bytes covering [address, address + data size), each ended by CR LF;
// addresses wrap past 0xFFFFFFFF as the writer's do.
std::string SRecordLines(uint32_t address, const std::vector<uint8_t>& data, int type = 3);

// A whole file: the header line, the records, the S9 trailer "S9030000FC".
inline constexpr char kTestHeader[] = "S00600004844521B";
std::string SRecordFile(uint32_t address, const std::vector<uint8_t>& data, int type = 3,
                        const std::string& header = kTestHeader);

} // namespace zxtest
