/*
 * Checks S-record text without loading it and gathers the findings in one SRecScan. Both entry
 * points clear the result, feed the text to a CScanner and end with Finish: the memory one in a
 * single pass, the file one in a loop that carries an unfinished line over to the next read. Line
 * turns away malformed records before decoding them, then hands the others to the header, start
 * address or span bookkeeping. Spans stay in file order until Finish sorts and merges them, so
 * Finish must run last.
 */
#include "common/motos_scan.h"

#include "common/motos.h"
#include "common/srecord_lines.h"
#include "common/platform/oserror.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zx {

namespace {

constexpr uint32_t kMask29 = 0x1FFFFFFF;
constexpr uint64_t kSpace29 = uint64_t{kMask29} + 1;

// Filled at compile time. The index must be an unsigned byte, since a negative char would read
// before the array.
struct HexTable {
    bool isHex[256];
    constexpr HexTable() : isHex()
    {
        for (int c = 0; c < 256; ++c)
            isHex[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    }
};
constexpr HexTable kHex;

// Address characters of each record type; 0 for S4, which holds nothing of a known form.
constexpr unsigned kAddrChars[10] = {4, 4, 6, 8, 0, 4, 6, 8, 6, 4};

// Holds references only, so the result and the options must outlive it. The order is LfLines as
// often as needed, Tail once for the rest, then Finish once.
class CScanner {
public:
    CScanner(SRecScan& scan, const SRecScanOptions& options) : m_scan(scan), m_options(options) {}

    // The reader's line cut, so that line numbers agree.
    const char* LfLines(const char* cur, const char* end)
    {
        CutLfLines(cur, end, [this](const char* p, size_t n) { Line(p, n); return 0; });
        return cur;
    }
    void Tail(const char* cur, const char* end)
    {
        CutTailLines(cur, end, [this](const char* p, size_t n) { Line(p, n); return 0; });
    }
    void Finish()
    {
        // The last run is still open here and would be missing from the result without this.
        CloseSpan();
        auto& spans = m_scan.spans;
        std::sort(spans.begin(), spans.end(), [](const SRecSpan& a, const SRecSpan& b) { return a.start < b.start; });
        size_t out = 0;
        for (const SRecSpan& s : spans) {
            // Ends are exclusive, so touching ranges merge too: [0,16) and [16,32) become [0,32).
            // The larger end is kept because a range may lie inside the one before it, as
            // [0x10,0x20) in [0,0x100).
            if (out > 0 && s.start <= spans[out - 1].end)
                spans[out - 1].end = std::max(spans[out - 1].end, s.end);
            else
                spans[out++] = s;
        }
        spans.resize(out);
        // S4, S5 and S6 lines do not set m_seen, so a file holding only those is reported as well.
        if (!m_seen)
            m_scan.issues.push_back(SRecIssue{0, SRecProblem::NoRecords});
    }

private:
    void Issue(SRecProblem kind, uint32_t column = 0, uint8_t stored = 0, uint8_t computed = 0)
    {
        m_scan.issues.push_back(SRecIssue{m_scan.lines, kind, column, stored, computed, 0, m_scan.lines, 0});
    }

    // A file linked for a P1 or P2 area has every record past 29 bits: one issue per run of
    // records on following lines and addresses, not one per line.
    void Beyond29Bits(uint32_t address, uint32_t last)
    {
        // Only the newest issue can be extended. A checksum issue of the same record is pushed
        // before this call, so such a record starts a new run.
        if (!m_scan.issues.empty()) {
            SRecIssue& prev = m_scan.issues.back();
            // The sum is made in 64 bits, so a run ending at FFFFFFFF is not continued by a record
            // at address 0.
            if (prev.kind == SRecProblem::Beyond29Bits && prev.lastLine + 1 == m_scan.lines &&
                uint64_t{prev.lastAddress} + 1 == address) {
                prev.lastLine = m_scan.lines;
                prev.lastAddress = last;
                return;
            }
        }
        m_scan.issues.push_back(
            SRecIssue{m_scan.lines, SRecProblem::Beyond29Bits, 0, 0, 0, address, m_scan.lines, last});
    }

