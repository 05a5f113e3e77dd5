#pragma once
// Motorola S-record files: the writer shared by Modsmith and Hexwright, and the reader
// Hexwright loads images with.
//
// The writer's operations return a 32-bit error code: 0 for success, otherwise the errno
// value of the step that failed. The reader returns a zx::CLoadResult.

#include "common/platform/filehandle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zx {

// How a load of an image file ended. The S-record reader gives Ok, SystemError, NoRecords and
// Checksum, the Intel HEX reader (through ToLoadResult) those and BadRecord; the editor's
// loaders add NothingInWindow and, for binary files, PastEnd.
enum class LoadStatus {
    Ok,
    SystemError,       // an open, size query or read failed: its errno is in error
    NoRecords,         // not one S0-S3 or S7-S9 line in the text
    NothingInWindow,   // read whole, but no data fell inside the window the load was given
    Checksum,          // a placed data record's checksum is wrong
    PastEnd,           // binary: File Start lies at or past the end of the file
    BadRecord,         // Intel HEX: a record the reader refuses for another reason than its
                       // checksum, or no end record; the reader's own result tells which
};

struct CLoadResult {
    LoadStatus status = LoadStatus::Ok;
    uint32_t error = 0;      // SystemError: the errno value
    // The line (counted from 1) to look at: for Checksum the record's, for NoRecords the
    // first non-empty line that is no S-record (1 for a text of blank lines); else 0.
    uint32_t line = 0;
    // Checksum: the record's line as read, so that a checking pass can tell what is wrong
    // with it without reading the file again.
    std::string lineText;

    bool Ok() const { return status == LoadStatus::Ok; }
    static CLoadResult System(uint32_t err) { return {LoadStatus::SystemError, err, 0, {}}; }
};

} // namespace zx

// The S-record file open between MotoSCreate and MotoSClose; closed when none is.
extern zx::CFileHandle g_hSRecordFile;

// Creates (or truncates) the file and writes the fixed S0 header. The file is locked for
// the writer alone while it is open: a file another program holds fails with EBUSY.
uint32_t MotoSCreate(const std::string& path);
// Appends the bytes as S3 records of at most 16 bytes, addresses wrapping past 0xFFFFFFFF.
// Each call starts its own records; records of two calls are never merged.
uint32_t MotoSWriteData(uint32_t dwAddr, const uint8_t* pData, uint32_t nCount);
// Writes the fixed S9 trailer and closes the file; does nothing when no file is open.
uint32_t MotoSClose();
// Create, data and close in one call, on a descriptor of its own. A failure can leave a
// truncated file behind; callers that must not lose an old file go through CFileReplacement.
uint32_t MotoSWriteFile(const std::string& path, uint32_t dwAddr, const uint8_t* pData, uint32_t nCount);

// Exact texts of the fixed lines, for callers and tests that need to know them.
inline constexpr char kMotoSHeader[] = "S00E00007A785F65313061206D6F7409\r\n";
inline constexpr char kMotoSTrailer[] = "S9030000FC\r\n";

// Reads one S-record file into a caller's byte window. One object serves one load.
class CMotoSFile {
public:
    CMotoSFile() = default;
    virtual ~CMotoSFile() = default;

    // Ok, NoRecords, Checksum (with the line), or SystemError with the errno of a failed open,
    // size query or read (an empty file gives ENODATA). The window is never written outside
    // [0, capacity). Record addresses and File Start count in 29 bits (kAddressMask29). The file
    // is read in chunks (ParseFile), each run through the same line loop as ParseText.
    zx::CLoadResult Load(const std::string& path, std::vector<uint32_t>* pRecordList, uint8_t* pWindow,
                         uint32_t dwFileStart, uint32_t dwCapacity);

    // The same as Load for S-record text already in memory: same window, list and results
    // (an empty text gives NoRecords, there being no line).
    zx::CLoadResult ParseText(const char* pText, size_t nLength, std::vector<uint32_t>* pRecordList, uint8_t* pWindow,
                      uint32_t dwFileStart, uint32_t dwCapacity);

    uint32_t m_dwLowOffset = 0;
    uint32_t m_dwHighOffset = 0;
    uint32_t m_dwFileStart = 0;
    std::vector<uint32_t>* m_pRecordList = nullptr;
    // Where a load went wrong, for the user to look: the line (counted from 1) of the record
    // whose checksum is wrong, and the first non-empty line that is no S-record at all
    // (0 when there is none; 1 for a file of blank lines, which holds no record either).
    // Lines end at LF, and at CR after the last LF.
    uint32_t m_nErrorLine = 0;
    uint32_t m_nForeignLine = 0;
    std::string m_strErrorText;   // the text of line m_nErrorLine

private:
    // Resets the offsets and takes the window, list and File Start of one load.
    void Begin(std::vector<uint32_t>* pRecordList, uint8_t* pWindow, uint32_t dwFileStart, uint32_t dwCapacity);
    // Lines are cut at LF (less one CR before it); the text after the last LF is cut at CR.
    int32_t ParseLfLines(const char*& pCur, const char* pEnd, bool& seen);
    int32_t ParseTail(const char* pCur, const char* pEnd, bool& seen);
    int32_t ParseLine(const char* pLine, size_t nLine, bool& seen);
    int32_t ParseFile(const zx::CFileHandle& file);
    int32_t ParseRecord(const char* pLine, size_t nLine, unsigned nAddrChars);
    // Line counting and the readable end of the text start afresh.
    void StartLines(const char* pReadable);
    // The result of a text without any S-record; it always has a line to blame.
    int32_t NoRecords();
    // The parse's code (0, errno, or one of the two below) as the caller's result.
    zx::CLoadResult Result(int32_t code) const;
    static constexpr int32_t kNoRecords = -1;
    static constexpr int32_t kChecksum = -3;

    uint8_t* m_pWindow = nullptr;
    uint32_t m_dwCapacity = 0;
    uint32_t m_nLine = 0;                // lines parsed so far
    const char* m_pReadable = nullptr;   // end of the memory that may be read while decoding
};
