#include "common/ihex.h"

#include "common/numparse.h"
#include "common/progress.h"
#include "common/srecord_lines.h"
#include "common/srecord_record.h"
#include "common/textpieces.h"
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
    // The count, offset and type bytes, then the data, decoded in place: room behind them for
    // the decoder that writes sixteen bytes at a time.
    uint8_t bytes[4 + 255 + 16];
    uint8_t* data() { return bytes + 4; }
    const uint8_t* data() const { return bytes + 4; }
};

uint32_t FirstBadColumn(const char* p, size_t n)
{
    for (size_t i = 1; i < n; ++i)
        if (kNibble.value[static_cast<uint8_t>(p[i])] < 0)
            return static_cast<uint32_t>(i + 1);
    return 0;
}

// The one decoder of a record line, for the reader and the checking pass alike. readable: the
// end of the memory that may be read, for the decoder that takes sixteen characters at a time
// (common/srecord_record.h), which a line of good digits decodes to the same bytes; null
// decodes one pair at a time.
RecordProblem Decode(const char* p, size_t n, Record& r, const char* readable = nullptr)
{
    // Nothing of the record before stays behind in what a refused line reports.
    r.column = 0;
    r.type = 0;
    r.stored = 0;
    r.computed = 0;
    if (p[0] != ':') {
        r.column = 1;
        return RecordProblem::BadCharacter;
    }
    const int count = n >= 3 ? Pair(p + 1) : -1;
    const size_t need = count >= 0 ? 11 + 2 * static_cast<size_t>(count) : 0;
    if (count < 0 || n != need) {
        if ((r.column = FirstBadColumn(p, n)) != 0)
            return RecordProblem::BadCharacter;
        return n < need || count < 0 ? RecordProblem::ShortLine : RecordProblem::LongLine;
    }
    // The count, offset, type and data bytes, and their sum.
    uint8_t head[4];
    unsigned sum = 0;
    int stored = 0;
    if (readable && p + n - 2 + kDecodeOverrun <= readable) {
        if (FirstNonHex(p, 1, n) < n) {
            r.column = FirstBadColumn(p, n);
            return RecordProblem::BadCharacter;
        }
        sum = srecord_detail::DecodePairsWide(p + 1, static_cast<uint32_t>(count) + 4, r.bytes);
        std::memcpy(head, r.bytes, 4);
        stored = Pair(p + n - 2);
    } else {
        int bad = 0;
        for (int i = 0; i < 4; ++i) {
            const int b = Pair(p + 1 + 2 * i);
            bad |= b;
            head[i] = static_cast<uint8_t>(b);
            sum += head[i];
        }
        const char* q = p + 9;
        for (int i = 0; i < count; ++i) {
            const int b = Pair(q + 2 * i);
            bad |= b;
            r.data()[i] = static_cast<uint8_t>(b);
            sum += r.data()[i];
        }
        stored = Pair(p + n - 2);
        if ((bad | stored) < 0) {
            r.column = FirstBadColumn(p, n);
            return RecordProblem::BadCharacter;
        }
    }
    r.count = head[0];
    r.offset = static_cast<uint16_t>(head[1] << 8 | head[2]);
    r.type = head[3];
    r.stored = static_cast<uint8_t>(stored);
    r.computed = static_cast<uint8_t>(-sum);
    if (r.stored != r.computed)
        return RecordProblem::Checksum;
    if (r.type > 5)
        return RecordProblem::UnknownType;
    static constexpr uint8_t kCount[6] = {0, 0, 2, 4, 2, 4};
    if (r.type != 0 && r.count != kCount[r.type])
        return RecordProblem::BadCount;
    return RecordProblem::None;
}

RecordIssue IssueAt(uint64_t line, RecordProblem kind, const Record& r)
{
    RecordIssue issue{line, kind, r.column, r.stored, r.computed, r.type};
    issue.lastLine = line;
    return issue;
}

