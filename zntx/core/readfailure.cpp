#include "zntx/core/readfailure.h"

#include "common/platform/oserror.h"

namespace zx {

std::string FileFailure::Where(const std::string& path) const
{
    return line ? path + ":" + std::to_string(line) : path;
}

FileFailure DescribeLoadFailure(ImageFormat format, const CLoadResult& result)
{
    if (result.status == LoadStatus::SystemError)
        return DescribeReadError(result.error);
    return {DescribeRecordIssue(format, result.issue), result.issue.line};
}

FileFailure DescribeReadError(uint32_t err)
{
    return {ErrorText(err)};
}

} // namespace zx
