#include "common/motos.h"
#include "common/srecord_lines.h"
#include "common/srecord_record.h"

#include "common/platform/fileread.h"

#include <cerrno>

namespace {

// The reader's pieces of a file: a large image's text is several hundred megabytes, and
// holding it whole would cost more time than parsing it.
constexpr size_t kChunkSize = size_t{1} << 20;

} // namespace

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

int32_t CMotoSFile::ParseFile(const zx::CFileHandle& file)
{
    // Parsed as it is read; the room behind each chunk lets the wide decoder read past a
    // record at its end.
    bool seen = false;
    int32_t result = 0;
    StartLines(nullptr);
    const uint32_t err = zx::ReadInChunks(file, kChunkSize, zx::kDecodeOverrun,
                                          [&](const zx::TextChunk& chunk, const char*& rest) {
        m_pReadable = chunk.readable;
        rest = chunk.begin;
        result = ParseLfLines(rest, chunk.end, seen);
        if (result == 0 && chunk.last) {
            result = ParseTail(rest, chunk.end, seen);
            if (result == 0 && !seen)
                result = NoRecords();
        }
        return result == 0;
    });
    return err ? static_cast<int32_t>(err) : result;
}

int32_t CMotoSFile::ParseRecord(const char* pLine, size_t nLine, unsigned nAddrChars)
{
    // A line too short to hold its count and address cannot be placed; like a line shorter
    // than its count, it is skipped without a checksum test (and is not listed). A count
    // smaller than its address and checksum bytes leaves no data: such a record places
    // nothing and is not listed.
    zx::SRecordHead head;
    if (zx::DecodeRecordHead(pLine, nLine, nAddrChars, head) != zx::SRecordFit::Fits)
        return 0;
    const uint32_t f = head.dataCount;
    const uint32_t a = head.address & zx::kAddressMask29;
    const uint32_t diff = a - m_dwFileStart;
    const bool complete = nLine >= head.lineLength;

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

    const uint8_t expected = zx::DecodeRecordBytes(pLine, head, first, copied, dest, m_pReadable);
    return expected == zx::StoredChecksum(pLine, nLine) ? 0 : kChecksum;
}

void CMotoSFile::Begin(std::vector<uint32_t>* pRecordList, uint8_t* pWindow, uint32_t dwFileStart,
                       uint32_t dwCapacity)
{
    m_dwLowOffset = 0x0FFFFFFF;
    m_dwHighOffset = 0;
    m_pRecordList = pRecordList;
    m_pWindow = pWindow;
    m_dwCapacity = dwCapacity;
    m_dwFileStart = dwFileStart & zx::kAddressMask29;
}

zx::CLoadResult CMotoSFile::Load(const std::string& path, std::vector<uint32_t>* pRecordList, uint8_t* pWindow,
                                 uint32_t dwFileStart, uint32_t dwCapacity)
{
    Begin(pRecordList, pWindow, dwFileStart, dwCapacity);
    StartLines(nullptr);

    // Pipes and devices hold no file of records (ENODATA); a file another program is
    // writing is refused (EBUSY).
    zx::CFileHandle file;
    zx::FileStatus st;
    if (uint32_t err = zx::OpenForReading(path, file, zx::ReadLock::Shared, &st))
        return zx::CLoadResult::System(err);
    if (st.size == 0)
        return zx::CLoadResult::System(ENODATA);   // nothing to read: no buffer of zero bytes
    if (pRecordList)   // two entries per 16-byte S3 line
        pRecordList->reserve(pRecordList->size() + static_cast<size_t>(st.size / 22));
    return Result(ParseFile(file));
}
