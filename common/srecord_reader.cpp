#include "common/srecord.h"
#include "common/progress.h"
#include "common/srecord_lines.h"
#include "common/srecord_record.h"

#include "common/platform/fileread.h"

#include <cerrno>
#include <cstring>

namespace {

// The reader's pieces of a file: a large image's text is several hundred megabytes, and
// holding it whole would cost more time than parsing it.
constexpr size_t kChunkSize = size_t{1} << 20;

// What is wrong with a record the reader refused for its checksum. The reader takes a line's
// last two characters as its checksum and decodes any character, so a long line or a stray
// character fails as a wrong checksum: the checking pass over the line alone tells which.
zx::RecordIssue RefusedRecord(const std::string& line, uint8_t stored, uint8_t computed)
{
    zx::RecordScan scan;
    zx::ScanSRecordLine(line.data(), line.size(), scan);
    for (const zx::RecordIssue& issue : scan.issues) {
        if (issue.kind == zx::RecordProblem::Checksum || issue.kind == zx::RecordProblem::LongLine ||
            issue.kind == zx::RecordProblem::BadCharacter)
            return issue;
    }
    zx::RecordIssue issue;
    issue.kind = zx::RecordProblem::Checksum;
    issue.stored = stored;
    issue.computed = computed;
    return issue;
}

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

zx::CLoadResult CMotoSFile::Result(int32_t code)
{
    zx::CLoadResult result;
    if (m_dwLowOffset < m_dwHighOffset)
        result.placed = {m_dwLowOffset, m_dwHighOffset};
    if (m_pRecords)
        m_records.Finish(*m_pRecords);
    if (m_pPlaced)
        m_placed.Finish(*m_pPlaced);
    if (code == kNoRecords) {
        result.status = zx::LoadStatus::NoRecords;
        result.line = m_nForeignLine;
        result.issue.kind = zx::RecordProblem::NoRecords;
    } else if (code == kChecksum) {
        result.status = zx::LoadStatus::Checksum;
        result.line = m_nErrorLine;
        result.issue = RefusedRecord(m_strErrorText, m_stored, m_computed);
        result.issue.line = m_nErrorLine;
        result.issue.lastLine = m_nErrorLine;
    } else if (code != 0) {
        result.status = zx::LoadStatus::SystemError;
        result.error = static_cast<uint32_t>(code);
    }
    return result;
}

void CMotoSFile::StartLines(const char* pReadable)
{
    m_nLine = 0;
    m_nErrorLine = 0;
    m_nForeignLine = 0;
    m_strErrorText.clear();
    m_pReadable = pReadable;
}

zx::CLoadResult CMotoSFile::ParseText(const char* pText, size_t nLength, const zx::LoadWindow& window)
{
    Begin(window);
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

int32_t CMotoSFile::ParseFile(const zx::CFileHandle& file, uint64_t total)
{
    // Parsed as it is read; the room behind each chunk lets the wide decoder read past a
    // record at its end.
    bool seen = false;
    int32_t result = 0;
    zx::CReadProgress progress(m_pProgress, total);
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
        } else {
            progress.Read(chunk.bytesRead);
        }
        return result == 0;
    });
    if (err)
        return static_cast<int32_t>(err);
    progress.Done(total);
    return result;
}

bool CMotoSFile::FitRange(uint32_t a, uint32_t f, bool complete, WindowPart& part)
{
    // A range that ends exactly at File Start places nothing but still reaches it.
    const uint32_t diff = a - m_dwFileStart;
    const uint32_t capacity = m_dwCapacity;
    if (a >= m_dwFileStart) {
        if (m_pRecords && f)
            m_records.Add(diff, f, false);
        if (diff >= capacity || !complete)
            return false;
        const uint32_t m = f < capacity - diff ? f : capacity - diff;
        if (diff < m_dwLowOffset)
            m_dwLowOffset = diff;
        if (diff + m > m_dwHighOffset)
            m_dwHighOffset = diff + m;
        part = {0, m, diff};
    } else {
        // Compared in 64 bits: a range near the top of the address space must not wrap.
        if (static_cast<uint64_t>(a) + f < m_dwFileStart)
            return false;
        const uint32_t skip = m_dwFileStart - a;
        const uint32_t avail = f > skip ? f - skip : 0;
        if (m_pRecords && avail)
            m_records.Add(0, avail, false);
        if (!complete)
            return false;
        const uint32_t placed = avail < capacity ? avail : capacity;
        m_dwLowOffset = 0;
        if (placed > m_dwHighOffset)
            m_dwHighOffset = placed;
        part = {skip, placed, 0};
    }
    if (m_pPlaced && part.count)
        m_placed.Add(part.at, part.count, false);
    return true;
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
    const bool complete = nLine >= head.lineLength;
    if (a + uint64_t{f} > zx::kAddressSpace29)
        return ParseWrapped(pLine, nLine, head, complete);

    WindowPart part;
    if (!FitRange(a, f, complete, part))
        return 0;
    const uint8_t expected =
        zx::DecodeRecordBytes(pLine, head, part.first, part.count, m_pWindow + part.at, m_pReadable);
    return Verify(pLine, nLine, expected);
}

int32_t CMotoSFile::ParseWrapped(const char* pLine, size_t nLine, const zx::SRecordHead& head, bool complete)
{
    // Each of the two ranges is fitted to the window as a record of its own would be, and
    // the record is checked when either reaches it.
    WindowPart parts[2];
    bool reaches[2] = {false, false};
    int n = 0;
    zx::ForEachFolded(head.address, head.dataCount, [&](uint32_t a, uint32_t first, uint32_t k) {
        reaches[n] = FitRange(a, k, complete, parts[n]);
        parts[n].first += first;
        ++n;
    });
    if (!reaches[0] && !reaches[1])
        return 0;
    uint8_t bytes[256];
    const uint8_t expected = zx::DecodeRecordBytes(pLine, head, 0, head.dataCount, bytes, m_pReadable);
    for (int i = 0; i < 2; ++i) {
        if (reaches[i])
            std::memcpy(m_pWindow + parts[i].at, bytes + parts[i].first, parts[i].count);
    }
    return Verify(pLine, nLine, expected);
}

int32_t CMotoSFile::Verify(const char* pLine, size_t nLine, uint8_t expected)
{
    const uint8_t stored = zx::StoredChecksum(pLine, nLine);
    if (expected == stored)
        return 0;
    m_stored = stored;
    m_computed = expected;
    return kChecksum;
}

void CMotoSFile::Begin(const zx::LoadWindow& window)
{
    m_pWindow = window.data;
    m_dwCapacity = window.capacity;
    m_pRecords = window.records;
    m_pPlaced = window.placed;
    m_pProgress = window.pProgress;
    m_dwLowOffset = 0x0FFFFFFF;
    m_dwHighOffset = 0;
    m_dwFileStart = window.fileStart & zx::kAddressMask29;
    m_records = {};
    m_placed = {};
}

zx::CLoadResult CMotoSFile::Load(const std::string& path, const zx::LoadWindow& window)
{
    Begin(window);
    StartLines(nullptr);

    // Pipes and devices hold no file of records (ENODATA); a file another program is
    // writing is refused (EBUSY).
    zx::CFileHandle file;
    zx::FileStatus st;
    if (uint32_t err = zx::OpenForReading(path, file, zx::ReadLock::Shared, &st))
        return Result(static_cast<int32_t>(err));
    if (st.size == 0)
        return Result(ENODATA);   // nothing to read: no buffer of zero bytes
    return Result(ParseFile(file, st.size));
}
