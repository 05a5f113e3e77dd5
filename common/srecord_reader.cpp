#include "common/srecord.h"
#include "common/progress.h"
#include "common/srecord_lines.h"
#include "common/srecord_record.h"
#include "common/textpieces.h"

#include "common/platform/fileread.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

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

// A piece of the text read and placed on its own, its lines counted from its own start: what
// it placed and listed, and the record it refused. The window is the load's, shared by all
// pieces: each writes its own records' bytes.
struct CMotoSFile::Piece {
    // The window of the load, taken apart: the hot path reads members, not through a pointer
    // that every byte written might alias.
    uint8_t* window = nullptr;
    uint32_t capacity = 0;
    uint32_t fileStart = 0;
    bool wantRecords = false;
    const char* readable = nullptr;   // the end of the memory that may be read while decoding

    uint32_t low = 0;                 // window offsets [low, high) that received data
    uint32_t high = 0;
    zx::CSpanCollector records;
    zx::CSpanCollector placed;
    std::vector<zx::DataSpan> recordSpans;
    std::vector<zx::DataSpan> placedSpans;
    uint32_t lines = 0;
    uint32_t foreignLine = 0;         // its first non-empty line that is no S-record
    bool seen = false;
    bool refused = false;             // the piece ends at line lines, refused
    uint8_t stored = 0;
    uint8_t computed = 0;
    std::string text;

    void Start(const zx::LoadWindow& w, uint32_t start)
    {
        window = w.data;
        capacity = w.capacity;
        fileStart = start;
        wantRecords = w.records != nullptr;
        low = 0x0FFFFFFF;
        high = 0;
        lines = 0;
        foreignLine = 0;
        seen = false;
        refused = false;
    }

    // Lines are cut at LF (less one CR before it); the text after the last LF is cut at CR.
    void Parse(const zx::TextPiece& piece)
    {
        readable = piece.readable;
        auto line = [this](const char* p, size_t n) { return Line(p, n); };
        const char* cur = piece.begin;
        if (zx::CutLfLines(cur, piece.end, line) == 0 && piece.last)
            zx::CutTailLines(cur, piece.end, line);
        records.Finish(recordSpans);
        placed.Finish(placedSpans);
    }

    int Line(const char* p, size_t n)
    {
        ++lines;
        if (n <= 2 || p[0] != 'S') {
            if (n > 0 && foreignLine == 0)
                foreignLine = lines;
            return 0;
        }
        switch (p[1]) {
        case '0': case '7': case '8': case '9':
            seen = true;
            return 0;
        case '1': case '2': case '3':
            if (Record(p, n, static_cast<unsigned>(p[1] - '0' + 1) * 2)) {
                refused = true;
                text.assign(p, n);
                return 1;
            }
            seen = true;
            return 0;
        case '4': case '5': case '6':
            return 0;
        default:
            if (foreignLine == 0)
                foreignLine = lines;
            return 0;
        }
    }

    // Where the window takes data bytes [first, first + count) of a range: at offset at.
    struct WindowPart {
        uint32_t first = 0;
        uint32_t count = 0;
        uint32_t at = 0;
    };

    // Lists and fits one range of data bytes at a folded address; false when the range does
    // not reach the window, or the line is short, and its record is then left unchecked. A
    // range that ends exactly at File Start places nothing but still reaches it.
    bool FitRange(uint32_t a, uint32_t f, bool complete, WindowPart& part)
    {
        const uint32_t diff = a - fileStart;
        if (a >= fileStart) {
            if (wantRecords && f)
                records.Add(diff, f, false);
            if (diff >= capacity || !complete)
                return false;
            const uint32_t m = f < capacity - diff ? f : capacity - diff;
            if (diff < low)
                low = diff;
            if (diff + m > high)
                high = diff + m;
            part = {0, m, diff};
        } else {
            // Compared in 64 bits: a range near the top of the address space must not wrap.
            if (static_cast<uint64_t>(a) + f < fileStart)
                return false;
            const uint32_t skip = fileStart - a;
            const uint32_t avail = f > skip ? f - skip : 0;
            if (wantRecords && avail)
                records.Add(0, avail, false);
            if (!complete)
                return false;
            const uint32_t n = avail < capacity ? avail : capacity;
            low = 0;
            if (n > high)
                high = n;
            part = {skip, n, 0};
        }
        if (part.count)
            placed.Add(part.at, part.count, false);
        return true;
    }

