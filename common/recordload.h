#pragma once
// What every reader of a record file says, whatever the format: how a load ended, what is
// wrong with a record and on which line, where the data went, and what a checking pass over
// the whole file found. The S-record, Intel HEX and ELF readers fill these same types, so the
// editor, zntx and the reports are written once for all of them; a new reader fills them too.
//
// The readers' own rules are in common/srecord.h, common/ihex.h and common/elf.h; callers that
// only need a file read pick the reader here by its format.

#include "common/dataspans.h"
#include "common/imageformat.h"
#include "common/textpieces.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zx {

class CProgress;

// How a load of an image file ended. The record readers give Ok, SystemError, NoRecords,
// Checksum and BadRecord; the editor's loaders add NothingInWindow and, for binary files,
// PastEnd.
enum class LoadStatus {
    Ok,
    SystemError,       // an open, size query or read failed: its errno is in error
    NoRecords,         // not one record line in the text
    NothingInWindow,   // read whole, but no data fell inside the window the load was given
    Checksum,          // a record's checksum is wrong
    PastEnd,           // binary: File Start lies at or past the end of the file
    BadRecord,         // a record refused for another reason than its checksum, or no end
                       // record where the format has one; ELF: a header or table refused;
                       // the issue tells which
};

// What is wrong with a record or a file. A reader stops at the first problem that makes it
// refuse the file; a checking pass lists every one.
enum class RecordProblem {
    None,
    Checksum,       // the stored checksum is not the one the record's bytes give
    ShortLine,      // fewer characters than the count byte asks for
    LongLine,       // characters after the checksum
    BadCharacter,   // a character that is no hex digit (or, Intel HEX, no ':' to start with)
    CountTooSmall,  // S-records: the count leaves no room for address and checksum
    BadCount,       // Intel HEX: a count the record type does not allow
    UnknownType,    // Intel HEX: a record type other than 00-05
    Beyond29Bits,   // S3 or Intel HEX addresses past 0x1FFFFFFF, which the readers fold into the
                    // low 29 bits; records that follow on one another make one issue
    NoRecords,      // not one record line in the file
    NoEndRecord,    // Intel HEX: the file ends without its 01 record; it may have been cut short
    AfterEnd,       // Intel HEX: record lines after the 01 record, which are not read
    // ELF files (common/elf.h); the issue's part, entry, offset, size and value tell where.
    NotElf,           // the file does not start with the ELF magic 7F 45 4C 46
    ElfIdent,         // e_ident's class, byte order or version byte (at offset) not known (value)
    NotExecutable,    // e_type (value) is not ET_EXEC
    ElfTruncated,     // the file ends inside its ELF header
    OutsideFile,      // a table or a segment's bytes reach past the end of the file
    EntrySize,        // table entries (value bytes) smaller than the class's (size)
    BadIndex,         // a header names a section or a string (value) that is not there
    SegmentsOverlap,  // two load segments (entry, otherEntry) place bytes at the same
                      // 29-bit addresses, address to lastAddress
};

// The part of an ELF file an issue is about.
enum class ElfPart : uint8_t {
    None,
    Header,           // the ELF header
    ProgramHeaders,   // the program header table
    SectionHeaders,   // the section header table
    Segment,          // a segment's file bytes (entry: its program header)
    Section,          // a section's file bytes (entry: its section header)
    SectionNames,     // a section's name in the section name string table
    Symbols,          // the symbol table (entry: its section header)
    SymbolName,       // a symbol's name in its string table (entry: the symbol)
};

// One problem with the line it is on.
struct RecordIssue {
    uint64_t line = 0;        // 1-based; 0 for a problem of the whole file
    RecordProblem kind = RecordProblem::None;
    uint32_t column = 0;      // 1-based column of a bad character, or where extra characters start
    uint8_t stored = 0;       // checksum as written
    uint8_t computed = 0;     // checksum the bytes give
    uint8_t recordType = 0;   // BadCount, UnknownType
    uint32_t address = 0;     // Beyond29Bits: first and last address of the run
    uint32_t lastAddress = 0;
    uint64_t lastLine = 0;    // Beyond29Bits: last line of the run
    // ELF problems (line 0): the part of the file, its program header, section or symbol
    // (entry; an overlap's second segment in otherEntry), the file bytes it claims (offset,
    // size) against the file's size, and the value of the field refused.
    ElfPart part = ElfPart::None;
    uint32_t entry = 0;
    uint32_t otherEntry = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
    uint64_t fileSize = 0;
    uint64_t value = 0;
};

// Whether n bytes at address (n > 0) lie past 0x1FFFFFFF, or wrap past 0xFFFFFFFF.
bool IsBeyond29Bits(uint32_t address, uint32_t n);
// Notes a record of n bytes at address on line past 29 bits: a file linked for a P1 or P2 area
// has every record there, so it joins the last issue when that is such a run whose last record
// was on line joinAfter and whose addresses it follows on from, one issue a run.
void NoteBeyond29Bits(std::vector<RecordIssue>& issues, uint64_t line, uint64_t joinAfter, uint32_t address,
                      uint32_t n);

