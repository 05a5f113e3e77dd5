// CRC-32 is zlib's; the other CRCs run 16 bytes a step through tables made at compile time,
// and every sum comes from one pass that adds the bytes of each lane in 16-bit fields of a
// 64-bit word.
#include "hexwright/core/checksum.h"

#include "common/textcase.h"

#include <zlib.h>

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

namespace zx {

namespace {

constexpr ChecksumInfo kAlgorithms[] = {
    {ChecksumAlgo::Crc32, "CRC-32", "crc32", 32},
    {ChecksumAlgo::Crc32Mpeg2, "CRC-32/MPEG-2", "crc32-mpeg2", 32},
    {ChecksumAlgo::Crc16CcittFalse, "CRC-16/CCITT-FALSE", "crc16-ccitt-false", 16},
    {ChecksumAlgo::Crc16Arc, "CRC-16/ARC", "crc16-arc", 16},
    {ChecksumAlgo::Sum8, "8-bit sum of bytes", "sum8", 8},
    {ChecksumAlgo::Sum16, "16-bit sum of bytes", "sum16", 16},
    {ChecksumAlgo::Sum32, "32-bit sum of bytes", "sum32", 32},
    {ChecksumAlgo::WordSum16, "16-bit sum of words", "sum16-words", 16},
    {ChecksumAlgo::LongSum32, "32-bit sum of longs", "sum32-longs", 32},
};

// 16 tables of 1 KiB each: a step of 16 bytes costs 16 independent look-ups that stay in the
// first-level cache, twice the bytes of the common 8 tables for one more cache's worth.
constexpr size_t kSlices = 16;
using CrcTables = std::array<std::array<uint32_t, 256>, kSlices>;

// Tables for a CRC whose bits enter most significant first, its register kept in the top bits
// of 32: T[k][n] is what byte n does to the register when k zero bytes follow it.
constexpr CrcTables MsbFirstTables(uint32_t poly)
{
    CrcTables t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n << 24;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 0x80000000u) ? (c << 1) ^ poly : c << 1;
        t[0][n] = c;
    }
    for (size_t k = 1; k < kSlices; ++k)
        for (uint32_t n = 0; n < 256; ++n)
            t[k][n] = (t[k - 1][n] << 8) ^ t[0][t[k - 1][n] >> 24];
    return t;
}

// Tables for a reflected CRC (bits enter least significant first), register in the low bits.
constexpr CrcTables LsbFirstTables(uint32_t reflectedPoly)
{
    CrcTables t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ reflectedPoly : c >> 1;
        t[0][n] = c;
    }
    for (size_t k = 1; k < kSlices; ++k)
        for (uint32_t n = 0; n < 256; ++n)
            t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    return t;
}

// A 16-bit CRC sent most significant bit first runs as a 32-bit one with its polynomial and
// register moved to the top 16 bits.
constexpr CrcTables kMpeg2 = MsbFirstTables(0x04C11DB7);
constexpr CrcTables kCcittFalse = MsbFirstTables(0x1021u << 16);
constexpr CrcTables kArc = LsbFirstTables(0xA001);

inline uint32_t Load32(const uint8_t* p, bool bigEndian)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    if ((std::endian::native == std::endian::big) != bigEndian)
        v = ByteSwap(v);
    return v;
}

// Four bytes w (first byte in the top bits) followed by k zero bytes.
inline uint32_t MsbWord(const CrcTables& t, uint32_t w, size_t k)
{
    return t[k + 3][w >> 24] ^ t[k + 2][(w >> 16) & 0xFF] ^ t[k + 1][(w >> 8) & 0xFF] ^ t[k][w & 0xFF];
}

// Four bytes w (first byte in the low bits) followed by k zero bytes.
inline uint32_t LsbWord(const CrcTables& t, uint32_t w, size_t k)
{
    return t[k + 3][w & 0xFF] ^ t[k + 2][(w >> 8) & 0xFF] ^ t[k + 1][(w >> 16) & 0xFF] ^ t[k][w >> 24];
}

uint32_t CrcMsbFirst(const CrcTables& t, uint32_t crc, const uint8_t* p, size_t n)
{
    for (; n >= 16; n -= 16, p += 16)
        crc = MsbWord(t, crc ^ Load32(p, true), 12) ^ MsbWord(t, Load32(p + 4, true), 8) ^
              MsbWord(t, Load32(p + 8, true), 4) ^ MsbWord(t, Load32(p + 12, true), 0);
    for (; n; --n)
        crc = (crc << 8) ^ t[0][(crc >> 24) ^ *p++];
    return crc;
}

uint32_t CrcLsbFirst(const CrcTables& t, uint32_t crc, const uint8_t* p, size_t n)
{
    for (; n >= 16; n -= 16, p += 16)
        crc = LsbWord(t, crc ^ Load32(p, false), 12) ^ LsbWord(t, Load32(p + 4, false), 8) ^
              LsbWord(t, Load32(p + 8, false), 4) ^ LsbWord(t, Load32(p + 12, false), 0);
    for (; n; --n)
        crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
    return crc;
}

} // namespace

std::span<const ChecksumInfo> ChecksumAlgorithms()
{
    return kAlgorithms;
}

const ChecksumInfo& ChecksumInfoOf(ChecksumAlgo algo)
{
    for (const ChecksumInfo& info : kAlgorithms)
        if (info.algo == algo)
            return info;
    return kAlgorithms[0];
}

