// Checksums: the published check values, every table-driven CRC and the lane sums against
// plain bit-by-bit and byte-by-byte references over every alignment and odd length, and the
// ranges the checksum covers.
#include "hexwright/core/checksum.h"
#include "tests/support/bytes.h"

#include <gtest/gtest.h>

#include <string>

using namespace zx;

namespace {

std::span<const uint8_t> Bytes(const std::string& s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// A CRC one bit at a time, from its catalogue parameters: nothing shared with the tables.
struct CrcModel {
    int width;
    uint32_t poly;
    uint32_t init;
    bool reflected;   // input and output alike
    uint32_t xorOut;
};

uint32_t Reflect(uint32_t v, int bits)
{
    uint32_t r = 0;
    for (int i = 0; i < bits; ++i)
        if (v & (1u << i))
            r |= 1u << (bits - 1 - i);
    return r;
}

uint32_t BitwiseCrc(const CrcModel& m, std::span<const uint8_t> bytes)
{
    const uint64_t top = 1ull << (m.width - 1);
    const uint64_t all = (top << 1) - 1;
    uint64_t crc = m.init;
    for (uint8_t b : bytes) {
        const uint32_t in = m.reflected ? Reflect(b, 8) : b;
        for (int bit = 7; bit >= 0; --bit) {
            const bool feedback = ((crc & top) != 0) != (((in >> bit) & 1) != 0);
            crc = (crc << 1) & all;
            if (feedback)
                crc ^= m.poly;
        }
    }
    if (m.reflected)
        crc = Reflect(static_cast<uint32_t>(crc), m.width);
    return static_cast<uint32_t>(crc ^ m.xorOut);
}

const CrcModel* ModelOf(ChecksumAlgo algo)
{
    static const CrcModel crc32{32, 0x04C11DB7, 0xFFFFFFFF, true, 0xFFFFFFFF};
    static const CrcModel mpeg2{32, 0x04C11DB7, 0xFFFFFFFF, false, 0};
    static const CrcModel ccitt{16, 0x1021, 0xFFFF, false, 0};
    static const CrcModel arc{16, 0x8005, 0, true, 0};
    switch (algo) {
    case ChecksumAlgo::Crc32: return &crc32;
    case ChecksumAlgo::Crc32Mpeg2: return &mpeg2;
    case ChecksumAlgo::Crc16CcittFalse: return &ccitt;
    case ChecksumAlgo::Crc16Arc: return &arc;
    default: return nullptr;
    }
}

// The sums a byte, a word or a long at a time, the missing bytes of a last partial unit as 00.
uint32_t PlainSum(ChecksumAlgo algo, std::span<const uint8_t> bytes, Endian endian)
{
    const size_t unit = algo == ChecksumAlgo::WordSum16 ? 2 : algo == ChecksumAlgo::LongSum32 ? 4 : 1;
    uint64_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += unit) {
        uint32_t v = 0;
        for (size_t k = 0; k < unit; ++k) {
            const uint32_t b = i + k < bytes.size() ? bytes[i + k] : 0;
            v |= b << (8 * (endian == Endian::Big ? unit - 1 - k : k));
        }
        sum += v;
    }
    const uint32_t bits = ChecksumInfoOf(algo).bits;
    return static_cast<uint32_t>(bits == 32 ? sum & 0xFFFFFFFF : sum & ((1u << bits) - 1));
}

uint32_t Reference(ChecksumAlgo algo, std::span<const uint8_t> bytes, Endian endian)
{
    if (const CrcModel* m = ModelOf(algo))
        return BitwiseCrc(*m, bytes);
    return PlainSum(algo, bytes, endian);
}

struct CheckValue {
    ChecksumAlgo algo;
    uint32_t big;
    uint32_t little;
};

// The CRCs' published check values; the sums worked out by hand (python3, the same rule for
// the lone '9' of the word and long sums).
const CheckValue kCheckValues[] = {
    {ChecksumAlgo::Crc32, 0xCBF43926, 0xCBF43926},
    {ChecksumAlgo::Crc32Mpeg2, 0x0376E6E7, 0x0376E6E7},
    {ChecksumAlgo::Crc16CcittFalse, 0x29B1, 0x29B1},
    {ChecksumAlgo::Crc16Arc, 0xBB3D, 0xBB3D},
    {ChecksumAlgo::Sum8, 0xDD, 0xDD},
    {ChecksumAlgo::Sum16, 0x01DD, 0x01DD},
    {ChecksumAlgo::Sum32, 0x000001DD, 0x000001DD},
    {ChecksumAlgo::WordSum16, 0x09D4, 0xD509},
    {ChecksumAlgo::LongSum32, 0x9F686A6C, 0x6C6A689F},
};

TEST(Checksum, CheckValuesOf123456789)
{
    ASSERT_EQ(std::size(kCheckValues), ChecksumAlgorithms().size());
    for (const CheckValue& c : kCheckValues) {
        const char* name = ChecksumInfoOf(c.algo).displayName;
        EXPECT_EQ(ComputeChecksum(c.algo, Bytes("123456789"), Endian::Big), c.big) << name;
        EXPECT_EQ(ComputeChecksum(c.algo, Bytes("123456789"), Endian::Little), c.little) << name;
        // The reference models agree with the published values too, so they can judge the rest.
        EXPECT_EQ(Reference(c.algo, Bytes("123456789"), Endian::Big), c.big) << name;
    }
}

TEST(Checksum, EveryAlignmentAndLengthAgreesWithTheReference)
{
    // Starts 0 to 15 and lengths around the CRCs' 16-byte step and the sums' 255-step runs.
    const std::vector<uint8_t> data = zxtest::RandomBytes(8192, 20);
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 40; ++n)
        lengths.push_back(n);
    for (size_t n : {255 * 8 - 1, 255 * 8, 255 * 8 + 1, 255 * 8 + 7, 4093, 8000})
        lengths.push_back(n);
    for (const ChecksumInfo& info : ChecksumAlgorithms())
        for (Endian endian : {Endian::Big, Endian::Little})
            for (size_t start = 0; start < 16; ++start)
                for (size_t n : lengths) {
                    const std::span<const uint8_t> bytes(data.data() + start, n);
                    ASSERT_EQ(ComputeChecksum(info.algo, bytes, endian), Reference(info.algo, bytes, endian))
                        << info.displayName << " start " << start << " length " << n
                        << (endian == Endian::Big ? " big" : " little");
                }
}

