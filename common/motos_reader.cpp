#include "common/motos.h"
#include "common/srecord_lines.h"

#include "common/platform/fileread.h"
#include "common/platform/oserror.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Digit value of every character by the reader's rule: below 'A' x-0x30, from 'A' to just
// before 'a' x-0x37, from 'a' on x-0x57, in 32-bit unsigned arithmetic.
struct DigitTable {
    uint32_t value[256];
    constexpr DigitTable() : value()
    {
        for (uint32_t x = 0; x < 256; ++x)
            value[x] = x < 'A' ? x - 0x30 : (x < 'a' ? x - 0x37 : x - 0x57);
    }
};
constexpr DigitTable kDigit;

// Byte value of every pair of characters, indexed by the pair's two bytes as they lie in
// memory: one lookup for a byte the wide decoder does not take.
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
constexpr PairTable kPairs;

inline uint8_t ByteAt(const char* p)
{
    uint16_t key;
    std::memcpy(&key, p, 2);
    return kPairs.value[key];
}

// Reading past the last pair that the wide decoder may do.
constexpr size_t kDecodeOverrun = 16;

// Decodes n pairs by the same rule, sixteen characters at a time, and returns the sum of
// their bytes: a pair's byte is its first digit times 16 plus its second, modulo 256, so
// only the low four bits of the first digit count. Reads up to kDecodeOverrun characters past
// the last pair and writes up to 16 bytes past the last byte.
uint32_t DecodePairsWide(const char* p, uint32_t n, uint8_t* out)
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
        sum += out[i] = ByteAt(p + 2 * i);
    return sum;
#endif
}

constexpr uint32_t kMask29 = 0x1FFFFFFF;

} // namespace

uint32_t CMotoSFile::HexValue(const char* p, unsigned nChars)
{
    // v * 16 + digit, digit by digit, is the sum of each digit shifted by its place (modulo
    // 2^32): the terms do not wait for one another.
    uint32_t v = 0;
    for (unsigned i = 0; i < nChars; ++i)
        v += kDigit.value[static_cast<uint8_t>(p[i])] << (4 * (nChars - 1 - i));
    return v;
}

uint8_t CMotoSFile::HexBytes(const char* p, uint32_t nBytes, uint32_t first, uint32_t copyCount,
                             uint8_t* pDest)
{
    unsigned sum = 0;
    for (uint32_t i = 0; i < nBytes; ++i) {
        uint8_t b = ByteAt(p + 2 * i);
        sum += b;
        if (i >= first && i - first < copyCount)
            pDest[i - first] = b;
    }
    return static_cast<uint8_t>(sum);
}

uint8_t CMotoSFile::DecodeBytes(const char* p, uint32_t nBytes, uint32_t first, uint32_t copyCount,
                                uint8_t* pDest) const
{
    if (!m_pReadable || p + 2 * size_t{nBytes} + kDecodeOverrun > m_pReadable)
        return HexBytes(p, nBytes, first, copyCount, pDest);
    alignas(16) uint8_t bytes[256 + 16];
    const uint32_t sum = DecodePairsWide(p, nBytes, bytes);
    if (first < nBytes && copyCount > 0) {
        const uint32_t n = copyCount < nBytes - first ? copyCount : nBytes - first;
        // Sixteen bytes a record is what nearly every file holds: a fixed copy for those.
        if (n == 16)
            std::memcpy(pDest, bytes + first, 16);
        else
            std::memcpy(pDest, bytes + first, n);
    }
    return static_cast<uint8_t>(sum);
}

int32_t CMotoSFile::ParseLine(const char* pLine, size_t nLine, bool& seen)
{
    ++m_nLine;
    if (nLine <= 2 || pLine[0] != 'S') {
        if (nLine > 0 && m_nForeignLine == 0)
            m_nForeignLine = m_nLine;
        return 0;
    }
    switch (pLine[1]) {
    case '0': case '7': case '8': case '9':
        seen = true;
        return 0;
    case '1': case '2': case '3': {
        int32_t r = ParseRecord(pLine, nLine, static_cast<unsigned>(pLine[1] - '0' + 1) * 2);
        if (r == 0) {
            seen = true;
        } else {
            m_nErrorLine = m_nLine;
            m_strErrorText.assign(pLine, nLine);
        }
        return r;
    }
    case '4': case '5': case '6':
        return 0;
    default:
        if (m_nForeignLine == 0)
            m_nForeignLine = m_nLine;
        return 0;
    }
}

