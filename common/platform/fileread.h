#pragma once
// Opening files the programs read, and whole-file reads for the small text files (list files,
// settings, registry files, tool databases).
//
// Every read opens without waiting: a named pipe given as a file would otherwise hold the
// program until some writer came. Only regular files are read; a pipe, device or socket is
// refused as holding no file (ENODATA), a folder with EISDIR.

#include "common/platform/filehandle.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace zx {

enum class ReadLock {
    Shared,      // other readers welcome; a file another program is writing is refused
    Exclusive,   // the caller rewrites the file and wants no one else in it meanwhile
};

// Opens a regular file for reading under a lock taken without waiting (a file someone else
// holds gives EBUSY). st, when given, receives the file's status. 0 or the error code.
uint32_t OpenForReading(const std::string& path, CFileHandle& file, ReadLock lock = ReadLock::Shared,
                        struct stat* st = nullptr);

// Reads up to n bytes into p, retrying EINTR; got receives the count (0 at the end of the
// file). 0 or the errno of the failed read.
uint32_t ReadSome(int fd, void* p, size_t n, size_t& got);

// Appends everything left to read from fd; 0 or the errno of the failed read.
uint32_t ReadToEnd(int fd, std::string& text);
// The file's contents; 0 or the error of the failed open or read.
uint32_t ReadWholeFile(const std::string& path, std::string& text);

} // namespace zx
