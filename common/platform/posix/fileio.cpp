#include "common/platform/filehandle.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zx {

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

uint32_t ReadAt(const CFileHandle& file, void* p, size_t n, uint64_t position, size_t& got)
{
    got = 0;
    while (got < n) {
        const ssize_t r = ::pread(file.Get(), static_cast<char*>(p) + got, n - got, static_cast<off_t>(position + got));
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

uint32_t WriteAll(const CFileHandle& file, const void* p, size_t n)
{
    return WriteAll(file.Get(), p, n);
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