// The base the 02 and 04 records set, and where the bytes of a data record go.
class CAddressing {
public:
    void Apply(const Record& r)
    {
        const uint32_t v = static_cast<uint32_t>(r.data()[0]) << 8 | r.data()[1];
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
        piece(m_base + r.offset, r.data(), first);
        if (first < r.count)
            piece(m_bSegment ? m_base : 0u, r.data() + first, r.count - first);
    }
    // The linear address of a data record's first byte, or nothing for segment addressing,
    // whose addresses stay below 0x00110000.
    bool Linear(const Record& r, uint32_t& address) const
    {
        address = m_base + r.offset;
        return !m_bSegment;
    }

private:
    uint32_t m_base = 0;
    bool m_bSegment = false;
};

// A piece of the text decoded for the reader, from the base the pieces before it leave, its
// lines counted from its own start: the data in order, and how the piece ends.
struct LoadPiece {
    struct Data {
        uint32_t address;   // of the first byte, before the 29-bit fold
        uint32_t at;        // its first byte in bytes
        uint32_t count;
    };
    CAddressing start;
    std::vector<Data> data;
    std::vector<uint8_t> bytes;
    uint64_t lines = 0;
    bool seen = false;          // a record read
    bool ended = false;         // its 01 record read: the text ends there
    RecordIssue refused{};      // the record refused, which ends the text too
    bool hasStart = false;      // its last 03 or 05 record
    uint8_t startType = 0;
    uint32_t startAddress = 0;

    void Decode(const TextPiece& piece)
    {
        // The vectors keep their memory from one piece to the next.
        data.clear();
        bytes.clear();
        lines = 0;
        seen = false;
        ended = false;
        refused = RecordIssue{};
        hasStart = false;
        startType = 0;
        startAddress = 0;
        CAddressing addressing = start;
        Record record;
        auto line = [&](const char* p, size_t n) {
            ++lines;
            if (n == 0)
                return 0;
            if (const RecordProblem problem = zx::Decode(p, n, record, piece.readable); problem != RecordProblem::None) {
                refused = IssueAt(lines, problem, record);
                return 1;
            }
            seen = true;
            switch (record.type) {
            case 0:
                addressing.Pieces(record, [&](uint32_t a, const uint8_t* d, uint32_t k) {
                    data.push_back({a, static_cast<uint32_t>(bytes.size()), k});
                    bytes.insert(bytes.end(), d, d + k);
                });
                return 0;
            case 1:
                ended = true;
                return 1;
            case 2: case 4:
                addressing.Apply(record);
                return 0;
            default:
                hasStart = true;
                startType = record.type;
                startAddress = static_cast<uint32_t>(record.data()[0]) << 24 | record.data()[1] << 16 |
                               record.data()[2] << 8 | record.data()[3];
                return 0;
            }
        };
        // Most of a piece's text is data: reserved once, not grown record by record.
        bytes.reserve(static_cast<size_t>(piece.end - piece.begin) / 2);
        const char* cur = piece.begin;
        if (CutLfLines(cur, piece.end, line) == 0 && piece.last)
            CutTailLines(cur, piece.end, line);
    }
};

// The base the address records of a piece leave for the pieces after it: its last good 02 or
// 04 record's, found from its end without decoding the rest, else the one it began with.
// Every line of a piece but the last ends at LF.
CAddressing AddressingAfter(const TextPiece& piece, CAddressing addressing)
{
    Record r;
    for (const char* end = piece.end; end > piece.begin;) {
        const char* lf = end - 1;
        const char* line = lf;
        while (line > piece.begin && line[-1] != '\n')
            --line;
        size_t n = static_cast<size_t>(lf - line);
        if (n > 0 && line[n - 1] == '\r')
            --n;
        // An address record is 15 characters: ':', count 02, offset, type, two bytes, checksum.
        if (n == 15 && Decode(line, n, r) == RecordProblem::None && (r.type == 2 || r.type == 4)) {
            addressing.Apply(r);
            break;
        }
        end = line;
    }
    return addressing;
}

