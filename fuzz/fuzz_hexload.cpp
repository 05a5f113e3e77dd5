// Hexwright's Open and Merge, binary, S-records, Intel HEX or ELF, with random base address,
// image size, File Start, Buffer Start and Size over an image that already holds data. Beyond
// not crashing: a failed Merge changes nothing; a failed Open leaves the image erased and
// empty; a binary Open holds exactly the file's bytes in its data range and erased bytes
// everywhere else; a record Open writes nothing below Buffer Start; a Merge never narrows the
// data range nor drops a block's mark. Record text (and an ELF file) is read in memory, as the
// file reader's single chunk for a file this size; binary files go through the file. The first
// byte's flags choose the form: bit 0 binary, else bit 4 Intel HEX, else bit 5 ELF, else
// S-records.

#include "fuzz/fuzzsupport.h"
#include "hexwright/core/imagedocument.h"
#include "hexwright/core/imageload.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kStoreSize = 0x4000;

struct Snapshot {
    std::vector<uint8_t> image, marks;
    zx::DataSpan range;
    bool operator==(const Snapshot& o) const = default;
};

// Into a snapshot kept across inputs: a fresh copy of the store each time cost half the run.
void Take(const zx::CImageDocument& doc, Snapshot& s)
{
    s.image.assign(doc.Image(), doc.Image() + kStoreSize);
    s.marks.assign(doc.BlockMap(), doc.BlockMap() + doc.BlockCount());
    s.range = doc.Range();
}

bool AllErased(const uint8_t* p, uint32_t from, uint32_t to)
{
    return from >= to || zxfuzz::AllBytes(p + from, to - from, zx::kErasedByte);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zx::CImageDocument doc;
    static const bool ready = doc.Reserve() && doc.Grow(kStoreSize);
    ZX_FUZZ_CHECK(ready);
    const zx::DataSpan& range = doc.Range();

    zxfuzz::CInput in(data, size);
    const uint8_t flags = in.U8();
    const bool binary = flags & 1, merge = flags & 2, ihex = !binary && (flags & 0x10);
    const bool elf = !binary && !ihex && (flags & 0x20);
    const zx::CImageParams& params = doc.Params();
    doc.SetBase(in.U32());
    doc.SetSize(zx::kMinImageSize + in.U16() % (kStoreSize - zx::kMinImageSize + 1));
    zx::CLoadRequest request;
    request.path = zxfuzz::ScratchDir() + (binary ? "/in.bin" : ihex ? "/in.hex" : elf ? "/in.elf" : "/in.mot");
    request.format = binary ? zx::ImageFormat::Binary
                     : ihex ? zx::ImageFormat::IntelHex
                     : elf  ? zx::ImageFormat::Elf
                            : zx::ImageFormat::SRecord;
    request.dwFileStart = flags & 4 ? in.U32() : in.U16();
    request.dwSize = flags & 8 ? in.U32() : in.U16();
    // One past the image end is refused; the rest must be taken.
    request.dwBufferStart = params.m_dwBaseAddr + in.U16() % (params.m_dwSize + 2);

    // Data already in the image: a run of bytes, its range and marks.
    doc.Clear();
    doc.ResetHistory();
    const uint32_t oldStart = in.U16() % params.m_dwSize;
    const uint32_t oldEnd = std::min<uint32_t>(params.m_dwSize, oldStart + in.U8());
    if (oldStart < oldEnd) {
        doc.FillPattern({oldStart, oldEnd}, std::vector<uint8_t>{0x5A}, {oldStart, oldEnd});
        doc.ForgetSteps();
    }
    const std::string file = in.Rest();
    if (binary)
        zxfuzz::WriteFile(request.path, file);
    else
        request.pText = &file;

    static Snapshot before, after;
    Take(doc, before);
    const zx::CLoadOutcome out = merge ? zx::MergeImageFile(doc, request) : zx::OpenImageFile(doc, request);
    Take(doc, after);
    const bool refused = out.message == zx::LoadMessage::InvalidAddress;
    // A record load with nothing inside the data range has kept its bytes: no failure.
    const bool failed = !out.result.Ok() && out.result.status != zx::LoadStatus::NothingInWindow;
    const uint32_t offset = request.dwBufferStart - params.m_dwBaseAddr;

    if (refused)
        ZX_FUZZ_CHECK(after == before);
    else if (merge && failed)
        ZX_FUZZ_CHECK(after == before);
    else if (merge) {
        if (!before.range.empty())
            ZX_FUZZ_CHECK(range.start <= before.range.start && range.end >= before.range.end);
        for (size_t k = 0; k < before.marks.size(); ++k)
            if (before.marks[k])
                ZX_FUZZ_CHECK(after.marks[k]);
    } else if (failed) {
        ZX_FUZZ_CHECK(range.empty());
        ZX_FUZZ_CHECK(AllErased(doc.Image(), 0, kStoreSize));
        for (uint8_t mark : after.marks)
            ZX_FUZZ_CHECK(mark == 0);
    } else if (binary) {
        ZX_FUZZ_CHECK(range.start == offset && range.end <= params.m_dwSize);
        ZX_FUZZ_CHECK(std::memcmp(doc.Image() + range.start, file.data() + request.dwFileStart, range.size()) == 0);
        ZX_FUZZ_CHECK(AllErased(doc.Image(), 0, static_cast<uint32_t>(range.start)));
        ZX_FUZZ_CHECK(AllErased(doc.Image(), static_cast<uint32_t>(range.end), kStoreSize));
    } else {
        ZX_FUZZ_CHECK(AllErased(doc.Image(), 0, offset));
        ZX_FUZZ_CHECK(AllErased(doc.Image(), params.m_dwSize, kStoreSize));
    }
    return 0;
}
