#pragma once
// A checking pass over an S-record file, for tools that report on a file instead of loading
// it: every line is cut and every record decoded as CMotoSFile does (the same line cut, the
// same record decoder in common/srecord_record.h), but nothing is placed; instead
// each problem is kept with its line number, and the address ranges the data covers.

#include "common/progress.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zx {

enum class SRecProblem {
    Checksum,      // the stored checksum is not the one the record's bytes give
    ShortLine,     // fewer characters than the count byte asks for: the loader skips the record
    LongLine,      // characters after the checksum: the loader reads the last two as checksum
    BadCharacter,  // a character that is no hex digit: the loader decodes it into a wrong value
    CountTooSmall, // the count leaves no room for address and checksum
    Beyond29Bits,  // S3 addresses past 0x1FFFFFFF: the loader folds them into the low 29 bits;
                   // records that follow on one another make one issue
    NoRecords,     // not one S0-S3 or S7-S9 line: the loader refuses the file
};

struct SRecIssue {
    uint64_t line = 0;       // 1-based; 0 for a problem of the whole file
    SRecProblem kind = SRecProblem::Checksum;
    uint32_t column = 0;     // 1-based column of a bad character
    uint8_t stored = 0;      // checksum as written
    uint8_t computed = 0;    // checksum the bytes give
    uint32_t address = 0;    // first address (Beyond29Bits)
    uint64_t lastLine = 0;   // last line of a run of records (Beyond29Bits), else line
    uint32_t lastAddress = 0;
};

// [start, end): 64 bits, so that a range may end at 4 GiB.
struct SRecSpan {
    uint64_t start = 0;
    uint64_t end = 0;
};

struct SRecScan {
    uint64_t lines = 0;
    std::array<uint64_t, 10> typeCount{};   // records of S0 .. S9
    uint64_t dataBytes = 0;                 // data bytes of the complete S1-S3 records
    bool hasHeader = false;
    std::string header;                     // S0 data; bytes outside printable ASCII as \xNN
    bool hasStart = false;
    uint32_t startAddress = 0;              // of the last S7, S8 or S9 record
    std::vector<SRecSpan> spans;            // data ranges, sorted and merged
    std::vector<SRecIssue> issues;          // in line order
};

// With bMask29 the spans are the 29-bit addresses the loader places data at (cut at
// 0x20000000), else the addresses as written.
struct SRecScanOptions {
    bool bMask29 = false;
    CProgress* pProgress = nullptr;   // told the bytes read of the file's size
};

// Scans a file. Returns 0 or the errno of a failed open or read; a directory, pipe or device
// is refused (EISDIR, ENODATA), an empty file scans as one without records.
uint32_t ScanSRecordFile(const std::string& path, SRecScan& scan, const SRecScanOptions& options = {});
// Scans text in memory.
void ScanSRecordText(const char* pText, size_t nLength, SRecScan& scan, const SRecScanOptions& options = {});

// A short English description of an issue, without the line number.
std::string DescribeSRecIssue(const SRecIssue& issue);
// Stable one-word names for scripts: "checksum", "short-line", ...
const char* SRecProblemName(SRecProblem kind);

} // namespace zx
