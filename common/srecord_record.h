#pragma once
// One S-record line decoded as the reader decodes it. The reader, which places data, and the
// checking pass, which reports on a file, both decode here, so the checking pass can never
// find a record other than the one the reader saw.
//
// Digits follow the reader's rule and are not validated: below 'A' a character is worth
// x-0x30, from 'A' to just before 'a' x-0x37, from 'a' on x-0x57, in 32-bit arithmetic.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zx {

// The reader places data in a 29-bit address space: the top three bits of an address are
// dropped, so an address of a P1 or P2 area lands on its physical one.
inline constexpr uint32_t kAddressMask29 = 0x1FFFFFFF;
inline constexpr uint64_t kAddressSpace29 = uint64_t{kAddressMask29} + 1;

// Every byte's address is folded on its own, so the bytes of a record that runs over the top
// of the 29-bit space go on at 0: where the same bytes of a P1 or P2 image land, and what the
// checking pass reports. Calls piece(folded address, index of its first byte, count) once, or
// twice for such a record (n is at most a record's 255 bytes).
template <class PieceFn>
inline void ForEachFolded(uint32_t address, uint32_t n, PieceFn&& piece)
{
    const uint32_t a = address & kAddressMask29;
    const uint64_t room = kAddressSpace29 - a;
    if (n <= room) {
        piece(a, uint32_t{0}, n);
        return;
    }
    piece(a, uint32_t{0}, static_cast<uint32_t>(room));
    piece(uint32_t{0}, static_cast<uint32_t>(room), static_cast<uint32_t>(n - room));
}

// Address characters of each record type S0 to S9; 0 for S4, which has no known form.
inline constexpr unsigned kRecordAddressChars[10] = {4, 4, 6, 8, 0, 4, 6, 8, 6, 4};

// How far past its last pair DecodeRecordBytes may read when it is told it may: a caller
// that hands it text in a buffer of its own keeps this much room behind the text.
inline constexpr size_t kDecodeOverrun = 16;

namespace srecord_detail {

struct DigitTable {
    uint32_t value[256];
    constexpr DigitTable() : value()
    {
        for (uint32_t x = 0; x < 256; ++x)
            value[x] = x < 'A' ? x - 0x30 : (x < 'a' ? x - 0x37 : x - 0x57);
    }
};
inline constexpr DigitTable kDigit;

// Byte value of every pair of characters, indexed by the pair's two bytes as they lie in
// memory: one lookup a byte.
struct PairTable {
    uint8_t value[65536];
    constexpr PairTable() : value()
    {
        for (unsigned c0 = 0; c0 < 256; ++c0) {
            for (unsigned c1 = 0; c1 < 256; ++c1) {
                const unsigned key = std::endian::native == std::endian::little ? c0 | c1 << 8 : c0 << 8 | c1;
                value[key] = static_cast<uint8_t>(kDigit.value[c0] * 16 + kDigit.value[c1]);
            }
        }
    }
};
inline constexpr PairTable kPairs;

} // namespace srecord_detail

namespace srecord_detail {

struct HexTable {
    bool isHex[256];
    constexpr HexTable() : isHex()
    {
        for (int c = 0; c < 256; ++c)
            isHex[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    }
};
inline constexpr HexTable kHex;

} // namespace srecord_detail

// The offset of the first character in [from, n) that is no hex digit, or n. Every line is
// checked whole, so sixteen characters are tested at a time where the compiler offers SSE2:
// a byte loop costs as much as the rest of the check, and its speed swings with where the
// linker happens to place it.
inline size_t FirstNonHex(const char* p, size_t from, size_t n)
{
    size_t i = from;
#if defined(__SSE2__)
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i five = _mm_set1_epi8(5);
    for (; n - i >= 16; i += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Unsigned range checks: c - '0' <= 9, and (c | 0x20) - 'a' <= 5 for both letter cases.
        const __m128i d = _mm_sub_epi8(c, _mm_set1_epi8('0'));
        const __m128i l = _mm_sub_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
        const __m128i ok = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(d, nine), d),
                                        _mm_cmpeq_epi8(_mm_min_epu8(l, five), l));
        if (const unsigned bad = ~static_cast<unsigned>(_mm_movemask_epi8(ok)) & 0xFFFFu)
            return i + static_cast<size_t>(std::countr_zero(bad));
    }
#endif
    for (; i < n; ++i)
        if (!srecord_detail::kHex.isHex[static_cast<uint8_t>(p[i])])
            return i;
    return n;
}

// The byte of the two characters at p.
inline uint8_t DecodeHexPair(const char* p)
{
    uint16_t key;
    std::memcpy(&key, p, 2);
    return srecord_detail::kPairs.value[key];
}

// The value of nChars digits (at most eight).
inline uint32_t DecodeHexValue(const char* p, unsigned nChars)
{
    // v * 16 + digit, digit by digit, is the sum of each digit shifted by its place (modulo
    // 2^32): the terms do not wait for one another.
    uint32_t v = 0;
    for (unsigned i = 0; i < nChars; ++i)
        v += srecord_detail::kDigit.value[static_cast<uint8_t>(p[i])] << (4 * (nChars - 1 - i));
    return v;
}

// Decodes nBytes pairs one at a time, copies bytes [first, first + copyCount) to pDest and
// returns the 8-bit sum of all of them.
uint8_t DecodeHexBytes(const char* p, uint32_t nBytes, uint32_t first, uint32_t copyCount, uint8_t* pDest);

