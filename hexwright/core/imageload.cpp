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

int32_t LoadBinary(CDataRange& range, const CImageParams& params, const std::string& path, uint32_t dwFileStart,
                   uint32_t dwSize, bool bFresh, uint32_t dwBufferOffset)
{
    const uint32_t imageSize = UsableSize(params.m_dwSize);
    if (dwBufferOffset > imageSize)
        return EINVAL;
    PrepareWorkImage(bFresh);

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
    if (int32_t err = ReadAt(file.Get(), g_pWorkImage + dwBufferOffset, n, dwFileStart))
        return err;

    CommitWorkImage(imageSize);
    // In 64 bits: a Size near 4 GiB must not wrap the end below the start.
    range.m_nDataStart = dwBufferOffset;
    range.m_nDataEnd = Min3(uint64_t{dwBufferOffset} + fromStart, uint64_t{dwBufferOffset} + dwSize, imageSize);
    MarkBlocks(range.m_nDataStart, range.m_nDataEnd);
    return 0;
}

int32_t LoadSRecord(CDataRange& range, const CImageParams& params, const std::string& path, uint32_t dwFileStart,
                    uint32_t dwSize, bool bFresh, uint32_t dwBufferOffset, CEditHistory* pHistory)
{
    const uint32_t imageSize = UsableSize(params.m_dwSize);
    if (dwBufferOffset > imageSize)
        return EINVAL;
    // The record list only serves to forget typed bytes; without any there is nothing to list.
    std::vector<uint32_t> records;
    const bool wantRecords = pHistory && pHistory->HasModified();
    PrepareWorkImage(bFresh);

    CMotoSFile file;
    const int32_t r = file.Load(path, wantRecords ? &records : nullptr, g_pWorkImage + dwBufferOffset, dwFileStart,
                                imageSize - dwBufferOffset);
    if (r != 0)
        return r;

    CommitWorkImage(imageSize);
    const uint64_t start = uint64_t{dwBufferOffset} + file.m_dwLowOffset;
    const uint64_t end = std::min({uint64_t{dwBufferOffset} + file.m_dwHighOffset, uint64_t{dwBufferOffset} + dwSize,
                                   uint64_t{imageSize}});
    range.m_nDataStart = static_cast<uint32_t>(std::min<uint64_t>(start, CDataRange::kEmptyStart));
    range.m_nDataEnd = static_cast<uint32_t>(end);
    MarkBlocks(range.m_nDataStart, range.m_nDataEnd);
    if (pHistory) {
        for (size_t i = 0; i < records.size(); i += 2)
            records[i] += dwBufferOffset;
        pHistory->ForgetRanges(records);
    }
    return range.HasData() ? 0 : kLoadNothingInRange;
}

namespace {

// Runs the loader the path selects; fresh loads leave forgetting to the history reset.
CLoadOutcome RunLoader(CDataRange& range, CEditHistory& history, const CImageParams& params,
                       const CLoadRequest& request, bool bFresh)
{
    CLoadOutcome out;
    out.format = FormatForPath(request.path);
    const uint32_t offset = request.dwBufferStart - params.m_dwBaseAddr;
    if (out.format == ImageFormat::Binary)
        out.nResult = LoadBinary(range, params, request.path, request.dwFileStart, request.dwSize, bFresh, offset);
    else
        out.nResult = LoadSRecord(range, params, request.path, request.dwFileStart, request.dwSize, bFresh, offset,
                                  bFresh ? nullptr : &history);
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
    CLoadOutcome out = RunLoader(range, history, params, request, true);
    history.ResetHistory();
    return out;
}

CLoadOutcome MergeImageFile(CDataRange& range, CEditHistory& history, const CImageParams& params,
                            const CLoadRequest& request)
{
    if (!IsBufferStartValid(params.m_dwBaseAddr, params.m_dwSize, request.dwBufferStart))
        return RefuseAddress(request);
    const CDataRange before = range;
    CLoadOutcome out = RunLoader(range, history, params, request, false);
    // A load that put nothing in the range must not stretch the old range over bytes
    // that hold no data.
    if (range.HasData())
        range.Widen(before.m_nDataStart, before.m_nDataEnd);
    else
        range = before;
    return out;
}

} // namespace zx
