#include "common/ihex.h"

#include "common/numparse.h"
#include "common/progress.h"
#include "common/srecord_lines.h"
#include "common/srecord_record.h"
#include "common/platform/fileread.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zx {

namespace {

constexpr uint64_t kSpace32 = uint64_t{1} << 32;

// The shared digit rule as a table: one lookup a character on the reader's hot path.
struct NibbleTable {
    int8_t value[256];
    constexpr NibbleTable() : value()
    {
        for (int c = 0; c < 256; ++c)
            value[c] = static_cast<int8_t>(HexDigitValue(static_cast<char>(c)));
    }
};
constexpr NibbleTable kNibble;

inline int Pair(const char* p)
{
    const int hi = kNibble.value[static_cast<uint8_t>(p[0])];
    const int lo = kNibble.value[static_cast<uint8_t>(p[1])];
    return (hi | lo) < 0 ? -1 : hi << 4 | lo;
}

// One record line decoded. Only the record's own bytes are kept: no allocation per line.
struct Record {
    uint8_t type = 0;
    uint8_t count = 0;
    uint16_t offset = 0;
    uint8_t stored = 0;
    uint8_t computed = 0;
    uint32_t column = 0;
    uint8_t data[255];
};

uint32_t FirstBadColumn(const char* p, size_t n)
{
    for (size_t i = 1; i < n; ++i)
        if (kNibble.value[static_cast<uint8_t>(p[i])] < 0)
            return static_cast<uint32_t>(i + 1);
    return 0;
}

// The one decoder of a record line, for the reader and the checking pass alike.
IHexProblem Decode(const char* p, size_t n, Record& r)
{
    r.column = 0;
    if (p[0] != ':') {
        r.column = 1;
        return IHexProblem::BadCharacter;
    }
    const int count = n >= 3 ? Pair(p + 1) : -1;
    const size_t need = count >= 0 ? 11 + 2 * static_cast<size_t>(count) : 0;
    if (count < 0 || n != need) {
        if ((r.column = FirstBadColumn(p, n)) != 0)
            return IHexProblem::BadCharacter;
        return n < need || count < 0 ? IHexProblem::ShortLine : IHexProblem::LongLine;
    }
    uint8_t head[4];
    unsigned sum = 0;
    for (int i = 0; i < 4; ++i) {
        const int b = Pair(p + 1 + 2 * i);
        if (b < 0) {
            r.column = FirstBadColumn(p, n);
            return IHexProblem::BadCharacter;
        }
        head[i] = static_cast<uint8_t>(b);
        sum += head[i];
    }
    const char* q = p + 9;
    int bad = 0;
    for (int i = 0; i < count; ++i) {
        const int b = Pair(q + 2 * i);
        bad |= b;
        r.data[i] = static_cast<uint8_t>(b);
        sum += r.data[i];
    }
    const int stored = Pair(p + n - 2);
    if ((bad | stored) < 0) {
        r.column = FirstBadColumn(p, n);
        return IHexProblem::BadCharacter;
    }
    r.count = head[0];
    r.offset = static_cast<uint16_t>(head[1] << 8 | head[2]);
    r.type = head[3];
    r.stored = static_cast<uint8_t>(stored);
    r.computed = static_cast<uint8_t>(-sum);
    if (r.stored != r.computed)
        return IHexProblem::Checksum;
    if (r.type > 5)
        return IHexProblem::UnknownType;
    static constexpr uint8_t kCount[6] = {0, 0, 2, 4, 2, 4};
    if (r.type != 0 && r.count != kCount[r.type])
        return IHexProblem::BadCount;
    return IHexProblem::None;
}

IHexIssue IssueAt(uint64_t line, IHexProblem kind, const Record& r)
{
    return IHexIssue{line, kind, r.column, r.stored, r.computed, r.type};
}

// The base the 02 and 04 records set, and where the bytes of a data record go.
class CAddressing {
public:
    void Apply(const Record& r)
    {
        const uint32_t v = static_cast<uint32_t>(r.data[0]) << 8 | r.data[1];
        m_bSegment = r.type == 2;
        m_base = m_bSegment ? v << 4 : v << 16;
    }
    // Calls piece(address, bytes, n) for each stretch of the record's data that lies at
    // following addresses: a segment's data wraps at 64 KiB, linear data at 4 GiB.
    template <class PieceFn>
    void Pieces(const Record& r, PieceFn&& piece) const
    {
        if (r.count == 0)
            return;
        const uint32_t limit = m_bSegment ? 0x10000u - r.offset
                                          : static_cast<uint32_t>(std::min<uint64_t>(
                                                r.count, kSpace32 - (uint64_t{m_base} + r.offset)));
        const uint32_t first = std::min<uint32_t>(r.count, limit);
        piece(m_base + r.offset, r.data, first);
        if (first < r.count)
            piece(m_bSegment ? m_base : 0u, r.data + first, r.count - first);
    }

private:
    uint32_t m_base = 0;
    bool m_bSegment = false;
};

// Reads a file of the given size through the platform's chunked read and hands its lines,
// cut as S-record lines are, to line(p, n), which returns non-zero to stop. 0 or the errno of
// a failed read.
template <class LineFn>
uint32_t ForEachFileLine(const CFileHandle& file, LineFn&& line, CProgress* pProgress, uint64_t total)
{
    // A small file gets a buffer of its size (and room to see its end), a large one 1 MiB.
    const size_t chunkSize = static_cast<size_t>(std::clamp<uint64_t>(total + 1, 4096, 1u << 20));
    uint64_t told = 0;
    return ReadInChunks(file, chunkSize, 0, [&](const TextChunk& chunk, const char*& rest) {
        rest = chunk.begin;
        if (CutLfLines(rest, chunk.end, line) != 0)
            return false;
        if (chunk.last) {
            CutTailLines(rest, chunk.end, line);
            return false;
        }
        if (pProgress && chunk.bytesRead - told >= (16u << 20)) {
            pProgress->Progress(chunk.bytesRead, total);
            told = chunk.bytesRead;
        }
        return true;
    });
}

class CLoader {
public:
    explicit CLoader(const IHexWindow& window) : m_window(window), m_fileStart(window.fileStart & kAddressMask29) {}