// The reader: pieces decoded on any thread, placed in file order up to the first record
// refused or the 01 record.
class CLoader final : public CPieceWork {
public:
    explicit CLoader(const LoadWindow& window) : m_window(window), m_fileStart(window.fileStart & kAddressMask29) {}

    void Slots(size_t n) override { m_slots.resize(n); }
    void Prepare(size_t slot, const TextPiece& piece) override
    {
        m_slots[slot].start = m_next;
        if (!piece.last)
            m_next = AddressingAfter(piece, m_next);
    }
    void Decode(size_t slot, const TextPiece& piece) override { m_slots[slot].Decode(piece); }
    bool Take(size_t slot) override
    {
        const LoadPiece& piece = m_slots[slot];
        for (const LoadPiece::Data& d : piece.data)
            Place(d.address, piece.bytes.data() + d.at, d.count);
        m_bSeen = m_bSeen || piece.seen;
        if (piece.hasStart) {
            m_result.startType = piece.startType;
            m_result.startAddress = piece.startAddress;
        }
        if (piece.refused.kind != RecordProblem::None) {
            const uint64_t line = m_line + piece.refused.line;
            m_result.status = piece.refused.kind == RecordProblem::Checksum ? LoadStatus::Checksum
                                                                             : LoadStatus::BadRecord;
            m_result.line = static_cast<uint32_t>(std::min<uint64_t>(line, UINT32_MAX));
            m_result.issue = piece.refused;
            m_result.issue.line = line;
            m_result.issue.lastLine = line;
            return false;
        }
        m_line += piece.lines;
        m_bEnded = piece.ended;
        return !m_bEnded;
    }

    CLoadResult Finish()
    {
        if (m_result.status == LoadStatus::Ok) {
            if (!m_bSeen) {
                // A text without records: its first line is the one to look at.
                m_result.status = LoadStatus::NoRecords;
                m_result.line = 1;
                m_result.issue.kind = RecordProblem::NoRecords;
            } else if (!m_bEnded) {
                m_result.status = LoadStatus::BadRecord;
                m_result.issue.kind = RecordProblem::NoEndRecord;
            }
        }
        if (m_low < m_high)
            m_result.placed = {m_low, m_high};
        if (m_window.records)
            m_records.Finish(*m_window.records);
        if (m_window.placed)
            m_placed.Finish(*m_window.placed);
        return m_result;
    }

private:
    void Place(uint32_t address, const uint8_t* bytes, uint32_t n)
    {
        ForEachFolded(address, n, [&](uint32_t a, uint32_t first, uint32_t k) { PlaceFolded(a, bytes + first, k); });
    }

    void PlaceFolded(uint64_t a, const uint8_t* bytes, uint32_t n)
    {
        if (a + n <= m_fileStart)
            return;
        const uint64_t start = std::max<uint64_t>(a, m_fileStart);
        const uint32_t skip = static_cast<uint32_t>(start - a);
        const uint32_t length = n - skip;
        const uint64_t offset = start - m_fileStart;
        if (m_window.records)
            m_records.Add(static_cast<uint32_t>(offset), length, false);
        if (offset >= m_window.capacity)
            return;
        const uint32_t d = static_cast<uint32_t>(offset);
        const uint32_t m = std::min(length, m_window.capacity - d);
        std::memcpy(m_window.data + d, bytes + skip, m);
        if (m_window.placed)
            m_placed.Add(d, m, false);
        m_low = std::min(m_low, d);
        m_high = std::max(m_high, d + m);
    }

    const LoadWindow& m_window;
    const uint32_t m_fileStart;
    CLoadResult m_result;
    uint32_t m_low = UINT32_MAX;   // window offsets [low, high) that received data
    uint32_t m_high = 0;
    CSpanCollector m_records;
    CSpanCollector m_placed;
    std::vector<LoadPiece> m_slots;
    CAddressing m_next;
    uint64_t m_line = 0;
    bool m_bSeen = false;
    bool m_bEnded = false;
};

