#pragma once
// Questions about paths and folders, and the few changes the programs make to them, in the
// tree's own terms: UTF-8 paths, a kind and a size for each file, errno-style codes.

#include <cstdint>
#include <string>
#include <vector>

namespace zx {

// Whether this build is a Windows program: its folders are the user's own folders, with no
// Wine drive links between them and what HEW sees.
#ifdef _WIN32
inline constexpr bool kWindowsHost = true;
#else
inline constexpr bool kWindowsHost = false;
#endif

enum class FileKind {
    Regular,
    Directory,
    Other,   // a pipe, a device, a socket: nothing the programs read or replace as a file
};

struct FileStatus {
    FileKind kind = FileKind::Other;
    uint64_t size = 0;        // bytes, for a regular file
    bool readOnly = false;    // nobody may write it: no write permission bit, or the read-only attribute
};

// The status of what the path names, links followed. 0, or the error code (ENOENT when nothing
// is there).
uint32_t StatPath(const std::string& path, FileStatus& status);
bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);

// Makes one folder; its parent must exist. 0 or the error code (EEXIST when something is there).
uint32_t MakeDirectory(const std::string& path);
// Removes a file (not a folder). 0 or the error code.
uint32_t RemoveFile(const std::string& path);
// The absolute path with every link resolved, of something that exists; false otherwise.
bool ResolvePath(const std::string& path, std::string& resolved);
// The process's working folder; empty when it cannot be told.
std::string CurrentDirectory();
// The names in a folder, without "." and "..", in the system's order. 0 or the error code.
uint32_t ListDirectory(const std::string& path, std::vector<std::string>& names);
// The user's home folder: $HOME, else the account's; on Windows the profile folder. Empty when
// none is known.
std::string HomeDirectory();
// The value of an environment variable, in UTF-8; empty when it is not set.
std::string EnvironmentValue(const std::string& name);

// Whether the standard error stream is a terminal a person watches (progress lines go there).
bool StandardErrorIsTerminal();

} // namespace zx