TEST(Checksum, SumsOfLongRunsOfFFKeepEveryCarry)
{
    // All-FF bytes fill the 16-bit fields fastest; 17 MiB and an odd tail go through many runs
    // of 255 steps, and their sum passes 2^32.
    const std::vector<uint8_t> ff((17u << 20) + 7, 0xFF);
    for (ChecksumAlgo algo : {ChecksumAlgo::Sum8, ChecksumAlgo::Sum16, ChecksumAlgo::Sum32, ChecksumAlgo::WordSum16,
                              ChecksumAlgo::LongSum32})
        for (Endian endian : {Endian::Big, Endian::Little})
            EXPECT_EQ(ComputeChecksum(algo, ff, endian), PlainSum(algo, ff, endian)) << ChecksumInfoOf(algo).displayName;
    EXPECT_EQ(ComputeChecksum(ChecksumAlgo::Sum32, ff), static_cast<uint32_t>(0xFFull * ff.size()));
}

TEST(Checksum, TrailingPartialUnitsCountAsIfPaddedWithZero)
{
    const std::string odd = "\x12\x34\x56";
    EXPECT_EQ(ComputeChecksum(ChecksumAlgo::WordSum16, Bytes(odd), Endian::Big), 0x1234u + 0x5600u);
    EXPECT_EQ(ComputeChecksum(ChecksumAlgo::WordSum16, Bytes(odd), Endian::Little), 0x3412u + 0x0056u);
    EXPECT_EQ(ComputeChecksum(ChecksumAlgo::LongSum32, Bytes(odd), Endian::Big), 0x12345600u);
    EXPECT_EQ(ComputeChecksum(ChecksumAlgo::LongSum32, Bytes(odd), Endian::Little), 0x00563412u);
}

