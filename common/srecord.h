#pragma once
// Motorola S-record files: the writer shared by Modsmith and Hexwright, the reader Hexwright
// loads images with, and the checking pass that reports on a file instead of loading it.
//
// The writer's operations return a 32-bit error code: 0 for success, otherwise the errno
// value of the step that failed. The reader returns a zx::CLoadResult (common/recordload.h).

#include "common/recordload.h"

#include "common/platform/filehandle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Exact texts of the fixed lines, for callers and tests that need to know them.
inline constexpr char kMotoSHeader[] = "S00E00007A785F65313061206D6F7409\r\n";
inline constexpr char kMotoSTrailer[] = "S9030000FC\r\n";

// Create, data and close in one call, on a writer of its own. A failure can leave a
// truncated file behind; callers that must not lose an old file go through CFileReplacement.
uint32_t MotoSWriteFile(const std::string& path, uint32_t dwAddr, const uint8_t* pData, uint32_t nCount);

namespace zx {

// Writes S-records: the fixed S0 header, S3 records of at most 16 bytes, the fixed S9
// trailer; upper-case digits, CR LF. Each WriteData call is written out before it returns.
class CSRecordWriter {
public:
    CSRecordWriter();
    ~CSRecordWriter();
    CSRecordWriter(const CSRecordWriter&) = delete;
    CSRecordWriter& operator=(const CSRecordWriter&) = delete;

    // Creates (or truncates) the file and writes the header. The file is locked for this
    // writer while it is open: a file another program holds fails with EBUSY.
    uint32_t Create(const std::string& path);
    // Appends the bytes as S3 records, addresses wrapping past 0xFFFFFFFF. Each call starts
    // its own records; records of two calls are never merged. EBADF when no file is open.
    uint32_t WriteData(uint32_t address, const uint8_t* data, uint32_t count);
    // Writes the trailer and closes the file; does nothing when none is open.
    uint32_t Close();
    bool IsOpen() const { return m_file.IsOpen(); }

private:
    CFileHandle m_file;
    // Records are formatted here and written in large chunks: one write call per 48-byte
    // record costs seconds on a large image. Taken at the first data, kept for the next.
    std::unique_ptr<char[]> m_buffer;
};

} // namespace zx

// Reads one S-record file into a caller's window (common/recordload.h). One object serves one
// load.
class CMotoSFile {
public:
    CMotoSFile() = default;
    virtual ~CMotoSFile() = default;

    // Ok, NoRecords, Checksum (with the line and what is wrong with it), or SystemError with the
    // errno of a failed open, size query or read (an empty file gives ENODATA). Record
    // addresses and File Start count in 29 bits (kAddressMask29), each byte's address folded
    // on its own: a record over the top of the 29-bit space goes on at 0. A record that
    // reaches File Start and does not start past the window is placed and its checksum checked
    // (one that ends exactly at File Start places nothing); one on a line shorter than its
    // count, or past the window, is skipped but listed. The text is decoded in pieces on
    // every core (common/textpieces.h, as window.pieces says) and placed in file order, so
    // that the window holds what one pass from the first line leaves in it, up to the record
    // refused.
    zx::CLoadResult Load(const std::string& path, const zx::LoadWindow& window);

    // The same as Load for S-record text already in memory: same window, lists and results
    // (an empty text gives NoRecords, there being no line).
    zx::CLoadResult ParseText(const char* pText, size_t nLength, const zx::LoadWindow& window);

    // Where a load went wrong, for the user to look: the line (counted from 1) of the record
    // whose checksum is wrong, and the first non-empty line that is no S-record at all
    // (0 when there is none; 1 for a file of blank lines, which holds no record either).
    // Lines end at LF, and at CR after the last LF.
    uint32_t m_nErrorLine = 0;
    uint32_t m_nForeignLine = 0;

private:
    friend class CMotoSPieces;
    struct Piece;

    // Resets the offsets and takes the window of one load.
    void Begin(const zx::LoadWindow& window);
    // Places a decoded piece's records in file order; false at a record refused.
    bool TakePiece(const Piece& piece);
    // Where the window takes data bytes [first, first + count) of a range: at offset at.
    struct WindowPart {
        uint32_t first = 0;
        uint32_t count = 0;
        uint32_t at = 0;
    };
    // Lists and fits one range of data bytes at a folded address; false when the range does
    // not reach the window, or the line is short, and its record is then left unchecked.
    bool FitRange(uint32_t a, uint32_t f, bool complete, WindowPart& part);
    // The parse's code (0, errno, or one of the two below) as the caller's result.
    zx::CLoadResult Result(int32_t code);
    // The end of a text read whole: no record at all, or none refused.
    int32_t Ended();
    static constexpr int32_t kNoRecords = -1;
    static constexpr int32_t kChecksum = -3;

    // The window of the load, taken apart: the hot path reads members, not through a pointer
    // that every byte written might alias.
    uint8_t* m_pWindow = nullptr;
    uint32_t m_dwCapacity = 0;
    uint32_t m_dwFileStart = 0;
    std::vector<zx::DataSpan>* m_pRecords = nullptr;
    std::vector<zx::DataSpan>* m_pPlaced = nullptr;
    uint32_t m_dwLowOffset = 0;
    uint32_t m_dwHighOffset = 0;
    zx::CSpanCollector m_records;
    zx::CSpanCollector m_placed;
    uint32_t m_nLine = 0;                // lines of the pieces taken
    bool m_bSeen = false;                // a record line in them
    bool m_bRefused = false;
    std::string m_strErrorText;          // the text of line m_nErrorLine
    uint8_t m_stored = 0;                // its checksum as written, and as its bytes give it
    uint8_t m_computed = 0;
};

namespace zx {

// A checking pass over an S-record file, for tools that report on a file instead of loading
// it: every line is cut and every record decoded as CMotoSFile does (the same line cut, the
// same record decoder in common/srecord_record.h), but nothing is placed; instead each
// problem is kept with its line number, and the address ranges the data covers. The problems
// of S-records: Checksum, ShortLine (the reader skips the record), LongLine (the reader reads
// the last two characters as the checksum), BadCharacter (the reader decodes it into a wrong
// value), CountTooSmall, Beyond29Bits, NoRecords (the reader refuses the file).
//
// Scans a file: 0 or the errno of a failed open or read; a directory, pipe or device is
// refused (EISDIR, ENODATA), an empty file scans as one without records.
uint32_t ScanSRecordFile(const std::string& path, RecordScan& scan, const RecordScanOptions& options = {});
// Scans text in memory.
void ScanSRecordText(const char* pText, size_t nLength, RecordScan& scan, const RecordScanOptions& options = {});
// Scans one line as the reader cut it, without its line end (a CR inside it stays a character
// of the line): the problems of that record alone, counted as line 1.
void ScanSRecordLine(const char* pLine, size_t nLine, RecordScan& scan);

} // namespace zx
