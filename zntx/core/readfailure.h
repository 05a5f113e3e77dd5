#pragma once
// Why zntx could not read a file, in its one wording: every subcommand that reads a file
// tells a failure through here, with the line to look at when there is one.

#include "common/imageformat.h"
#include "common/recordload.h"

#include <cstdint>
#include <string>

namespace zx {

struct FileFailure {
    std::string text;
    uint64_t line = 0;   // 1-based; 0 when the reason concerns the whole file

    // "path:line", or the path alone: where the reason is reported.
    std::string Where(const std::string& path) const;
};

// A record reader's result for a file it refused: the system's reason, or the issue the
// reader found, in the words of the file's format, with its line.
FileFailure DescribeLoadFailure(ImageFormat format, const CLoadResult& result);

// A failed open or read, by its errno.
FileFailure DescribeReadError(uint32_t err);

} // namespace zx