    // A line too short to hold its count and address cannot be placed; like a line shorter
    // than its count, it is skipped without a checksum test (and is not listed). A count
    // smaller than its address and checksum bytes leaves no data: such a record places
    // nothing and is not listed. true when the record is refused.
    bool Record(const char* pLine, size_t nLine, unsigned nAddrChars)
    {
        zx::SRecordHead head;
        if (zx::DecodeRecordHead(pLine, nLine, nAddrChars, head) != zx::SRecordFit::Fits)
            return false;
        const uint32_t f = head.dataCount;
        const uint32_t a = head.address & zx::kAddressMask29;
        const bool complete = nLine >= head.lineLength;
        if (a + uint64_t{f} > zx::kAddressSpace29)
            return Wrapped(pLine, nLine, head, complete);
        WindowPart part;
        if (!FitRange(a, f, complete, part))
            return false;
        return !Verify(pLine, nLine, zx::DecodeRecordBytes(pLine, head, part.first, part.count, window + part.at, readable));
    }

    // A record that runs over the top of the 29-bit space: its tail goes on at 0. Each of the
    // two ranges is fitted to the window as a record of its own would be, and the record is
    // checked when either reaches it.
    bool Wrapped(const char* pLine, size_t nLine, const zx::SRecordHead& head, bool complete)
    {
        WindowPart parts[2];
        bool reaches[2] = {false, false};
        int k = 0;
        zx::ForEachFolded(head.address, head.dataCount, [&](uint32_t a, uint32_t first, uint32_t n) {
            reaches[k] = FitRange(a, n, complete, parts[k]);
            parts[k].first += first;
            ++k;
        });
        if (!reaches[0] && !reaches[1])
            return false;
        uint8_t bytes[256];
        const uint8_t expected = zx::DecodeRecordBytes(pLine, head, 0, head.dataCount, bytes, readable);
        for (int i = 0; i < 2; ++i) {
            if (reaches[i])
                std::memcpy(window + parts[i].at, bytes + parts[i].first, parts[i].count);
        }
        return !Verify(pLine, nLine, expected);
    }

    bool Verify(const char* pLine, size_t nLine, uint8_t expected)
    {
        stored = zx::StoredChecksum(pLine, nLine);
        computed = expected;
        return stored == expected;
    }
};

// The reader's pieces: each placed on its own thread, taken in file order.
class CMotoSPieces final : public zx::CPieceWork {
public:
    explicit CMotoSPieces(CMotoSFile& reader) : m_reader(reader) {}

    void Slots(size_t n) override { m_slots.resize(n); }
    void Decode(size_t slot, const zx::TextPiece& piece) override
    {
        CMotoSFile::Piece& s = m_slots[slot];
        s.Start(m_reader.m_window, m_reader.m_dwFileStart);
        s.Parse(piece);
    }
    bool Take(size_t slot) override { return m_reader.TakePiece(m_slots[slot]); }

private:
    CMotoSFile& m_reader;
    std::vector<CMotoSFile::Piece> m_slots;
};

bool CMotoSFile::TakePiece(Piece& piece)
{
    m_dwLowOffset = std::min(m_dwLowOffset, piece.low);
    m_dwHighOffset = std::max(m_dwHighOffset, piece.high);
    m_records.insert(m_records.end(), piece.recordSpans.begin(), piece.recordSpans.end());
    m_placed.insert(m_placed.end(), piece.placedSpans.begin(), piece.placedSpans.end());
    if (m_nForeignLine == 0 && piece.foreignLine != 0)
        m_nForeignLine = m_nLine + piece.foreignLine;
    if (piece.refused) {
        m_bRefused = true;
        m_nErrorLine = m_nLine + piece.lines;
        m_strErrorText = std::move(piece.text);
        m_stored = piece.stored;
        m_computed = piece.computed;
        return false;
    }
    m_nLine += piece.lines;
    m_bSeen = m_bSeen || piece.seen;
    return true;
}