    void Line(const char* p, size_t n)
    {
        // Counted before any test, because Issue and Beyond29Bits take the current line number
        // from here.
        ++m_scan.lines;
        // Lines the loader ignores are not records: no problem of theirs counts.
        if (n <= 2 || p[0] != 'S' || p[1] < '0' || p[1] > '9')
            return;
        const unsigned type = static_cast<unsigned>(p[1] - '0');
        ++m_scan.typeCount[type];
        if (type <= 3 || type >= 7)
            m_seen = true;
        if (type == 4)
            return;
        // Runs before the length checks, so the decoding below sees hex digits only and a bad
        // character hides any length problem of the same line.
        for (size_t i = 2; i < n; ++i) {
            if (!kHex.isHex[static_cast<uint8_t>(p[i])]) {
                Issue(SRecProblem::BadCharacter, static_cast<uint32_t>(i + 1));
                return;
            }
        }
        // The line must hold the type, the count and the whole address before those are read: at
        // least 8 characters for S1.
        const unsigned k = kAddrChars[type];
        if (n < 4 + k) {
            Issue(SRecProblem::ShortLine);
            return;
        }
        const uint32_t count = CMotoSFile::HexValue(p + 2, 2);
        // The count covers address, data and checksum, so S1 needs at least 3. This also keeps the
        // subtraction for f from wrapping below zero.
        if (count < k / 2 + 1) {
            Issue(SRecProblem::CountTooSmall);
            return;
        }
        // The count byte leaves out itself and the two type characters. An S1 line with count 13
        // hex (19) must have 2 * 19 + 4 = 42 characters.
        const size_t need = 2 * size_t{count} + 4;
        if (n < need) {
            Issue(SRecProblem::ShortLine);
            return;
        }
        if (n > need) {
            Issue(SRecProblem::LongLine, static_cast<uint32_t>(need + 1));
            return;
        }
        const uint32_t address = CMotoSFile::HexValue(p + 4, k);
        // What the count leaves after address and checksum: 19 - 2 - 1 = 16 data bytes for that S1
        // line.
        const uint32_t f = count - k / 2 - 1;
        const char* data = p + 4 + k;
        // The sum takes in the count, address and data bytes; the checksum is the complement of
        // its low byte. S9030000FC sums to 03, which gives FC.
        unsigned sum = CMotoSFile::HexBytes(p + 2, 1 + k / 2, 0, 0, nullptr);
        sum += CMotoSFile::HexBytes(data, f, 0, 0, nullptr);
        const uint8_t computed = static_cast<uint8_t>(~sum);
        const uint8_t stored = static_cast<uint8_t>(CMotoSFile::HexValue(p + n - 2, 2));
        // No return here: a record with a wrong checksum still counts towards the header, start
        // address, data bytes and spans.
        if (stored != computed)
            Issue(SRecProblem::Checksum, 0, stored, computed);

        if (type == 0) {
            Header(data, f);
        } else if (type >= 7) {
            m_scan.hasStart = true;
            m_scan.startAddress = address;
        } else if (type <= 3) {
            // Inclusive last address; a record without data ends at its own address. S3 data of 16
            // bytes at 1FFFFFF8 ends at 20000007 and is reported although its first address fits.
            // S1 and S2 addresses are too short to get that far.
            const uint32_t last = address + (f ? f - 1 : 0);
            if (type == 3 && (address > kMask29 || last > kMask29 || last < address))
                Beyond29Bits(address, last);
            m_scan.dataBytes += f;
            if (f)
                AddData(address, f);
        }
    }