// A short English description of an issue, without the line number, in the words of the
// format it was found in (a short S-record line is skipped, a short Intel HEX line refused).
std::string DescribeRecordIssue(ImageFormat format, const RecordIssue& issue);
// Stable one-word names for scripts: "checksum", "short-line", ...
const char* RecordProblemName(RecordProblem kind);

struct CLoadResult {
    LoadStatus status = LoadStatus::Ok;
    uint32_t error = 0;      // SystemError: the errno value
    // The line (counted from 1) to look at: the refused record's; for NoRecords the first
    // non-empty line that is no record (1 for a text of blank lines); else 0.
    uint32_t line = 0;
    // Checksum, BadRecord and NoRecords: what the reader found wrong, on the record's line (0
    // for the whole file), so that a report needs no second pass over the file.
    RecordIssue issue{};
    // Window offsets that received data; empty when none did.
    DataSpan placed{};
    // The last start-address record (S7-S9, Intel HEX 03 or 05): its type, 0 when none was
    // kept, and its value (CS << 16 | IP for 03). The S-record reader keeps none.
    uint8_t startType = 0;
    uint32_t startAddress = 0;

    bool Ok() const { return status == LoadStatus::Ok; }
    static CLoadResult System(uint32_t err) { return {LoadStatus::SystemError, err}; }
};

// Where a load puts the data. A byte at file address A (folded to 29 bits: an SH image linked
// for P1 or P2 lands where its twin linked for P0 does) goes to data[A - fileStart] when that
// lies in [0, capacity); nothing else is ever written.
struct LoadWindow {
    uint8_t* data = nullptr;
    uint32_t capacity = 0;
    uint32_t fileStart = 0;
    // When given, receives the offsets from File Start of the data of every record read at or
    // after File Start, placed or not (cut at File Start, joined where records follow on one
    // another): what a merge must forget of the typed bytes.
    std::vector<DataSpan>* records = nullptr;
    // When given, receives the window offsets that received data, sorted and merged.
    std::vector<DataSpan>* placed = nullptr;
    CProgress* pProgress = nullptr;   // told the bytes read of a file's size
    PieceOptions pieces = {};         // how the text is cut and spread over threads
};

// What a checking pass found in a whole file; nothing is placed.
struct RecordScan {
    uint64_t lines = 0;
    std::array<uint64_t, 10> typeCount{};   // good records by type: S0-S9, Intel HEX 00-05
    uint64_t dataBytes = 0;                 // data bytes of the complete data records
    bool hasHeader = false;                 // S-records: an S0 record
    std::string header;                     // its data; bytes outside printable ASCII as \xNN
    bool hasStart = false;
    uint8_t startType = 0;                  // of the last start-address record (S7-S9, 03, 05)
    uint32_t startAddress = 0;              // its value (CS << 16 | IP for 03)
    std::vector<DataSpan> spans;            // data ranges, sorted and merged
    std::vector<RecordIssue> issues;        // in line order
};

struct RecordScanOptions {
    // The spans at the 29-bit addresses the readers place data at (cut at 0x20000000), else
    // at the addresses as written.
    bool bMask29 = false;
    CProgress* pProgress = nullptr;   // told the bytes read of the file's size
    PieceOptions pieces = {};         // how the text is cut and spread over threads
};

// A checking pass's pieces (common/textpieces.h) taken in file order into one scan: lines
// counted on, counts added, the first header and the last start record kept, ranges joined,
// problems in line order.
class CScanPieces {
public:
    explicit CScanPieces(RecordScan& scan) : m_scan(scan) { m_scan = RecordScan{}; }
    // The lines of the pieces taken so far.
    uint64_t Lines() const { return m_scan.lines; }
    // Takes a piece's scan, its lines counted from its own start. A run past 29 bits that
    // opens the piece joins the run before it when its first record joins after line joinAfter
    // of the file (NoteBeyond29Bits).
    void Take(RecordScan& piece, uint64_t joinAfter);
    // Counts lines of a piece whose scan is not taken.
    void Skip(uint64_t lines) { m_scan.lines += lines; }
    // The ranges of every piece, sorted and merged.
    void Finish();

private:
    RecordScan& m_scan;
    std::vector<DataSpan> m_spans;
};

// The reader the format names (SRecord, IntelHex or Elf), on a file or on its text in memory;
// the same answers from both.
CLoadResult LoadRecordFile(ImageFormat format, const std::string& path, const LoadWindow& window);
CLoadResult ParseRecordText(ImageFormat format, const char* text, size_t length, const LoadWindow& window);
// The checking pass the format names: 0 or the errno of a failed open or read. An ELF file's
// pass lists its load segments' spans, its entry point as the start, and the problem that makes
// the reader refuse it.
uint32_t ScanRecordFile(ImageFormat format, const std::string& path, RecordScan& scan,
                        const RecordScanOptions& options = {});

} // namespace zx
