#include "common/srecord.h"
#include "common/progress.h"
#include "common/srecord_lines.h"
#include "common/srecord_record.h"
#include "common/textpieces.h"

#include "common/platform/fileread.h"

#include <cerrno>
#include <cstring>
#include <memory>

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

// A piece of the text decoded on its own, its lines counted from its own start: its data
// records in order with their bytes, and where a line went wrong. The pieces are placed in
// file order (TakePiece), so that the window holds what one pass leaves in it.
struct CMotoSFile::Piece {
    // A record, or a run of good records that follow on one another: placed as one, they
    // place the same bytes and list the same spans as one by one.
    struct Record {
        uint32_t address;   // as written
        uint32_t at;        // its first data byte in bytes
        uint32_t line;
        uint32_t count;     // data bytes
        bool complete;      // the line holds the whole record: its bytes were decoded
        bool good;          // and its checksum is right
    };
    struct Refused {
        uint8_t stored;
        uint8_t computed;
        std::string text;
    };
    std::vector<Record> records;
    // A record's bytes are at most half its line: sized once for the whole piece, as a
    // vector grown record by record costs as much again as decoding them.
    std::unique_ptr<uint8_t[]> bytes;
    size_t room = 0;
    size_t used = 0;
    std::vector<Refused> refused;   // the records with a wrong checksum, in order
    uint32_t lines = 0;
    uint32_t foreignLine = 0;       // its first non-empty line that is no S-record
    bool seen = false;

    // Lines are cut at LF (less one CR before it); the text after the last LF is cut at CR.
    void Decode(const zx::TextPiece& piece)
    {
        const size_t length = static_cast<size_t>(piece.end - piece.begin);
        // Pieces differ by a few characters: room to spare, so that the memory is taken once.
        if (room < length / 2) {
            room = length / 2 + length / 8;
            bytes = std::make_unique_for_overwrite<uint8_t[]>(room);
        }
        records.clear();
        refused.clear();
        used = 0;
        lines = 0;
        foreignLine = 0;
        seen = false;
        auto line = [&](const char* p, size_t n) {
            Line(p, n, piece.readable);
            return 0;
        };
        const char* cur = piece.begin;
        zx::CutLfLines(cur, piece.end, line);
        if (piece.last)
            zx::CutTailLines(cur, piece.end, line);
    }

    void Line(const char* p, size_t n, const char* readable)
    {
        ++lines;
        if (n <= 2 || p[0] != 'S') {
            if (n > 0 && foreignLine == 0)
                foreignLine = lines;
            return;
        }
        switch (p[1]) {
        case '0': case '7': case '8': case '9':
            seen = true;
            return;
        case '1': case '2': case '3':
            seen = true;
            Data(p, n, static_cast<unsigned>(p[1] - '0' + 1) * 2, readable);
            return;
        case '4': case '5': case '6':
            return;
        default:
            if (foreignLine == 0)
                foreignLine = lines;
            return;
        }
    }

    // A line too short to hold its count and address cannot be placed; like a line shorter
    // than its count, it is skipped without a checksum test (and is not listed). A count
    // smaller than its address and checksum bytes leaves no data: such a record places
    // nothing and is not listed.
    void Data(const char* p, size_t n, unsigned nAddrChars, const char* readable)
    {
        zx::SRecordHead head;
        if (zx::DecodeRecordHead(p, n, nAddrChars, head) != zx::SRecordFit::Fits)
            return;
        Record r{head.address, static_cast<uint32_t>(used), lines, head.dataCount, n >= head.lineLength, false};
        if (r.complete) {
            used += head.dataCount;
            const uint8_t computed = zx::DecodeRecordBytes(p, head, 0, head.dataCount, bytes.get() + r.at, readable);
            const uint8_t stored = zx::StoredChecksum(p, n);
            r.good = computed == stored;
            if (!r.good)
                refused.push_back({stored, computed, std::string(p, n)});
        }
        if (r.good && !records.empty()) {
            Record& last = records.back();
            // Addresses wrap at 4 GiB as the bytes' own do, before each is folded.
            if (last.good && last.address + last.count == r.address) {
                last.count += r.count;
                return;
            }
        }
        records.push_back(r);
    }
};

