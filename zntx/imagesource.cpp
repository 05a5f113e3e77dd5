#include "zntx/imagesource.h"

#include "common/motos.h"
#include "common/platform/fileread.h"
#include "common/platform/oserror.h"
#include "common/platform/vmem.h"

#include <cerrno>
#include <sys/stat.h>

namespace zx {

namespace {

constexpr uint32_t kSpace29 = 0x20000000;

// A file of data must be a regular file: a pipe would block a whole-file read.
uint32_t CheckRegular(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return LastError();
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    return S_ISREG(st.st_mode) ? 0 : ENODATA;
}

} // namespace

const SRecIssue* ReaderRefusal(const SRecScan& scan, LoadStatus readerStatus)
{
    for (const SRecIssue& issue : scan.issues) {
        // The reader takes a line's last two characters as its checksum and decodes any
        // character: a long line or a stray character fails as a wrong checksum.
        const bool explains = readerStatus == LoadStatus::Checksum ? issue.kind == SRecProblem::Checksum ||
                                                        issue.kind == SRecProblem::LongLine ||
                                                        issue.kind == SRecProblem::BadCharacter
                                                  : issue.kind == SRecProblem::NoRecords;
        if (explains)
            return &issue;
    }
    return nullptr;
}

CImageSource::~CImageSource()
{
    ReleaseMemory(m_pWindow, kSpace29);
}

bool CImageSource::Fail(std::string text, uint64_t line)
{
    m_strError = std::move(text);
    m_nErrorLine = line;
    return false;
}

bool CImageSource::LoadSRecord(const std::string& path, CProgress* pProgress)
{
    // The scan finds the ranges the data covers and, for a file the reader refuses, the line.
    SRecScan scan;
    SRecScanOptions options;
    options.bMask29 = true;
    options.pProgress = pProgress;
    if (uint32_t err = ScanSRecordFile(path, scan, options))
        return Fail(zx::ErrorText(err));

    m_pWindow = static_cast<uint8_t*>(ReserveMemory(kSpace29));
    if (!m_pWindow || CommitMemory(m_pWindow, kSpace29) != 0)
        return Fail("cannot reserve address space for the image");
    CMotoSFile reader;
    const CLoadResult r = reader.Load(path, nullptr, m_pWindow, 0, kSpace29);
    if (!r.Ok()) {
        if (r.status == LoadStatus::SystemError)
            return Fail(zx::ErrorText(r.error));
        if (const SRecIssue* issue = ReaderRefusal(scan, r.status))
            return Fail(DescribeSRecIssue(*issue), issue->line);
        if (r.status == LoadStatus::Checksum)
            return Fail("wrong checksum");
        return Fail("no S-record line (S0-S3, S7-S9) in the file");
    }
    for (const SRecSpan& s : scan.spans)
        m_segments.push_back(ImageSegment{s.start, s.end - s.start, m_pWindow + s.start});
    return true;
}

bool CImageSource::LoadBinary(const std::string& path, uint32_t dwBase)
{
    if (uint32_t err = CheckRegular(path))
        return Fail(zx::ErrorText(err));
    if (uint32_t err = ReadWholeFile(path, m_bytes))
        return Fail(zx::ErrorText(err));
    if (!m_bytes.empty())
        m_segments.push_back(ImageSegment{dwBase, m_bytes.size(), reinterpret_cast<const uint8_t*>(m_bytes.data())});
    return true;
}

} // namespace zx
