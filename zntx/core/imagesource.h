#pragma once
// An S-record, Intel HEX, ELF or binary file read whole for comparing: its data as segments at the
// addresses the editor would show them at. Record files are read by the editor's readers into
// a window of the 29-bit address space (address space only: memory is taken by the pages written), a
// binary file lies at a base address given for it.

#include "common/imageformat.h"
#include "hexwright/core/imagecompare.h"
#include "zntx/core/readfailure.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zx {

class CProgress;

class CImageSource {
public:
    CImageSource() = default;
    ~CImageSource();
    CImageSource(const CImageSource&) = delete;
    CImageSource& operator=(const CImageSource&) = delete;

    // Reads the file; false with the reason in Failure(). A record file (SRecord, IntelHex or
    // Elf) is read once: its segments are the stretches the reader placed.
    bool LoadRecords(ImageFormat format, const std::string& path, CProgress* pProgress = nullptr);
    bool LoadBinary(const std::string& path, uint32_t dwBase);
    // The reader the file needs (DetectImageFormat); a binary file lies at dwBase.
    bool LoadByContent(const std::string& path, uint32_t dwBase, CProgress* pProgress = nullptr);

    const std::vector<ImageSegment>& Segments() const { return m_segments; }
    const FileFailure& Failure() const { return m_failure; }

private:
    bool Fail(FileFailure failure);
    // The 29-bit window the record readers load into; false (with the reason) without one.
    bool ReserveWindow();

    std::vector<ImageSegment> m_segments;
    std::string m_bytes;
    uint8_t* m_pWindow = nullptr;
    FileFailure m_failure;
};

} // namespace zx
