#pragma once
// Intel HEX files: the reader that loads them into a caller's byte window (the same File
// Start and window meaning as the S-record reader), a checking pass that keeps every problem
// with its line for reports, and the writer.
//
// Records read: 00 data, 01 end of file, 02 extended segment address, 04 extended linear
// address, 03 and 05 start addresses (kept, never placed). Every record's checksum is
// verified, placed or not. A 02 record sets the base to its value times 16 and the data of a
// record wraps within its 64 KiB segment; a 04 record sets the upper 16 bits and data goes
// on linearly; each of the two replaces the other's base. Lines are cut as S-record lines
// are (common/srecord_lines.h); empty lines are skipped, text after the 01 record is not read.

#include "common/dataspans.h"
#include "common/motos.h"

#include "common/platform/filehandle.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zx {

class CProgress;

// Why a record line is refused. The reader stops at the first; the checking pass lists all.
enum class IHexProblem {
    None,
    BadCharacter,   // no ':' at the start, or a character that is no hex digit after it
    ShortLine,      // fewer characters than the count byte asks for
    LongLine,       // characters after the checksum
    Checksum,       // the checksum is not the one the record's bytes give
    BadCount,       // a count the record type does not allow (01: 0, 02 and 04: 2, 03 and 05: 4)
    UnknownType,    // a record type other than 00-05
    NoRecords,      // not one record line in the file
    NoEndRecord,    // the file ends without its 01 record: it may have been cut short
    AfterEnd,       // record lines after the 01 record (checking pass only; the reader ignores them)
};

// What a load gave. Ok, or the first fault with its line; ReadFailed with the errno of the
// failed open or read (a pipe, device or empty file gives ENODATA, a folder EISDIR).
enum class IHexStatus {
    Ok,
    ReadFailed,
    BadRecord,      // fault says which, line and column where
    NoRecords,
    NoEndRecord,
};

// One problem of a record file, with its line.
struct IHexIssue {
    uint64_t line = 0;       // 0 for a problem of the whole file
    IHexProblem kind = IHexProblem::None;
    uint32_t column = 0;     // of a bad character
    uint8_t stored = 0;      // checksum as written
    uint8_t computed = 0;    // checksum the bytes give
    uint8_t type = 0;        // record type (BadCount, UnknownType)
};

struct IHexLoadResult {
    IHexStatus status = IHexStatus::Ok;
    uint32_t error = 0;          // errno, for ReadFailed
    IHexIssue fault;             // the first fault: what, line (0 for the whole file), column
    // Window offsets [low, high) that received data; none when low >= high.
    uint32_t lowOffset = UINT32_MAX;
    uint32_t highOffset = 0;
    // The last 03 or 05 record: its type (0 when none) and value (CS << 16 | IP for 03).
    uint8_t startType = 0;
    uint32_t startAddress = 0;

    bool Ok() const { return status == IHexStatus::Ok; }
    bool Placed() const { return lowOffset < highOffset; }
};

// Where a load puts the data. A byte at file address A (folded to 29 bits, as the S-record
// reader folds: an SH image linked for P1 or P2 lands where its S-record twin does) goes to
// data[A - fileStart] when that lies in [0, capacity); nothing else is ever written.
struct IHexWindow {
    uint8_t* data = nullptr;
    uint32_t capacity = 0;
    uint32_t fileStart = 0;
    // When given, receives (offset from File Start, length) of every stretch of data read at
    // or after File Start, placed or not: what a merge must forget of the typed bytes.
    std::vector<uint32_t>* records = nullptr;
};

// The load's outcome in the shape every image load reports: ReadFailed as SystemError, a
// wrong checksum as Checksum and the other refused records and a missing end record as
// BadRecord, each with the fault's line; NoRecords with the first line that is no record.
CLoadResult ToLoadResult(const IHexLoadResult& result);

// Reads a file in chunks through the platform layer; the same results as ParseIHexText on
// its contents. The window may hold data of the records before a fault.
IHexLoadResult LoadIHexFile(const std::string& path, const IHexWindow& window);
IHexLoadResult ParseIHexText(const char* text, size_t length, const IHexWindow& window);

using IHexSpan = DataSpan;

struct IHexScan {
    uint64_t lines = 0;
    std::array<uint64_t, 6> typeCount{};   // good records of types 00-05
    uint64_t dataBytes = 0;
    uint8_t startType = 0;                 // of the last 03 or 05 record, 0 when none
    uint32_t startAddress = 0;
    std::vector<IHexSpan> spans;           // data ranges, sorted and merged
    std::vector<IHexIssue> issues;         // in line order
};

struct IHexScanOptions {
    bool bMask29 = false;    // spans at the 29-bit addresses the reader places data at (cut at 0x20000000)
    CProgress* pProgress = nullptr;   // told the bytes read of the file's size
};

// Checks every line of a file (0 or the errno of a failed open or read) or of text.
uint32_t ScanIHexFile(const std::string& path, IHexScan& scan, const IHexScanOptions& options = {});
void ScanIHexText(const char* text, size_t length, IHexScan& scan, const IHexScanOptions& options = {});

// A short English description, without the line; and a stable word for scripts.
std::string DescribeIHexIssue(const IHexIssue& issue);
const char* IHexProblemName(IHexProblem kind);

// Writes Intel HEX: a 04 record before the first data and whenever the upper 16 address bits
// change, 00 records of at most 16 bytes that never cross a 64 KiB boundary, a 01 record at
// the end; upper-case digits, CR LF. Output is buffered and written in large chunks.
class CIHexWriter {
public:
    CIHexWriter() = default;
    ~CIHexWriter();
    CIHexWriter(const CIHexWriter&) = delete;
    CIHexWriter& operator=(const CIHexWriter&) = delete;

    // Creates or truncates the file, locked for this writer (a file another program holds
    // fails with EBUSY). 0 or the error code.
    uint32_t Create(const std::string& path);
    // Appends the bytes; addresses wrap past 0xFFFFFFFF. Each call starts its own records.
    uint32_t WriteData(uint32_t address, const uint8_t* data, uint32_t count);
    // Writes the 01 record and closes; 0 or the first error of the whole file.
    uint32_t Close();

private:
    uint32_t Put(const char* text, size_t n);
    uint32_t Flush();

    CFileHandle m_file;
    bool m_bHaveUpper = false;
    uint16_t m_upper = 0;
    uint32_t m_error = 0;
    std::vector<char> m_buffer;
};

// Create, data and close in one call.
uint32_t IHexWriteFile(const std::string& path, uint32_t address, const uint8_t* data, uint32_t count);

inline constexpr char kIHexEndRecord[] = ":00000001FF\r\n";

} // namespace zx