    void Header(const char* data, uint32_t f)
    {
        // The first S0 record wins, even one without data.
        if (m_scan.hasHeader)
            return;
        m_scan.hasHeader = true;
        for (uint32_t i = 0; i < f; ++i) {
            const uint8_t b = static_cast<uint8_t>(CMotoSFile::HexValue(data + 2 * i, 2));
            // The backslash is escaped too, as \x5C, so that a backslash in the header text can
            // only begin an escape.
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
        uint64_t start = address;
        uint64_t end = start + f;
        if (m_options.bMask29) {
            // Clears the top three bits: A0001000 becomes 00001000. A record crossing the top is
            // cut, not wrapped: 16 bytes at 1FFFFFF8 give [1FFFFFF8, 20000000).
            start = address & kMask29;
            end = std::min(start + f, kSpace29);
        }
        // Records that follow on one another grow a single span, so a contiguous image costs one
        // entry and not one per record.
        if (m_open && start == m_span.end) {
            m_span.end = end;
            return;
        }
        CloseSpan();
        m_span = {start, end};
        m_open = true;
    }

    // Does nothing when no span is open, so it can be called before the first record and again at
    // the end.
    void CloseSpan()
    {
        if (m_open)
            m_scan.spans.push_back(m_span);
        m_open = false;
    }

    SRecScan& m_scan;
    const SRecScanOptions& m_options;
    // Means something only while m_open is set.
    SRecSpan m_span;
    bool m_open = false;
    bool m_seen = false;
};

} // namespace

void ScanSRecordText(const char* pText, size_t nLength, SRecScan& scan, const SRecScanOptions& options)
{
    scan = SRecScan{};
    CScanner scanner(scan, options);
    const char* end = pText + nLength;
    // The inner call cuts the complete lines first and returns where the rest begins, which Tail
    // then takes.
    scanner.Tail(scanner.LfLines(pText, end), end);
    scanner.Finish();
}

uint32_t ScanSRecordFile(const std::string& path, SRecScan& scan, const SRecScanOptions& options)
{
    // Cleared before the open, so a failed open does not leave the results of an earlier scan.
    scan = SRecScan{};
    // Non-blocking, so that a named pipe cannot hang the scan.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return LastError();
    // Closes the descriptor on each return below. The return value is made before the destructor
    // runs, so the close cannot change the reported error.
    struct FdGuard {
        int fd;
        ~FdGuard() { ::close(fd); }
    } guard{fd};
    struct stat st {};
    // Asks about the open descriptor and not the path, so the type tested is that of the file
    // being read.
    if (::fstat(fd, &st) != 0)
        return LastError();
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return ENODATA;
    const uint64_t total = static_cast<uint64_t>(st.st_size);

    CScanner scanner(scan, options);
    std::vector<char> buffer(1u << 20);
    size_t have = 0;
    uint64_t done = 0;
    uint64_t told = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data() + have, buffer.size() - have);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // Finish has not run at this point, so after a read error the result is partial and
            // its spans are not merged.
            return LastError();
        }
        have += static_cast<size_t>(got);
        done += static_cast<uint64_t>(got);
        const char* end = buffer.data() + have;
        const char* cur = scanner.LfLines(buffer.data(), end);
        if (got == 0) {
            scanner.Tail(cur, end);
            break;
        }
        // The unfinished line moves to the front and the next read appends to it. Source and
        // target may overlap, hence memmove.
        have = static_cast<size_t>(end - cur);
        std::memmove(buffer.data(), cur, have);
        // A line that fills the buffer needs more room; otherwise the next read would ask for 0
        // bytes, get 0 and pass for the end of the file.
        if (have == buffer.size())
            buffer.resize(buffer.size() * 2);
        // Reports at steps of at least 16 MiB; the call after the loop gives the final figure,
        // also for a short file.
        if (options.pProgress && done - told >= (16u << 20)) {
            options.pProgress->Progress(done, total);
            told = done;
        }
    }
    scanner.Finish();
    if (options.pProgress)
        options.pProgress->Progress(done, total);
    return 0;
}

const char* SRecProblemName(SRecProblem kind)
{
    switch (kind) {
    case SRecProblem::Checksum: return "checksum";
    case SRecProblem::ShortLine: return "short-line";
    case SRecProblem::LongLine: return "long-line";
    case SRecProblem::BadCharacter: return "bad-character";
    case SRecProblem::CountTooSmall: return "count-too-small";
    case SRecProblem::Beyond29Bits: return "beyond-29-bits";
    case SRecProblem::NoRecords: return "no-records";
    }
    return "unknown";
}

std::string DescribeSRecIssue(const SRecIssue& issue)
{
    char text[160];
    switch (issue.kind) {
    case SRecProblem::Checksum:
        std::snprintf(text, sizeof text, "wrong checksum %02X, the record's bytes give %02X", issue.stored,
                      issue.computed);
        return text;
    case SRecProblem::ShortLine:
        return "line shorter than its count byte says; the record is skipped";
    case SRecProblem::LongLine:
        std::snprintf(text, sizeof text, "characters after the checksum, from column %u", issue.column);
        return text;
    case SRecProblem::BadCharacter:
        std::snprintf(text, sizeof text, "character that is no hex digit at column %u", issue.column);
        return text;
    case SRecProblem::CountTooSmall:
        return "count byte too small for the address and checksum";
    case SRecProblem::Beyond29Bits:
        // One address is shown when first and last agree, as for a record of one byte or none.
        // A0000000 is shown as read at 00000000.
        if (issue.lastAddress == issue.address)
            std::snprintf(text, sizeof text, "address %08X beyond 29 bits; it is read at %08X", issue.address,
                          issue.address & kMask29);
        else
            std::snprintf(text, sizeof text, "addresses %08X-%08X beyond 29 bits; they are read at %08X-%08X",
                          issue.address, issue.lastAddress, issue.address & kMask29, issue.lastAddress & kMask29);
        return text;
    case SRecProblem::NoRecords:
        return "no S-record line (S0-S3, S7-S9) in the file";
    }
    return {};
}

} // namespace zx
