#include "hexwright/core/imageload.h"

#include "hexwright/core/edithistory.h"
#include "common/motos.h"
#include "common/platform/fileread.h"
#include "common/platform/oserror.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zx {

namespace {

// Reads up to n bytes at a file position; a short file is no error.
int32_t ReadAt(int fd, uint8_t* p, uint64_t n, uint64_t position)
{
    uint64_t got = 0;
    while (got < n) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(n - got, 1u << 30));
        const ssize_t r = ::pread(fd, p + got, want, static_cast<off_t>(position + got));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return static_cast<int32_t>(LastError());
        }
        if (r == 0)
            break;
        got += static_cast<uint64_t>(r);
    }
    return 0;
}

uint32_t Min3(uint64_t a, uint64_t b, uint64_t c)
{
    return static_cast<uint32_t>(std::min({a, b, c}));
}

} // namespace

ImageFormat FormatForPath(const std::string& path)
{
    std::string tail = path.size() >= 3 ? path.substr(path.size() - 3) : path;
    for (char& c : tail)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail == "BIN" ? ImageFormat::Binary : ImageFormat::SRecord;
}

bool IsBufferStartValid(uint32_t dwBase, uint32_t dwImageSize, uint32_t dwBufferStart)
{
    return dwBufferStart >= dwBase &&
           static_cast<uint64_t>(dwBufferStart) <= static_cast<uint64_t>(dwBase) + dwImageSize;
}

LoadMessage LoadFailureMessage(ImageFormat format, int32_t nResult)
{
    if (nResult == 0)
        return LoadMessage::None;
    if (format == ImageFormat::Binary)
        return LoadMessage::BinaryFailed;
    return nResult == kLoadChecksum ? LoadMessage::SRecordChecksum : LoadMessage::SRecordFailed;
}

namespace {

// Where a load puts the file: in the work copy, made fresh (erased) or a copy of the image
// for a merge, and copied over the image once read; or straight into the image, which Open
// has just erased.
enum class Staging { Fresh, Merge, InPlace };

uint8_t* PrepareTarget(Staging staging)
{
    if (staging == Staging::InPlace)
        return g_pImage;
    PrepareWorkImage(staging == Staging::Fresh);
    return g_pWorkImage;
}

void CommitTarget(Staging staging, uint32_t imageSize)
{
    if (staging != Staging::InPlace)
        CommitWorkImage(imageSize);
}

int32_t LoadBinaryAs(Staging staging, CDataRange& range, const CImageParams& params, const std::string& path,
                     uint32_t dwFileStart, uint32_t dwSize, uint32_t dwBufferOffset)
{
    const uint32_t imageSize = UsableSize(params.m_dwSize);
    if (dwBufferOffset > imageSize)
        return EINVAL;
    uint8_t* target = PrepareTarget(staging);

    // A named pipe or a device is refused at once instead of holding the window until some
    // writer came; a file another program is writing is refused too.
    CFileHandle file;
    struct stat st {};
    if (uint32_t err = OpenForReading(path, file, ReadLock::Shared, &st))
        return static_cast<int32_t>(err);
    const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    if (dwFileStart >= fileSize)
        return kLoadPastEnd;
    const uint64_t fromStart = fileSize - dwFileStart;
    const uint32_t n = Min3(dwSize, fromStart, imageSize - dwBufferOffset);
    if (int32_t err = ReadAt(file.Get(), target + dwBufferOffset, n, dwFileStart))
        return err;

    CommitTarget(staging, imageSize);
    // In 64 bits: a Size near 4 GiB must not wrap the end below the start.
    range.m_nDataStart = dwBufferOffset;
    range.m_nDataEnd = Min3(uint64_t{dwBufferOffset} + fromStart, uint64_t{dwBufferOffset} + dwSize, imageSize);
    MarkBlocks(range.m_nDataStart, range.m_nDataEnd);
    return 0;
}

// As LoadSRecord; pLine receives the line to blame for a failure. With pText the records come
// from that text instead of the file.
int32_t LoadSRecordAs(Staging staging, CDataRange& range, const CImageParams& params, const std::string& path,
                      uint32_t dwFileStart, uint32_t dwSize, uint32_t dwBufferOffset, CEditHistory* pHistory,
                      uint32_t* pLine, const std::string* pText = nullptr)
{
    const uint32_t imageSize = UsableSize(params.m_dwSize);
    if (dwBufferOffset > imageSize)
        return EINVAL;
    // The record list only serves to forget typed bytes; without any there is nothing to list.
    std::vector<uint32_t> records;
    const bool wantRecords = pHistory && pHistory->HasModified();
    uint8_t* target = PrepareTarget(staging);

    CMotoSFile file;
    std::vector<uint32_t>* list = wantRecords ? &records : nullptr;
    const int32_t r = pText ? file.ParseText(pText->data(), pText->size(), list, target + dwBufferOffset, dwFileStart,
                                             imageSize - dwBufferOffset)
                            : file.Load(path, list, target + dwBufferOffset, dwFileStart, imageSize - dwBufferOffset);
    if (r != 0) {
        if (pLine)
            *pLine = r == kLoadChecksum ? file.m_nErrorLine : (r == kLoadNoRecords ? file.m_nForeignLine : 0);
        return r;
    }

    CommitTarget(staging, imageSize);
    const uint64_t start = uint64_t{dwBufferOffset} + file.m_dwLowOffset;
    const uint64_t end = std::min({uint64_t{dwBufferOffset} + file.m_dwHighOffset, uint64_t{dwBufferOffset} + dwSize,
                                   uint64_t{imageSize}});
    range.m_nDataStart = static_cast<uint32_t>(std::min<uint64_t>(start, CDataRange::kEmptyStart));
    range.m_nDataEnd = static_cast<uint32_t>(end);
    MarkBlocks(range.m_nDataStart, range.m_nDataEnd);
    if (pHistory) {
        // Only the bytes a record can have placed are forgotten: a record that begins before
        // File Start (a negative start) or runs past the window is cut to the window, which
        // starts at Buffer Start. Cut at the image's start alone, it would forget typed bytes
        // below a Buffer Start above the base that the load never touched.
        const int64_t window = imageSize - dwBufferOffset;
        for (size_t i = 0; i < records.size(); i += 2) {
            const int64_t from = std::max<int64_t>(static_cast<int32_t>(records[i]), 0);
            const int64_t to = std::min<int64_t>(int64_t{static_cast<int32_t>(records[i])} + records[i + 1], window);
            records[i] = static_cast<uint32_t>(from + dwBufferOffset);
            records[i + 1] = static_cast<uint32_t>(std::max<int64_t>(to - from, 0));
        }
        pHistory->ForgetRanges(records);
    }
    return range.HasData() ? 0 : kLoadNothingInRange;
}

} // namespace

