/*
 * Opens regular files without waiting and reads them through their descriptors. Reads go through
 * ReadLoop, which absorbs short reads and interruptions, so a count below the one asked for means
 * the file has ended. ReadInChunks relies on that to mark the last piece, and ReadToEnd and
 * ReadWholeFile are built on it.
 */
#include "common/platform/fileread.h"

#include "common/platform/oserror.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace zx {

uint32_t OpenForReading(const std::string& path, CFileHandle& file, ReadLock lock, struct stat* st)
{
    file = CFileHandle(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.IsOpen())
        return LastError();
    struct stat own {};
    struct stat& status = st ? *st : own;
    // Asked of the descriptor, not the path, so the file checked is the one read even if the path
    // is renamed meanwhile.
    if (::fstat(file.Get(), &status) != 0)
        return LastError();
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    if (!S_ISREG(status.st_mode))
        return ENODATA;
    // The lock belongs to the open file and lasts until the handle is closed.
    if (lock != ReadLock::None && ::flock(file.Get(), (lock == ReadLock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? EBUSY : LastError();
    // Regular files never block; reads go on as usual.
    ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    return 0;
}

namespace {

// The one loop over read(): pieces of at most 1 GiB, which every system reads in one call.
uint32_t ReadLoop(int fd, void* p, size_t n, const uint64_t* pPosition, size_t& got)
{
    got = 0;
    char* out = static_cast<char*>(p);
    while (got < n) {
        const size_t want = std::min<size_t>(n - got, size_t{1} << 30);
        const ssize_t r = pPosition ? ::pread(fd, out + got, want, static_cast<off_t>(*pPosition + got))
                                    : ::read(fd, out + got, want);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        if (r == 0)
            break;
        got += static_cast<size_t>(r);
    }
    return 0;
}

} // namespace

uint32_t ReadFull(int fd, void* p, size_t n, size_t& got)
{
    return ReadLoop(fd, p, n, nullptr, got);
}

uint32_t ReadFullAt(int fd, void* p, size_t n, uint64_t position, size_t& got)
{
    return ReadLoop(fd, p, n, &position, got);
}

uint32_t ReadInChunks(int fd, size_t chunkSize, size_t room, ChunkFn fn, void* pTake)
{
    std::vector<char> buffer(chunkSize + room);
    size_t have = 0;
    uint64_t total = 0;
    for (;;) {
        // With chunkSize 65536, room 16 and a rest of 100 bytes, this asks for 65436.
        const size_t want = buffer.size() - room - have;
        size_t got = 0;
        if (uint32_t err = ReadFull(fd, buffer.data() + have, want, got))
            return err;
        have += got;
        total += got;
        TextChunk chunk;
        chunk.begin = buffer.data();
        chunk.end = buffer.data() + have;
        chunk.readable = buffer.data() + buffer.size();
        chunk.bytesRead = total;
        // A file of exactly chunkSize bytes fills the first read, so its end shows only in a
        // second call, which adds no bytes.
        chunk.last = got < want;
        const char* rest = chunk.begin;
        if (!fn(pTake, chunk, rest) || chunk.last)
            return 0;
        // Keep the unused rest; a rest that fills the buffer makes it grow.
        have = static_cast<size_t>(chunk.end - rest);
        std::memmove(buffer.data(), rest, have);
        // Without growth want would be 0, got < want could not hold, and the loop would spin. A
        // full 65536 becomes 131072 plus room.
        if (have == buffer.size() - room)
            buffer.resize(have * 2 + room);
    }
}

uint32_t ReadToEnd(int fd, std::string& text)
{
    // Taking the whole chunk leaves no rest, so the buffer stays at 64 KiB. After a failed read,
    // text keeps what came before.
    return ReadInChunks(fd, 65536, 0, [&text](const TextChunk& chunk, const char*& rest) {
        text.append(chunk.begin, chunk.end);
        rest = chunk.end;
        return true;
    });
}

uint32_t ReadWholeFile(const std::string& path, std::string& text)
{
    text.clear();
    CFileHandle file;
    if (uint32_t err = OpenForReading(path, file))
        return err;
    return ReadToEnd(file.Get(), text);
}

} // namespace zx
