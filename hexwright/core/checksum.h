#pragma once
// The checksums a boot loader or a flash tool computes over an image range, so that the figure
// the target will compute can be read off before the image is written. Each works over bytes
// as they lie in the image; the sums of words and longs read them in the image's byte order.

#include "common/byteorder.h"
#include "common/dataspans.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zx {

enum class ChecksumAlgo {
    Crc32,            // zlib's and Ethernet's CRC-32
    Crc32Mpeg2,
    Crc16CcittFalse,
    Crc16Arc,
    Sum8,             // sums of bytes, kept to 8, 16 or 32 bits
    Sum16,
    Sum32,
    WordSum16,        // 16-bit sum of the 16-bit words
    LongSum32,        // 32-bit sum of the 32-bit longs
};

struct ChecksumInfo {
    ChecksumAlgo algo;
    const char* displayName;   // what the dialog lists
    const char* optionName;    // what zntx's --algo takes and --json prints
    uint32_t bits;             // width of the result: 8, 16 or 32
};

// Every algorithm, in the order the dialog lists them.
std::span<const ChecksumInfo> ChecksumAlgorithms();
const ChecksumInfo& ChecksumInfoOf(ChecksumAlgo algo);
// The algorithm an option name stands for, in any case; nullopt for none.
std::optional<ChecksumAlgo> ChecksumFromOptionName(std::string_view name);

// The checksum of the bytes. Words and longs are counted from the first byte given, whatever
// its address; a trailing partial word or long counts as if the bytes missing after the end
// were 00 (in big-endian order the lone last byte of a word sum is its high byte, in
// little-endian order its low byte). The byte order matters to those two sums only.
uint32_t ComputeChecksum(ChecksumAlgo algo, std::span<const uint8_t> bytes, Endian endian = Endian::Big);

// The result as the dialog and zntx show it: upper-case hex, 2, 4 or 8 digits by the width.
std::string FormatChecksum(ChecksumAlgo algo, uint32_t value);

// Each CRC on its own, continuing from an earlier result when given one (0 to start), so that
// a range read in pieces gives the same figure as read whole.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t previous = 0);
uint32_t Crc32Mpeg2(std::span<const uint8_t> bytes, uint32_t previous = 0xFFFFFFFF);
uint16_t Crc16CcittFalse(std::span<const uint8_t> bytes, uint16_t previous = 0xFFFF);
uint16_t Crc16Arc(std::span<const uint8_t> bytes, uint16_t previous = 0);

// The byte sums of the four lanes a range splits into by offset modulo 4 (lane 0 holds bytes
// 0, 4, 8, ...), modulo 2^32: every sum above is made of them.
struct LaneSums {
    uint32_t lane[4] = {0, 0, 0, 0};
};
LaneSums SumLanes(std::span<const uint8_t> bytes);

// The range a checksum covers when the user names none: the data range when the image holds
// data, else the whole image. Offsets into the image.
DataSpan DefaultChecksumSpan(const DataSpan& dataRange, uint32_t imageSize);
// A range given as flash addresses, as image offsets: inside the image of that base and size,
// and not empty. Compared without 32-bit wrap, so a base near the top of the address space
// still works.
std::optional<DataSpan> ImageOffsetsOf(uint32_t base, uint32_t imageSize, uint32_t start, uint32_t size);

} // namespace zx
