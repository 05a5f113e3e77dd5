#pragma once
// Save: a stretch of the image as a raw binary file, or its marked 64-byte blocks as
// S-records or Intel HEX. All write beside the target and replace it only once the new file
// is whole, so a save that fails leaves the old file as it was.

#include "common/progress.h"

#include <cstdint>
#include <string>

namespace zx {

class CImageDocument;

// The binary form: from File Start, every byte up to the end of the data rounded up to 64
// bytes, at most Size bytes and never past the image end; gaps are written as they are.
// Returns 0 or the error code.
uint32_t SaveBinary(const CImageDocument& doc, const std::string& path, uint32_t dwFileStart, uint32_t dwSize);
// The S-record form: header, the marked blocks of the stretch as S3 records (never crossing a
// block boundary), trailer. A File Start outside the image or a Size of 0 gives header and
// trailer only. Returns 0 (also when cancelled) or the error code of the first failed step.
// The progress, when given, is told the bytes of the stretch covered whenever the whole
// percent changes, and asked before each block whether to stop: the file then ends with the
// trailer after the blocks written so far, so that the window can pump its events meanwhile.
uint32_t SaveSRecord(const CImageDocument& doc, const std::string& path, uint32_t dwFileStart, uint32_t dwSize,
                     CProgress* pProgress);
// The Intel HEX form of the same blocks, by the same rules: 04 and 00 records, then the 01
// record (also after a stop).
uint32_t SaveIntelHex(const CImageDocument& doc, const std::string& path, uint32_t dwFileStart, uint32_t dwSize,
                      CProgress* pProgress);

} // namespace zx
