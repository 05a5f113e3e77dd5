#include "hexwright/core/imageload.h"

#include "common/platform/fileread.h"
#include "common/platform/oserror.h"
#include "hexwright/core/imagedocument.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace zx {

namespace {

uint32_t Min3(uint64_t a, uint64_t b, uint64_t c)
{
    return static_cast<uint32_t>(std::min({a, b, c}));
}

} // namespace

bool IsBufferStartValid(uint32_t dwBase, uint32_t dwImageSize, uint32_t dwBufferStart)
{
    return dwBufferStart >= dwBase &&
           static_cast<uint64_t>(dwBufferStart) <= static_cast<uint64_t>(dwBase) + dwImageSize;
}

LoadMessage LoadFailureMessage(ImageFormat format, const CLoadResult& result)
{
    if (result.Ok())
        return LoadMessage::None;
    if (format == ImageFormat::Binary)
        return LoadMessage::BinaryFailed;
    if (format == ImageFormat::IntelHex)
        return LoadMessage::IntelHexFailed;
    if (format == ImageFormat::Elf)
        return LoadMessage::ElfFailed;
    return result.status == LoadStatus::Checksum ? LoadMessage::SRecordChecksum : LoadMessage::SRecordFailed;
}

namespace {

CLoadResult LoadBinaryAs(LoadStaging staging, CImageDocument& doc, const std::string& path, uint32_t dwFileStart,
                         uint32_t dwSize, uint32_t dwBufferOffset)
{
    const uint32_t imageSize = doc.UsableSize(doc.Size());
    if (dwBufferOffset > imageSize)
        return CLoadResult::System(EINVAL);
    uint8_t* target = doc.BeginLoad(staging);

    // A named pipe or a device is refused at once instead of holding the window until some
    // writer came; a file another program is writing is refused too.
    CFileHandle file;
    FileStatus st;
    if (uint32_t err = OpenForReading(path, file, ReadLock::Shared, &st))
        return CLoadResult::System(err);
    const uint64_t fileSize = st.size;
    if (dwFileStart >= fileSize)
        return {LoadStatus::PastEnd, 0, 0, {}};
    const uint64_t fromStart = fileSize - dwFileStart;
    const uint32_t n = Min3(dwSize, fromStart, imageSize - dwBufferOffset);
    // A file that shrank meanwhile is no error: its bytes up to the end are read.
    size_t got = 0;
    if (uint32_t err = ReadFullAt(file, target + dwBufferOffset, n, dwFileStart, got))
        return CLoadResult::System(err);

    doc.CommitLoad(staging, imageSize);
    // In 64 bits: a Size near 4 GiB must not wrap the end below the start.
    const uint32_t end = Min3(uint64_t{dwBufferOffset} + fromStart, uint64_t{dwBufferOffset} + dwSize, imageSize);
    doc.SetRange({dwBufferOffset, end});
    doc.MarkBlocks(dwBufferOffset, end);
    return {};
}

// A record file read whole: the target becomes the image, the data range the window offsets
// the reader placed data at, cut by Size, and the history forgets the spans of the records
// read (both its stacks emptied) when bForget is set. Nothing inside the range gives
// NothingInWindow, the bytes staying in the image.
CLoadResult TakeRecordLoad(LoadStaging staging, CImageDocument& doc, uint32_t imageSize, uint32_t dwBufferOffset,
                           uint32_t dwSize, std::vector<DataSpan>& records, bool bForget, CLoadResult result)
{
    doc.CommitLoad(staging, imageSize);
    const uint64_t end = std::min({uint64_t{dwBufferOffset} + result.placed.end, uint64_t{dwBufferOffset} + dwSize,
                                   uint64_t{imageSize}});
    const DataSpan range = result.placed.empty() ? kNoData : DataSpan{dwBufferOffset + result.placed.start, end};
    doc.SetRange(range);
    doc.MarkBlocks(static_cast<uint32_t>(range.start), static_cast<uint32_t>(range.end));
    if (bForget) {
        // Only the bytes a record can have placed are forgotten: the records are cut to the
        // window, which starts at Buffer Start. Cut at the image's start alone, it would
        // forget typed bytes below a Buffer Start above the base that the load never touched.
        const DataSpan window{0, imageSize - dwBufferOffset};
        for (DataSpan& s : records) {
            s = s.intersect(window);
            s = {s.start + dwBufferOffset, s.end + dwBufferOffset};
        }
        doc.ForgetTyped(records);
    }
    if (range.empty())
        result.status = LoadStatus::NothingInWindow;
    return result;
}

// Places every record from File Start on at the buffer offset; Size only cuts the data range.
// With pText the records come from that text instead of the file.
CLoadResult LoadRecordsAs(LoadStaging staging, CImageDocument& doc, ImageFormat format, const std::string& path,
                          uint32_t dwFileStart, uint32_t dwSize, uint32_t dwBufferOffset, bool bForget,
                          const std::string* pText)
{
    const uint32_t imageSize = doc.UsableSize(doc.Size());
    if (dwBufferOffset > imageSize)
        return CLoadResult::System(EINVAL);
    // The record list only serves to forget typed bytes; without any there is nothing to list.
    std::vector<DataSpan> records;
    const bool wantRecords = bForget && doc.History().HasModified();
    LoadWindow window;
    window.data = doc.BeginLoad(staging) + dwBufferOffset;
    window.capacity = imageSize - dwBufferOffset;
    window.fileStart = dwFileStart;
    window.records = wantRecords ? &records : nullptr;
    const CLoadResult result = pText ? ParseRecordText(format, pText->data(), pText->size(), window)
                                     : LoadRecordFile(format, path, window);
    if (!result.Ok())
        return result;

    return TakeRecordLoad(staging, doc, imageSize, dwBufferOffset, dwSize, records, bForget, result);
}

} // namespace