// The reader's pieces: decoded on any thread, placed in file order.
class CMotoSPieces final : public zx::CPieceWork {
public:
    explicit CMotoSPieces(CMotoSFile& reader) : m_reader(reader) {}

    void Slots(size_t n) override { m_slots.resize(n); }
    void Decode(size_t slot, const zx::TextPiece& piece) override { m_slots[slot].Decode(piece); }
    bool Take(size_t slot) override { return m_reader.TakePiece(m_slots[slot]); }

private:
    CMotoSFile& m_reader;
    std::vector<CMotoSFile::Piece> m_slots;
};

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

bool CMotoSFile::TakePiece(const Piece& piece)
{
    auto refused = piece.refused.begin();
    for (const Piece::Record& r : piece.records) {
        const uint8_t* bytes = piece.bytes.get() + r.at;
        bool reaches = false;
        // Each range is fitted to the window as a record of its own would be; a record over
        // the top of the 29-bit space has two, and is checked when either reaches it.
        zx::ForEachFolded(r.address, r.count, [&](uint32_t a, uint32_t first, uint32_t k) {
            WindowPart part;
            if (!FitRange(a, k, r.complete, part))
                return;
            reaches = true;
            std::memcpy(m_pWindow + part.at, bytes + first + part.first, part.count);
        });
        if (r.good || !r.complete)
            continue;
        const Piece::Refused& bad = *refused++;
        if (!reaches)
            continue;
        m_bRefused = true;
        m_nErrorLine = m_nLine + r.line;
        m_strErrorText = bad.text;
        m_stored = bad.stored;
        m_computed = bad.computed;
        if (m_nForeignLine == 0 && piece.foreignLine != 0 && piece.foreignLine < r.line)
            m_nForeignLine = m_nLine + piece.foreignLine;
        return false;
    }
    if (m_nForeignLine == 0 && piece.foreignLine != 0)
        m_nForeignLine = m_nLine + piece.foreignLine;
    m_nLine += piece.lines;
    m_bSeen = m_bSeen || piece.seen;
    return true;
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

void CMotoSFile::Begin(const zx::LoadWindow& window)
{
    m_pWindow = window.data;
    m_dwCapacity = window.capacity;
    m_pRecords = window.records;
    m_pPlaced = window.placed;
    m_dwLowOffset = 0x0FFFFFFF;
    m_dwHighOffset = 0;
    m_dwFileStart = window.fileStart & zx::kAddressMask29;
    m_records = {};
    m_placed = {};
    m_nLine = 0;
    m_bSeen = false;
    m_bRefused = false;
    m_nErrorLine = 0;
    m_nForeignLine = 0;
    m_strErrorText.clear();
}

zx::CLoadResult CMotoSFile::ParseText(const char* pText, size_t nLength, const zx::LoadWindow& window)
{
    Begin(window);
    CMotoSPieces pieces(*this);
    zx::RunTextPieces(pText, nLength, window.pieces, pieces);
    return Result(Ended());
}

zx::CLoadResult CMotoSFile::Load(const std::string& path, const zx::LoadWindow& window)
{
    Begin(window);

    // Pipes and devices hold no file of records (ENODATA); a file another program is
    // writing is refused (EBUSY).
    zx::CFileHandle file;
    zx::FileStatus st;
    if (uint32_t err = zx::OpenForReading(path, file, zx::ReadLock::Shared, &st))
        return Result(static_cast<int32_t>(err));
    if (st.size == 0)
        return Result(ENODATA);   // nothing to read: no buffer of zero bytes
    CMotoSPieces pieces(*this);
    zx::CReadProgress progress(window.pProgress, st.size);
    if (uint32_t err = zx::RunFilePieces(file, st.size, zx::kDecodeOverrun, window.pieces, &progress, pieces))
        return Result(static_cast<int32_t>(err));
    return Result(Ended());
}