    int Line(const char* p, size_t n)
    {
        ++m_line;
        if (n == 0)
            return 0;
        if (const IHexProblem problem = Decode(p, n, m_record); problem != IHexProblem::None) {
            m_result.status = IHexStatus::BadRecord;
            m_result.fault = IssueAt(m_line, problem, m_record);
            return 1;
        }
        m_bSeen = true;
        switch (m_record.type) {
        case 0:
            m_addressing.Pieces(m_record, [this](uint32_t a, const uint8_t* d, uint32_t k) { Place(a, d, k); });
            return 0;
        case 1:
            m_bEnded = true;
            return 1;
        case 2: case 4:
            m_addressing.Apply(m_record);
            return 0;
        default:
            m_result.startType = m_record.type;
            m_result.startAddress = static_cast<uint32_t>(m_record.data[0]) << 24 | m_record.data[1] << 16 |
                                    m_record.data[2] << 8 | m_record.data[3];
            return 0;
        }
    }

    IHexLoadResult Finish()
    {
        if (m_result.status == IHexStatus::Ok) {
            if (!m_bSeen) {
                m_result.status = IHexStatus::NoRecords;
                m_result.fault.kind = IHexProblem::NoRecords;
            } else if (!m_bEnded) {
                m_result.status = IHexStatus::NoEndRecord;
                m_result.fault.kind = IHexProblem::NoEndRecord;
            }
        }
        return m_result;
    }

private:
    void Place(uint32_t address, const uint8_t* bytes, uint32_t n)
    {
        const uint64_t a = address & kAddressMask29;
        if (a + n <= m_fileStart)
            return;
        const uint64_t start = std::max<uint64_t>(a, m_fileStart);
        const uint32_t skip = static_cast<uint32_t>(start - a);
        const uint32_t length = n - skip;
        const uint64_t offset = start - m_fileStart;
        if (m_window.records) {
            m_window.records->push_back(static_cast<uint32_t>(offset));
            m_window.records->push_back(length);
        }
        if (offset >= m_window.capacity)
            return;
        const uint32_t d = static_cast<uint32_t>(offset);
        const uint32_t m = std::min(length, m_window.capacity - d);
        std::memcpy(m_window.data + d, bytes + skip, m);
        m_result.lowOffset = std::min(m_result.lowOffset, d);
        m_result.highOffset = std::max(m_result.highOffset, d + m);
    }

