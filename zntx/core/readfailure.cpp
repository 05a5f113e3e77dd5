#include "zntx/core/readfailure.h"

#include "common/platform/oserror.h"

namespace zx {

std::string FileFailure::Where(const std::string& path) const
{
    return line ? path + ":" + std::to_string(line) : path;
}

const SRecIssue* ReaderRefusal(const SRecScan& scan, int32_t nReaderResult)
{
    for (const SRecIssue& issue : scan.issues) {
        // The reader takes a line's last two characters as its checksum and decodes any
        // character: a long line or a stray character fails as a wrong checksum.
        const bool explains = nReaderResult == -3 ? issue.kind == SRecProblem::Checksum ||
                                                        issue.kind == SRecProblem::LongLine ||
                                                        issue.kind == SRecProblem::BadCharacter
                                                  : issue.kind == SRecProblem::NoRecords;
        if (explains)
            return &issue;
    }
    return nullptr;
}

FileFailure DescribeReaderFailure(int32_t nReaderResult, const SRecScan& scan)
{
    if (nReaderResult > 0)
        return DescribeReadError(static_cast<uint32_t>(nReaderResult));
    if (const SRecIssue* issue = ReaderRefusal(scan, nReaderResult))
        return {DescribeSRecIssue(*issue), issue->line};
    // Only a file changed between the read and the scan gets here.
    if (nReaderResult == -3)
        return {"wrong checksum in a record"};
    return {"no S-record line (S0-S3, S7-S9) in the file"};
}

FileFailure DescribeReadError(uint32_t err)
{
    return {ErrorText(err)};
}

} // namespace zx
