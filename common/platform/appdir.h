#pragma once
// Where the running program lies: its files (settings, catalogues) are looked for beside it.

#include <string>

namespace zx {

// Folder of the running program file, ending in '/'; empty when it cannot be found.
std::string ProgramDirectory();
// Folder part of a path, ending in '/' ("" for a bare file name).
std::string DirectoryOf(const std::string& path);

} // namespace zx
