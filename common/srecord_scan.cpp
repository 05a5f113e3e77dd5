/*
 * Checks S-record text for faults and gathers its line counts, header, start address and data
 * ranges without keeping the data. A CScanner judges the lines of one piece into a RecordScan of
 * its own, numbering them from that piece's start. CScanWork runs one scanner per piece and folds
 * the results together in file order through CScanPieces. Decoding can therefore run on several
 * threads, while the merged state changes only in Take and Finish. Finish must come after the last
 * piece, because finding that no record was seen needs the whole text.
 */
#include "common/srecord.h"

#include "common/progress.h"
#include "common/srecord_lines.h"
#include "common/srecord_record.h"
#include "common/textpieces.h"
#include "common/platform/fileread.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zx {

namespace {

class CScanner {
public:
    CScanner(RecordScan& scan, const RecordScanOptions& options) : m_scan(scan), m_options(options) {}

    // The reader's line cut, so that line numbers agree. readable: the end of the memory that
    // may be read while decoding.
    const char* LfLines(const char* cur, const char* end, const char* readable)
    {
        m_pReadable = readable;
        CutLfLines(cur, end, [this](const char* p, size_t n) { Line(p, n); return 0; });
        return cur;
    }
    // One line as the reader cut it, on its own.
    void OneLine(const char* p, size_t n)
    {
        // Nothing behind a lone line may be read, so the readable end is the line's own end.
        m_pReadable = p + n;
        Line(p, n);
    }
    // Relies on m_pReadable from an earlier LfLines call; Piece makes the two calls in that order.
    void Tail(const char* cur, const char* end)
    {
        CutTailLines(cur, end, [this](const char* p, size_t n) { Line(p, n); return 0; });
    }
    // A piece of a file, its lines counted from its own start; its ranges merged.
    void Piece(const TextPiece& piece)
    {
        const char* rest = LfLines(piece.begin, piece.end, piece.readable);
        if (piece.last)
            Tail(rest, piece.end);
        m_spans.Finish(m_scan.spans);
    }
    bool Seen() const { return m_seen; }

private:
    void Issue(RecordProblem kind, uint32_t column = 0, uint8_t stored = 0, uint8_t computed = 0)
    {
        RecordIssue issue{m_scan.lines, kind, column, stored, computed};
        issue.lastLine = m_scan.lines;
        m_scan.issues.push_back(issue);
    }

    void Line(const char* p, size_t n)
    {
        // Counted before any return, so that ignored and faulty lines still number the ones after
        // them.
        ++m_scan.lines;
        // Lines the loader ignores are not records: no problem of theirs counts.
        if (n <= 2 || p[0] != 'S' || p[1] < '0' || p[1] > '9')
            return;
        const unsigned type = static_cast<unsigned>(p[1] - '0');
        ++m_scan.typeCount[type];
        // S4, S5 and S6 do not count as records seen: a text holding nothing else still ends with
        // NoRecords.
        if (type <= 3 || type >= 7)
            m_seen = true;
        if (type == 4)
            return;
        // The digits are checked before the head is decoded from them. Columns count from 1, so a
        // bad character at index 4 is reported as column 5.
        if (const size_t bad = FirstNonHex(p, 2, n); bad < n) {
            Issue(RecordProblem::BadCharacter, static_cast<uint32_t>(bad + 1));
            return;
        }
        const unsigned k = kRecordAddressChars[type];
        SRecordHead head;
        switch (DecodeRecordHead(p, n, k, head)) {
        case SRecordFit::NoAddress:
            Issue(RecordProblem::ShortLine);
            return;
        case SRecordFit::CountTooSmall:
            Issue(RecordProblem::CountTooSmall);
            return;
        case SRecordFit::Fits:
            break;
        }
        if (n < head.lineLength) {
            Issue(RecordProblem::ShortLine);
            return;
        }
        if (n > head.lineLength) {
            Issue(RecordProblem::LongLine, static_cast<uint32_t>(head.lineLength + 1));
            return;
        }
        const uint32_t address = head.address;
        const uint32_t f = head.dataCount;
        // Only a header's data is wanted as bytes.
        uint8_t data[256];
        const uint8_t computed = DecodeRecordBytes(p, head, 0, type == 0 ? f : 0, data, m_pReadable);
        const uint8_t stored = StoredChecksum(p, n);
        // A mismatch is reported but does not end the line's handling: its header, start address
        // or data still count.
        if (stored != computed)
            Issue(RecordProblem::Checksum, 0, stored, computed);

        if (type == 0) {
            Header(data, f);
        } else if (type >= 7) {
            m_scan.hasStart = true;
            m_scan.startType = static_cast<uint8_t>(type);
            m_scan.startAddress = address;
        } else if (type <= 3) {
            // An S3 record without data is tested as if it held one byte, so its address is still
            // judged. The previous line's number goes along so that a run over consecutive lines
            // can be joined.
            if (type == 3 && IsBeyond29Bits(address, f ? f : 1))
                NoteBeyond29Bits(m_scan.issues, m_scan.lines, m_scan.lines - 1, address, f ? f : 1);
            m_scan.dataBytes += f;
            if (f)
                AddData(address, f);
        }
    }

