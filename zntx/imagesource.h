#pragma once
// An S-record or binary file read whole for comparing: its data as segments at the addresses
// the editor would show them at. S-records are read by the editor's reader into a window of
// the 29-bit address space (address space only: memory is taken by the pages written), a
// binary file lies at a base address given for it.

#include "common/motos.h"
#include "common/motos_scan.h"
#include "zntx/imagediff.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zx {

// The problem the scan found that explains why the reader refused the file with its result
// (Checksum or NoRecords); null when the scan names none.
const SRecIssue* ReaderRefusal(const SRecScan& scan, LoadStatus readerStatus);

class CImageSource {
public:
    CImageSource() = default;
    ~CImageSource();
    CImageSource(const CImageSource&) = delete;
    CImageSource& operator=(const CImageSource&) = delete;

    // Reads the file; false with the message (and the line, 0 for none) in error.
    bool LoadSRecord(const std::string& path, CProgress* pProgress = nullptr);
    bool LoadBinary(const std::string& path, uint32_t dwBase);

    const std::vector<ImageSegment>& Segments() const { return m_segments; }
    const std::string& ErrorText() const { return m_strError; }
    uint64_t ErrorLine() const { return m_nErrorLine; }

private:
    bool Fail(std::string text, uint64_t line = 0);

    std::vector<ImageSegment> m_segments;
    std::string m_bytes;
    uint8_t* m_pWindow = nullptr;
    std::string m_strError;
    uint64_t m_nErrorLine = 0;
};

} // namespace zx
