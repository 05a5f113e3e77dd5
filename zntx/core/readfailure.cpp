#include "zntx/core/readfailure.h"

#include "common/platform/oserror.h"

namespace zx {

std::string FileFailure::Where(const std::string& path) const
{
    return line ? path + ":" + std::to_string(line) : path;
}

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

FileFailure DescribeReaderFailure(const CLoadResult& result, const SRecScan& scan)
{
    if (result.status == LoadStatus::SystemError)
        return DescribeReadError(result.error);
    if (const SRecIssue* issue = ReaderRefusal(scan, result.status))
        return {DescribeSRecIssue(*issue), issue->line};
    // Only a file changed between the read and the scan gets here.
    if (result.status == LoadStatus::Checksum)
        return {"wrong checksum in a record"};
    return {"no S-record line (S0-S3, S7-S9) in the file"};
}

FileFailure DescribeReadError(uint32_t err)
{
    return {ErrorText(err)};
}

} // namespace zx