    void Header(const uint8_t* data, uint32_t f)
    {
        // The first S0 record wins, even when it carries no data.
        if (m_scan.hasHeader)
            return;
        m_scan.hasHeader = true;
        for (uint32_t i = 0; i < f; ++i) {
            const uint8_t b = data[i];
            // Bytes outside printable ASCII become \xNN, so 0x0A is stored as \x0A. The backslash
            // is escaped too, as \x5C, which keeps a literal one distinct from an escape.
            if (b >= 0x20 && b < 0x7F && b != '\\') {
                m_scan.header += static_cast<char>(b);
            } else {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\x%02X", b);
                m_scan.header += esc;
            }
        }
    }

    void AddData(uint32_t address, uint32_t f)
    {
        m_spans.Add(address, f, m_options.bMask29);
    }

    RecordScan& m_scan;
    const RecordScanOptions& m_options;
    const char* m_pReadable = nullptr;
    CSpanCollector m_spans;
    bool m_seen = false;
};

} // namespace

namespace {

// The checking pass over pieces of a file: each piece scanned on its own, taken in file order.
class CScanWork final : public CPieceWork {
public:
    CScanWork(RecordScan& scan, const RecordScanOptions& options) : m_pieces(scan), m_scan(scan), m_options(options) {}

    void Slots(size_t n) override { m_slots.resize(n); }
    void Decode(size_t slot, const TextPiece& piece) override
    {
        Slot& s = m_slots[slot];
        // Slots are reused for later pieces, so results of the earlier piece must be cleared
        // first.
        s.scan = RecordScan{};
        CScanner scanner(s.scan, m_options);
        scanner.Piece(piece);
        s.seen = scanner.Seen();
    }
    bool Take(size_t slot) override
    {
        Slot& s = m_slots[slot];
        // A run past 29 bits goes on from the line before.
        const uint64_t joinAfter = s.scan.issues.empty() ? 0 : m_pieces.Lines() + s.scan.issues.front().line - 1;
        m_pieces.Take(s.scan, joinAfter);
        m_bSeen = m_bSeen || s.seen;
        return true;
    }
    void Finish()
    {
        m_pieces.Finish();
        if (!m_bSeen)
            m_scan.issues.push_back(RecordIssue{0, RecordProblem::NoRecords});
    }

private:
    struct Slot {
        RecordScan scan;
        bool seen = false;
    };
    CScanPieces m_pieces;
    RecordScan& m_scan;
    const RecordScanOptions& m_options;
    std::vector<Slot> m_slots;
    bool m_bSeen = false;
};

} // namespace

void ScanSRecordText(const char* pText, size_t nLength, RecordScan& scan, const RecordScanOptions& options)
{
    CScanWork work(scan, options);
    RunTextPieces(pText, nLength, options.pieces, work);
    work.Finish();
}

void ScanSRecordLine(const char* pLine, size_t nLine, RecordScan& scan)
{
    scan = RecordScan{};
    const RecordScanOptions options;
    CScanner scanner(scan, options);
    scanner.OneLine(pLine, nLine);
}

uint32_t ScanSRecordFile(const std::string& path, RecordScan& scan, const RecordScanOptions& options)
{
    scan = RecordScan{};
    // A report on the file as it is: no lock asked for, none refused.
    CFileHandle file;
    FileStatus st;
    if (uint32_t err = OpenForReading(path, file, ReadLock::None, &st))
        return err;

    CScanWork work(scan, options);
    CReadProgress progress(options.pProgress, st.size);
    // The room behind each piece lets decoding read past a line's end. On a failed read Finish is
    // skipped, so the scan is incomplete and must not be used as a verdict on the file.
    if (const uint32_t err = RunFilePieces(file, st.size, kDecodeOverrun, options.pieces, &progress, work))
        return err;
    work.Finish();
    return 0;
}

} // namespace zx