namespace srecord_detail {

// Decodes n pairs by the digit rule, sixteen characters at a time, and returns the sum of
// their bytes: a pair's byte is its first digit times 16 plus its second, modulo 256, so
// only the low four bits of the first digit count. Reads up to kDecodeOverrun characters past
// the last pair and writes up to 16 bytes past the last byte.
inline uint32_t DecodePairsWide(const char* p, uint32_t n, uint8_t* out)
{
#if defined(__SSE2__)
    const __m128i cA = _mm_set1_epi8(0x41), ca = _mm_set1_epi8(0x61);
    const __m128i k30 = _mm_set1_epi8(0x30), k07 = _mm_set1_epi8(0x07), k20 = _mm_set1_epi8(0x20);
    const __m128i low4 = _mm_set1_epi16(0x000F), low8 = _mm_set1_epi16(0x00FF);
    const __m128i zero = _mm_setzero_si128();
    // Eight pairs to eight 16-bit lanes holding their bytes.
    auto lanes = [&](const char* q) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i fromA = _mm_cmpeq_epi8(_mm_max_epu8(x, cA), x);   // x >= 'A'
        const __m128i froma = _mm_cmpeq_epi8(_mm_max_epu8(x, ca), x);   // x >= 'a'
        const __m128i d = _mm_sub_epi8(x, _mm_add_epi8(k30, _mm_add_epi8(_mm_and_si128(fromA, k07),
                                                                          _mm_and_si128(froma, k20))));
        return _mm_and_si128(_mm_add_epi16(_mm_slli_epi16(_mm_and_si128(d, low4), 4), _mm_srli_epi16(d, 8)), low8);
    };
    __m128i sums = zero;
    uint32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_packus_epi16(lanes(p + 2 * i), lanes(p + 2 * i + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        sums = _mm_add_epi64(sums, _mm_sad_epu8(v, zero));
    }
    for (; i < n; i += 8) {
        // The bytes past the last pair are cleared before they are summed.
        static constexpr uint8_t kKeep[24] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        const uint32_t left = n - i < 8 ? n - i : 8;
        const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 8 - left));
        const __m128i v = _mm_and_si128(_mm_packus_epi16(lanes(p + 2 * i), zero), keep);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        sums = _mm_add_epi64(sums, _mm_sad_epu8(v, zero));
    }
    return static_cast<uint32_t>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
#else
    uint32_t sum = 0;
    for (uint32_t i = 0; i < n; ++i)
        sum += out[i] = DecodeHexPair(p + 2 * i);
    return sum;
#endif
}

} // namespace srecord_detail

// The head of a record line: the count byte and the address, and what the count makes of
// the line.
struct SRecordHead {
    uint32_t count = 0;       // bytes after the count: address, data and checksum
    uint32_t address = 0;     // as written
    uint32_t dataCount = 0;   // data bytes the count leaves
    size_t lineLength = 0;    // characters a line of this count has, checksum included
};

enum class SRecordFit {
    Fits,            // the head is whole; the line may still be shorter or longer than its count
    NoAddress,       // the line ends before its address does
    CountTooSmall,   // the count leaves no room for the address and the checksum
};

// Decodes the head of a line of a record type with nAddressChars address characters.
inline SRecordFit DecodeRecordHead(const char* pLine, size_t nLine, unsigned nAddressChars, SRecordHead& head)
{
    if (nLine < 4 + nAddressChars)
        return SRecordFit::NoAddress;
    head.count = DecodeHexPair(pLine + 2);
    head.address = DecodeHexValue(pLine + 4, nAddressChars);
    if (head.count < nAddressChars / 2 + 1)
        return SRecordFit::CountTooSmall;
    head.dataCount = head.count - nAddressChars / 2 - 1;
    head.lineLength = 2 * size_t{head.count} + 4;
    return SRecordFit::Fits;
}

// The checksum a record line ends with: the reader takes the last two characters, wherever
// the count says the record ends.
inline uint8_t StoredChecksum(const char* pLine, size_t nLine)
{
    return DecodeHexPair(pLine + nLine - 2);
}

// The checksum the record's bytes give (the count, the address and the data, as the head
// tells them), copying data bytes [firstData, firstData + copyCount) to pDest on the way.
// The line must hold head.lineLength characters. pReadable is the end of the memory that may
// be read: with kDecodeOverrun characters to spare behind the record, the bytes are decoded
// sixteen at a time; null decodes one pair at a time.
inline uint8_t DecodeRecordBytes(const char* pLine, const SRecordHead& head, uint32_t firstData, uint32_t copyCount,
                          uint8_t* pDest, const char* pReadable)
{
    // The count byte and the address come before the data: count - dataCount bytes.
    const char* p = pLine + 2;
    const uint32_t nBytes = head.count;
    const uint32_t first = head.count - head.dataCount + firstData;
    if (!pReadable || p + 2 * size_t{nBytes} + kDecodeOverrun > pReadable)
        return static_cast<uint8_t>(~DecodeHexBytes(p, nBytes, first, copyCount, pDest));
    alignas(16) uint8_t bytes[256 + 16];
    const uint32_t sum = srecord_detail::DecodePairsWide(p, nBytes, bytes);
    if (first < nBytes && copyCount > 0) {
        const uint32_t n = copyCount < nBytes - first ? copyCount : nBytes - first;
        // Sixteen bytes a record is what nearly every file holds: a fixed copy for those.
        if (n == 16)
            std::memcpy(pDest, bytes + first, 16);
        else
            std::memcpy(pDest, bytes + first, n);
    }
    return static_cast<uint8_t>(~sum);
}

} // namespace zx
