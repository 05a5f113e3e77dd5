/*
 * Loads one file and exposes its data as segments that point into memory the object owns.
 * LoadByContent picks the reader: record files go into a reserved window, where an address is also
 * the index of its byte, while a binary file is kept in m_bytes. Segments are therefore usable
 * only while the source lives.
 */
#include "zntx/core/imagesource.h"

#include "common/recordload.h"
#include "common/srecord_record.h"
#include "common/platform/fileread.h"
#include "common/platform/vmem.h"

namespace zx {

namespace {

// Serves as the window's size and, less one, as the mask that folds a base address, which needs a
// power of two.
constexpr uint32_t kSpace29 = static_cast<uint32_t>(kAddressSpace29);

} // namespace

CImageSource::~CImageSource()
{
    ReleaseMemory(m_pWindow, kSpace29);
}

bool CImageSource::Fail(FileFailure failure)
{
    m_failure = std::move(failure);
    return false;
}

bool CImageSource::ReserveWindow()
{
    m_pWindow = static_cast<uint8_t*>(ReserveMemory(kSpace29));
    if (!m_pWindow || CommitMemory(m_pWindow, kSpace29) != 0)
        return Fail({"cannot reserve address space for the image"});
    return true;
}

bool CImageSource::LoadRecords(ImageFormat format, const std::string& path, CProgress* pProgress)
{
    if (!ReserveWindow())
        return false;
    std::vector<DataSpan> placed;
    LoadWindow window;
    window.data = m_pWindow;
    window.capacity = kSpace29;
    window.placed = &placed;
    window.pProgress = pProgress;
    const CLoadResult r = LoadRecordFile(format, path, window);
    if (!r.Ok())
        return Fail(DescribeLoadFailure(format, r));
    // The window begins at address 0, so s.start is both the segment's address and its place in
    // the window.
    for (const DataSpan& s : placed)
        m_segments.push_back(ImageSegment{s.start, s.size(), m_pWindow + s.start});
    return true;
}

bool CImageSource::LoadBinary(const std::string& path, uint32_t dwBase)
{
    // Opened without waiting: a pipe or a folder is refused, never read.
    if (uint32_t err = ReadWholeFile(path, m_bytes))
        return Fail(DescribeReadError(err));
    // An empty file loads successfully and yields no segment.
    if (!m_bytes.empty())
        m_segments.push_back(ImageSegment{dwBase, m_bytes.size(), reinterpret_cast<const uint8_t*>(m_bytes.data())});
    return true;
}

bool CImageSource::LoadByContent(const std::string& path, uint32_t dwBase, CProgress* pProgress)
{
    const ImageFormat format = DetectImageFormat(path);
    // Folded as the readers fold record addresses, so that 80001000 and 00001000 meet.
    if (format == ImageFormat::Binary)
        return LoadBinary(path, dwBase & (kSpace29 - 1));
    return LoadRecords(format, path, pProgress);
}

} // namespace zx
