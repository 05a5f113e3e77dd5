#include "zntx/core/imagesource.h"

#include "common/motos.h"
#include "common/srecord_record.h"
#include "common/platform/fileread.h"
#include "common/platform/vmem.h"

namespace zx {

namespace {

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

bool CImageSource::LoadSRecord(const std::string& path, CProgress* pProgress)
{
    // The scan finds the ranges the data covers and, for a file the reader refuses, the line.
    SRecScan scan;
    SRecScanOptions options;
    options.bMask29 = true;
    options.pProgress = pProgress;
    if (uint32_t err = ScanSRecordFile(path, scan, options))
        return Fail(DescribeReadError(err));

    if (!ReserveWindow())
        return false;
    CMotoSFile reader;
    const CLoadResult r = reader.Load(path, nullptr, m_pWindow, 0, kSpace29);
    if (!r.Ok())
        return Fail(DescribeReaderFailure(r, scan));
    for (const SRecSpan& s : scan.spans)
        m_segments.push_back(ImageSegment{s.start, s.end - s.start, m_pWindow + s.start});
    return true;
}

bool CImageSource::LoadBinary(const std::string& path, uint32_t dwBase)
{
    // Opened without waiting: a pipe or a folder is refused, never read.
    if (uint32_t err = ReadWholeFile(path, m_bytes))
        return Fail(DescribeReadError(err));
    if (!m_bytes.empty())
        m_segments.push_back(ImageSegment{dwBase, m_bytes.size(), reinterpret_cast<const uint8_t*>(m_bytes.data())});
    return true;
}

} // namespace zx
