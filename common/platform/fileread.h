#pragma once
// Opening files the programs read, and reading them: the one loop over read() the programs
// share, a file read in chunks for the record readers (S-record and Intel HEX), and whole-file
// reads for the small text files (list files, settings, registry files, tool databases).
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

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace zx {

enum class ReadLock {
    Shared,      // other readers welcome; a file another program is writing is refused
    Exclusive,   // the caller rewrites the file and wants no one else in it meanwhile
    None,        // a report on the file as it stands, whoever holds it
};

// Opens a regular file for reading under a lock taken without waiting. st, when given,
// receives the file's status. 0 or the error code.
uint32_t OpenForReading(const std::string& path, CFileHandle& file, ReadLock lock = ReadLock::Shared,
                        FileStatus* st = nullptr);

// One piece of a file read in chunks: all that is read and not yet taken.
struct TextChunk {
    const char* begin = nullptr;      // the rest the consumer left last time, then what was read
    const char* end = nullptr;
    const char* readable = nullptr;   // end of the buffer: the room asked for lies past end
    uint64_t bytesRead = 0;           // bytes read from the file so far
    bool last = false;                // the file has ended: nothing comes after end
};

// Reads the file to its end through one buffer of about chunkSize bytes, with room characters of
// spare memory behind the text. take(chunk, rest) is called after each read; it sets rest to
// the first character it has not used (the unused rest comes again, ahead of what is read
// next, and the buffer grows when the rest fills it) and returns false to stop reading.
// 0, or the errno of the failed read.
template <class Take>
uint32_t ReadInChunks(const CFileHandle& file, size_t chunkSize, size_t room, Take&& take);

// The file's contents; 0 or the error of the failed open or read.
uint32_t ReadWholeFile(const std::string& path, std::string& text);

using ChunkFn = bool (*)(void* pTake, const TextChunk& chunk, const char*& pRest);
uint32_t ReadInChunks(const CFileHandle& file, size_t chunkSize, size_t room, ChunkFn fn, void* pTake);

template <class Take>
uint32_t ReadInChunks(const CFileHandle& file, size_t chunkSize, size_t room, Take&& take)
{
    using TakeType = std::remove_reference_t<Take>;
    return ReadInChunks(
        file, chunkSize, room,
        [](void* pTake, const TextChunk& chunk, const char*& pRest) -> bool {
            return (*static_cast<TakeType*>(pTake))(chunk, pRest);
        },
        static_cast<void*>(&take));
}

} // namespace zx
