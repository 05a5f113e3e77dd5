#pragma once
// S-record text written the plain way, one record at a time, to feed the readers and to hold
// the writers against: the one builder every test uses.

#include <cstdint>
#include <string>
#include <vector>

namespace zxtest {

// Appends each byte as two upper-case hex digits and returns the plain sum of the bytes: the
// part every record form writes alike, before its own checksum rule.
unsigned AppendHexBytes(std::string& line, const std::vector<uint8_t>& bytes);

// One record line without its line end: type 0-9, the address in as many digits as the type
// has, the data, and the checksum plus delta (a delta of 0 gives the right one).
std::string Record(int type, uint32_t address, const std::vector<uint8_t>& data, int delta = 0);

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
