#pragma once
// Where the running program lies: its files (settings, catalogues) are looked for beside it.

#include <string>
#include <vector>

namespace zx {

// Folder of the running program file, ending in '/'; empty when it cannot be found.
std::string ProgramDirectory();
// The program's arguments after its name, in UTF-8. Windows hands main() the arguments in the
// ANSI code page, which loses every character outside it; they are taken from the wide command
// line there instead.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// Folder part of a path, ending in '/' ("" for a bare file name).
std::string DirectoryOf(const std::string& path);

} // namespace zx