    const IHexWindow& m_window;
    const uint32_t m_fileStart;
    IHexLoadResult m_result;
    CAddressing m_addressing;
    Record m_record;
    uint64_t m_line = 0;
    bool m_bSeen = false;
    bool m_bEnded = false;
};

class CScanner {
public:
    CScanner(IHexScan& scan, const IHexScanOptions& options) : m_scan(scan), m_options(options) {}

    int Line(const char* p, size_t n)
    {
        ++m_scan.lines;
        if (n == 0)
            return 0;
        if (m_bEnded) {
            if (!m_bToldAfterEnd)
                Issue(IHexProblem::AfterEnd);
            m_bToldAfterEnd = true;
            return 0;
        }
        if (const IHexProblem problem = Decode(p, n, m_record); problem != IHexProblem::None) {
            Issue(problem);
            return 0;
        }
        m_bSeen = true;
        ++m_scan.typeCount[m_record.type];
        switch (m_record.type) {
        case 0:
            m_scan.dataBytes += m_record.count;
            m_addressing.Pieces(m_record, [this](uint32_t a, const uint8_t*, uint32_t k) { AddData(a, k); });
            break;
        case 1:
            m_bEnded = true;
            break;
        case 2: case 4:
            m_addressing.Apply(m_record);
            break;
        default:
            m_scan.startType = m_record.type;
            m_scan.startAddress = static_cast<uint32_t>(m_record.data[0]) << 24 | m_record.data[1] << 16 |
                                  m_record.data[2] << 8 | m_record.data[3];
            break;
        }
        return 0;
    }

    void Finish()
    {
        m_spans.Finish(m_scan.spans);
        if (!m_bSeen)
            m_scan.issues.push_back(IHexIssue{0, IHexProblem::NoRecords});
        else if (!m_bEnded)
            m_scan.issues.push_back(IHexIssue{0, IHexProblem::NoEndRecord});
    }

private:
    void Issue(IHexProblem kind)
    {
        m_scan.issues.push_back(IssueAt(m_scan.lines, kind, m_record));
    }

    void AddData(uint32_t address, uint32_t n)
    {
        m_spans.Add(address, n, m_options.bMask29);
    }

    IHexScan& m_scan;
    const IHexScanOptions& m_options;
    CAddressing m_addressing;
    Record m_record;
    CSpanCollector m_spans;
    bool m_bSeen = false;
    bool m_bEnded = false;
    bool m_bToldAfterEnd = false;
};

template <class Walker>
void WalkText(const char* text, size_t length, Walker& walker)
{
    auto line = [&walker](const char* p, size_t n) { return walker.Line(p, n); };
    const char* cur = text;
    const char* end = text + length;
    if (CutLfLines(cur, end, line) == 0)
        CutTailLines(cur, end, line);
}

} // namespace

CLoadResult ToLoadResult(const IHexLoadResult& result)
{
    const uint32_t line = static_cast<uint32_t>(std::min<uint64_t>(result.fault.line, UINT32_MAX));
    switch (result.status) {
    case IHexStatus::Ok:
        return {};
    case IHexStatus::ReadFailed:
        return CLoadResult::System(result.error);
    case IHexStatus::NoRecords:
        return {LoadStatus::NoRecords, 0, line ? line : 1, {}};
    case IHexStatus::BadRecord:
        if (result.fault.kind == IHexProblem::Checksum)
            return {LoadStatus::Checksum, 0, line, {}};
        break;
    case IHexStatus::NoEndRecord:
        break;
    }
    return {LoadStatus::BadRecord, 0, line, {}};
}