int32_t CMotoSFile::ParseLfLines(const char*& pCur, const char* pEnd, bool& seen)
{
    return zx::CutLfLines(pCur, pEnd, [&](const char* p, size_t n) { return ParseLine(p, n, seen); });
}

int32_t CMotoSFile::ParseTail(const char* pCur, const char* pEnd, bool& seen)
{
    return zx::CutTailLines(pCur, pEnd, [&](const char* p, size_t n) { return ParseLine(p, n, seen); });
}

int32_t CMotoSFile::NoRecords()
{
    // A file of blank lines only: its first line is the one to show.
    if (m_nForeignLine == 0)
        m_nForeignLine = 1;
    return kNoRecords;
}

zx::CLoadResult CMotoSFile::Result(int32_t code) const
{
    if (code == 0)
        return {};
    if (code == kNoRecords)
        return {zx::LoadStatus::NoRecords, 0, m_nForeignLine, {}};
    if (code == kChecksum)
        return {zx::LoadStatus::Checksum, 0, m_nErrorLine, m_strErrorText};
    return zx::CLoadResult::System(static_cast<uint32_t>(code));
}

void CMotoSFile::StartLines(const char* pReadable)
{
    m_nLine = 0;
    m_nErrorLine = 0;
    m_nForeignLine = 0;
    m_strErrorText.clear();
    m_pReadable = pReadable;
}

zx::CLoadResult CMotoSFile::ParseText(const char* pText, size_t nLength, std::vector<uint32_t>* pRecordList,
                                      uint8_t* pWindow, uint32_t dwFileStart, uint32_t dwCapacity)
{
    Begin(pRecordList, pWindow, dwFileStart, dwCapacity);
    StartLines(pText + nLength);
    bool seen = false;
    const char* cur = pText;
    const char* end = pText + nLength;
    if (int32_t r = ParseLfLines(cur, end, seen))
        return Result(r);
    if (int32_t r = ParseTail(cur, end, seen))
        return Result(r);
    return Result(seen ? 0 : NoRecords());
}

int32_t CMotoSFile::ParseFile(int fd)
{
    // Read in chunks and parse as we go: the text of a large image is several hundred
    // megabytes, and holding it whole would cost more time than parsing it.
    // The room behind the text lets the wide decoder read past a record at the end.
    std::vector<char> buffer((1u << 20) + kDecodeOverrun);
    size_t have = 0;
    bool seen = false;
    StartLines(buffer.data() + buffer.size());
    for (;;) {
        ssize_t got = ::read(fd, buffer.data() + have, buffer.size() - kDecodeOverrun - have);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return static_cast<int32_t>(zx::LastError());
        }
        have += static_cast<size_t>(got);
        const char* cur = buffer.data();
        const char* end = buffer.data() + have;
        if (int32_t r = ParseLfLines(cur, end, seen))
            return r;
        if (got == 0) {
            if (int32_t r = ParseTail(cur, end, seen))
                return r;
            return seen ? 0 : NoRecords();
        }
        // Keep the unfinished line; a line longer than the buffer makes it grow.
        have = static_cast<size_t>(end - cur);
        std::memmove(buffer.data(), cur, have);
        if (have == buffer.size() - kDecodeOverrun) {
            buffer.resize(have * 2 + kDecodeOverrun);
            m_pReadable = buffer.data() + buffer.size();
        }
    }
}

