#pragma once
// Save: a stretch of the image as a raw binary file, or its marked 64-byte blocks as
// S-records or Intel HEX. All write beside the target and replace it only once the new file
// is whole, so a save that fails leaves the old file as it was.

#include "hexwright/core/imagestore.h"

#include <cstdint>
#include <string>

namespace zx {

// The S-record save asks this between blocks, so that the window can pump its events and
// show progress; Cancel stops the save before the next block.
class CSaveProgress {
public:
    virtual ~CSaveProgress() = default;
    // Asked before each block; true stops the save there. The file then ends with the
    // trailer after the blocks written so far.
    virtual bool CancelPressed() = 0;
    // 0 to 100, by the address span covered; called when the value changes and with 100 at
    // the end.
    virtual void SetProgress(int nPercent) = 0;
};

// The binary form: from File Start, every byte up to the end of the data rounded up to 64
// bytes, at most Size bytes and never past the image end; gaps are written as they are.
// Returns 0 or the error code.
uint32_t SaveBinary(const CDataRange& range, const CImageParams& params, const std::string& path,
                    uint32_t dwFileStart, uint32_t dwSize);
// The S-record form: header, the marked blocks of the stretch as S3 records (never crossing a
// block boundary), trailer. A File Start outside the image or a Size of 0 gives header and
// trailer only. Returns 0 (also when cancelled) or the error code of the first failed step.
uint32_t SaveSRecord(const CImageParams& params, const std::string& path, uint32_t dwFileStart, uint32_t dwSize,
                     CSaveProgress* pProgress);
// The Intel HEX form of the same blocks, by the same rules: 04 and 00 records, then the 01
// record (also after a cancel).
uint32_t SaveIntelHex(const CImageParams& params, const std::string& path, uint32_t dwFileStart, uint32_t dwSize,
                      CSaveProgress* pProgress);

} // namespace zx
