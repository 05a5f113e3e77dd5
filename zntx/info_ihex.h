#pragma once
// zntx info for an Intel HEX file: what it holds and every problem with its line.

#include <string>

namespace zx {

// Prints the report (text or one JSON object) and returns the exit status: 0, 1 when the
// file has problems, 3 when it cannot be read.
int RunIHexInfo(const std::string& path, bool bJson);

} // namespace zx