TEST(Checksum, CrcsContinueFromAnEarlierResult)
{
    const std::vector<uint8_t> data = zxtest::RandomBytes(1000, 3);
    const std::span<const uint8_t> all(data), head = all.first(333), tail = all.subspan(333);
    EXPECT_EQ(Crc32(tail, Crc32(head)), Crc32(all));
    EXPECT_EQ(Crc32Mpeg2(tail, Crc32Mpeg2(head)), Crc32Mpeg2(all));
    EXPECT_EQ(Crc16CcittFalse(tail, Crc16CcittFalse(head)), Crc16CcittFalse(all));
    EXPECT_EQ(Crc16Arc(tail, Crc16Arc(head)), Crc16Arc(all));
}

TEST(Checksum, NamesAndResultWidths)
{
    for (const ChecksumInfo& info : ChecksumAlgorithms()) {
        EXPECT_EQ(ChecksumFromOptionName(info.optionName), info.algo);
        EXPECT_EQ(&ChecksumInfoOf(info.algo), &info);
        EXPECT_EQ(FormatChecksum(info.algo, 0xA).size(), info.bits / 4) << info.optionName;
    }
    EXPECT_EQ(ChecksumFromOptionName("CRC16-CCITT-FALSE"), ChecksumAlgo::Crc16CcittFalse);
    EXPECT_EQ(ChecksumFromOptionName("crc"), std::nullopt);
    EXPECT_EQ(ChecksumFromOptionName("crc32x"), std::nullopt);
    EXPECT_EQ(FormatChecksum(ChecksumAlgo::Crc32, 0x0376E6E7), "0376E6E7");
    EXPECT_EQ(FormatChecksum(ChecksumAlgo::Sum8, 0xD), "0D");
}

TEST(Checksum, Ranges)
{
    // The data range when there is one, else the whole image.
    EXPECT_EQ(DefaultChecksumSpan({0x100, 0x180}, 0x20000).start, 0x100u);
    EXPECT_EQ(DefaultChecksumSpan({0x100, 0x180}, 0x20000).size(), 0x80u);
    EXPECT_EQ(DefaultChecksumSpan({0xFFFFFFFF, 0}, 0x20000).size(), 0x20000u);
    // Data up to the image's last byte is still the data range.
    EXPECT_EQ(DefaultChecksumSpan({0x100, 0x20000}, 0x20000).start, 0x100u);
    EXPECT_EQ(DefaultChecksumSpan({0x100, 0x20000}, 0x20000).size(), 0x1FF00u);
    // A range reaching past the image is not one.
    EXPECT_EQ(DefaultChecksumSpan({0x100, 0x20001}, 0x20000).start, 0u);

    struct Case {
        uint32_t base, imageSize, start, size;
        bool inside;
        uint32_t offset;
    };
    const Case cases[] = {
        {0x1000, 0x400, 0x1000, 0x400, true, 0},
        {0x1000, 0x400, 0x13FF, 1, true, 0x3FF},
        {0x1000, 0x400, 0x13FF, 2, false, 0},
        {0x1000, 0x400, 0x0FFF, 1, false, 0},
        {0x1000, 0x400, 0x1000, 0, false, 0},
        // A base near the top: the end lies past 2^32 and must not wrap to look small.
        {0xFFFFFC00, 0x400, 0xFFFFFC00, 0x400, true, 0},
        {0xFFFFFC00, 0x400, 0xFFFFFFFF, 2, false, 0},
        {0x1000, 0x400, 0x1200, 0xFFFFFF00, false, 0},
    };
    for (const Case& c : cases) {
        const std::optional<DataSpan> span = ImageOffsetsOf(c.base, c.imageSize, c.start, c.size);
        EXPECT_EQ(span.has_value(), c.inside) << std::hex << c.start << "+" << c.size;
        if (span && c.inside) {
            EXPECT_EQ(span->start, c.offset);
            EXPECT_EQ(span->size(), c.size);
        }
    }
}

} // namespace
