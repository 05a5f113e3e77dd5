#pragma once
// Why zntx could not read a file, in its one wording: every subcommand that reads a file
// tells a failure through here, with the line to look at when there is one.

#include "common/motos.h"
#include "common/motos_scan.h"

#include <cstdint>
#include <string>

namespace zx {

struct FileFailure {
    std::string text;
    uint64_t line = 0;   // 1-based; 0 when the reason concerns the whole file

    // "path:line", or the path alone: where the reason is reported.
    std::string Where(const std::string& path) const;
};

// The problem the scan found that explains why the reader refused the file with its result
// (Checksum or NoRecords); null when the scan names none.
const SRecIssue* ReaderRefusal(const SRecScan& scan, LoadStatus readerStatus);

// The reader's result for a file it refused (a system error, a wrong checksum or no record
// line), told with the problem the checking pass found in the same file.
FileFailure DescribeReaderFailure(const CLoadResult& result, const SRecScan& scan);

// A failed open or read, by its errno.
FileFailure DescribeReadError(uint32_t err);

} // namespace zx
