// Intel HEX read as the editor reads it, into the same 29-bit window; and the choice of the
// reader by the file's content.
#include "zntx/core/imagesource.h"

#include "common/ihex.h"
#include "common/imageformat.h"
#include "common/srecord_record.h"

namespace zx {

namespace {

constexpr uint32_t kSpace29 = static_cast<uint32_t>(kAddressSpace29);

} // namespace

bool CImageSource::LoadIntelHex(const std::string& path, CProgress* pProgress)
{
    // The scan gives the ranges the data covers; the reader the bytes, or the fault.
    IHexScan scan;
    IHexScanOptions options;
    options.bMask29 = true;
    options.pProgress = pProgress;
    if (uint32_t err = ScanIHexFile(path, scan, options))
        return Fail(DescribeReadError(err));
    if (!ReserveWindow())
        return false;
    const IHexLoadResult r = LoadIHexFile(path, IHexWindow{m_pWindow, kSpace29, 0, nullptr});
    if (r.status == IHexStatus::ReadFailed)
        return Fail(DescribeReadError(r.error));
    if (!r.Ok())
        return Fail({DescribeIHexIssue(r.fault), r.fault.line});
    for (const IHexSpan& s : scan.spans)
        m_segments.push_back(ImageSegment{s.start, s.end - s.start, m_pWindow + s.start});
    return true;
}

bool CImageSource::LoadByContent(const std::string& path, uint32_t dwBase, CProgress* pProgress)
{
    switch (DetectImageFormat(path)) {
    case ImageFormat::Binary:
        // Folded as the readers fold record addresses, so that 80001000 and 00001000 meet.
        return LoadBinary(path, dwBase & (kSpace29 - 1));
    case ImageFormat::IntelHex:
        return LoadIntelHex(path, pProgress);
    case ImageFormat::SRecord:
        break;
    }
    return LoadSRecord(path, pProgress);
}

} // namespace zx