std::optional<ChecksumAlgo> ChecksumFromOptionName(std::string_view name)
{
    for (const ChecksumInfo& info : kAlgorithms)
        if (EqualsIgnoringCase(name, info.optionName))
            return info.algo;
    return std::nullopt;
}

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t previous)
{
    return static_cast<uint32_t>(crc32_z(previous, bytes.data(), bytes.size()));
}

uint32_t Crc32Mpeg2(std::span<const uint8_t> bytes, uint32_t previous)
{
    return CrcMsbFirst(kMpeg2, previous, bytes.data(), bytes.size());
}

uint16_t Crc16CcittFalse(std::span<const uint8_t> bytes, uint16_t previous)
{
    return static_cast<uint16_t>(
        CrcMsbFirst(kCcittFalse, static_cast<uint32_t>(previous) << 16, bytes.data(), bytes.size()) >> 16);
}

uint16_t Crc16Arc(std::span<const uint8_t> bytes, uint16_t previous)
{
    return static_cast<uint16_t>(CrcLsbFirst(kArc, previous, bytes.data(), bytes.size()));
}

LaneSums SumLanes(std::span<const uint8_t> bytes)
{
    // Bytes at even and odd places of each 8 are added in the 16-bit fields of two words;
    // 255 steps of at most 0xFF each cannot carry out of a field, so after each run of 255 the
    // fields go to 32-bit totals (kept modulo 2^32, which is all every sum needs).
    constexpr uint64_t kLow = 0x00FF00FF00FF00FFull;
    constexpr size_t kRun = 255;
    const uint8_t* p = bytes.data();
    size_t n = bytes.size();
    uint32_t field[8] = {};   // field[i]: bytes at offset i of each 8, modulo 2^32
    while (n >= 8) {
        const size_t steps = n / 8 < kRun ? n / 8 : kRun;
        uint64_t even = 0, odd = 0;
        for (size_t s = 0; s < steps; ++s, p += 8) {
            uint64_t v;
            std::memcpy(&v, p, 8);
            if constexpr (std::endian::native == std::endian::big)
                v = ByteSwap(v);
            even += v & kLow;
            odd += (v >> 8) & kLow;
        }
        n -= steps * 8;
        for (int f = 0; f < 4; ++f) {
            field[2 * f] += static_cast<uint32_t>((even >> (16 * f)) & 0xFFFF);
            field[2 * f + 1] += static_cast<uint32_t>((odd >> (16 * f)) & 0xFFFF);
        }
    }
    for (size_t i = 0; i < n; ++i)
        field[i] += p[i];
    LaneSums sums;
    for (int i = 0; i < 4; ++i)
        sums.lane[i] = field[i] + field[i + 4];
    return sums;
}

uint32_t ComputeChecksum(ChecksumAlgo algo, std::span<const uint8_t> bytes, Endian endian)
{
    switch (algo) {
    case ChecksumAlgo::Crc32: return Crc32(bytes);
    case ChecksumAlgo::Crc32Mpeg2: return Crc32Mpeg2(bytes);
    case ChecksumAlgo::Crc16CcittFalse: return Crc16CcittFalse(bytes);
    case ChecksumAlgo::Crc16Arc: return Crc16Arc(bytes);
    default: break;
    }
    // Every sum is a weighted sum of the lane totals, modulo its width: a word's high byte
    // counts 256 times, a long's top byte 2^24 times. Missing bytes of a partial last word
    // or long add nothing, as zeros would.
    const LaneSums s = SumLanes(bytes);
    const uint32_t* l = s.lane;
    const bool big = endian == Endian::Big;
    switch (algo) {
    case ChecksumAlgo::Sum8: return (l[0] + l[1] + l[2] + l[3]) & 0xFF;
    case ChecksumAlgo::Sum16: return (l[0] + l[1] + l[2] + l[3]) & 0xFFFF;
    case ChecksumAlgo::Sum32: return l[0] + l[1] + l[2] + l[3];
    case ChecksumAlgo::WordSum16: {
        const uint32_t first = l[0] + l[2], second = l[1] + l[3];
        return (big ? (first << 8) + second : first + (second << 8)) & 0xFFFF;
    }
    case ChecksumAlgo::LongSum32:
        return big ? (l[0] << 24) + (l[1] << 16) + (l[2] << 8) + l[3]
                   : l[0] + (l[1] << 8) + (l[2] << 16) + (l[3] << 24);
    default: return 0;
    }
}

std::string FormatChecksum(ChecksumAlgo algo, uint32_t value)
{
    char text[12];
    std::snprintf(text, sizeof text, "%0*X", static_cast<int>(ChecksumInfoOf(algo).bits / 4),
                  static_cast<unsigned>(value));
    return text;
}

DataSpan DefaultChecksumSpan(const DataSpan& dataRange, uint32_t imageSize)
{
    if (!dataRange.empty() && dataRange.end <= imageSize)
        return dataRange;
    return {0, imageSize};
}

std::optional<DataSpan> ImageOffsetsOf(uint32_t base, uint32_t imageSize, uint32_t start, uint32_t size)
{
    if (size == 0 || start < base)
        return std::nullopt;
    const DataSpan span = DataSpan::OfSize(start - base, size);
    if (span.end > imageSize)
        return std::nullopt;
    return span;
}

} // namespace zx
