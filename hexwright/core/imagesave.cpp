#include "hexwright/core/imagesave.h"

#include "hexwright/core/imagedocument.h"

#include "common/ihex.h"
#include "common/srecord.h"
#include "common/platform/atomicfile.h"
#include "common/platform/oserror.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace zx {

uint32_t SaveBinary(const CImageDocument& doc, const std::string& path, uint32_t dwFileStart, uint32_t dwSize)
{
    const std::span<const uint8_t> image = doc.Bytes();
    const uint32_t offset = dwFileStart - doc.Params().m_dwBaseAddr;
    const uint64_t end = (doc.Range().end + kBlockSize - 1) / kBlockSize * kBlockSize;
    uint64_t count = 0;
    if (offset < end && offset < image.size())
        count = std::min({uint64_t{dwSize}, end - offset, uint64_t{image.size()} - offset});
    const uint8_t* p = count ? image.data() + offset : image.data();
    return ReplaceFileContents(path, p, static_cast<size_t>(count));
}

namespace {

// Marked blocks are written in runs of up to this many bytes: one writer call per block
// would cost one system call per 64 bytes. Records come out exactly as block by block,
// since a run starts on a 16-byte step of its first block and blocks are 64 bytes.
constexpr uint32_t kMaxRun = 1u << 20;

// Writes a run of image bytes at its flash address: the S-record or the Intel HEX writer.
using RunSink = std::function<uint32_t(uint32_t address, const uint8_t* data, uint32_t count)>;

class CRunWriter {
public:
    CRunWriter(const uint8_t* image, uint32_t base, const RunSink& sink) : m_image(image), m_base(base), m_sink(sink)
    {
    }

    uint32_t Add(uint32_t offset, uint32_t n)
    {
        if (m_length && (offset != m_start + m_length || m_start % 16 != 0 || m_length >= kMaxRun))
            if (uint32_t err = Flush())
                return err;
        if (!m_length)
            m_start = offset;
        m_length += n;
        return 0;
    }
    uint32_t Flush()
    {
        uint32_t err = 0;
        if (m_length)
            err = m_sink(m_base + m_start, m_image + m_start, m_length);
        m_length = 0;
        return err;
    }

private:
    const uint8_t* m_image;
    uint32_t m_base;
    const RunSink& m_sink;
    uint32_t m_start = 0;
    uint32_t m_length = 0;
};

// The bytes of the stretch that lie inside the image.
uint32_t StretchBytes(const CImageDocument& doc, uint32_t dwFileStart, uint32_t dwSize)
{
    const uint32_t imageSize = static_cast<uint32_t>(doc.Bytes().size());
    const uint32_t offset = dwFileStart - doc.Params().m_dwBaseAddr;
    return offset < imageSize ? std::min(dwSize, imageSize - offset) : 0;
}

uint32_t WriteBlocks(const CImageDocument& doc, uint32_t dwFileStart, uint32_t total, CProgress* pProgress,
                     const RunSink& sink)
{
    const uint32_t offset = dwFileStart - doc.Params().m_dwBaseAddr;
    if (total == 0)
        return 0;
    uint32_t remaining = total;
    int shown = -1;
    CRunWriter writer(doc.Bytes().data(), doc.Params().m_dwBaseAddr, sink);
    const uint32_t blocks = doc.BlockCount();
    // Worked in image offsets, so that addresses wrapping past 0xFFFFFFFF keep their order.
    for (uint32_t i = offset / kBlockSize; i < blocks && remaining > 0; ++i) {
        if (pProgress && pProgress->StopRequested())
            break;
        const uint32_t blockStart = i * kBlockSize;
        const uint32_t chunkStart = std::max(blockStart, offset);
        const uint32_t n = std::min(blockStart + kBlockSize - chunkStart, remaining);
        if (doc.IsBlockMarked(i))
            if (uint32_t err = writer.Add(chunkStart, n))
                return err;
        remaining -= n;
        if (pProgress && remaining > 0) {
            const int percent = ProgressPercent(total - remaining, total);
            if (percent != shown) {
                shown = percent;
                pProgress->Progress(total - remaining, total);
            }
        }
    }
    return writer.Flush();
}

} // namespace

namespace {

// One form of record file: its start, its data records and its end.
struct RecordWriter {
    std::function<uint32_t(const std::string& path)> create;
    RunSink write;
    std::function<uint32_t()> close;
};

// A record writer's three steps (CSRecordWriter, CIHexWriter).
template <class Writer>
RecordWriter WriterOf(Writer& file)
{
    return {[&file](const std::string& p) { return file.Create(p); },
            [&file](uint32_t a, const uint8_t* d, uint32_t n) { return file.WriteData(a, d, n); },
            [&file] { return file.Close(); }};
}

// The marked blocks written beside the target, which the file replaces once it is whole. A
// stop still ends the file properly.
uint32_t SaveRecords(const RecordWriter& writer, const CImageDocument& doc, const std::string& path,
                     uint32_t dwFileStart, uint32_t dwSize, CProgress* pProgress)
{
    CFileReplacement save;
    if (uint32_t err = save.Begin(path))
        return err;
    if (uint32_t err = writer.create(save.WritePath()))
        return err;
    const uint32_t total = StretchBytes(doc, dwFileStart, dwSize);
    uint32_t err = WriteBlocks(doc, dwFileStart, total, pProgress, writer.write);
    if (pProgress)
        pProgress->Progress(total, total);
    const uint32_t closeErr = writer.close();
    if (err == 0)
        err = closeErr;
    if (err != 0)
        return err;
    return save.Commit();
}

} // namespace

uint32_t SaveSRecord(const CImageDocument& doc, const std::string& path, uint32_t dwFileStart, uint32_t dwSize,
                     CProgress* pProgress)
{
    CSRecordWriter file;
    return SaveRecords(WriterOf(file), doc, path, dwFileStart, dwSize, pProgress);
}

uint32_t SaveIntelHex(const CImageDocument& doc, const std::string& path, uint32_t dwFileStart, uint32_t dwSize,
                      CProgress* pProgress)
{
    CIHexWriter file;
    return SaveRecords(WriterOf(file), doc, path, dwFileStart, dwSize, pProgress);
}

} // namespace zx