int32_t CMotoSFile::ParseRecord(const char* pLine, size_t nLine, unsigned nAddrChars)
{
    // A line too short to hold its count and address cannot be placed; like a line shorter
    // than its count, it is skipped without a checksum test (and is not listed).
    if (nLine < 4 + nAddrChars)
        return 0;
    const uint32_t count = ByteAt(pLine + 2);
    const uint32_t rawAddr = HexValue(pLine + 4, nAddrChars);
    // A count smaller than its address and checksum bytes leaves no data: such a record
    // places nothing and is not listed.
    if (count < nAddrChars / 2 + 1)
        return 0;
    const uint32_t f = count - nAddrChars / 2 - 1;
    const uint32_t a = m_bMask29 ? (rawAddr & kMask29) : rawAddr;
    const uint32_t diff = a - m_dwFileStart;
    const bool complete = nLine >= 2 * static_cast<size_t>(count) + 4;

    // The data bytes [first, first + copied) go to dest.
    uint32_t first = 0;
    uint32_t copied = 0;
    uint8_t* dest = nullptr;
    if (a >= m_dwFileStart) {
        if (m_pRecordList) {
            m_pRecordList->push_back(diff);
            m_pRecordList->push_back(f);
        }
        if (diff >= m_dwCapacity || !complete)
            return 0;
        uint32_t m = f < m_dwCapacity - diff ? f : m_dwCapacity - diff;
        if (diff < m_dwLowOffset)
            m_dwLowOffset = diff;
        if (diff + m > m_dwHighOffset)
            m_dwHighOffset = diff + m;
        copied = m;
        dest = m_pWindow + diff;
    } else {
        // Compared in 64 bits: a record near the top of the address space must not wrap.
        if (static_cast<uint64_t>(a) + f < m_dwFileStart)
            return 0;
        if (m_pRecordList) {
            m_pRecordList->push_back(diff);
            m_pRecordList->push_back(f);
        }
        if (!complete)
            return 0;
        uint32_t skip = m_dwFileStart - a;
        uint32_t avail = f > skip ? f - skip : 0;
        uint32_t placed = avail < m_dwCapacity ? avail : m_dwCapacity;
        m_dwLowOffset = 0;
        if (placed > m_dwHighOffset)
            m_dwHighOffset = placed;
        first = skip;
        copied = placed;
        dest = m_pWindow;
    }

    // The checksum covers the count, the address and the data: count bytes from the count on.
    const uint32_t head = 1 + nAddrChars / 2;
    const uint8_t sum = DecodeBytes(pLine + 2, count, head + first, copied, dest);
    const uint8_t expected = static_cast<uint8_t>(~sum);
    const uint8_t stored = ByteAt(pLine + nLine - 2);
    return expected == stored ? 0 : kChecksum;
}

void CMotoSFile::Begin(std::vector<uint32_t>* pRecordList, uint8_t* pWindow, uint32_t dwFileStart,
                       uint32_t dwCapacity)
{
    m_dwLowOffset = 0x0FFFFFFF;
    m_dwHighOffset = 0;
    m_pRecordList = pRecordList;
    m_bMask29 = 1;
    m_pWindow = pWindow;
    m_dwCapacity = dwCapacity;
    m_dwFileStart = m_bMask29 ? (dwFileStart & kMask29) : dwFileStart;
}

zx::CLoadResult CMotoSFile::Load(const std::string& path, std::vector<uint32_t>* pRecordList, uint8_t* pWindow,
                                 uint32_t dwFileStart, uint32_t dwCapacity)
{
    Begin(pRecordList, pWindow, dwFileStart, dwCapacity);
    StartLines(nullptr);

    // Pipes and devices hold no file of records (ENODATA); a file another program is
    // writing is refused (EBUSY).
    zx::CFileHandle file;
    struct stat st {};
    if (uint32_t err = zx::OpenForReading(path, file, zx::ReadLock::Shared, &st))
        return zx::CLoadResult::System(err);
    const int fd = file.Get();
    if (st.st_size <= 0)
        return zx::CLoadResult::System(ENODATA);   // nothing to read: no buffer of zero bytes
    if (pRecordList)   // two entries per 16-byte S3 line
        pRecordList->reserve(pRecordList->size() + static_cast<size_t>(st.st_size) / 22);
    return Result(ParseFile(fd));
}