// A piece's checking pass, lines counted from its own start: its scan and what the pieces
// after it need to go on from it.
struct ScanPiece {
    RecordScan scan;
    CAddressing start;            // the base the pieces before it leave
    bool seen = false;            // a record read
    bool ended = false;           // its 01 record read
    bool toldAfterEnd = false;    // the lines after it named
    uint64_t firstNonEmpty = 0;   // lines of the piece, 0 for none
    uint64_t firstData = 0;
    uint64_t lastData = 0;
};

class CScanner {
public:
    CScanner(ScanPiece& piece, const RecordScanOptions& options, const char* readable)
        : m_piece(piece), m_scan(piece.scan), m_options(options), m_addressing(piece.start), m_pReadable(readable)
    {
    }

    int Line(const char* p, size_t n)
    {
        ++m_scan.lines;
        if (n == 0)
            return 0;
        if (m_piece.firstNonEmpty == 0)
            m_piece.firstNonEmpty = m_scan.lines;
        if (m_piece.ended) {
            if (!m_piece.toldAfterEnd)
                m_scan.issues.push_back(AfterEnd(m_scan.lines));
            m_piece.toldAfterEnd = true;
            return 0;
        }
        if (const RecordProblem problem = Decode(p, n, m_record, m_pReadable); problem != RecordProblem::None) {
            Issue(problem);
            return 0;
        }
        m_piece.seen = true;
        ++m_scan.typeCount[m_record.type];
        switch (m_record.type) {
        case 0:
            m_scan.dataBytes += m_record.count;
            m_addressing.Pieces(m_record, [this](uint32_t a, const uint8_t*, uint32_t k) { AddData(a, k); });
            Beyond29Bits();
            break;
        case 1:
            m_piece.ended = true;
            break;
        case 2: case 4:
            m_addressing.Apply(m_record);
            break;
        default:
            m_scan.hasStart = true;
            m_scan.startType = m_record.type;
            m_scan.startAddress = static_cast<uint32_t>(m_record.data()[0]) << 24 | m_record.data()[1] << 16 |
                                  m_record.data()[2] << 8 | m_record.data()[3];
            break;
        }
        return 0;
    }

    void Finish() { m_spans.Finish(m_scan.spans); }

    static RecordIssue AfterEnd(uint64_t line)
    {
        RecordIssue issue{line, RecordProblem::AfterEnd};
        issue.lastLine = line;
        return issue;
    }

private:
    void Issue(RecordProblem kind)
    {
        m_scan.issues.push_back(IssueAt(m_scan.lines, kind, m_record));
    }

    void AddData(uint32_t address, uint32_t n)
    {
        m_spans.Add(address, n, m_options.bMask29);
    }

    // The address records between data records do not break a run past 29 bits.
    void Beyond29Bits()
    {
        if (m_record.count == 0)
            return;
        uint32_t address = 0;
        if (m_addressing.Linear(m_record, address) && IsBeyond29Bits(address, m_record.count))
            NoteBeyond29Bits(m_scan.issues, m_scan.lines, m_piece.lastData, address, m_record.count);
        if (m_piece.firstData == 0)
            m_piece.firstData = m_scan.lines;
        m_piece.lastData = m_scan.lines;
    }

    ScanPiece& m_piece;
    RecordScan& m_scan;
    const RecordScanOptions& m_options;
    CAddressing m_addressing;
    const char* m_pReadable;
    Record m_record;
    CSpanCollector m_spans;
};

// The checking pass over pieces, each scanned from the base the pieces before it leave and
// taken in file order: a piece after the 01 record adds its lines, and names the first that
// holds anything when none was named yet.
class CScanWork final : public CPieceWork {
public:
    CScanWork(RecordScan& scan, const RecordScanOptions& options) : m_pieces(scan), m_scan(scan), m_options(options) {}