int32_t LoadBinary(CDataRange& range, const CImageParams& params, const std::string& path, uint32_t dwFileStart,
                   uint32_t dwSize, bool bFresh, uint32_t dwBufferOffset)
{
    return LoadBinaryAs(bFresh ? Staging::Fresh : Staging::Merge, range, params, path, dwFileStart, dwSize,
                        dwBufferOffset);
}

int32_t LoadSRecord(CDataRange& range, const CImageParams& params, const std::string& path, uint32_t dwFileStart,
                    uint32_t dwSize, bool bFresh, uint32_t dwBufferOffset, CEditHistory* pHistory)
{
    return LoadSRecordAs(bFresh ? Staging::Fresh : Staging::Merge, range, params, path, dwFileStart, dwSize,
                         dwBufferOffset, pHistory, nullptr);
}

namespace {

// Runs the loader the path selects; Open leaves forgetting to the history reset.
CLoadOutcome RunLoader(Staging staging, CDataRange& range, CEditHistory& history, const CImageParams& params,
                       const CLoadRequest& request)
{
    CLoadOutcome out;
    out.format = FormatForPath(request.path);
    const uint32_t offset = request.dwBufferStart - params.m_dwBaseAddr;
    if (out.format == ImageFormat::Binary)
        out.nResult = LoadBinaryAs(staging, range, params, request.path, request.dwFileStart, request.dwSize, offset);
    else
        out.nResult = LoadSRecordAs(staging, range, params, request.path, request.dwFileStart, request.dwSize,
                                    offset, staging == Staging::Merge ? &history : nullptr, &out.nLine, request.pText);
    out.message = LoadFailureMessage(out.format, out.nResult);
    return out;
}

CLoadOutcome RefuseAddress(const CLoadRequest& request)
{
    CLoadOutcome out;
    out.format = FormatForPath(request.path);
    out.nResult = EINVAL;
    out.message = LoadMessage::InvalidAddress;
    return out;
}

} // namespace

CLoadOutcome OpenImageFile(CDataRange& range, CEditHistory& history, const CImageParams& params,
                           const CLoadRequest& request)
{
    if (!IsBufferStartValid(params.m_dwBaseAddr, params.m_dwSize, request.dwBufferStart))
        return RefuseAddress(request);
    ClearImage(range);
    CLoadOutcome out = RunLoader(Staging::InPlace, range, history, params, request);
    // A failed load may have placed part of the file: the image goes back to erased, as a
    // staged load would have left it. An S-record file read whole with nothing inside the
    // range keeps its bytes, as a staged load does (the reader's own -1 has placed nothing).
    const bool kept = out.nResult == 0 || (out.format == ImageFormat::SRecord && out.nResult == kLoadNothingInRange);
    if (!kept)
        ClearImage(range);
    history.ResetHistory();
    return out;
}

CLoadOutcome MergeImageFile(CDataRange& range, CEditHistory& history, const CImageParams& params,
                            const CLoadRequest& request)
{
    if (!IsBufferStartValid(params.m_dwBaseAddr, params.m_dwSize, request.dwBufferStart))
        return RefuseAddress(request);
    const CDataRange before = range;
    CLoadOutcome out = RunLoader(Staging::Merge, range, history, params, request);
    // A load that put nothing in the range must not stretch the old range over bytes
    // that hold no data.
    if (range.HasData())
        range.Widen(before.m_nDataStart, before.m_nDataEnd);
    else
        range = before;
    return out;
}

} // namespace zx
