#include "common/motos.h"

#include "common/platform/oserror.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
// memory: one lookup per data byte keeps loading a large image fast.
struct PairTable {
    uint8_t value[65536];
    PairTable()
    {
        for (unsigned c0 = 0; c0 < 256; ++c0) {
            for (unsigned c1 = 0; c1 < 256; ++c1) {
                const unsigned char pair[2] = {static_cast<unsigned char>(c0), static_cast<unsigned char>(c1)};
                uint16_t key;
                std::memcpy(&key, pair, 2);
                value[key] = static_cast<uint8_t>(kDigit.value[c0] * 16 + kDigit.value[c1]);
            }
        }
    }
};
const PairTable& Pairs()
{
    static const PairTable table;
    return table;
}

inline uint8_t ByteAt(const uint8_t* pairs, const char* p)
{
    uint16_t key;
    std::memcpy(&key, p, 2);
    return pairs[key];
}

inline uint8_t ByteAt(const char* p)
{
    return ByteAt(Pairs().value, p);
}

constexpr uint32_t kMask29 = 0x1FFFFFFF;

} // namespace

uint32_t CMotoSFile::HexValue(const char* p, unsigned nChars)
{
    uint32_t v = 0;
    for (unsigned i = 0; i < nChars; ++i)
        v = v * 16 + kDigit.value[static_cast<uint8_t>(p[i])];
    return v;
}

uint8_t CMotoSFile::HexBytes(const char* p, uint32_t nBytes, uint32_t first, uint32_t copyCount,
                             uint8_t* pDest)
{
    const uint8_t* pairs = Pairs().value;
    unsigned sum = 0;
    if (first == 0 && copyCount >= nBytes) {
        // The usual case: every byte lands in the window.
        for (uint32_t i = 0; i < nBytes; ++i) {
            uint8_t b = ByteAt(pairs, p + 2 * i);
            sum += b;
            pDest[i] = b;
        }
        return static_cast<uint8_t>(sum);
    }
    for (uint32_t i = 0; i < nBytes; ++i) {
        uint8_t b = ByteAt(pairs, p + 2 * i);
        sum += b;
        if (i >= first && i - first < copyCount)
            pDest[i - first] = b;
    }
    return static_cast<uint8_t>(sum);
}

int32_t CMotoSFile::ParseLine(const char* pLine, size_t nLine, bool& seen)
{
    if (nLine <= 2 || pLine[0] != 'S')
        return 0;
    switch (pLine[1]) {
    case '0': case '7': case '8': case '9':
        seen = true;
        return 0;
    case '1': case '2': case '3': {
        int32_t r = ParseRecord(pLine, nLine, static_cast<unsigned>(pLine[1] - '0' + 1) * 2);
        if (r == 0)
            seen = true;
        return r;
    }
    default:
        return 0;
    }
}

int32_t CMotoSFile::ParseLfLines(const char*& pCur, const char* pEnd, bool& seen)
{
    while (pCur < pEnd) {
        const char* lf = static_cast<const char*>(std::memchr(pCur, '\n', static_cast<size_t>(pEnd - pCur)));
        if (!lf)
            break;
        size_t n = static_cast<size_t>(lf - pCur);
        if (n > 0 && lf[-1] == '\r')
            --n;
        int32_t r = ParseLine(pCur, n, seen);
        pCur = lf + 1;
        if (r != 0)
            return r;
    }
    return 0;
}

int32_t CMotoSFile::ParseTail(const char* pCur, const char* pEnd, bool& seen)
{
    // After the last LF lines are cut at CR (files with old Mac line ends); whatever follows
    // the last CR is the last line.
    while (pCur < pEnd) {
        const char* cr = static_cast<const char*>(std::memchr(pCur, '\r', static_cast<size_t>(pEnd - pCur)));
        const char* stop = cr ? cr : pEnd;
        if (int32_t r = ParseLine(pCur, static_cast<size_t>(stop - pCur), seen))
            return r;
        pCur = cr ? cr + 1 : pEnd;
    }
    return 0;
}

int32_t CMotoSFile::ParseText(const char* pText, size_t nLength, std::vector<uint32_t>* pRecordList,
                              uint8_t* pWindow, uint32_t dwFileStart, uint32_t dwCapacity)
{
    Begin(pRecordList, pWindow, dwFileStart, dwCapacity);
    bool seen = false;
    const char* cur = pText;
    const char* end = pText + nLength;
    if (int32_t r = ParseLfLines(cur, end, seen))
        return r;
    if (int32_t r = ParseTail(cur, end, seen))
        return r;
    return seen ? 0 : -1;
}

int32_t CMotoSFile::ParseFile(int fd)
{
    // Read in chunks and parse as we go: the text of a large image is several hundred
    // megabytes, and holding it whole would cost more time than parsing it.
    std::vector<char> buffer(1u << 20);
    size_t have = 0;
    bool seen = false;
    for (;;) {
        ssize_t got = ::read(fd, buffer.data() + have, buffer.size() - have);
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
            return seen ? 0 : -1;
        }
        // Keep the unfinished line; a line longer than the buffer makes it grow.
        have = static_cast<size_t>(end - cur);
        std::memmove(buffer.data(), cur, have);
        if (have == buffer.size())
            buffer.resize(buffer.size() * 2);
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
    const char* data = pLine + 4 + nAddrChars;

    uint8_t dataSum;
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
        dataSum = HexBytes(data, f, 0, m, m_pWindow + diff);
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
        dataSum = HexBytes(data, f, skip, placed, m_pWindow);
    }

    unsigned sum = count + dataSum;
    for (unsigned i = 0; i < nAddrChars; i += 2)
        sum += ByteAt(pLine + 4 + i);
    const uint8_t expected = static_cast<uint8_t>(~sum);
    const uint8_t stored = ByteAt(pLine + nLine - 2);
    return expected == stored ? 0 : -3;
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

int32_t CMotoSFile::Load(const std::string& path, std::vector<uint32_t>* pRecordList, uint8_t* pWindow,
                         uint32_t dwFileStart, uint32_t dwCapacity)
{
    Begin(pRecordList, pWindow, dwFileStart, dwCapacity);

    // Non-blocking, so that a named pipe given as the file cannot hang the program.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return static_cast<int32_t>(zx::LastError());
    struct FdGuard {
        int fd;
        ~FdGuard() { ::close(fd); }
    } guard{fd};

    // Shared with other readers only: a file being written by another program is refused.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? EBUSY : static_cast<int32_t>(zx::LastError());

    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return static_cast<int32_t>(zx::LastError());
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return ENODATA;   // pipes and devices hold no file of records
    if (st.st_size <= 0)
        return ENODATA;   // nothing to read: no buffer of zero bytes
    if (pRecordList)   // two entries per 16-byte S3 line
        pRecordList->reserve(pRecordList->size() + static_cast<size_t>(st.st_size) / 22);
    return ParseFile(fd);
}