    void Slots(size_t n) override { m_slots.resize(n); }
    void Prepare(size_t slot, const TextPiece& piece) override
    {
        m_slots[slot].start = m_next;
        if (!piece.last)
            m_next = AddressingAfter(piece, m_next);
    }
    void Decode(size_t slot, const TextPiece& piece) override
    {
        ScanPiece& s = m_slots[slot];
        const CAddressing start = s.start;
        s = ScanPiece{};
        s.start = start;
        CScanner scanner(s, m_options, piece.readable);
        auto line = [&scanner](const char* p, size_t n) { return scanner.Line(p, n); };
        const char* cur = piece.begin;
        CutLfLines(cur, piece.end, line);
        if (piece.last)
            CutTailLines(cur, piece.end, line);
        scanner.Finish();
    }
    bool Take(size_t slot) override
    {
        ScanPiece& s = m_slots[slot];
        const uint64_t before = m_pieces.Lines();
        if (m_bEnded) {
            if (!m_bToldAfterEnd && s.firstNonEmpty) {
                m_scan.issues.push_back(CScanner::AfterEnd(before + s.firstNonEmpty));
                m_bToldAfterEnd = true;
            }
            m_pieces.Skip(s.scan.lines);
            return true;
        }
        // A run past 29 bits that the piece's first data record opens goes on from the last
        // data record before it.
        const bool opens = !s.scan.issues.empty() && s.scan.issues.front().line == s.firstData;
        m_pieces.Take(s.scan, opens ? m_lastData : kNoLine);
        if (s.lastData)
            m_lastData = before + s.lastData;
        m_bSeen = m_bSeen || s.seen;
        m_bEnded = s.ended;
        m_bToldAfterEnd = s.toldAfterEnd;
        return true;
    }
    void Finish()
    {
        m_pieces.Finish();
        if (!m_bSeen)
            m_scan.issues.push_back(RecordIssue{0, RecordProblem::NoRecords});
        else if (!m_bEnded)
            m_scan.issues.push_back(RecordIssue{0, RecordProblem::NoEndRecord});
    }

private:
    static constexpr uint64_t kNoLine = UINT64_MAX;
    CScanPieces m_pieces;
    RecordScan& m_scan;
    const RecordScanOptions& m_options;
    std::vector<ScanPiece> m_slots;
    CAddressing m_next;
    uint64_t m_lastData = 0;
    bool m_bSeen = false;
    bool m_bEnded = false;
    bool m_bToldAfterEnd = false;
};

} // namespace

CLoadResult ParseIHexText(const char* text, size_t length, const LoadWindow& window)
{
    CLoader loader(window);
    RunTextPieces(text, length, window.pieces, loader);
    return loader.Finish();
}

CLoadResult LoadIHexFile(const std::string& path, const LoadWindow& window)
{
    CFileHandle file;
    FileStatus st;
    if (uint32_t err = OpenForReading(path, file, ReadLock::Shared, &st))
        return CLoadResult::System(err);
    if (st.size == 0)
        return CLoadResult::System(ENODATA);
    CLoader loader(window);
    CReadProgress progress(window.pProgress, st.size);
    if (uint32_t err = RunFilePieces(file, st.size, kDecodeOverrun, window.pieces, &progress, loader))
        return CLoadResult::System(err);
    return loader.Finish();
}

void ScanIHexText(const char* text, size_t length, RecordScan& scan, const RecordScanOptions& options)
{
    CScanWork work(scan, options);
    RunTextPieces(text, length, options.pieces, work);
    work.Finish();
}

uint32_t ScanIHexFile(const std::string& path, RecordScan& scan, const RecordScanOptions& options)
{
    scan = RecordScan{};
    CFileHandle file;
    FileStatus st;
    if (uint32_t err = OpenForReading(path, file, ReadLock::Shared, &st))
        return err;
    CScanWork work(scan, options);
    CReadProgress progress(options.pProgress, st.size);
    if (uint32_t err = RunFilePieces(file, st.size, kDecodeOverrun, options.pieces, &progress, work))
        return err;
    work.Finish();
    return 0;
}

} // namespace zx
