/*
 * Does file input and output on POSIX descriptors, answering 0 for success or an error code taken
 * from errno. The positioned and the plain full read share ReadLoop, which picks pread or read by
 * whether it was given a position. Reads and writes cut short by a signal are repeated, and
 * partial transfers are continued until the count is met or the file ends.
 */
#include "common/platform/filehandle.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zx {

// Not repeated on EINTR: Linux has released the descriptor by then, and a second close could hit
// one that another thread just opened.
uint32_t CloseNativeFile(NativeFile file)
{
    return ::close(file) != 0 ? LastError() : 0;
}

uint32_t ReadSome(const CFileHandle& file, void* p, size_t n, size_t& got)
{
    for (;;) {
        const ssize_t r = ::read(file.Get(), p, n);
        if (r >= 0) {
            got = static_cast<size_t>(r);
            return 0;
        }
        if (errno != EINTR) {
            got = 0;
            return LastError();
        }
    }
}

namespace {

// The one loop over read(): pieces of at most 1 GiB, which every system reads in one call.
uint32_t ReadLoop(int fd, void* p, size_t n, const uint64_t* pPosition, size_t& got)
{
    got = 0;
    char* out = static_cast<char*>(p);
    // Leaving with got below n and result 0 means the file ended; after an error got still counts
    // the bytes that arrived.
    while (got < n) {
        const size_t want = std::min<size_t>(n - got, size_t{1} << 30);
        // pread leaves the descriptor's own offset alone. From position 100, after 4096 bytes, the
        // next piece is read at 4196.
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

uint32_t ReadFull(const CFileHandle& file, void* p, size_t n, size_t& got)
{
    return ReadLoop(file.Get(), p, n, nullptr, got);
}

uint32_t ReadFullAt(const CFileHandle& file, void* p, size_t n, uint64_t position, size_t& got)
{
    return ReadLoop(file.Get(), p, n, &position, got);
}

uint32_t WriteAll(const CFileHandle& file, const void* p, size_t n)
{
    const char* cur = static_cast<const char*>(p);
    while (n > 0) {
        const ssize_t w = ::write(file.Get(), cur, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        // A write that takes nothing without failing would keep this loop going forever, so it is
        // reported as a full disk.
        if (w == 0)
            return ENOSPC;
        cur += w;
        n -= static_cast<size_t>(w);
    }
    return 0;
}

uint32_t TruncateFile(const CFileHandle& file, uint64_t n)
{
    return ::ftruncate(file.Get(), static_cast<off_t>(n)) != 0 ? LastError() : 0;
}

uint32_t FlushFile(const CFileHandle& file)
{
    return ::fsync(file.Get()) != 0 ? LastError() : 0;
}

void AdviseSequential(const CFileHandle& file)
{
    ::posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
}

} // namespace zx