namespace {

// Runs the loader the path selects; Open leaves forgetting to the history reset.
CLoadOutcome RunLoader(LoadStaging staging, CImageDocument& doc, const CLoadRequest& request)
{
    CLoadOutcome out;
    out.format = request.format.value_or(FormatForPath(request.path));
    const uint32_t offset = request.dwBufferStart - doc.Params().m_dwBaseAddr;
    const bool bForget = staging == LoadStaging::Merge;
    if (out.format == ImageFormat::Binary)
        out.result = LoadBinaryAs(staging, doc, request.path, request.dwFileStart, request.dwSize, offset);
    else
        out.result = LoadRecordsAs(staging, doc, out.format, request.path, request.dwFileStart, request.dwSize, offset,
                                   bForget, request.pText);
    out.message = LoadFailureMessage(out.format, out.result);
    return out;
}

CLoadOutcome RefuseAddress(const CLoadRequest& request)
{
    CLoadOutcome out;
    out.format = request.format.value_or(FormatForPath(request.path));
    out.result = CLoadResult::System(EINVAL);
    out.message = LoadMessage::InvalidAddress;
    return out;
}

bool BufferStartFits(const CImageDocument& doc, const CLoadRequest& request)
{
    return IsBufferStartValid(doc.Params().m_dwBaseAddr, doc.Size(), request.dwBufferStart);
}

} // namespace

CLoadOutcome OpenImageFile(CImageDocument& doc, const CLoadRequest& request)
{
    if (!BufferStartFits(doc, request))
        return RefuseAddress(request);
    const CImageDocument::CChangeBatch batch(doc);
    doc.Clear();
    CLoadOutcome out = RunLoader(LoadStaging::InPlace, doc, request);
    // A failed load may have placed part of the file: the image goes back to erased, as a
    // staged load would have left it. A record file read whole with nothing inside the
    // range keeps its bytes, as a staged load does.
    const LoadStatus status = out.result.status;
    if (status != LoadStatus::Ok && status != LoadStatus::NothingInWindow)
        doc.Clear();
    doc.ResetHistory();
    return out;
}

CLoadOutcome MergeImageFile(CImageDocument& doc, const CLoadRequest& request)
{
    if (!BufferStartFits(doc, request))
        return RefuseAddress(request);
    const CImageDocument::CChangeBatch batch(doc);
    const DataSpan before = doc.Range();
    CLoadOutcome out = RunLoader(LoadStaging::Merge, doc, request);
    // A load that put nothing in the range must not stretch the old range over bytes
    // that hold no data.
    doc.SetRange(doc.HasData() ? Widened(doc.Range(), before) : before);
    return out;
}

} // namespace zx
