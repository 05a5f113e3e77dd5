#pragma once
// Opening files the programs read, and whole-file reads for the small text files (list files,
// settings, registry files, tool databases).
//
// Every read opens without waiting: a named pipe given as a file would otherwise hold the
// program until some writer came. Only regular files are read; a pipe, device or socket is
// refused as holding no file (ENODATA), a folder with EISDIR.
//
// The lock keeps writers out while the file is read: an advisory lock here, the share mode of
// the open on Windows, where a file another program has open for writing cannot be opened and
// a file being read cannot be opened for writing. Either way a file someone else holds gives
// EBUSY.

#include "common/platform/filehandle.h"
#include "common/platform/filesystem.h"

#include <cstdint>
#include <string>

#ifndef _WIN32
struct stat;
#endif

namespace zx {

enum class ReadLock {
    Shared,      // other readers welcome; a file another program is writing is refused
    Exclusive,   // the caller rewrites the file and wants no one else in it meanwhile
};

// Opens a regular file for reading under a lock taken without waiting. st, when given,
// receives the file's status. 0 or the error code.
uint32_t OpenForReading(const std::string& path, CFileHandle& file, ReadLock lock = ReadLock::Shared,
                        FileStatus* st = nullptr);
#ifndef _WIN32
// The same with the system's own status, for the readers that have not moved to FileStatus.
uint32_t OpenForReading(const std::string& path, CFileHandle& file, ReadLock lock, struct stat* st);
#endif

// The file's contents; 0 or the error of the failed open or read.
uint32_t ReadWholeFile(const std::string& path, std::string& text);

} // namespace zx