IHexLoadResult ParseIHexText(const char* text, size_t length, const IHexWindow& window)
{
    CLoader loader(window);
    WalkText(text, length, loader);
    return loader.Finish();
}

IHexLoadResult LoadIHexFile(const std::string& path, const IHexWindow& window)
{
    IHexLoadResult failed;
    failed.status = IHexStatus::ReadFailed;
    CFileHandle file;
    FileStatus st;
    if ((failed.error = OpenForReading(path, file, ReadLock::Shared, &st)) != 0)
        return failed;
    if (st.size == 0) {
        failed.error = ENODATA;
        return failed;
    }
    CLoader loader(window);
    if ((failed.error = ForEachFileLine(file, [&loader](const char* p, size_t n) { return loader.Line(p, n); },
                                        nullptr, static_cast<uint64_t>(st.size))) != 0)
        return failed;
    return loader.Finish();
}

void ScanIHexText(const char* text, size_t length, IHexScan& scan, const IHexScanOptions& options)
{
    scan = IHexScan{};
    CScanner scanner(scan, options);
    WalkText(text, length, scanner);
    scanner.Finish();
}

uint32_t ScanIHexFile(const std::string& path, IHexScan& scan, const IHexScanOptions& options)
{
    scan = IHexScan{};
    CFileHandle file;
    FileStatus st;
    if (uint32_t err = OpenForReading(path, file, ReadLock::Shared, &st))
        return err;
    const uint64_t total = static_cast<uint64_t>(st.size);
    CScanner scanner(scan, options);
    if (uint32_t err = ForEachFileLine(file, [&scanner](const char* p, size_t n) { return scanner.Line(p, n); },
                                       options.pProgress, total))
        return err;
    scanner.Finish();
    if (options.pProgress)
        options.pProgress->Progress(total, total);
    return 0;
}

const char* IHexProblemName(IHexProblem kind)
{
    switch (kind) {
    case IHexProblem::None: return "none";
    case IHexProblem::BadCharacter: return "bad-character";
    case IHexProblem::ShortLine: return "short-line";
    case IHexProblem::LongLine: return "long-line";
    case IHexProblem::Checksum: return "checksum";
    case IHexProblem::BadCount: return "bad-count";
    case IHexProblem::UnknownType: return "unknown-type";
    case IHexProblem::NoRecords: return "no-records";
    case IHexProblem::NoEndRecord: return "no-end-record";
    case IHexProblem::AfterEnd: return "after-end";
    }
    return "unknown";
}

std::string DescribeIHexIssue(const IHexIssue& issue)
{
    char text[160];
    switch (issue.kind) {
    case IHexProblem::None:
        return {};
    case IHexProblem::BadCharacter:
        if (issue.column == 1)
            return "the line does not start with ':'";
        std::snprintf(text, sizeof text, "character that is no hex digit at column %u", issue.column);
        return text;
    case IHexProblem::ShortLine:
        return "line shorter than its count byte says";
    case IHexProblem::LongLine:
        return "characters after the checksum";
    case IHexProblem::Checksum:
        std::snprintf(text, sizeof text, "wrong checksum %02X, the record's bytes give %02X", issue.stored,
                      issue.computed);
        return text;
    case IHexProblem::BadCount:
        std::snprintf(text, sizeof text, "a record of type %02X cannot hold that many bytes", issue.type);
        return text;
    case IHexProblem::UnknownType:
        std::snprintf(text, sizeof text, "unknown record type %02X", issue.type);
        return text;
    case IHexProblem::NoRecords:
        return "no Intel HEX record in the file";
    case IHexProblem::NoEndRecord:
        return "no end-of-file record (01): the file may have been cut short";
    case IHexProblem::AfterEnd:
        return "records after the end-of-file record are not read";
    }
    return {};
}

} // namespace zx
