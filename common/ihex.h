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

#include "common/recordload.h"

#include "common/platform/filehandle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zx {

// The problems of Intel HEX (common/recordload.h): BadCharacter (no ':' at the start, or a
// character that is no hex digit after it), ShortLine, LongLine, Checksum, BadCount (a count
// the record type does not allow: 01 takes 0, 02 and 04 take 2, 03 and 05 take 4),
// UnknownType, NoRecords, NoEndRecord, and, checking pass only, AfterEnd (the reader does not
// read past the 01 record) and Beyond29Bits (data the reader folds into 29 bits, each byte on
// its own, as S-records). The reader stops at the first; the checking pass lists all.
//
// A load ends Ok; SystemError with the errno of the failed open or read (a pipe, device or
// empty file gives ENODATA, a folder EISDIR); Checksum, or BadRecord for any other refused
// record and for a missing end record, with the issue and its line; NoRecords with line 1.
// The window may hold data of the records before a fault. The last 03 or 05 record is kept
// in the result's startType and startAddress.
//
// The text is decoded in pieces on every core (common/textpieces.h, as window.pieces says),
// each piece from the base the address records before it leave, and placed in file order up
// to the record refused or the 01 record: the results and the window of one pass from the
// first line, from a file as from the same text in memory.
CLoadResult LoadIHexFile(const std::string& path, const LoadWindow& window);
CLoadResult ParseIHexText(const char* text, size_t length, const LoadWindow& window);

// Checks every line of a file (0 or the errno of a failed open or read) or of text. The
// counts are of good records of types 00-05.
uint32_t ScanIHexFile(const std::string& path, RecordScan& scan, const RecordScanOptions& options = {});
void ScanIHexText(const char* text, size_t length, RecordScan& scan, const RecordScanOptions& options = {});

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