bool CMotoSFile::PiecesOverlap()
{
    // Each piece's spans are apart from one another: two that overlap are of two pieces.
    std::vector<zx::DataSpan> spans = m_placed;
    std::sort(spans.begin(), spans.end(), [](const zx::DataSpan& a, const zx::DataSpan& b) { return a.start < b.start; });
    uint64_t end = 0;
    for (const zx::DataSpan& s : spans) {
        if (s.start < end)
            return true;
        end = std::max(end, s.end);
    }
    return false;
}

int32_t CMotoSFile::Ended()
{
    if (m_bRefused)
        return kChecksum;
    if (m_bSeen)
        return 0;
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
    if (m_window.records) {
        zx::MergeSpans(m_records);
        *m_window.records = std::move(m_records);
    }
    if (m_window.placed) {
        zx::MergeSpans(m_placed);
        *m_window.placed = std::move(m_placed);
    }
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

void CMotoSFile::Begin(const zx::LoadWindow& window)
{
    m_window = window;
    m_dwFileStart = window.fileStart & zx::kAddressMask29;
    m_dwLowOffset = 0x0FFFFFFF;
    m_dwHighOffset = 0;
    m_records.clear();
    m_placed.clear();
    m_nLine = 0;
    m_bSeen = false;
    m_bRefused = false;
    m_nErrorLine = 0;
    m_nForeignLine = 0;
    m_strErrorText.clear();
}

void CMotoSFile::ParsePieces(const char* pText, size_t nLength, const zx::PieceOptions& pieces)
{
    CMotoSPieces work(*this);
    zx::RunTextPieces(pText, nLength, pieces, work);
}

zx::CLoadResult CMotoSFile::ParseText(const char* pText, size_t nLength, const zx::LoadWindow& window)
{
    Begin(window);
    ParsePieces(pText, nLength, window.pieces);
    if (!m_bRefused && zx::PieceThreads(window.pieces, nLength) > 1 && PiecesOverlap()) {
        // Where records of two pieces meet, the later must win: once more in file order.
        Begin(window);
        ParsePieces(pText, nLength, {window.pieces.pieceSize, 1});
    }
    return Result(Ended());
}

uint32_t CMotoSFile::ReadPieces(const std::string& path, const zx::LoadWindow& window, const zx::PieceOptions& pieces)
{
    // Pipes and devices hold no file of records (ENODATA); a file another program is
    // writing is refused (EBUSY).
    zx::CFileHandle file;
    zx::FileStatus st;
    if (uint32_t err = zx::OpenForReading(path, file, zx::ReadLock::Shared, &st))
        return err;
    if (st.size == 0)
        return ENODATA;   // nothing to read: no buffer of zero bytes
    CMotoSPieces work(*this);
    zx::CReadProgress progress(window.pProgress, st.size);
    if (uint32_t err = zx::RunFilePieces(file, st.size, zx::kDecodeOverrun, pieces, &progress, work))
        return err;
    if (!m_bRefused && zx::PieceThreads(pieces, st.size) > 1 && PiecesOverlap()) {
        // Where records of two pieces meet, the later must win: once more in file order.
        Begin(window);
        return ReadPieces(path, window, {pieces.pieceSize, 1});
    }
    return 0;
}

zx::CLoadResult CMotoSFile::Load(const std::string& path, const zx::LoadWindow& window)
{
    Begin(window);
    if (const uint32_t err = ReadPieces(path, window, window.pieces))
        return Result(static_cast<int32_t>(err));
    return Result(Ended());
}
