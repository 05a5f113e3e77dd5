#pragma once
// Open and Merge: a binary, S-record, Intel HEX or ELF file staged in the work copy and laid
// over the image only when it was read, so a failed Merge leaves the image, its marks and the
// data range as they were. Open erases the image first, by design: after a failed Open it
// stays erased.

#include "common/imageformat.h"
#include "common/recordload.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zx {

class CImageDocument;

// What the user is told; the program turns each into its text.
enum class LoadMessage {
    None,
    InvalidAddress,    // "Invalid Set Address."
    BinaryFailed,      // "Failed to load binary file."
    SRecordChecksum,   // "The check sum of the Motorola S format file is illegal."
    SRecordFailed,     // "Failed to load Motorola S format file."
    IntelHexFailed,    // "Failed to load Intel HEX file.", with the reader's issue
    ElfFailed,         // "Failed to load ELF file.", with the reader's issue
};

// The three fields of the open dialog; Buffer Start is a flash address.
struct CLoadRequest {
    std::string path;
    uint32_t dwFileStart = 0;
    uint32_t dwSize = 0;
    uint32_t dwBufferStart = 0;
    // The reader to use; without one it is chosen by the name (FormatForPath). Callers that
    // read Intel HEX or ELF give DetectImageFormat's answer. An ELF file is read as a record
    // file: its load segments are its records, File Start an address.
    std::optional<ImageFormat> format = std::nullopt;
    // The file's text when the caller holds it already (the fuzz target): record files are
    // then read from it in memory, the path and format only choosing the loader. Binary files
    // are read from the path all the same.
    const std::string* pText = nullptr;
};

struct CLoadOutcome {
    ImageFormat format = ImageFormat::SRecord;
    // A refused Buffer Start is a SystemError of EINVAL. A failed record load carries the
    // line of the record to blame, or, when the file holds no record at all, its first line
    // that is none, and the reader's issue.
    CLoadResult result;
    LoadMessage message = LoadMessage::None;
};

// The open dialog's Buffer Start check: base <= Buffer Start <= base + image size, compared
// without 32-bit wrap so that a base near the top of the address space still works.
bool IsBufferStartValid(uint32_t dwBase, uint32_t dwImageSize, uint32_t dwBufferStart);
LoadMessage LoadFailureMessage(ImageFormat format, const CLoadResult& result);

// Open: erase the image (an address refused by IsBufferStartValid changes nothing), load, and
// empty the history whatever the result (the view then puts the caret on unit 0). The image
// having just been erased, the file is read straight into it instead of through the work
// copy, and erased again if the load fails: the same outcome as a staged load, without
// touching and copying a second image of up to 128 MiB.
CLoadOutcome OpenImageFile(CImageDocument& doc, const CLoadRequest& request);
// Merge: load over the present image; the data range becomes the union of the old one and
// what the load put in it. A record-file merge (S-records, Intel HEX) forgets the loaded spans,
// a binary one keeps the history. ELF files merge as record files do.
CLoadOutcome MergeImageFile(CImageDocument& doc, const CLoadRequest& request);

} // namespace zx
